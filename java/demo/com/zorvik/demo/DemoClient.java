package com.zorvik.demo;

import com.zorvik.nativelib.BrevantV2;
import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;

/**
 * Example client: loads the library as an application does, runs one page through the page, title
 * and OCR requests on one result object, shows the two title passes, and prints each code with its
 * meaning and the result fields that the request writes ({@code --all-fields}: every field).
 *
 * <p>The library is found on {@code java.library.path}. System properties: brevant.build (the
 * build folder, where demo/model.pkg is looked for), brevant.members (the folder the package was
 * packed from, for the class names; engine_package in the build folder by default) and
 * brevant.work (a folder for the files it writes; a new temporary folder by default).
 */
public final class DemoClient {
  private DemoClient() {}

  /** What a request writes into the result, and so what is shown of it. */
  private enum Kind {
    PAGE,
    TITLE,
    OCR
  }

  /** The application's tag numbers (the result's tagIDs) and what each stands for. */
  private static final Map<Integer, String> TAG_NAMES = new HashMap<>();

  static {
    Object[][] tags = {
      {-1, "no tag applies"}, {0, "contract"}, {1, "invoice or ticket"},
      {6, "exam or homework, handwritten"}, {7, "exam or homework"}, {8, "tables"},
      {9, "English"}, {10, "identity card"}, {11, "bank card"}, {13, "passport"},
      {14, "driving licence"}, {15, "vehicle licence"}, {16, "social-security card"},
      {17, "property certificate"}, {18, "household register"}, {19, "graduation certificate"},
      {20, "degree certificate"}, {21, "student card"}, {22, "English test certificate"},
      {23, "marriage certificate"}, {24, "divorce certificate"}, {25, "formulas"},
      {26, "handwriting"}, {28, "copy of a certificate"}, {30, "teacher certificate"},
      {31, "trade document"},
    };
    for (Object[] t : tags) TAG_NAMES.put((Integer) t[0], (String) t[1]);
  }

  private static boolean allFields;
  private static Path work;
  private static List<String> mainClasses = new ArrayList<>();
  private static List<String> copyClasses = new ArrayList<>();

  public static void main(String[] args) throws IOException {
    for (String a : args) {
      if (a.equals("--all-fields")) {
        allFields = true;
      } else {
        System.err.println("usage: DemoClient [--all-fields]");
        System.exit(2);
      }
    }
    // As an application does: the library by its name, before the first call.
    System.loadLibrary("brevantv2");
    Path build = Paths.get(System.getProperty("brevant.build", "."));
    String workProp = System.getProperty("brevant.work");
    work = workProp != null ? Paths.get(workProp) : Files.createTempDirectory("brevant-demo");
    Path model = build.resolve("demo/model.pkg");
    Path members = Paths.get(System.getProperty("brevant.members",
        build.resolve("engine_package").toString()));
    mainClasses = classList(members.resolve("main_label.charset"));
    copyClasses = classList(members.resolve("copy_label.charset"));

    System.out.println("The model package " + shown(model) + " holds small networks generated for"
        + " the tests:\ntheir scores follow simple features of the image, so the classes below say"
        + " nothing\nabout real pages. Files are written to a temporary folder, shown as <tmp>.");
    System.out.println("Main classes: " + numbered(mainClasses));
    System.out.println("Copy classes: " + numbered(copyClasses));
    System.out.println();

    System.out.println("GetVersion: " + BrevantV2.GetVersion());
    // A title file as another tool might write it, with a Windows line end.
    Path titleFile = work.resolve("vlm_title.txt");
    Files.write(titleFile, "劳动合同书\r\n第二行\r\n".getBytes(StandardCharsets.UTF_8));
    Path missing = work.resolve("missing.png");
    System.out.println("CheckFile(" + shown(titleFile) + "): "
        + coded(BrevantV2.CheckFile(titleFile.toString())));
    System.out.println("CheckFile(" + shown(missing) + "): "
        + coded(BrevantV2.CheckFile(missing.toString())));
    String vlmTitle = BrevantV2.GetVLMTitle(titleFile.toString());
    System.out.println("GetVLMTitle(" + shown(titleFile) + "): \"" + escaped(vlmTitle)
        + "\" (the carriage return stays: strip it before ClassifyTitle)");

    String modelPath = Files.isRegularFile(model) ? model.toString()
        : work.resolve("no-model.pkg").toString();
    System.out.println("LoadModel(" + shown(Paths.get(modelPath)) + "): "
        + coded(BrevantV2.LoadModel(modelPath)));
    System.out.println("ClassifyPageFile(" + shown(missing) + ", r): "
        + coded(BrevantV2.ClassifyPageFile(missing.toString(), new BrevantResult())));

    System.out.println();
    System.out.println("One page through its requests, on one result object r:");
    Path page = writeSamplePage(work);
    BrevantResult r = new BrevantResult();
    int code = BrevantV2.ClassifyPageFile(page.toString(), r);
    System.out.println("ClassifyPageFile(" + shown(page) + ", r): " + coded(code));
    print(Kind.PAGE, code, r);
    if (code == BrevantV2.OK) {
      // needVLM true: the page gave no single title box, so the title comes from elsewhere and
      // gets the full label pass.
      String title = vlmTitle.strip();
      code = BrevantV2.ClassifyTitle(r, title, (float) r.imgWidth * r.imgHeight);
      System.out.println("ClassifyTitle(r, \"" + title + "\", page area): " + coded(code));
      print(Kind.TITLE, code, r);
      // The labels travel outwards only: the OCR request writes them back as "unknown".
      String labels = r.labelL1 + " / " + r.labelL2 + " / " + r.labelL3;
      OCRLine[] lines = {
        new OCRLine("劳动合同书"), new OCRLine("甲方：某某公司"), new OCRLine("乙方：张三")
      };
      code = BrevantV2.ClassifyWithOCR(r, lines);
      System.out.println("ClassifyWithOCR(r, " + lines.length + " lines): " + coded(code));
      print(Kind.OCR, code, r);
      row("labels", r.labelL1 + " / " + r.labelL2 + " / " + r.labelL3
          + " in r now; copied after the title request: " + labels);
    }

    System.out.println();
    System.out.println("The two title passes, each title on a new result object (tagID set to -1;");
    System.out.println("isChinese stays false on an object without a page, hence tag 9 English):");
    for (String title : new String[] {"2023年高考数学试卷", "劳动合同书", "unknown"}) {
      BrevantResult t = new BrevantResult();
      t.tagID = -1;  // Java's default 0 would read as the contract tag
      code = BrevantV2.ClassifyTitle(t, title, 0f);
      System.out.println("ClassifyTitle(t, \"" + title + "\") first pass: " + coded(code));
      print(Kind.TITLE, code, t);
      if (t.needVLM) {
        // Asked for a better title: here the same one again, now given the full pass.
        code = BrevantV2.ClassifyTitle(t, title, 0f);
        System.out.println("ClassifyTitle(t, \"" + title + "\") second pass: " + coded(code));
        print(Kind.TITLE, code, t);
      }
    }

    System.out.println();
    BrevantV2.ReleaseModel();
    System.out.println("ReleaseModel: done");
    System.out.println("ClassifyPageFile(" + shown(page) + ", r): "
        + coded(BrevantV2.ClassifyPageFile(page.toString(), new BrevantResult())));
  }

