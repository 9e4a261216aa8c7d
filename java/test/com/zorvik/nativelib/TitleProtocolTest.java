package com.zorvik.nativelib;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.BeforeClass;
import org.junit.Test;

/** The two-pass title protocol through the Java result object; no model is loaded. */
public class TitleProtocolTest {
  @BeforeClass
  public static void load() {
    Results.loadLibrary();
  }

  private static BrevantResult firstPass() {
    BrevantResult r = Results.filled();
    r.needVLM = false;
    r.hasHandwritten = false;
    return r;
  }

  private static void classify(BrevantResult r, String title, float pageArea) {
    assertEquals(0, BrevantV2.ClassifyTitle(r, title, pageArea));
  }

  @Test
  public void firstPassAccepted() {
    BrevantResult r = firstPass();
    r.isChinese = true;
    r.hasTable = false;
    r.hasFormula = false;
    classify(r, " 房屋租赁合同 ", 0f);
    assertFalse(r.needVLM);
    assertEquals("房屋租赁合同", r.title);
    assertEquals("合同", r.label);
    assertEquals(0, r.tagID);
    assertArrayEquals(new int[] {0}, r.tagIDs);

    r = firstPass();
    classify(r, "招标文件", 0f);
    assertFalse(r.needVLM);
    assertEquals("招投标文档", r.labelL1);
    assertEquals("招标文件", r.labelL2);
    assertEquals("unknown", r.labelL3);
  }

  /** Labels travel only outwards: a title that is not labelled gets the record's "unknown". */
  private static void assertNotLabelled(BrevantResult r) {
    assertEquals("unknown", r.label);
    assertEquals("unknown", r.labelL1);
    assertEquals("unknown", r.labelL2);
    assertEquals("unknown", r.labelL3);
    assertEquals(2, r.tagID);
  }

  @Test
  public void firstPassRejectedKeepsTheRawTitle() {
    BrevantResult r = firstPass();
    classify(r, " ab ", 0f);
    assertTrue(r.needVLM);
    assertEquals(" ab ", r.title);
    assertNotLabelled(r);
  }

  @Test
  public void secondPassLabelsAndClearsTheFlag() {
    BrevantResult r = firstPass();
    classify(r, " ab ", 0f);
    assertTrue(r.needVLM);
    classify(r, "招标文件", 0f);
    assertFalse(r.needVLM);
    assertEquals("招标文件", r.title);
    assertEquals("招投标文档", r.labelL1);
    assertEquals("招标文件", r.labelL2);

    // Whatever the full pass finds is written: nothing here, so the page's
    // table decides the level-1 label.
    r = Results.filled();
    classify(r, " ab ", 0f);
    assertFalse(r.needVLM);
    assertEquals("ab", r.title);
    assertEquals("unknown", r.label);
    assertEquals(-1, r.tagID);
    assertEquals("表格类文档", r.labelL1);
    assertEquals("unknown", r.labelL2);
  }

  @Test
  public void emptyAndUnknownTitles() {
    for (boolean needVLM : new boolean[] {false, true}) {
      BrevantResult r = firstPass();
      r.needVLM = needVLM;
      classify(r, "unknown", 0f);
      assertTrue(r.needVLM);
      assertEquals("原标题", r.title);
      assertNotLabelled(r);

      r = firstPass();
      r.needVLM = needVLM;
      classify(r, "", 0f);
      assertTrue(r.needVLM);
      assertEquals("", r.title);
      assertNotLabelled(r);
    }
    // A capital letter makes it an ordinary title (rejected by the first pass).
    BrevantResult r = firstPass();
    classify(r, "Unknown", 0f);
    assertTrue(r.needVLM);
    assertEquals("Unknown", r.title);
  }

  @Test
  public void handwritingCoveringThePage() {
    float[][] cases = {{85f, 100f, 0f}, {84f, 100f, 1f}, {200f, 1f, 1f}, {200f, 0.5f, 1f}};
    for (float[] c : cases) {
      BrevantResult r = firstPass();
      r.hasHandwritten = true;
      r.handwrittenArea = c[0];
      classify(r, " ab ", c[1]);
      boolean kept = c[2] == 1f;
      assertEquals(c[0] + "/" + c[1], kept, r.hasHandwritten);
      assertEquals(c[0], r.handwrittenArea, 0f);
      boolean tagged = false;
      for (int t : r.tagIDs) tagged |= t == 26;
      assertEquals(kept, tagged);
    }
  }

  @Test
  public void timeCostGrows() {
    BrevantResult r = firstPass();
    r.timeCost = 5f;
    float last = r.timeCost;
    for (int i = 0; i < 50; i++) {
      classify(r, i % 2 == 0 ? "招标文件" : " ab ", 0f);
      assertTrue(r.timeCost >= last);
      last = r.timeCost;
    }
    assertTrue(r.timeCost > 5f);
  }

  private static final String[] TITLES = {
    "招标文件", " 房屋租赁合同 ", "增值税专用发票", "处方笺", "费用报销审批单", "请假申请表",
    "数学练习题", "Annual Report", "unknown", "", " ab ", "门诊病历记录", "体检报告单"
  };

  /** Both passes over every title, each on its own result object. */
  private static List<BrevantResult> runAll() {
    List<BrevantResult> out = new ArrayList<>();
    for (boolean needVLM : new boolean[] {false, true}) {
      for (String title : TITLES) {
        BrevantResult r = Results.filled();
        r.needVLM = needVLM;
        classify(r, title, 100f);
        out.add(r);
      }
    }
    return out;
  }

  private static String describe(BrevantResult r) {
    StringBuilder b = new StringBuilder();
    for (Field f : Results.fields()) {
      if (f.getName().equals("timeCost")) continue;
      b.append(f.getName()).append('=').append(Results.show(Results.get(f, r))).append(';');
    }
    return b.toString();
  }

  @Test
  public void concurrentCallsMatchSerialOnes() throws Exception {
    List<String> serial = new ArrayList<>();
    for (BrevantResult r : runAll()) serial.add(describe(r));

    ExecutorService pool = Executors.newFixedThreadPool(8);
    try {
      List<Future<List<BrevantResult>>> futures = new ArrayList<>();
      Callable<List<BrevantResult>> job =
          () -> {
            List<BrevantResult> all = new ArrayList<>();
            for (int round = 0; round < 20; round++) all.addAll(runAll());
            return all;
          };
      for (int t = 0; t < 8; t++) futures.add(pool.submit(job));
      for (Future<List<BrevantResult>> f : futures) {
        List<BrevantResult> all = f.get();
        for (int i = 0; i < all.size(); i++) {
          assertEquals(serial.get(i % serial.size()), describe(all.get(i)));
        }
      }
    } finally {
      pool.shutdownNow();
    }
  }
}
