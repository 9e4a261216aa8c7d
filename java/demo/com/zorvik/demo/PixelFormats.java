package com.zorvik.demo;

import java.awt.image.BufferedImage;

/** A page's pixels in the layouts the page requests take besides an image file. */
final class PixelFormats {
  private PixelFormats() {}

  /** Packed rows of blue, green, red bytes: image record format 0. */
  static byte[] bgr(BufferedImage img) {
    int w = img.getWidth();
    int h = img.getHeight();
    byte[] out = new byte[w * h * 3];
    int at = 0;
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        int p = img.getRGB(x, y);
        out[at++] = (byte) p;
        out[at++] = (byte) (p >> 8);
        out[at++] = (byte) (p >> 16);
      }
    }
    return out;
  }

  /**
   * An NV21 camera frame: the luma plane, then V and U interleaved for each 2 x 2 block, with the
   * video-range BT.601 coefficients that the library's conversion inverts. Sides must be even.
   */
  static byte[] nv21(BufferedImage img) {
    int w = img.getWidth();
    int h = img.getHeight();
    byte[] out = new byte[w * h * 3 / 2];
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        int p = img.getRGB(x, y);
        int r = p >> 16 & 255;
        int g = p >> 8 & 255;
        int b = p & 255;
        out[y * w + x] = clamp(16 + 0.257 * r + 0.504 * g + 0.098 * b);
        if (y % 2 == 0 && x % 2 == 0) {
          int at = w * h + (y / 2) * w + x;
          out[at] = clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b);
          out[at + 1] = clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b);
        }
      }
    }
    return out;
  }

  private static byte clamp(double v) {
    return (byte) Math.max(0, Math.min(255, (int) Math.round(v)));
  }
}
