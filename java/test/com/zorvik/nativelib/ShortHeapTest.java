package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import java.util.ArrayList;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * A result the Java heap cannot hold: the request gives the internal-error code, leaves the
 * object as it was and raises nothing. Runs in its own JVM with a small heap (see the build).
 */
public class ShortHeapTest {
  private static final int INTERNAL_ERROR = -6;
  /** Title characters: the written-back copy needs this many bytes more than the heap has. */
  private static final int TITLE_CHARS = 8 << 20;
  /** What stays free once the heap is full: room for everything but the long title. */
  private static final int FREE_CHUNKS = 32;
  private static final int CHUNK = 64 << 10;

  @BeforeClass
  public static void load() {
    Results.loadLibrary();
  }

  private static String longTitle() {
    StringBuilder b = new StringBuilder(TITLE_CHARS);
    for (int i = 0; i < TITLE_CHARS; i++) b.append((char) ('a' + i % 26));
    return b.toString();
  }

  /** The call's code, or what it raised. */
  private static String classifyOnAFullHeap(BrevantResult r, String title) {
    List<byte[]> ballast = new ArrayList<>();
    try {
      while (true) ballast.add(new byte[CHUNK]);
    } catch (OutOfMemoryError full) {
      // The heap is full; now leave a little room.
    }
    for (int i = 0; i < FREE_CHUNKS && !ballast.isEmpty(); i++) ballast.remove(ballast.size() - 1);
    String outcome;
    try {
      outcome = Integer.toString(BrevantV2.ClassifyTitle(r, title, 0f));
    } catch (Throwable t) {
      outcome = "raised";
    }
    ballast.clear();
    return outcome;
  }

  @Test
  public void titleTooLongForTheHeapLeavesTheObjectUntouched() {
    String title = longTitle();
    BrevantResult r = Results.filled();
    r.needVLM = false;
    BrevantResult before = Results.copy(r);
    String outcome = classifyOnAFullHeap(r, title);
    assertEquals(Integer.toString(INTERNAL_ERROR), outcome);
    Results.assertUntouched(r, before, r);

    // With room on the heap the same request writes the long title back.
    assertEquals(0, BrevantV2.ClassifyTitle(r, title, 0f));
    assertEquals(title.length(), r.title.length());
    assertTrue(r.needVLM);
  }
}
