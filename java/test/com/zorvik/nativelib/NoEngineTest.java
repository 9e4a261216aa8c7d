package com.zorvik.nativelib;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.BeforeClass;
import org.junit.Test;

/** The boundary with no engine ever loaded in this process. */
public class NoEngineTest {
  private static final int NO_ENGINE = 100;
  private static final int NO_IMAGE = -2;
  private static final int BAD_FRAME = -3;
  private static final int BAD_RECORD = -4;
  private static final int NULL_RESULT = -5;
  private static Path dir;

  @BeforeClass
  public static void load() throws IOException {
    Results.loadLibrary();
    dir = Results.tempDir();
  }

  private static Path write(String name, byte[] bytes) throws IOException {
    Path p = dir.resolve(name);
    Files.write(p, bytes);
    p.toFile().deleteOnExit();
    return p;
  }

  /** Runs a request on a filled result object; the object must come back untouched. */
  private interface Request {
    int run(BrevantResult r) throws Exception;
  }

  private static void assertRefused(int code, Request request) throws Exception {
    BrevantResult r = Results.filled();
    BrevantResult before = Results.copy(r);
    int[] tagIDs = r.tagIDs;
    assertEquals(code, request.run(r));
    Results.assertUntouched(r, before, r);
    assertSame(tagIDs, r.tagIDs);
  }

  @Test
  public void versionAndNullPaths() throws Exception {
    assertEquals("v2.0.1-fe98451", BrevantV2.GetVersion());
    assertEquals(-1, BrevantV2.LoadModel(null));
    assertEquals(-1, BrevantV2.CheckFile(null));
    assertEquals("unknown", BrevantV2.GetVLMTitle(null));
    assertRefused(-1, r -> BrevantV2.ClassifyPageFile(null, r));
  }

  @Test
  public void pageRequestsWithoutEngine() throws Exception {
    String png = Results.writePng(dir).toString();
    assertRefused(NO_ENGINE, r -> BrevantV2.ClassifyPageFile(png, r));
    assertRefused(NO_ENGINE, r -> BrevantV2.ClassifyPageYUV(new byte[4 * 2 * 3 / 2], 4, 2, r));
    for (int format : new int[] {0, 2, 3, 4, 8}) {
      try (NativeImage img = new NativeImage(64 * 64 * 4, (byte) 90, 64, 64, format, 0)) {
        assertRefused(NO_ENGINE, r -> BrevantV2.ClassifyPagePtr(img.record, r));
      }
    }
  }

  @Test
  public void imagesThatCannotBeRead() throws Exception {
    String notImage = write("not-image.png", "plain text".getBytes(StandardCharsets.UTF_8)).toString();
    assertRefused(NO_IMAGE, r -> BrevantV2.ClassifyPageFile(notImage, r));
    assertRefused(NO_IMAGE, r -> BrevantV2.ClassifyPageFile(dir.resolve("missing.png").toString(), r));
    for (int format : new int[] {1, 5, 6, 7, 9, -1}) {
      try (NativeImage img = new NativeImage(64, (byte) 1, 4, 4, format, 0)) {
        assertRefused(NO_IMAGE, r -> BrevantV2.ClassifyPagePtr(img.record, r));
      }
    }
  }

