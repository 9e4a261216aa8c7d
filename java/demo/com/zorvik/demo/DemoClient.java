package com.zorvik.demo;

import com.zorvik.nativelib.BrevantV2;
import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import javax.imageio.ImageIO;

/**
 * Example client: loads the library, calls every kind of request once and prints each code with
 * its meaning and the result fields that the request writes ({@code --all-fields}: every field).
 *
 * <p>System properties: brevant.lib (the shared library), brevant.build (the build folder, where
 * demo/model.pkg is looked for) and brevant.work (a folder for the files it writes).
 */
public final class DemoClient {
  private DemoClient() {}

  /** What a request writes into the result, and so what is shown of it. */
  private enum Kind {
    PAGE,
    TITLE,
    OCR
  }

  private static boolean allFields;

  public static void main(String[] args) throws IOException {
    for (String a : args) {
      if (a.equals("--all-fields")) {
        allFields = true;
      } else {
        System.err.println("usage: DemoClient [--all-fields]");
        System.exit(2);
      }
    }
    String lib = System.getProperty("brevant.lib");
    if (lib == null) {
      System.err.println("set -Dbrevant.lib to the path of libbrevantv2.so");
      System.exit(2);
    }
    System.load(new File(lib).getAbsolutePath());
    String build = System.getProperty("brevant.build", ".");
    String workProp = System.getProperty("brevant.work");
    Path work = workProp != null ? Paths.get(workProp) : Files.createTempDirectory("brevant-demo");

    System.out.println("GetVersion: " + BrevantV2.GetVersion());

    Path titleFile = work.resolve("vlm_title.txt");
    Files.write(titleFile, "劳动合同书\n第二行\n".getBytes(StandardCharsets.UTF_8));
    System.out.println("CheckFile(" + titleFile + "): " + coded(BrevantV2.CheckFile(titleFile.toString())));
    Path missing = work.resolve("missing.txt");
    System.out.println("CheckFile(" + missing + "): " + coded(BrevantV2.CheckFile(missing.toString())));
    System.out.println("GetVLMTitle(" + titleFile + "): "
        + BrevantV2.GetVLMTitle(titleFile.toString()));

    File model = new File(build, "demo/model.pkg");
    String modelPath = model.isFile() ? model.getPath() : work.resolve("no-model.pkg").toString();
    System.out.println("LoadModel(" + modelPath + "): " + coded(BrevantV2.LoadModel(modelPath)));

    Path page = writeSamplePage(work);
    BrevantResult pageResult = new BrevantResult();
    int code = BrevantV2.ClassifyPageFile(page.toString(), pageResult);
    System.out.println("ClassifyPageFile(" + page + "): " + coded(code));
    print(Kind.PAGE, code, pageResult);

    for (String title : new String[] {"劳动合同书", "2023年高考数学试卷", "unknown"}) {
      // First pass; when it asks for a better title the application asks again with needVLM set.
      BrevantResult r = new BrevantResult();
      r.tagID = -1;
      code = BrevantV2.ClassifyTitle(r, title, 0f);
      System.out.println("ClassifyTitle(\"" + title + "\") first pass: " + coded(code));
      print(Kind.TITLE, code, r);
      if (r.needVLM) {
        code = BrevantV2.ClassifyTitle(r, title, 0f);
        System.out.println("ClassifyTitle(\"" + title + "\") second pass: " + coded(code));
        print(Kind.TITLE, code, r);
      }
    }

    BrevantResult ocr = new BrevantResult();
    ocr.tagID = -1;
    OCRLine[] lines = {new OCRLine("劳动合同书"), new OCRLine("甲方：某某公司"), new OCRLine("乙方：张三")};
    code = BrevantV2.ClassifyWithOCR(ocr, lines);
    System.out.println("ClassifyWithOCR(" + lines.length + " lines): " + coded(code));
    print(Kind.OCR, code, ocr);

    BrevantV2.ReleaseModel();
    System.out.println("ReleaseModel: done");
  }

  /** A white page with dark lines of "text" and a title bar. */
  private static Path writeSamplePage(Path dir) throws IOException {
    int w = 600;
    int h = 800;
    BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        boolean titleBar = y >= 60 && y < 100 && x >= 150 && x < 450;
        boolean textLine = y >= 150 && y % 40 < 12 && x >= 60 && x < 540;
        img.setRGB(x, y, titleBar || textLine ? 0x202020 : 0xFAFAFA);
      }
    }
    Path p = dir.resolve("sample_page.png");
    ImageIO.write(img, "png", p.toFile());
    return p;
  }

  /** A code with its meaning, as "0 (success)". */
  private static String coded(int code) {
    return code + " (" + BrevantV2.codeMeaning(code) + ")";
  }

  /** The fields a request of the given kind writes; nothing when it failed. */
  private static void print(Kind kind, int code, BrevantResult r) {
    if (allFields) {
      printAll(r);
      return;
    }
    if (code != BrevantV2.OK) return;
    switch (kind) {
      case PAGE:
        row("size", r.imgWidth + " x " + r.imgHeight);
        row("direction", Integer.toString(r.direction));
        String lang = r.isChinese ? "Chinese" : r.isEnglish ? "English" : "other";
        row("language", lang + " " + score(r.langScore));
        row("top-3", ranked(r.top3Ids, r.top3Scores));
        row("copy", r.copyID + " " + score(r.copyScore));
        row("table", yesNo(r.hasTable));
        row("handwriting", yesNo(r.hasHandwritten)
            + (r.hasHandwritten ? " (" + r.numHandwritten + " blocks)" : ""));
        row("formula", yesNo(r.hasFormula));
        row("tags", Arrays.toString(r.tagIDs));
        break;
      case TITLE:
        row("labels", r.labelL1 + " / " + r.labelL2 + " / " + r.labelL3);
        row("tool label", String.valueOf(r.label));
        row("tags", Arrays.toString(r.tagIDs));
        row("needVLM", Boolean.toString(r.needVLM));
        break;
      case OCR:
        row("tag", r.tagID + " " + score(r.tagScore));
        break;
    }
  }

  private static void row(String name, String value) {
    System.out.println(String.format("  %-12s %s", name, value));
  }

  private static String score(float s) {
    return String.format("%.3f", s);
  }

  private static String yesNo(boolean b) {
    return b ? "yes" : "no";
  }

  /** "id score" pairs, as many as both arrays hold. */
  private static String ranked(int[] ids, float[] scores) {
    if (ids == null || scores == null) return "-";
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < Math.min(ids.length, scores.length); i++) {
      if (i > 0) out.append(", ");
      out.append(ids[i]).append(' ').append(score(scores[i]));
    }
    return out.toString();
  }

  private static void printAll(BrevantResult r) {
    for (Field f : BrevantResult.class.getDeclaredFields()) {
      if (Modifier.isStatic(f.getModifiers())) continue;
      Object v;
      try {
        v = f.get(r);
      } catch (IllegalAccessException e) {
        v = "<" + e.getMessage() + ">";
      }
      String text;
      if (v instanceof int[]) {
        text = Arrays.toString((int[]) v);
      } else if (v instanceof float[]) {
        text = Arrays.toString((float[]) v);
      } else {
        text = String.valueOf(v);
      }
      System.out.println("  " + f.getName() + " = " + text);
    }
  }
}
