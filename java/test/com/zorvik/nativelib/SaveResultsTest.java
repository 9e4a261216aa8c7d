package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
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
