package com.zorvik.nativelib;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import com.zorvik.nativelib.BrevantV2.OCRLine;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.BeforeClass;
import org.junit.Test;

/** The traps that the class's documentation warns of, as a client meets them; no model. */
public class ContractTest {
  private static final String TITLE = "劳动合同书";
  private static final String LABEL_L1 = "合同协议";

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
  public void aTrailingCarriageReturnUnlabelsTheTitle() throws Exception {
    String[][] cases = {
      {TITLE, LABEL_L1}, {" " + TITLE + " ", LABEL_L1}, {TITLE + "\n", LABEL_L1},
      {TITLE + "\r", "unknown"},
    };
    for (String[] c : cases) assertEquals(c[0], c[1], secondPassLabel(c[0]));

    Path dir = Results.tempDir();
    Path file = dir.resolve("title.txt");
    Files.write(file, (TITLE + "\r\nmore\r\n").getBytes(StandardCharsets.UTF_8));
    file.toFile().deleteOnExit();
    String line = BrevantV2.GetVLMTitle(file.toString());
    assertEquals(TITLE + "\r", line);
    assertEquals(LABEL_L1, secondPassLabel(line.strip()));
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
