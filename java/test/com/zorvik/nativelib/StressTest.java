package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.io.File;
import java.io.IOException;
import java.lang.reflect.Field;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Many threads mix every kind of request on the test package while one more thread loads and
 * releases the model. Every answer must be the one the same request gets alone: the loaded
 * engine's, or the no-engine code with the result untouched while no model is loaded.
 *
 * <p>Page threads beside a thread that reloads the model back to back keep their turn: the lock
 * serves requests in the order they arrive.
 *
 * <p>System properties: brevant.stress.threads (8), brevant.stress.calls (calls per thread,
 * 250), brevant.stress.seconds (the run stops taking new calls after this, 60),
 * brevant.stress.turnSeconds (each of the two runs of the turn test, 3) and
 * brevant.stress.watchdog (seconds after which a test fails as hung, 240).
 */
public class StressTest {
  private static final int THREADS = Integer.getInteger("brevant.stress.threads", 8);
  private static final int CALLS = Integer.getInteger("brevant.stress.calls", 250);
  private static final long SECONDS = Integer.getInteger("brevant.stress.seconds", 60);
  private static final long WATCHDOG = Integer.getInteger("brevant.stress.watchdog", 240);
  private static final long TURN_SECONDS = Integer.getInteger("brevant.stress.turnSeconds", 3);
  /** Page threads that share the lock with the reloading thread in the turn test. */
  private static final int PAGE_THREADS = 4;
  /**
   * Each of them must complete at least 1 / this of what one page thread alone completes in the
   * same time. Served in arrival order, each gets about a fifth (its turn comes once in every
   * four pages and a reload); a lock that the reloading thread takes again at once, before the
   * waiting threads wake, leaves some of them with none.
   */
  private static final int FAIR_SHARE_DIVISOR = 20;
  /** The page request of the turn test: a grey image record, converted outside the lock. */
  private static final String TURN_REQUEST = "ClassifyPagePtr(40)";

  /** One request with fixed input; run() returns its code and fills the given result. */
  private interface Request {
    int run(BrevantResult r);
  }

  private static final List<String> names = new ArrayList<>();
  private static final List<Request> requests = new ArrayList<>();
  /** Per request: whether it needs the engine, and its answer alone with the model loaded. */
  private static final List<Boolean> needsEngine = new ArrayList<>();
  private static final List<String> expected = new ArrayList<>();
  private static final List<NativeImage> images = new ArrayList<>();
  private static String pkg;

  @BeforeClass
  public static void setUp() throws IOException {
    Results.loadLibrary();
    pkg = new File(System.getProperty("brevant.build"), "engine_package.pkg").getPath();
    Path dir = Results.tempDir();
    String png = Results.writePng(dir).toString();

    for (String title : new String[] {"劳动合同书", "2023年高考数学试卷", "unknown", ""}) {
      add("ClassifyTitle(" + title + ")", false, r -> BrevantV2.ClassifyTitle(r, title, 0f));
    }
    OCRLine[][] ocr = {
      {new OCRLine("劳动合同书"), new OCRLine("甲方：某某公司"), new OCRLine("乙方：张三")},
      {new OCRLine("数学试卷"), new OCRLine("一、选择题")},
    };
    for (OCRLine[] lines : ocr) {
      add("ClassifyWithOCR(" + lines[0].text + ")", true, r -> BrevantV2.ClassifyWithOCR(r, lines));
    }
    add("ClassifyPageFile", true, r -> BrevantV2.ClassifyPageFile(png, r));
    for (int grey : new int[] {40, 230}) {
      NativeImage img = new NativeImage(96 * 64, (byte) grey, 96, 64, 4, 0);
      images.add(img);
      add("ClassifyPagePtr(" + grey + ")", true, r -> BrevantV2.ClassifyPagePtr(img.record, r));
    }
    byte[] frame = frame(80, 60);
    add("ClassifyPageYUV", true, r -> BrevantV2.ClassifyPageYUV(frame, 80, 60, r));

    assertEquals(0, BrevantV2.LoadModel(pkg));
    for (int i = 0; i < requests.size(); i++) {
      String alone = answer(requests.get(i));
      assertTrue(names.get(i) + ": " + alone, alone.startsWith("0 "));
      expected.add(alone);
    }
    BrevantV2.ReleaseModel();
  }

  @AfterClass
  public static void tearDown() {
    BrevantV2.ReleaseModel();
    for (NativeImage img : images) img.close();
  }

  private static void add(String name, boolean engine, Request q) {
    names.add(name);
    needsEngine.add(engine);
    requests.add(q);
  }

