package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ConcurrentLinkedQueue;
import org.junit.BeforeClass;
import org.junit.Test;

/** Loads, releases and requests from several threads at once never see a half-gone engine. */
public class ConcurrencyTest {
  @BeforeClass
  public static void load() {
    Results.loadLibrary();
  }

  @Test
  public void requestsRaceWithLoadAndRelease() throws InterruptedException {
    ConcurrentLinkedQueue<String> bad = new ConcurrentLinkedQueue<>();
    List<Thread> threads = new ArrayList<>();
    for (int t = 0; t < 6; t++) {
      final int kind = t % 3;
      threads.add(new Thread(() -> {
        byte[] frame = new byte[16 * 8 * 3 / 2];
        OCRLine[] lines = {new OCRLine("劳动合同"), new OCRLine("甲方")};
        for (int i = 0; i < 2000; i++) {
          BrevantResult r = new BrevantResult();
          int code;
          if (kind == 0) {
            code = (i % 2 == 0) ? BrevantV2.LoadModel("/nonexistent/model.pkg") : 1;
            if (i % 3 == 0) BrevantV2.ReleaseModel();
            if (code != 1) bad.add("load " + code);
          } else if (kind == 1) {
            code = BrevantV2.ClassifyPageYUV(frame, 16, 8, r);
            if (code != 11 && code != 100) bad.add("page " + code);
          } else {
            code = BrevantV2.ClassifyWithOCR(r, lines);
            if (code != 0 && code != 100) bad.add("ocr " + code);
            if (BrevantV2.ClassifyTitle(new BrevantResult(), "合同", 0f) != 0) bad.add("title");
          }
        }
      }));
    }
    for (Thread t : threads) t.start();
    for (Thread t : threads) t.join();
    assertTrue(bad.toString(), bad.isEmpty());
    BrevantV2.ReleaseModel();
    assertEquals(100, BrevantV2.ClassifyPageYUV(new byte[12], 4, 2, new BrevantResult()));
  }
}
