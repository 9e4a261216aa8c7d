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
 * Example client: loads the library as an application does, draws a document page and runs it
 * through the page, title and OCR requests on one result object, lists the boxes found on it and
 * writes a picture of them, runs the same page as an image record and as a camera frame, shows
 * the two title passes, and prints each code with its meaning, the result fields that the
 * request writes ({@code --all-fields}: every field) and the time it took.
 *
 * <p>The library is found on {@code java.library.path}. System properties: brevant.build (the
 * build folder, whose demo/ holds the package, the texts it was packed from and the probe
 * package), brevant.work (a folder for the files it writes; a new temporary folder by default)
 * and brevant.picture (the picture's path, build/demo/page-result.png by default).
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

  /** The detection classes that the trained detector's two maps are named in the package. */
  private static final int LINE_MAP = 0;
  private static final int TITLE_MAP = 1;

  private static boolean allFields;
  private static Path work;
  private static List<String> mainClasses = new ArrayList<>();
  private static List<String> copyClasses = new ArrayList<>();
  private static List<String> detectionClasses = new ArrayList<>();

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
    Path demo = build.resolve("demo");
    Path model = demo.resolve("model.pkg");
    Path probe = demo.resolve("line_probe.pkg");
    Path picture = Paths.get(System.getProperty("brevant.picture", "build/demo/page-result.png"));
    Path members = demo.resolve("members");
    mainClasses = classList(members.resolve("main_label.charset"));
    copyClasses = classList(members.resolve("copy_label.charset"));
    detectionClasses = classList(members.resolve("det_classes.txt"));
    List<String> detector = classList(demo.resolve("detector.txt"));
    boolean trained = detector.size() == 1 && detector.get(0).equals("trained");

    if (trained) {
      System.out.println("The model package " + shown(model) + " detects text with PP-OCRv4's"
          + " trained detector:\nits line map is the class " + className(LINE_MAP) + " (every"
          + " text line counts as handwriting), its title map\nthe class " + className(TITLE_MAP)
          + ".");
      System.out.println("Its orientation and classification networks are generated: their"
          + " classes say nothing of real pages.");
    } else {
      System.out.println("The model package " + shown(model) + " holds generated networks only:"
          + " the trained detector is not cached (scripts/bootstrap fetches it).");
      System.out.println("Their classes and boxes say nothing of real pages.");
    }
    System.out.println("Files are written to a temporary folder, shown as <tmp>.");
    System.out.println("Main classes: " + numbered(mainClasses));
    System.out.println("Copy classes: " + numbered(copyClasses));
    System.out.println("Detection classes: " + numbered(detectionClasses));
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
    DemoPage sample = DemoPage.draw();
    Path page = work.resolve("page.png");
    ImageIO.write(sample.image(), "png", page.toFile());
    System.out.println("One page through its requests, on one result object r. The page "
        + shown(page) + ",\n" + DemoPage.WIDTH + " x " + DemoPage.HEIGHT + ", drawn in "
        + sample.fontFamily() + ": the title \"" + DemoPage.TITLE + "\" and "
        + DemoPage.BODY.length + " body lines.");
    BrevantResult r = new BrevantResult();
    int code = BrevantV2.ClassifyPageFile(page.toString(), r);
    System.out.println("ClassifyPageFile(" + shown(page) + ", r): " + coded(code));
    print(Kind.PAGE, code, r, 0f);
    if (code == BrevantV2.OK) {
      List<Box> boxes = boxes(r, sample, trained ? probe : null, Paths.get(modelPath));
      ResultPicture.write(ResultPicture.draw(sample.image(), boxes), picture);
      System.out.println("Picture: " + shown(picture) + " (each box outlined in its class's"
          + " colour and labelled, the title box thicker)");
      System.out.println();
      otherPageRequests(sample, page, r);
      System.out.println();
      titleAndOcr(r, vlmTitle.strip());
    }

    System.out.println();
    System.out.println("The two title passes, each title on a new result object (tagID set to -1;"
        + " isChinese\nstays false on an object without a page, hence tag 9 English). The first"
        + " pass runs restricted\nrules; needVLM true asks for a second call on the same object,"
        + " which runs the full label rules.\nIn an app that call sends a better title, from"
        + " GetVLMTitle; here the same title shows what\nthe full rules make of it:");
    for (String title : new String[] {"2023年高考数学试卷", "劳动合同书", "unknown"}) {
      BrevantResult t = new BrevantResult();
      t.tagID = -1;  // Java's default 0 would read as the contract tag
      code = BrevantV2.ClassifyTitle(t, title, 0f);
      System.out.println("ClassifyTitle(t, \"" + title + "\") first pass, restricted rules: "
          + coded(code));
      print(Kind.TITLE, code, t, 0f);
      if (t.needVLM) {
        // In an app the second call sends a better title, from GetVLMTitle; the same one again
        // shows what the full rules make of it.
        float before = t.timeCost;
        code = BrevantV2.ClassifyTitle(t, title, 0f);
        System.out.println("ClassifyTitle(t, \"" + title + "\") second pass, full label rules: "
            + coded(code));
        print(Kind.TITLE, code, t, before);
      }
    }

    System.out.println();
    BrevantV2.ReleaseModel();
    System.out.println("ReleaseModel: done");
    System.out.println("ClassifyPageFile(" + shown(page) + ", r): "
        + coded(BrevantV2.ClassifyPageFile(page.toString(), new BrevantResult())));
  }

  /**
   * Lists the boxes found on the page: the title box from the result, and with the trained
   * detector each line's box through the probe package.
   */
  private static List<Box> boxes(BrevantResult r, DemoPage page, Path probe, Path model) {
    // The library reports the corners of the class named title; the probe's boxes come from the
    // trained detector's line map.
    String titleClass = "title";
    String lineClass = className(LINE_MAP);
    List<Box> boxes = new ArrayList<>();
    List<String> notes = new ArrayList<>();
    if (!r.needVLM && r.titlePosition != null) {
      boxes.add(new Box(titleClass, r.titlePosition, true));
      notes.add("the title box (r.titlePosition)");
    }
    List<String> missed = new ArrayList<>();
    LineProbe.Lines lines = probe != null ? LineProbe.run(page, probe, model) : null;
    if (lines != null && lines.loadCode == BrevantV2.OK) {
      for (int i = 0; i < lines.corners.size(); i++) {
        int[] corners = lines.corners.get(i);
        String which = "line " + (i + 1) + (i == 0 ? ", the title's" : "");
        if (corners == null) {
          missed.add(which);
        } else {
          boxes.add(new Box(lineClass, corners, false));
          notes.add(which);
        }
      }
    }
    System.out.println("Boxes found, by class (det_classes.txt) and corners (x, y) from the top"
        + " left, clockwise:");
    if (boxes.isEmpty()) System.out.println("  none");
    for (int i = 0; i < boxes.size(); i++) {
      Box b = boxes.get(i);
      System.out.println(String.format("  %-12s %-42s %s", b.className, b.cornersText(),
          notes.get(i)));
    }
    for (String which : missed) {
      System.out.println("  no single " + lineClass + " box on " + which);
    }
    System.out.println("  r counts " + r.numHandwritten + " handwritten boxes (numHandwritten)"
        + " but holds the corners of the title box only.");
    if (lines != null && lines.loadCode != BrevantV2.OK) {
      System.out.println("  The line probe " + shown(probe) + " did not load: "
          + coded(lines.loadCode));
    } else if (lines != null) {
      System.out.println("  Each line box is the one box found on the page with the other lines"
          + " blanked, through\n  " + shown(probe) + ", whose line map is named " + titleClass
          + ": " + lines.corners.size() + " requests, " + millis(lines.millis) + ".");
    }
    return boxes;
  }

  /** The same page as an image record and as an NV21 frame, beside the file request's result. */
  private static void otherPageRequests(DemoPage sample, Path page, BrevantResult fromFile) {
    System.out.println("The same page through the other page requests, each on a new result"
        + " object:");
    System.out.println(String.format("  %-38s %-5s %-11s %-42s %s", "request", "code",
        "handwritten", "title box", "time"));
    comparison("ClassifyPageFile(" + shown(page) + ", r)", BrevantV2.OK, fromFile);
    BufferedImage img = sample.image();
    BrevantResult p = new BrevantResult();
    int code;
    try (ImageRecord rec = new ImageRecord(PixelFormats.bgr(img), img.getWidth(),
             img.getHeight(), ImageRecord.BGR)) {
      code = BrevantV2.ClassifyPagePtr(rec.address(), p);
    }
    comparison("ClassifyPagePtr(BGR record, p)", code, p);
    BrevantResult y = new BrevantResult();
    code = BrevantV2.ClassifyPageYUV(PixelFormats.nv21(img), img.getWidth(), img.getHeight(), y);
    comparison("ClassifyPageYUV(NV21 frame, w, h, y)", code, y);
    System.out.println("  (an app's record comes from its own native code, here from"
        + " sun.misc.Unsafe; an NV21\n  frame shares each colour between 2 x 2 pixels)");
  }

  private static void comparison(String request, int code, BrevantResult r) {
    String box = code != BrevantV2.OK ? "-"
        : r.needVLM || r.titlePosition == null ? "no single one"
        : new Box("", r.titlePosition, true).cornersText();
    System.out.println(String.format("  %-38s %-5d %-11s %-42s %s", request, code,
        code == BrevantV2.OK ? Integer.toString(r.numHandwritten) : "-", box,
        code == BrevantV2.OK ? millis(r.timeCost) : "-"));
  }

  /** The title requests and the OCR request on the page's result object. */
  private static void titleAndOcr(BrevantResult r, String vlmTitle) {
    int code;
    float area = (float) r.imgWidth * r.imgHeight;
    if (!r.needVLM) {
      System.out.println("needVLM false: the page has one title box. An app reads its text with"
          + " its own OCR\n(here \"" + DemoPage.TITLE + "\", as drawn) and sends it for the"
          + " first pass, which runs restricted rules:");
      float before = r.timeCost;
      code = BrevantV2.ClassifyTitle(r, DemoPage.TITLE, area);
      System.out.println("ClassifyTitle(r, \"" + DemoPage.TITLE + "\", page area) first pass: "
          + coded(code));
      print(Kind.TITLE, code, r, before);
    }
    if (r.needVLM) {
      System.out.println("needVLM true: the second pass runs the full label rules, on a better"
          + " title, which an app\ngets from its vision language model (GetVLMTitle reads it):");
      float before = r.timeCost;
      code = BrevantV2.ClassifyTitle(r, vlmTitle, area);
      System.out.println("ClassifyTitle(r, \"" + vlmTitle + "\", page area) second pass: "
          + coded(code));
      print(Kind.TITLE, code, r, before);
    }
    // The labels travel outwards only: the OCR request writes them back as "unknown".
    String labels = r.labelL1 + " / " + r.labelL2 + " / " + r.labelL3;
    List<String> texts = DemoPage.texts();
    OCRLine[] lines = new OCRLine[texts.size()];
    for (int i = 0; i < lines.length; i++) lines[i] = new OCRLine(texts.get(i));
    float before = r.timeCost;
    code = BrevantV2.ClassifyWithOCR(r, lines);
    System.out.println("ClassifyWithOCR(r, the page's " + lines.length + " lines): " + coded(code));
    print(Kind.OCR, code, r, before);
    row("labels", r.labelL1 + " / " + r.labelL2 + " / " + r.labelL3
        + " in r now; copied after the title request: " + labels);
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

  /**
   * The fields a request of the given kind writes, and its time (timeCost less the value it held
   * before); nothing when it failed.
   */
  private static void print(Kind kind, int code, BrevantResult r, float timeBefore) {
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
        row("title box", r.needVLM || r.titlePosition == null ? box
            : new Box("", r.titlePosition, true).cornersText());
        row("tags", tags(r.tagIDs));
        row("time", millis(r.timeCost) + " (timeCost)");
        break;
      case TITLE:
        row("labels", r.labelL1 + " / " + r.labelL2 + " / " + r.labelL3);
        row("tool label", String.valueOf(r.label));
        row("tags", tags(r.tagIDs));
        row("needVLM", r.needVLM + (r.needVLM ? " (no label: call again on the same object, with"
            + " a better title)" : ""));
        row("time", spent(r, timeBefore));
        break;
      case OCR:
        row("tag", r.tagID + " " + score(r.tagScore));
        row("tags", tags(r.tagIDs));
        row("time", spent(r, timeBefore));
        break;
    }
  }

  /** A title or OCR request's time: it adds its own to the timeCost it read. */
  private static String spent(BrevantResult r, float before) {
    String own = millis(r.timeCost - before);
    return before == 0f ? own : own + " (timeCost now " + millis(r.timeCost) + ")";
  }

  private static String millis(float ms) {
    return String.format(ms < 1f ? "%.3f ms" : "%.1f ms", ms);
  }

  /** A detection class's name from the package's list, or its number when the list lacks it. */
  private static String className(int index) {
    return index < detectionClasses.size() ? detectionClasses.get(index) : "class " + index;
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
