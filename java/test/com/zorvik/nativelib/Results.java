package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertSame;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** Shared fixtures of the boundary tests. */
final class Results {
  private Results() {}

  static void loadLibrary() {
    System.load(new java.io.File(System.getProperty("brevant.lib")).getAbsolutePath());
  }

  /** A result object whose every field holds a value no request would produce by itself. */
  static BrevantResult filled() {
    BrevantResult r = new BrevantResult();
    r.tagIDs = new int[] {77, 78};
    r.needVLM = true;
    r.tagID = 2;
    r.tagScore = 0.75f;
    r.copyID = 3;
    r.copyScore = 0.5f;
    r.hasTable = true;
    r.hasHandwritten = true;
    r.hasFormula = true;
    r.isChinese = true;
    r.isEnglish = true;
    r.timeCost = 12.5f;
    r.imgHeight = 480;
    r.imgWidth = 640;
    r.direction = 270;
    r.handwrittenArea = 1234.5f;
    r.title = "原标题";
    r.label = "L";
    r.labelL1 = "L1";
    r.labelL2 = "L2";
    r.labelL3 = "L3";
    r.numHandwritten = 4;
    r.langScore = 0.625f;
    r.titlePosition = new int[] {1, 2, 3, 4, 5, 6, 7, 8};
    r.top3Ids = new int[] {4, 2, 9};
    r.top3Scores = new float[] {0.5f, 0.25f, 0.125f};
    return r;
  }

  static List<Field> fields() {
    List<Field> out = new ArrayList<>();
    for (Field f : BrevantResult.class.getDeclaredFields()) {
      if (!Modifier.isStatic(f.getModifiers())) out.add(f);
    }
    return out;
  }

  static Object get(Field f, BrevantResult r) {
    try {
      return f.get(r);
    } catch (IllegalAccessException e) {
      throw new IllegalStateException(e);
    }
  }

  /** A copy of every field, arrays copied too, to compare with later. */
  static BrevantResult copy(BrevantResult r) {
    BrevantResult c = new BrevantResult();
    try {
      for (Field f : fields()) {
        Object v = f.get(r);
        if (v instanceof int[]) v = ((int[]) v).clone();
        if (v instanceof float[]) v = ((float[]) v).clone();
        f.set(c, v);
      }
    } catch (IllegalAccessException e) {
      throw new IllegalStateException(e);
    }
    return c;
  }

  static String show(Object v) {
    if (v instanceof int[]) return Arrays.toString((int[]) v);
    if (v instanceof float[]) return Arrays.toString((float[]) v);
    return String.valueOf(v);
  }

  /** Every field of after equals that of before; arrays are the very same objects. */
  static void assertUntouched(BrevantResult before, BrevantResult copyOfBefore, BrevantResult after) {
    for (Field f : fields()) {
      Object was = get(f, copyOfBefore);
      Object now = get(f, after);
      assertEquals(f.getName(), show(was), show(now));
      if (now instanceof int[] || now instanceof float[]) {
        assertSame(f.getName(), get(f, before), now);
      }
    }
  }

  static Path tempDir() throws IOException {
    Path dir = Files.createTempDirectory("brevant-test");
    dir.toFile().deleteOnExit();
    return dir;
  }

  /** A small PNG page. */
  static Path writePng(Path dir) throws IOException {
    java.awt.image.BufferedImage img =
        new java.awt.image.BufferedImage(40, 30, java.awt.image.BufferedImage.TYPE_INT_RGB);
    for (int y = 0; y < 30; y++) {
      for (int x = 0; x < 40; x++) img.setRGB(x, y, (y % 7 == 0) ? 0x202020 : 0xF0F0F0);
    }
    Path p = dir.resolve("page.png");
    javax.imageio.ImageIO.write(img, "png", p.toFile());
    p.toFile().deleteOnExit();
    return p;
  }
}
