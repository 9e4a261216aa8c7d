package com.zorvik.nativelib;

import static org.junit.Assert.assertEquals;

import java.io.BufferedOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import org.junit.Test;

/**
 * A first line too long for the Java heap: the library answers "unknown" and raises nothing.
 * Runs in a child JVM with a small heap.
 */
public class LargeLineTest {
  /** Child process: prints what GetVLMTitle gave, or the exception it raised. */
  public static void main(String[] args) {
    Results.loadLibrary();
    try {
      String s = BrevantV2.GetVLMTitle(args[0]);
      System.out.println(s == null ? "null" : s.length() < 100 ? s : "long");
    } catch (Throwable t) {
      System.out.println("raised " + t.getClass().getName());
    }
  }

  @Test
  public void lineLargerThanTheHeap() throws Exception {
    Path dir = Results.tempDir();
    Path file = dir.resolve("huge.txt");
    byte[] chunk = new byte[1 << 20];
    Arrays.fill(chunk, (byte) 'a');
    try (OutputStream out = new BufferedOutputStream(Files.newOutputStream(file))) {
      for (int i = 0; i < 64; i++) out.write(chunk);
    }
    try {
      String java =
          System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
      ProcessBuilder child = new ProcessBuilder(java, "-Xcheck:jni", "-Xmx16m",
          "-Dbrevant.lib=" + System.getProperty("brevant.lib"),
          "-cp", System.getProperty("java.class.path"),
          LargeLineTest.class.getName(), file.toString());
      Process p = child.redirectErrorStream(true).start();
      String output = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
      assertEquals(output, 0, p.waitFor());
      assertEquals("unknown\n", output);
    } finally {
      Files.deleteIfExists(file);
    }
  }
}
