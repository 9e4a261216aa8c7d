package com.zorvik.nativelib;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertTrue;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.file.Path;
import javax.imageio.ImageIO;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Page requests end to end on the engine test package. Its orientation network scores the mean
 * colour of the page (blue: no turn and Chinese, green: a quarter turn and no language, red: a
 * half turn and English); its classification network ranks main and copy classes by the mean
 * blue and red; its detector marks pure red as a table, pure green as handwriting and pure blue
 * as a title.
 */
public class PagePipelineTest {
  private static final int RED = 0xFF0000;
  private static final int GREEN = 0x00FF00;
  private static final int BLUE = 0x0000FF;

  private static Path dir;

  @BeforeClass
  public static void load() throws IOException {
    Results.loadLibrary();
    dir = Results.tempDir();
    String pkg = new File(System.getProperty("brevant.build"), "engine_package.pkg").getPath();
    assertEquals(0, BrevantV2.LoadModel(pkg));
  }

  @AfterClass
  public static void release() {
    BrevantV2.ReleaseModel();
  }

  /** A page of one colour (0xRRGGBB) with filled rectangles {x, y, w, h, colour}. */
  private static int[][] page(int width, int height, int background, int[]... boxes) {
    int[][] rgb = new int[height][width];
    for (int[] row : rgb) java.util.Arrays.fill(row, background);
    for (int[] b : boxes) {
      for (int y = b[1]; y < b[1] + b[3]; y++) {
        for (int x = b[0]; x < b[0] + b[2]; x++) rgb[y][x] = b[4];
      }
    }
    return rgb;
  }

