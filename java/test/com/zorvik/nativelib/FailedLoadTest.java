package com.zorvik.nativelib;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.io.IOException;
import java.nio.file.Path;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/** The boundary after loads that fail, and after a release. */
public class FailedLoadTest {
  private static Path dir;
  private static String png;

  @BeforeClass
  public static void load() throws IOException {
    Results.loadLibrary();
    dir = Results.tempDir();
    png = Results.writePng(dir).toString();
    assertEquals(1, BrevantV2.LoadModel(dir.resolve("missing.pkg").toString()));
  }

  @AfterClass
  public static void release() {
    BrevantV2.ReleaseModel();
  }

  private static void assertPageCode(int code) throws Exception {
    for (int kind = 0; kind < 3; kind++) {
      BrevantResult r = Results.filled();
      BrevantResult before = Results.copy(r);
      int got;
      if (kind == 0) {
        got = BrevantV2.ClassifyPageFile(png, r);
      } else if (kind == 1) {
        got = BrevantV2.ClassifyPageYUV(new byte[8 * 6 * 3 / 2], 8, 6, r);
      } else {
        try (NativeImage img = new NativeImage(8 * 6 * 3, (byte) 7, 8, 6, 0, 0)) {
          got = BrevantV2.ClassifyPagePtr(img.record, r);
        }
      }
      assertEquals("request " + kind, code, got);
      Results.assertUntouched(r, before, r);
    }
  }

  @Test
  public void pageRequestsStopAtTheOrientationStage() throws Exception {
    assertPageCode(11);
    // A second failing load replaces the engine and leaves the same state.
    assertEquals(1, BrevantV2.LoadModel(dir.resolve("also-missing.pkg").toString()));
    assertPageCode(11);
  }

  @Test
  public void ocrRunsOnAPartlyLoadedEngine() {
    // Many lines, some null, some with null text: each line's references are freed as it is read.
    OCRLine[] lines = new OCRLine[100000];
    for (int i = 0; i < lines.length; i++) {
      lines[i] = i % 10 == 3 ? null : new OCRLine(i % 10 == 4 ? null : "第" + i + "行 text");
    }
    BrevantResult r = new BrevantResult();
    r.tagID = 5;
    r.tagScore = 0.2f;
    r.timeCost = 1f;
    assertEquals(0, BrevantV2.ClassifyWithOCR(r, lines));
    // The score floor resets the tag; the time only grows.
    assertEquals(-1, r.tagID);
    assertEquals(true, r.timeCost >= 1f);
    assertArrayEquals(new int[] {9}, r.tagIDs);

    // No lines: written back untouched by the rules, the time unchanged.
    BrevantResult e = new BrevantResult();
    e.tagID = 5;
    e.timeCost = 3f;
    assertEquals(0, BrevantV2.ClassifyWithOCR(e, new OCRLine[0]));
    assertEquals(5, e.tagID);
    assertEquals(3f, e.timeCost, 0f);
    assertArrayEquals(new int[] {9}, e.tagIDs);
  }

  @Test
  public void releaseEmptiesTheSlot() throws Exception {
    BrevantV2.ReleaseModel();
    BrevantV2.ReleaseModel();
    try {
      assertPageCode(100);
      BrevantResult r = Results.filled();
      BrevantResult before = Results.copy(r);
      assertEquals(100, BrevantV2.ClassifyWithOCR(r, new OCRLine[] {new OCRLine("x")}));
      Results.assertUntouched(r, before, r);
      assertEquals(0, BrevantV2.ClassifyTitle(new BrevantResult(), "劳动合同书", 0f));
    } finally {
      assertEquals(1, BrevantV2.LoadModel(dir.resolve("missing.pkg").toString()));
    }
  }
}