  @Test
  public void unusableImageRecordsAndFrames() throws Exception {
    assertRefused(BAD_RECORD, r -> BrevantV2.ClassifyPagePtr(0L, r));
    int[][] records = {
      {0, 4, 4, 0, 0}, // null data
      {64, 0, 4, 0, 0}, // width 0
      {64, 4, -4, 0, 0}, // negative height
      {64, 4, 4, 2, 15}, // stride shorter than a row
    };
    for (int[] c : records) {
      try (NativeImage img = new NativeImage(c[0], (byte) 1, c[1], c[2], c[3], c[4])) {
        assertRefused(BAD_RECORD, r -> BrevantV2.ClassifyPagePtr(img.record, r));
      }
    }
    assertRefused(BAD_FRAME, r -> BrevantV2.ClassifyPageYUV(null, 4, 2, r));
    assertRefused(BAD_FRAME, r -> BrevantV2.ClassifyPageYUV(new byte[11], 4, 2, r));
    assertRefused(BAD_FRAME, r -> BrevantV2.ClassifyPageYUV(new byte[64], 3, 2, r));
    assertRefused(BAD_FRAME, r -> BrevantV2.ClassifyPageYUV(new byte[64], 4, 0, r));
    assertRefused(BAD_FRAME, r -> BrevantV2.ClassifyPageYUV(new byte[64], -4, -2, r));
    assertRefused(BAD_FRAME, r -> BrevantV2.ClassifyPageYUV(new byte[64], 1 << 16, 1 << 16, r));
  }

  @Test
  public void nullResultObjects() throws Exception {
    String png = Results.writePng(dir).toString();
    assertEquals(NULL_RESULT, BrevantV2.ClassifyPageFile(png, null));
    assertEquals(NULL_RESULT, BrevantV2.ClassifyPageYUV(new byte[12], 4, 2, null));
    try (NativeImage img = new NativeImage(48, (byte) 1, 4, 4, 0, 0)) {
      assertEquals(NULL_RESULT, BrevantV2.ClassifyPagePtr(img.record, null));
    }
    assertEquals(NULL_RESULT, BrevantV2.ClassifyTitle(null, "合同", 0f));
    assertEquals(NULL_RESULT, BrevantV2.ClassifyWithOCR(null, new OCRLine[] {new OCRLine("a")}));
    assertEquals(NULL_RESULT, BrevantV2.ClassifyWithOCR(null, null));
  }

  @Test
  public void ocrWithLinesNeedsAnEngine() throws Exception {
    assertRefused(NO_ENGINE, r -> BrevantV2.ClassifyWithOCR(r, new OCRLine[] {new OCRLine("合同")}));
    // A null element or a null text is still a line.
    assertRefused(NO_ENGINE, r -> BrevantV2.ClassifyWithOCR(r, new OCRLine[] {null}));
    assertRefused(NO_ENGINE, r -> BrevantV2.ClassifyWithOCR(r, new OCRLine[] {new OCRLine()}));
  }

  @Test
  public void emptyOcrRoundTripsEveryCarriedField() {
    for (OCRLine[] lines : new OCRLine[][] {new OCRLine[0], null}) {
      BrevantResult r = Results.filled();
      r.tagID = -1; // no tag-mapping step changes the flags
      BrevantResult before = Results.copy(r);
      int[] titlePosition = r.titlePosition;
      assertEquals(0, BrevantV2.ClassifyWithOCR(r, lines));
      assertEquals(before.needVLM, r.needVLM);
      assertEquals(before.tagID, r.tagID);
      assertEquals(before.tagScore, r.tagScore, 0f);
      assertEquals(before.copyID, r.copyID);
      assertEquals(before.copyScore, r.copyScore, 0f);
      assertEquals(before.hasTable, r.hasTable);
      assertEquals(before.hasHandwritten, r.hasHandwritten);
      assertEquals(before.hasFormula, r.hasFormula);
      assertEquals(before.isChinese, r.isChinese);
      assertEquals(before.isEnglish, r.isEnglish);
      assertEquals(before.timeCost, r.timeCost, 0f);
      assertEquals(before.imgHeight, r.imgHeight);
      assertEquals(before.imgWidth, r.imgWidth);
      assertEquals(before.direction, r.direction);
      assertEquals(before.handwrittenArea, r.handwrittenArea, 0f);
      assertEquals(before.title, r.title);
      assertEquals(before.numHandwritten, r.numHandwritten);
      assertEquals(before.langScore, r.langScore, 0f);
      assertArrayEquals(before.top3Ids, r.top3Ids);
      assertArrayEquals(before.top3Scores, r.top3Scores, 0f);
      // Outward-only fields come from a fresh record.
      assertEquals("unknown", r.label);
      assertEquals("unknown", r.labelL1);
      assertEquals("unknown", r.labelL2);
      assertEquals("unknown", r.labelL3);
      // No title box in the record: the Java array stays.
      assertSame(titlePosition, r.titlePosition);
      assertArrayEquals(before.titlePosition, r.titlePosition);
      // Table, formula and handwriting flags on a Chinese page with a plain title.
      assertArrayEquals(new int[] {8, 25, 26}, r.tagIDs);
    }
  }

