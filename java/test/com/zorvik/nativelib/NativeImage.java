package com.zorvik.nativelib;

import java.lang.reflect.Field;
import java.lang.reflect.Method;

/**
 * An image record in native memory, laid out as the library reads it: data pointer, width,
 * height, format, stride. Pixel memory is allocated alongside; both are freed on close.
 */
final class NativeImage implements AutoCloseable {
  private static final Object UNSAFE;
  private static final Method ALLOCATE;
  private static final Method FREE;
  private static final Method PUT_BYTE;
  private static final Method PUT_INT;
  private static final Method PUT_ADDRESS;
  private static final int POINTER_SIZE;

  static {
    try {
      Class<?> c = Class.forName("sun.misc.Unsafe");
      Field f = c.getDeclaredField("theUnsafe");
      f.setAccessible(true);
      UNSAFE = f.get(null);
      ALLOCATE = c.getMethod("allocateMemory", long.class);
      FREE = c.getMethod("freeMemory", long.class);
      PUT_BYTE = c.getMethod("putByte", long.class, byte.class);
      PUT_INT = c.getMethod("putInt", long.class, int.class);
      PUT_ADDRESS = c.getMethod("putAddress", long.class, long.class);
      POINTER_SIZE = (Integer) c.getMethod("addressSize").invoke(UNSAFE);
    } catch (ReflectiveOperationException e) {
      throw new ExceptionInInitializerError(e);
    }
  }

  final long record;
  private final long pixels;

  /** A record over `bytes` of pixel memory (filled with `fill`); pixels 0 gives a null pointer. */
  NativeImage(int bytes, byte fill, int width, int height, int format, int stride) {
    record = call(ALLOCATE, 4L * POINTER_SIZE + 16);
    pixels = bytes > 0 ? call(ALLOCATE, (long) bytes) : 0;
    for (int i = 0; i < bytes; i++) call(PUT_BYTE, pixels + i, fill);
    call(PUT_ADDRESS, record, pixels);
    call(PUT_INT, record + POINTER_SIZE, width);
    call(PUT_INT, record + POINTER_SIZE + 4, height);
    call(PUT_INT, record + POINTER_SIZE + 8, format);
    call(PUT_INT, record + POINTER_SIZE + 12, stride);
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
    if (pixels != 0) call(FREE, pixels);
    call(FREE, record);
  }
}
