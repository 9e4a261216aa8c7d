package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;

import com.zorvik.nativelib.BrevantV2.BrevantResult;
import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.zip.CRC32;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * Paths that do not name a readable regular file: a FIFO without a writer, a folder, a device. No
 * call may block, read without end or count such a path as a readable file. No engine is loaded.
 */
public class SpecialFilesTest {
  private static final int MAX_FIRST_LINE = 64 * 1024;
  private static Path dir;
  private static ExecutorService pool;

  @BeforeClass
  public static void load() throws Exception {
    Results.loadLibrary();
    dir = Results.tempDir();
    pool = Executors.newCachedThreadPool(r -> {
      Thread t = new Thread(r);
      t.setDaemon(true); // a call stuck on a FIFO must not keep the JVM alive
      return t;
    });
  }

  @AfterClass
  public static void stop() {
    pool.shutdownNow();
  }

  /** Runs call on another thread; a call that blocks fails the test instead of hanging it. */
  private static <T> T within(Callable<T> call) throws Exception {
    return pool.submit(call).get(20, TimeUnit.SECONDS);
  }

  private static Path fifo(String name) throws Exception {
    Path p = dir.resolve(name);
    Process mk = new ProcessBuilder("mkfifo", p.toString()).inheritIO().start();
    assertEquals(0, mk.waitFor());
    p.toFile().deleteOnExit();
    return p;
  }

  private static Path write(String name, byte[] bytes) throws IOException {
    Path p = dir.resolve(name);
    Files.write(p, bytes);
    p.toFile().deleteOnExit();
    return p;
  }

  @Test
  public void specialFilesAreNotFiles() throws Exception {
    String[] paths = {fifo("title.fifo").toString(), dir.toString(), "/dev/zero", "/dev/null"};
    for (String p : paths) {
      assertEquals(p, -1, (int) within(() -> BrevantV2.CheckFile(p)));
      assertEquals(p, "unknown", within(() -> BrevantV2.GetVLMTitle(p)));
      BrevantResult r = Results.filled();
      BrevantResult before = Results.copy(r);
      assertEquals(p, -2, (int) within(() -> BrevantV2.ClassifyPageFile(p, r)));
      Results.assertUntouched(r, before, r);
    }
    // A regular file still counts, empty or not.
    assertEquals(0, BrevantV2.CheckFile(write("empty.txt", new byte[0]).toString()));
  }

  @Test
  public void firstLineUpToTheLimit() throws Exception {
    byte[] full = new byte[MAX_FIRST_LINE];
    Arrays.fill(full, (byte) 'a');
    String line = new String(full, StandardCharsets.US_ASCII);
    Object[][] cases = {
      {line, line},
      {line + "\nsecond line", line},
      {line + "b", "unknown"},
      {line + "b\n", "unknown"},
    };
    for (Object[] c : cases) {
      String p = write("long.txt", ((String) c[0]).getBytes(StandardCharsets.US_ASCII)).toString();
      assertEquals(((String) c[0]).length() + " bytes", c[1], BrevantV2.GetVLMTitle(p));
    }
  }

  /** A PNG of one IHDR and IEND whose sides are width x height. */
  private static byte[] pngHeader(int width, int height) throws IOException {
    ByteArrayOutputStream bytes = new ByteArrayOutputStream();
    DataOutputStream out = new DataOutputStream(bytes);
    out.write(new byte[] {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    ByteArrayOutputStream ihdr = new ByteArrayOutputStream();
    DataOutputStream h = new DataOutputStream(ihdr);
    h.writeInt(width);
    h.writeInt(height);
    h.write(new byte[] {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    chunk(out, "IHDR", ihdr.toByteArray());
    chunk(out, "IEND", new byte[0]);
    return bytes.toByteArray();
  }

  private static void chunk(DataOutputStream out, String type, byte[] data) throws IOException {
    byte[] t = type.getBytes(StandardCharsets.US_ASCII);
    CRC32 crc = new CRC32();
    crc.update(t);
    crc.update(data);
    out.writeInt(data.length);
    out.write(t);
    out.write(data);
    out.writeInt((int) crc.getValue());
  }

  @Test
  public void imageHeaderBeyondThePixelLimitIsNoImage() throws Exception {
    String p = write("huge.png", pngHeader(40000, 40000)).toString();
    BrevantResult r = Results.filled();
    BrevantResult before = Results.copy(r);
    assertEquals(-2, BrevantV2.ClassifyPageFile(p, r));
    Results.assertUntouched(r, before, r);
  }
}
