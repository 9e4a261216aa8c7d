package com.zorvik.nativelib;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.io.File;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.HashSet;
import java.util.Set;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.management.ObjectName;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The statements of the class's documentation that a client meets first, as a client meets them.
 * No model is loaded but in the test of the engine's threads, which releases it again.
 */
public class ContractTest {
  private static final String TITLE = "劳动合同书";
  private static final String LABEL_L1 = "合同协议";
  /**
   * Native threads the network engine may keep beside the application's. n being at most 2 for
   * detection, 2 for classification and 1 for orientation: on ONNX Runtime n - 1 per network (2)
   * and one of its own; OpenCV's pool, for image work and on the OpenCV engine for the networks,
   * at most the largest n - 1 (1), and now and then one more while it is resized.
   */
  private static final int MAX_ENGINE_THREADS = 4;

  @BeforeClass
  public static void load() {
    Results.loadLibrary();
  }

  private static BrevantResult fresh() {
    BrevantResult r = new BrevantResult();
    r.tagID = -1;
    return r;
  }

  private static String secondPassLabel(String title) {
    BrevantResult r = fresh();
    r.needVLM = true;
    assertEquals(0, BrevantV2.ClassifyTitle(r, title, 0f));
    return r.labelL1;
  }

  @Test
  public void aTrailingCarriageReturnOrTabStopsOnlyTheRulesOnTheTitlesEnd() throws Exception {
    // Title, its label; the rules of the first two look for words anywhere in the title, those of
    // the last two test how it ends.
    String[][] titles = {
      {"2023年高考数学试卷", "试卷作业"}, {"英语语法笔记", "学习资料"}, {TITLE, LABEL_L1}, {"营业执照", "证件"},
    };
    for (int i = 0; i < titles.length; i++) {
      String title = titles[i][0];
      boolean containment = i < 2;
      assertEquals(title, titles[i][1], secondPassLabel(title));
      // Spaces and line feeds are ignored.
      assertEquals(title, titles[i][1], secondPassLabel(" " + title + " "));
      assertEquals(title, titles[i][1], secondPassLabel(title + "\n"));
      for (String end : new String[] {"\r", "\t"}) {
        assertEquals(title + " with " + (int) end.charAt(0),
            containment ? titles[i][1] : "unknown", secondPassLabel(title + end));
      }
    }

    Path dir = Results.tempDir();
    Path file = dir.resolve("title.txt");
    Files.write(file, (TITLE + "\r\nmore\r\n").getBytes(StandardCharsets.UTF_8));
    file.toFile().deleteOnExit();
    String line = BrevantV2.GetVLMTitle(file.toString());
    assertEquals(TITLE + "\r", line);
    assertEquals(LABEL_L1, secondPassLabel(line.strip()));
  }

  @Test
  public void handwritingOfExactly85PercentOfThePageClearsTheFlag() {
    // Handwritten area, page area, whether the flag stays.
    float[][] cases = {
      {85f, 100f, 0f}, {170f, 200f, 0f}, {Math.nextDown(85f), 100f, 1f}, {84.99f, 100f, 1f},
    };
    for (float[] c : cases) {
      BrevantResult r = fresh();
      r.hasHandwritten = true;
      r.handwrittenArea = c[0];
      assertEquals(0, BrevantV2.ClassifyTitle(r, "ab", c[1]));
      assertEquals(c[0] + " of " + c[1], c[2] == 1f, r.hasHandwritten);
    }
  }

  /** One request; run() returns its code. */
  private interface Request {
    int run() throws Exception;
  }

  @Test
  public void theFirstFailingCheckGivesTheCode() throws Exception {
    Path dir = Results.tempDir();
    String missing = dir.resolve("missing.png").toString();
    OCRLine[] lines = {new OCRLine("合同")};
    BrevantResult r = fresh();
    try (NativeImage nullDataFormat1 = new NativeImage(0, (byte) 0, 4, 4, 1, 0);
        NativeImage noSides = new NativeImage(64, (byte) 0, 0, 0, 0, 0)) {
      Object[][] cases = {
        // No model is loaded: what the input lacks comes first.
        {"missing file", BrevantV2.NO_IMAGE,
          (Request) () -> BrevantV2.ClassifyPageFile(missing, r)},
        {"format 1, null data", BrevantV2.NO_IMAGE,
          (Request) () -> BrevantV2.ClassifyPagePtr(nullDataFormat1.record, r)},
        {"no sides", BrevantV2.BAD_IMAGE_RECORD,
          (Request) () -> BrevantV2.ClassifyPagePtr(noSides.record, r)},
        {"short frame", BrevantV2.BAD_FRAME,
          (Request) () -> BrevantV2.ClassifyPageYUV(new byte[11], 4, 2, r)},
        // The path before the result, the result before everything else.
        {"null path and result", BrevantV2.NULL_PATH,
          (Request) () -> BrevantV2.ClassifyPageFile(null, null)},
        {"missing file, null result", BrevantV2.NULL_RESULT,
          (Request) () -> BrevantV2.ClassifyPageFile(missing, null)},
        {"address 0, null result", BrevantV2.NULL_RESULT,
          (Request) () -> BrevantV2.ClassifyPagePtr(0L, null)},
        {"format 1, null result", BrevantV2.NULL_RESULT,
          (Request) () -> BrevantV2.ClassifyPagePtr(nullDataFormat1.record, null)},
        {"null frame, null result", BrevantV2.NULL_RESULT,
          (Request) () -> BrevantV2.ClassifyPageYUV(null, -1, -1, null)},
        {"lines, null result", BrevantV2.NULL_RESULT,
          (Request) () -> BrevantV2.ClassifyWithOCR(null, lines)},
        // Then the model.
        {"lines", BrevantV2.NO_ENGINE, (Request) () -> BrevantV2.ClassifyWithOCR(r, lines)},
        {"no lines", BrevantV2.OK, (Request) () -> BrevantV2.ClassifyWithOCR(r, new OCRLine[0])},
        {"null package path", BrevantV2.NULL_PATH, (Request) () -> BrevantV2.LoadModel(null)},
        {"after a null package path", BrevantV2.NO_ENGINE,
          (Request) () -> BrevantV2.ClassifyPageYUV(new byte[12], 4, 2, r)},
        {"folder", BrevantV2.NULL_PATH, (Request) () -> BrevantV2.CheckFile(dir.toString())},
      };
      for (Object[] c : cases) assertEquals((String) c[0], (int) c[1], ((Request) c[2]).run());
    }
  }

