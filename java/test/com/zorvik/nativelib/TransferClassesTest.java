package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertTrue;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.lang.reflect.Field;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ConcurrentLinkedQueue;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The result fields are written and read by name on the object's own class: a request on an object
 * of another class that declares the same fields (laid out differently, a subclass, a class from a
 * second class loader) gives the very field values that a BrevantResult gets. Calls alternate
 * between more classes than the library keeps at once, from several threads. No model is loaded.
 */
public class TransferClassesTest {
  private static final String[] TITLES = {"房屋租赁合同", " ab ", "招标文件", "数学笔记", "unknown"};
  private static List<Class<?>> classes;

  @BeforeClass
  public static void load() throws Exception {
    TransferProbe.load();
    URL main = BrevantV2.class.getProtectionDomain().getCodeSource().getLocation();
    URL test = ResultCarrier.class.getProtectionDomain().getCodeSource().getLocation();
    // Parent: the boot loader, so this loader defines its own copies of the classes.
    URLClassLoader second = new URLClassLoader(new URL[] {main, test}, null);
    classes = new ArrayList<>();
    classes.add(BrevantResult.class);
    classes.add(ResultCarrier.class);
    classes.add(ResultCarrier.Child.class);
    for (Class<?> c : new ArrayList<>(classes)) {
      Class<?> copy = Class.forName(c.getName(), true, second);
      assertNotSame(c, copy);
      classes.add(copy);
    }
  }

  /** A new object of cls holding the values of from, field by field by name. */
  private static Object copyInto(Class<?> cls, BrevantResult from) throws Exception {
    Object o = cls.getDeclaredConstructor().newInstance();
    for (Field f : Results.fields()) {
      Object v = f.get(from);
      if (v instanceof int[]) v = ((int[]) v).clone();
      if (v instanceof float[]) v = ((float[]) v).clone();
      cls.getField(f.getName()).set(o, v);
    }
    return o;
  }

  /** Differences between the result fields of expected and of actual, by name. */
  private static List<String> differences(BrevantResult expected, Object actual) throws Exception {
    List<String> out = new ArrayList<>();
    for (Field f : Results.fields()) {
      String want = Results.show(f.get(expected));
      String got = Results.show(actual.getClass().getField(f.getName()).get(actual));
      if (!want.equals(got)) out.add(f.getName() + ": " + want + " != " + got);
    }
    return out;
  }

  private static BrevantResult start(String title) {
    BrevantResult r = Results.filled();
    r.needVLM = title.startsWith(" ");
    return r;
  }

  /** One title request and one empty OCR request on every class; the differences found. */
  private static List<String> round(int shift) throws Exception {
    List<String> bad = new ArrayList<>();
    for (int t = 0; t < TITLES.length; t++) {
      String title = TITLES[t];
      BrevantResult expected = start(title);
      assertEquals(0, BrevantV2.ClassifyTitle(expected, title, 1000f));
      BrevantResult expectedOcr = start(title);
      assertEquals(0, BrevantV2.ClassifyWithOCR(expectedOcr, new OCRLine[0]));
      for (int i = 0; i < classes.size(); i++) {
        Class<?> cls = classes.get((i + shift + t) % classes.size());
        String where = cls.getName() + " of " + cls.getClassLoader() + ", " + title + ": ";
        Object o = copyInto(cls, start(title));
        int code = TransferProbe.classifyTitle(o, title, 1000f);
        if (code != 0) bad.add(where + "title code " + code);
        // timeCost adds the measured time: compare everything else.
        cls.getField("timeCost").set(o, expected.timeCost);
        for (String d : differences(expected, o)) bad.add(where + d);

        o = copyInto(cls, start(title));
        code = TransferProbe.classifyWithOCR(o, new OCRLine[0]);
        if (code != 0) bad.add(where + "OCR code " + code);
        for (String d : differences(expectedOcr, o)) bad.add(where + "OCR " + d);
      }
    }
    return bad;
  }

  @Test
  public void everyClassGetsTheSameFields() throws Exception {
    for (int shift = 0; shift < 3; shift++) {
      List<String> bad = round(shift);
      assertTrue(bad.toString(), bad.isEmpty());
    }
  }

  @Test
  public void threadsOnDifferentClassesAtOnce() throws Exception {
    ConcurrentLinkedQueue<String> bad = new ConcurrentLinkedQueue<>();
    List<Thread> threads = new ArrayList<>();
    for (int t = 0; t < 6; t++) {
      final int shift = t;
      threads.add(new Thread(() -> {
        try {
          for (int i = 0; i < 20; i++) bad.addAll(round(shift + i));
        } catch (Throwable e) {
          bad.add(e.toString());
        }
      }));
    }
    for (Thread t : threads) t.start();
    for (Thread t : threads) t.join();
    assertTrue(bad.toString(), bad.isEmpty());
  }

  @Test
  public void classWithoutTheFieldsIsLeftAlone() throws Exception {
    ResultCarrier.Partial p = new ResultCarrier.Partial();
    p.title = "原标题";
    p.tagID = 7;
    assertEquals(BrevantV2.INTERNAL_ERROR, TransferProbe.classifyTitle(p, "合同", 0f));
    assertEquals(BrevantV2.INTERNAL_ERROR, TransferProbe.classifyWithOCR(p, new OCRLine[0]));
    assertEquals("原标题", p.title);
    assertEquals(7, p.tagID);
  }
}