  /** NV21 bytes of an RGB page, with the video-range BT.601 coefficients the decoder inverts. */
  private static byte[] nv21(int[][] rgb) {
    int h = rgb.length;
    int w = rgb[0].length;
    byte[] out = new byte[w * h * 3 / 2];
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        int p = rgb[y][x];
        int r = p >> 16 & 255;
        int g = p >> 8 & 255;
        int b = p & 255;
        out[y * w + x] = clamp(16 + 0.257 * r + 0.504 * g + 0.098 * b);
        if (y % 2 == 0 && x % 2 == 0) {
          int at = w * h + (y / 2) * w + x;
          out[at] = clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b);
          out[at + 1] = clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b);
        }
      }
    }
    return out;
  }

  private static byte clamp(double v) {
    return (byte) Math.max(0, Math.min(255, (int) Math.round(v)));
  }

  private static void assertNear(int[] expected, int[] actual, int slack) {
    assertEquals(expected.length, actual.length);
    for (int i = 0; i < expected.length; i++) {
      assertTrue("value " + i + ": " + actual[i] + " for " + expected[i],
          Math.abs(expected[i] - actual[i]) <= slack);
    }
  }

  /** A PNG file of an RGB page. */
  private static File png(String name, int[][] rgb) throws IOException {
    BufferedImage img = new BufferedImage(rgb[0].length, rgb.length, BufferedImage.TYPE_INT_RGB);
    for (int y = 0; y < rgb.length; y++) {
      for (int x = 0; x < rgb[0].length; x++) img.setRGB(x, y, rgb[y][x]);
    }
    File png = dir.resolve(name).toFile();
    png.deleteOnExit();
    ImageIO.write(img, "png", png);
    return png;
  }

  @Test
  public void pageFile() throws IOException {
    // Reddish page: a title, a table and three handwriting blocks.
    int[][] rgb = page(768, 768, 0xC8783C, new int[] {100, 40, 400, 60, BLUE},
        new int[] {100, 200, 300, 200, RED}, new int[] {500, 200, 200, 60, GREEN},
        new int[] {500, 320, 200, 60, GREEN}, new int[] {500, 440, 200, 60, GREEN});
    File png = png("page.png", rgb);

    BrevantResult r = Results.filled();
    int[] oldTitle = r.titlePosition;
    r.needVLM = true;
    assertEquals(0, BrevantV2.ClassifyPageFile(png.getPath(), r));
    assertEquals(180, r.direction);
    assertTrue(r.isEnglish);
    assertFalse(r.isChinese);
    assertEquals(768, r.imgHeight);
    assertEquals(768, r.imgWidth);
    // Mean blue near -0.55 (unit scale): classes 1, 0, 2; mean red near 0.45: copy class 2.
    assertArrayEquals(new int[] {1, 0, 2}, r.top3Ids);
    assertEquals(2, r.copyID);
    assertTrue(r.hasTable);
    assertTrue(r.hasHandwritten);
    assertFalse(r.hasFormula);
    assertEquals(3, r.numHandwritten);
    assertEquals(3 * 218f * 78f, r.handwrittenArea, 3 * 40 * 60);
    assertFalse(r.needVLM);
    // A fresh record: the one title box, clockwise from its top left.
    assertNotSame(oldTitle, r.titlePosition);
    assertNear(new int[] {100, 40, 500, 40, 500, 100, 100, 100}, r.titlePosition, 16);
    // Table, English page without a specific class, handwriting.
    assertArrayEquals(new int[] {8, 9, 26}, r.tagIDs);
    assertTrue(r.timeCost > 0f);
  }

  @Test
  public void pagePointer() {
    // A square grey page of 230 fills the network inputs, so every mean is
    // (230 - 128) / 128 exactly.
    float m = (230 - 128) / 128f;
    BrevantResult r = Results.filled();
    try (NativeImage img = new NativeImage(400 * 400, (byte) 230, 400, 400, 4, 0)) {
      assertEquals(0, BrevantV2.ClassifyPagePtr(img.record, r));
    }
    assertEquals(0, r.direction);
    assertTrue(r.isChinese);
    assertFalse(r.isEnglish);
    assertEquals(m + 3 / 256f, r.langScore, 1e-5f);
    assertEquals(400, r.imgHeight);
    assertEquals(400, r.imgWidth);
    // Main class centres -5/6 .. 5/6: the three nearest the mean come first.
    assertArrayEquals(new int[] {5, 4, 3}, r.top3Ids);
    float[] centres = {5 / 6f, 1 / 2f, 1 / 6f};
    for (int i = 0; i < 3; i++) {
      float t = centres[i];
      assertEquals("score " + i, 2 * t * m - t * t + m, r.top3Scores[i], 1e-4f);
    }
    // Raw network outputs, not probabilities.
    assertTrue(r.top3Scores[0] > 1f);
    assertEquals(r.top3Scores[0], r.tagScore, 0f);
    assertEquals(2, r.copyID);
    assertEquals(2 * (2 / 3f) * m - 4 / 9f + m, r.copyScore, 1e-4f);
    // Nothing detected: no title box asks for a better title, all flags off.
    assertTrue(r.needVLM);
    assertFalse(r.hasTable);
    assertFalse(r.hasHandwritten);
    assertFalse(r.hasFormula);
    assertEquals(0, r.numHandwritten);
    // The earlier record's title position comes back unchanged.
    assertArrayEquals(new int[] {1, 2, 3, 4, 5, 6, 7, 8}, r.titlePosition);
    // The page request never sets a tag: a Chinese page without flags gives -1.
    assertEquals(-1, r.tagID);
    assertArrayEquals(new int[] {-1}, r.tagIDs);
  }

  @Test
  public void pageFrame() {
    // A small greenish frame (padded for the detector) with a title near its top.
    int[][] rgb = page(320, 240, 0x78C83C, new int[] {40, 20, 200, 40, BLUE});
    BrevantResult r = new BrevantResult();
    assertEquals(0, BrevantV2.ClassifyPageYUV(nv21(rgb), 320, 240, r));
    assertEquals(90, r.direction);
    assertFalse(r.isChinese);
    assertFalse(r.isEnglish);
    assertTrue(r.langScore > 0.3f);
    assertEquals(240, r.imgHeight);
    assertEquals(320, r.imgWidth);
    assertFalse(r.needVLM);
    // Padding at the bottom and right keeps the frame's coordinates.
    assertNear(new int[] {40, 20, 240, 20, 240, 60, 40, 60}, r.titlePosition, 16);
    assertArrayEquals(new int[] {9}, r.tagIDs);
  }

  @Test
  public void titleCornersMayLieOutsideThePage() throws IOException {
    // A title that fills the page: the detector widens its box past every edge.
    File png = png("title-page.png", page(600, 800, BLUE));
    BrevantResult r = new BrevantResult();
    assertEquals(0, BrevantV2.ClassifyPageFile(png.getPath(), r));
    assertFalse(r.needVLM);
    assertEquals(8, r.titlePosition.length);
    int minX = Integer.MAX_VALUE, maxX = Integer.MIN_VALUE, minY = minX, maxY = maxX;
    for (int i = 0; i < 8; i += 2) {
      minX = Math.min(minX, r.titlePosition[i]);
      maxX = Math.max(maxX, r.titlePosition[i]);
      minY = Math.min(minY, r.titlePosition[i + 1]);
      maxY = Math.max(maxY, r.titlePosition[i + 1]);
    }
    String corners = java.util.Arrays.toString(r.titlePosition);
    assertTrue(corners, minX < 0 && minY < 0);
    assertTrue(corners, maxX > r.imgWidth - 1 && maxY > r.imgHeight - 1);
  }
}