  @Test
  public void shortTopThreeReadsAsNoRanking() {
    BrevantResult r = Results.filled();
    r.top3Scores = new float[] {0.5f, 0.25f};
    assertEquals(0, BrevantV2.ClassifyWithOCR(r, new OCRLine[0]));
    assertArrayEquals(new int[] {-1, -1, -1}, r.top3Ids);
    assertArrayEquals(new float[] {0f, 0f, 0f}, r.top3Scores, 0f);

    BrevantResult n = new BrevantResult();
    assertEquals(0, BrevantV2.ClassifyWithOCR(n, new OCRLine[0]));
    assertArrayEquals(new int[] {-1, -1, -1}, n.top3Ids);
  }

  @Test
  public void javaDefaultsEnterTheRecordAsTheyAre() {
    // Java's zero defaults: tagID 0 (not -1) gives tag 0; a null title reads "unknown".
    BrevantResult r = new BrevantResult();
    assertEquals(0, BrevantV2.ClassifyTitle(r, "unknown", 0f));
    assertEquals("unknown", r.title);
    assertEquals("unknown", r.label);
    assertArrayEquals(new int[] {0}, r.tagIDs);
    assertEquals(null, r.titlePosition);
    assertEquals(3, r.top3Ids.length);

    BrevantResult n = new BrevantResult();
    assertEquals(0, BrevantV2.ClassifyTitle(n, null, 0f));
    assertEquals("unknown", n.title);
  }

  @Test
  public void emptyTagListIsMinusOne() {
    BrevantResult r = new BrevantResult();
    r.tagID = -1;
    r.isChinese = true;
    assertEquals(0, BrevantV2.ClassifyWithOCR(r, new OCRLine[0]));
    assertArrayEquals(new int[] {-1}, r.tagIDs);
  }

  @Test
  public void fileUtilities() throws Exception {
    assertEquals(0, BrevantV2.CheckFile(write("ok.txt", new byte[0]).toString()));
    assertEquals(-1, BrevantV2.CheckFile(dir.resolve("missing.txt").toString()));
    String[][] cases = {
      {"", ""},
      {"劳动合同书\n第二行\n", "劳动合同书"},
      {"crlf\r\nnext", "crlf\r"},
      {"no newline", "no newline"},
    };
    for (String[] c : cases) {
      String p = write("t.txt", c[0].getBytes(StandardCharsets.UTF_8)).toString();
      assertEquals(c[1], BrevantV2.GetVLMTitle(p));
    }
    assertEquals("unknown", BrevantV2.GetVLMTitle(dir.resolve("missing.txt").toString()));
    // Bytes that are not UTF-8 still give a well-formed string.
    String p = write("bad.txt", new byte[] {'a', (byte) 0xFF, (byte) 0xE5, 'b', '\n'}).toString();
    assertEquals("a\uFFFD\uFFFDb", BrevantV2.GetVLMTitle(p));
    // Characters outside the basic plane survive both ways.
    String emoji = "标题\uD83D\uDE00";
    p = write("emoji.txt", emoji.getBytes(StandardCharsets.UTF_8)).toString();
    assertEquals(emoji, BrevantV2.GetVLMTitle(p));
    BrevantResult r = new BrevantResult();
    r.title = emoji;
    assertEquals(0, BrevantV2.ClassifyWithOCR(r, new OCRLine[0]));
    assertEquals(emoji, r.title);
    assertTrue(BrevantV2.GetVLMTitle(dir.toString()) != null);
  }
}
