package com.zorvik.nativelib;

import com.zorvik.nativelib.BrevantV2.OCRLine;

/** The library's title and OCR requests for result objects of any class (test bridge). */
final class TransferProbe {
  private TransferProbe() {}

  static void load() {
    Results.loadLibrary();
    System.load(new java.io.File(System.getProperty("brevant.probe")).getAbsolutePath());
  }

  static native int classifyTitle(Object result, String title, float pageArea);

  static native int classifyWithOCR(Object result, OCRLine[] lines);
}
