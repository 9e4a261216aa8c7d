package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.Assume;
import org.junit.BeforeClass;
import org.junit.Test;

/** SaveResults writes into a fixed device folder: runs only inside a private /sdcard. */
public class SaveResultsTest {
  private static final Path FOLDER = Paths.get("/sdcard/brevant_test_v3/results");

  @BeforeClass
  public static void sandboxOnly() {
    boolean inside = "1".equals(System.getenv("BREVANT_SANDBOX"));
    if (!inside) {
      System.err.println("SaveResultsTest skipped: needs a private mount namespace for /sdcard");
    }
    Assume.assumeTrue("needs a private mount namespace for /sdcard", inside);
    Results.loadLibrary();
  }

  private static String read(int id) throws IOException {
    return new String(Files.readAllBytes(FOLDER.resolve(id + ".txt")), StandardCharsets.UTF_8);
  }

  @Test
  public void writesTheEightLines() throws IOException {
    Files.createDirectories(FOLDER);
    BrevantV2.SaveResults(new int[] {3, 17}, true, false, 42, 12.5f, "劳动合同书", "合同", "劳动合同",
        "unknown");
    assertEquals("3,17,\nuse_ocr:1\nuse_vlm:0\ntime:12.500000\ntitle:劳动合同书\nlabel_l1:合同\n"
        + "label_l2:劳动合同\nlabel_l3:unknown\n", read(42));

    // Truncates; no tags give an empty first line.
    BrevantV2.SaveResults(new int[0], false, true, 42, 0.25f, "", "a", "b", "c");
    assertEquals("\nuse_ocr:0\nuse_vlm:1\ntime:0.250000\ntitle:\nlabel_l1:a\nlabel_l2:b\n"
        + "label_l3:c\n", read(42));

    // Null arrays and strings are taken as no tags and "unknown".
    BrevantV2.SaveResults(null, false, false, -3, 1f, null, null, null, null);
    assertEquals("\nuse_ocr:0\nuse_vlm:0\ntime:1.000000\ntitle:unknown\nlabel_l1:unknown\n"
        + "label_l2:unknown\nlabel_l3:unknown\n", read(-3));
  }

  @Test
  public void plantedLinksAreReplacedNotFollowed() throws IOException {
    Files.createDirectories(FOLDER);
    Path target = Paths.get("/sdcard/precious.txt");
    Files.write(target, "keep me".getBytes(StandardCharsets.UTF_8));
    Path link = FOLDER.resolve("5.txt");
    Files.deleteIfExists(link);
    Files.createSymbolicLink(link, target);
    BrevantV2.SaveResults(new int[] {9}, false, false, 5, 1f, "t", "a", "b", "c");
    assertEquals("keep me", new String(Files.readAllBytes(target), StandardCharsets.UTF_8));
    assertTrue(Files.isRegularFile(link, LinkOption.NOFOLLOW_LINKS));
    assertEquals("9,\nuse_ocr:0\nuse_vlm:0\ntime:1.000000\ntitle:t\nlabel_l1:a\nlabel_l2:b\n"
        + "label_l3:c\n", read(5));
    // Nothing but the results file is left in the folder.
    try (Stream<Path> s = Files.list(FOLDER)) {
      assertEquals(Arrays.asList(link), s.filter(p -> p.getFileName().toString().contains("5.txt"))
          .collect(Collectors.toList()));
    }
  }

  @Test
  public void lineBreaksInValuesStayOnTheirLine() throws IOException {
    Files.createDirectories(FOLDER);
    BrevantV2.SaveResults(new int[] {1}, true, true, 6, 2f, "第一行\n第二行", "a\r\nb", "\n", "x\ry");
    assertEquals("1,\nuse_ocr:1\nuse_vlm:1\ntime:2.000000\ntitle:第一行 第二行\nlabel_l1:a  b\n"
        + "label_l2: \nlabel_l3:x y\n", read(6));
  }

  @Test
  public void missingFolderWritesNothing() throws IOException {
    Path other = Paths.get("/sdcard/brevant_test_v3");
    if (Files.exists(FOLDER)) {
      try (java.util.stream.Stream<Path> s = Files.walk(other)) {
        s.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
      }
    }
    BrevantV2.SaveResults(new int[] {1}, true, true, 7, 1f, "t", "a", "b", "c");
    assertFalse(Files.exists(other));
  }
}
