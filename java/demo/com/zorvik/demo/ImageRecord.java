package com.zorvik.demo;

import java.lang.reflect.Field;
import java.lang.reflect.Method;

/**
 * An image record for {@code ClassifyPagePtr} in native memory: data pointer, width, height,
 * format, stride, over a copy of the pixels. An application gets such a record from its own
 * native code (a camera or bitmap buffer); the example makes one with the JDK's
 * sun.misc.Unsafe. Both blocks are freed on close.
 */
final class ImageRecord implements AutoCloseable {
  /** Pixel format 0: 3 bytes a pixel, blue first. */
  static final int BGR = 0;

  private static final Object UNSAFE;
  private static final Method ALLOCATE;
  private static final Method FREE;
  private static final Method COPY;
  private static final Method PUT_INT;
  private static final Method PUT_ADDRESS;
  private static final int POINTER_SIZE;
  private static final long BYTE_ARRAY_BASE;

  static {
    try {
      Class<?> c = Class.forName("sun.misc.Unsafe");
      Field f = c.getDeclaredField("theUnsafe");
      f.setAccessible(true);
      UNSAFE = f.get(null);
      ALLOCATE = c.getMethod("allocateMemory", long.class);
      FREE = c.getMethod("freeMemory", long.class);
      COPY = c.getMethod("copyMemory", Object.class, long.class, Object.class, long.class,
          long.class);
      PUT_INT = c.getMethod("putInt", long.class, int.class);
      PUT_ADDRESS = c.getMethod("putAddress", long.class, long.class);
      POINTER_SIZE = (Integer) c.getMethod("addressSize").invoke(UNSAFE);
      BYTE_ARRAY_BASE = (Integer) c.getMethod("arrayBaseOffset", Class.class)
          .invoke(UNSAFE, byte[].class);
    } catch (ReflectiveOperationException e) {
      throw new ExceptionInInitializerError(e);
    }
  }

  private final long record;
  private final long pixels;

  /** A record of packed rows (stride 0) over a copy of the given pixels. */
  ImageRecord(byte[] data, int width, int height, int format) {
    pixels = call(ALLOCATE, (long) data.length);
    call(COPY, data, BYTE_ARRAY_BASE, null, pixels, (long) data.length);
    record = call(ALLOCATE, (long) POINTER_SIZE + 16);
    call(PUT_ADDRESS, record, pixels);
    call(PUT_INT, record + POINTER_SIZE, width);
    call(PUT_INT, record + POINTER_SIZE + 4, height);
    call(PUT_INT, record + POINTER_SIZE + 8, format);
    call(PUT_INT, record + POINTER_SIZE + 12, 0);
  }

  /** The record's address, the argument of ClassifyPagePtr. */
  long address() {
    return record;
  }

  private static long call(Method m, Object... args) {
    try {
      Object r = m.invoke(UNSAFE, args);
      return r instanceof Long ? (Long) r : 0;
    } catch (ReflectiveOperationException e) {
      throw new IllegalStateException(e);
    }
  }

  @Override
  public void close() {
    call(FREE, pixels);
    call(FREE, record);
  }
}