  /** An NV21 frame with a dark band across a light page. */
  private static byte[] frame(int w, int h) {
    byte[] out = new byte[w * h * 3 / 2];
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) out[y * w + x] = (byte) (y > h / 4 && y < h / 3 ? 30 : 220);
    }
    for (int i = w * h; i < out.length; i++) out[i] = (byte) (i % 2 == 0 ? 150 : 110);
    return out;
  }

  /** The code and every result field but the time taken, on a fresh result object. */
  private static String answer(Request q) {
    BrevantResult r = new BrevantResult();
    int code = q.run(r);
    return code + " " + fields(r);
  }

  private static String fields(BrevantResult r) {
    StringBuilder out = new StringBuilder();
    for (Field f : Results.fields()) {
      if (f.getName().equals("timeCost")) continue;
      out.append(f.getName()).append('=').append(Results.show(Results.get(f, r))).append(' ');
    }
    return out.toString();
  }

  @Test
  public void requestsMatchTheirSingleThreadedAnswersWhileTheModelComesAndGoes()
      throws InterruptedException {
    final String untouched = BrevantV2.NO_ENGINE + " " + fields(new BrevantResult());
    final long stopAt = System.nanoTime() + SECONDS * 1_000_000_000L;
    ConcurrentLinkedQueue<String> bad = new ConcurrentLinkedQueue<>();
    AtomicInteger calls = new AtomicInteger();
    AtomicInteger noEngine = new AtomicInteger();
    AtomicInteger cycles = new AtomicInteger();
    AtomicBoolean done = new AtomicBoolean();
    Thread.UncaughtExceptionHandler onThrow = (t, e) -> bad.add(t.getName() + " threw " + e);

    List<Thread> workers = new ArrayList<>();
    for (int t = 0; t < THREADS; t++) {
      final int first = t;
      Thread w = new Thread(() -> {
        for (int i = 0; i < CALLS && System.nanoTime() < stopAt; i++) {
          int k = (first + i) % requests.size();
          String got = answer(requests.get(k));
          calls.incrementAndGet();
          if (got.equals(expected.get(k))) continue;
          if (needsEngine.get(k) && got.equals(untouched)) {
            noEngine.incrementAndGet();
            continue;
          }
          bad.add(names.get(k) + ": " + got + "\n  alone: " + expected.get(k));
        }
      }, "worker-" + t);
      workers.add(w);
    }
    Thread loader = new Thread(() -> {
      while (!done.get()) {
        int code = BrevantV2.LoadModel(pkg);
        if (code != 0) bad.add("LoadModel: " + code);
        Thread.yield();
        BrevantV2.ReleaseModel();
        cycles.incrementAndGet();
        Thread.yield();
      }
    }, "loader");
    List<Thread> all = new ArrayList<>(workers);
    all.add(loader);
    for (Thread t : all) {
      t.setDaemon(true);
      t.setUncaughtExceptionHandler(onThrow);
      t.start();
    }

    final long giveUpAt = System.nanoTime() + WATCHDOG * 1_000_000_000L;
    for (Thread w : workers) w.join(Math.max(1, (giveUpAt - System.nanoTime()) / 1_000_000));
    done.set(true);
    loader.join(Math.max(1, (giveUpAt - System.nanoTime()) / 1_000_000));
    for (Thread t : all) {
      if (t.isAlive()) fail("hung after " + WATCHDOG + " s:\n" + stacks());
    }
    System.out.println("stress: " + THREADS + " threads, " + calls.get() + " calls ("
        + noEngine.get() + " without a model), " + cycles.get() + " load cycles");
    assertTrue(String.join("\n", bad), bad.isEmpty());
    assertTrue("no call was made", calls.get() > 0);
  }

  @Test
  public void pageThreadsKeepTheirTurnWhileAThreadReloads() throws InterruptedException {
    final int k = names.indexOf(TURN_REQUEST);
    assertTrue(TURN_REQUEST, k >= 0);
    assertEquals(0, BrevantV2.LoadModel(pkg));
    ConcurrentLinkedQueue<String> bad = new ConcurrentLinkedQueue<>();
    long alone = pages(1, false, k, bad)[0];
    long[] beside = pages(PAGE_THREADS, true, k, bad);
    BrevantV2.ReleaseModel();
    System.out.println("turns: one page thread alone " + alone + " requests in " + TURN_SECONDS
        + " s; beside a reloading thread, each of " + PAGE_THREADS + ": "
        + Arrays.toString(beside));
    assertTrue(String.join("\n", bad), bad.isEmpty());
    assertTrue("no request alone", alone > 0);
    for (int t = 0; t < PAGE_THREADS; t++) {
      assertTrue("page thread " + t + " completed " + beside[t] + " requests, alone one completes "
          + alone, beside[t] * FAIR_SHARE_DIVISOR >= alone);
    }
  }

  /**
   * Runs request k on `threads` threads for TURN_SECONDS, with a thread that reloads the model
   * back to back beside them when asked, and gives each thread's count. The model stays loaded
   * throughout, so every answer must be the one the request gets alone.
   */
  private static long[] pages(int threads, boolean reload, int k, ConcurrentLinkedQueue<String> bad)
      throws InterruptedException {
    AtomicBoolean stop = new AtomicBoolean();
    long[] counts = new long[threads];
    List<Thread> all = new ArrayList<>();
    for (int t = 0; t < threads; t++) {
      final int me = t;
      all.add(new Thread(() -> {
        while (!stop.get()) {
          String got = answer(requests.get(k));
          if (!got.equals(expected.get(k))) bad.add(names.get(k) + ": " + got);
          counts[me]++;
        }
      }, "page-" + t));
    }
    if (reload) {
      all.add(new Thread(() -> {
        while (!stop.get()) {
          int code = BrevantV2.LoadModel(pkg);
          if (code != 0) bad.add("LoadModel: " + code);
        }
      }, "reloader"));
    }
    Thread.UncaughtExceptionHandler onThrow = (t, e) -> bad.add(t.getName() + " threw " + e);
    for (Thread t : all) {
      t.setDaemon(true);
      t.setUncaughtExceptionHandler(onThrow);
      t.start();
    }
    Thread.sleep(TURN_SECONDS * 1000);
    stop.set(true);
    final long giveUpAt = System.nanoTime() + WATCHDOG * 1_000_000_000L;
    for (Thread t : all) t.join(Math.max(1, (giveUpAt - System.nanoTime()) / 1_000_000));
    for (Thread t : all) {
      if (t.isAlive()) fail("hung after " + WATCHDOG + " s:\n" + stacks());
    }
    return counts;
  }

  private static String stacks() {
    StringBuilder out = new StringBuilder();
    for (Map.Entry<Thread, StackTraceElement[]> e : Thread.getAllStackTraces().entrySet()) {
      out.append(e.getKey().getName()).append('\n');
      for (StackTraceElement s : e.getValue()) out.append("    at ").append(s).append('\n');
    }
    return out.toString();
  }
}