  @Test
  public void theEngineAddsAtMostFourNativeThreads() throws Exception {
    Set<Long> before = nativeThreads();
    String pkg = new File(System.getProperty("brevant.build"), "engine_package.pkg").getPath();
    // A page of camera size, so that image work has rows enough to share out too.
    byte[] frame = new byte[1280 * 960 * 3 / 2];
    try {
      assertEquals(0, BrevantV2.LoadModel(pkg));
      assertEquals(0, BrevantV2.ClassifyPageYUV(frame, 1280, 960, fresh()));
      Set<Long> added = nativeThreads();
      added.removeAll(before);
      assertTrue("native threads added: " + names(added), added.size() <= MAX_ENGINE_THREADS);
      assertEquals(0, BrevantV2.ClassifyPageYUV(frame, 1280, 960, fresh()));
      Set<Long> again = nativeThreads();
      again.removeAll(before);
      System.out.println("threads: the library added " + added.size() + " native threads with the"
          + " load and a page, " + again.size() + " after a second page");
      assertTrue("after a second page: " + names(again) + ", after the first: " + names(added),
          again.size() <= MAX_ENGINE_THREADS);
    } finally {
      BrevantV2.ReleaseModel();
    }
  }

  /**
   * The threads of the process that the JVM does not know: those in /proc/self/task whose id no
   * thread dump of the JVM names. Library threads are not attached to the JVM; every thread the
   * JVM started, its own included, is in its dump. Two dumps around the listing catch a JVM
   * thread that starts meanwhile.
   */
  private static Set<Long> nativeThreads() throws Exception {
    Set<Long> known = jvmThreadIds();
    Set<Long> tasks = new HashSet<>();
    try (DirectoryStream<Path> list = Files.newDirectoryStream(Paths.get("/proc/self/task"))) {
      for (Path p : list) tasks.add(Long.parseLong(p.getFileName().toString()));
    }
    known.addAll(jvmThreadIds());
    tasks.removeAll(known);
    return tasks;
  }

  /** Each thread's id with its name, as the system has it, for the messages. */
  private static String names(Set<Long> threads) {
    StringBuilder out = new StringBuilder();
    for (long id : threads) {
      String name;
      try {
        name = Files.readString(Paths.get("/proc/self/task/" + id + "/comm")).strip();
      } catch (java.io.IOException gone) {
        name = "ended";
      }
      out.append(id).append(" (").append(name).append(") ");
    }
    return out.toString().strip();
  }

  private static final Pattern NATIVE_ID = Pattern.compile("\\bnid=(0x[0-9a-fA-F]+|[0-9]+)");

  private static Set<Long> jvmThreadIds() throws Exception {
    String dump = (String) ManagementFactory.getPlatformMBeanServer().invoke(
        new ObjectName("com.sun.management:type=DiagnosticCommand"), "threadPrint",
        new Object[] {new String[0]}, new String[] {String[].class.getName()});
    Set<Long> ids = new HashSet<>();
    Matcher m = NATIVE_ID.matcher(dump);
    while (m.find()) ids.add(Long.decode(m.group(1)));
    assertFalse("no thread ids in the JVM's thread dump", ids.isEmpty());
    return ids;
  }

  @Test
  public void javasDefaultTagIsTheContract() {
    BrevantResult zero = new BrevantResult();
    assertEquals(0, BrevantV2.ClassifyTitle(zero, "ab", 0f));
    assertArrayEquals(new int[] {0}, zero.tagIDs);
    BrevantResult undecided = fresh();
    assertEquals(0, BrevantV2.ClassifyTitle(undecided, "ab", 0f));
    assertArrayEquals(new int[] {9}, undecided.tagIDs);
  }

  @Test
  public void repeatedTitleCallsToggleThePasses() {
    BrevantResult r = fresh();
    for (int call = 0; call < 4; call++) {
      assertEquals(0, BrevantV2.ClassifyTitle(r, TITLE, 0f));
      boolean labelled = call % 2 == 1;
      assertEquals("call " + call, !labelled, r.needVLM);
      assertEquals("call " + call, labelled ? LABEL_L1 : "unknown", r.labelL1);
    }
  }

  @Test
  public void labelsTravelOutwardsOnly() {
    BrevantResult r = fresh();
    r.needVLM = true;
    assertEquals(0, BrevantV2.ClassifyTitle(r, TITLE, 0f));
    assertFalse(r.needVLM);
    assertEquals(LABEL_L1, r.labelL1);
    assertEquals("合同", r.label);
    // No lines: no rules and no model, but the object is written back.
    assertEquals(0, BrevantV2.ClassifyWithOCR(r, new OCRLine[0]));
    assertEquals("unknown", r.label);
    assertEquals("unknown", r.labelL1);
    assertEquals(TITLE, r.title);
    assertArrayEquals(new int[] {0}, r.tagIDs);
    assertEquals(0, r.tagID);
  }
}