  /** The non-empty lines of a class list; empty when the file cannot be read. */
  private static List<String> classList(Path file) {
    List<String> out = new ArrayList<>();
    try {
      for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
        if (!line.isEmpty()) out.add(line);
      }
    } catch (IOException e) {
      // Shown as bare numbers.
    }
    return out;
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

  /** A path inside the work folder as "<tmp>/...", one below the current folder relative to it. */
  private static String shown(Path p) {
    Path abs = p.toAbsolutePath().normalize();
    Path tmp = work.toAbsolutePath().normalize();
    if (abs.startsWith(tmp)) return "<tmp>/" + tmp.relativize(abs);
    Path here = Paths.get("").toAbsolutePath();
    return abs.startsWith(here) ? here.relativize(abs).toString() : abs.toString();
  }

  private static String escaped(String s) {
    return s.replace("\r", "\\r").replace("\n", "\\n");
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
        row("direction", r.direction + " degrees");
        String lang = r.isChinese ? "Chinese" : r.isEnglish ? "English" : "other";
        row("language", lang + " " + score(r.langScore));
        row("top-3", ranked(r.top3Ids, r.top3Scores));
        row("copy", named(copyClasses, r.copyID) + " " + score(r.copyScore));
        row("table", yesNo(r.hasTable));
        row("handwriting", yesNo(r.hasHandwritten)
            + (r.hasHandwritten ? " (" + r.numHandwritten + " blocks)" : ""));
        row("formula", yesNo(r.hasFormula));
        String box = "no single one (needVLM true: the title must come from elsewhere)";
        row("title box", r.needVLM ? box : Arrays.toString(r.titlePosition));
        row("tags", tags(r.tagIDs));
        break;
      case TITLE:
        row("labels", r.labelL1 + " / " + r.labelL2 + " / " + r.labelL3);
        row("tool label", String.valueOf(r.label));
        row("tags", tags(r.tagIDs));
        row("needVLM", r.needVLM + (r.needVLM ? " (send a better title on the same object)" : ""));
        break;
      case OCR:
        row("tag", r.tagID + " " + score(r.tagScore));
        row("tags", tags(r.tagIDs));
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

  /** "0 name, 1 name, ...". */
  private static String numbered(List<String> names) {
    if (names.isEmpty()) return "(class lists not found)";
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < names.size(); i++) {
      if (i > 0) out.append(", ");
      out.append(i).append(' ').append(names.get(i));
    }
    return out.toString();
  }

  /** A class number with its name from the list, when the list has one. */
  private static String named(List<String> names, int index) {
    return index >= 0 && index < names.size() ? index + " " + names.get(index)
        : Integer.toString(index);
  }

  /** Each tag number with what it stands for. */
  private static String tags(int[] tags) {
    if (tags == null) return "-";
    StringBuilder out = new StringBuilder();
    for (int t : tags) {
      if (out.length() > 0) out.append(", ");
      out.append(t).append(' ').append(TAG_NAMES.getOrDefault(t, "?"));
    }
    return out.toString();
  }

  /** Class numbers with their names and scores, as many as both arrays hold. */
  private static String ranked(int[] ids, float[] scores) {
    if (ids == null || scores == null) return "-";
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < Math.min(ids.length, scores.length); i++) {
      if (i > 0) out.append(", ");
      out.append(named(mainClasses, ids[i])).append(' ').append(score(scores[i]));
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
