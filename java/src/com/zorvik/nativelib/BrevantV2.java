package com.zorvik.nativelib;

/** The application's entry to the native page classifier. */
public final class BrevantV2 {
  private BrevantV2() {}

  /** The result object that page, title and OCR requests fill. */
  public static final class BrevantResult {
    public int[] tagIDs;
    public boolean needVLM;
    public int tagID;
    public float tagScore;
    public int copyID;
    public float copyScore;
    public boolean hasTable;
    public boolean hasHandwritten;
    public boolean hasFormula;
    public boolean isChinese;
    public boolean isEnglish;
    public float timeCost;
    public int imgHeight;
    public int imgWidth;
    public int direction;
    public float handwrittenArea;
    public String title;
    public String label;
    public String labelL1;
    public String labelL2;
    public String labelL3;
    public int numHandwritten;
    public float langScore;
    public int[] titlePosition;
    public int[] top3Ids;
    public float[] top3Scores;
  }

  /** One OCR text line. */
  public static final class OCRLine {
    public String text;

    public OCRLine() {}

    public OCRLine(String text) {
      this.text = text;
    }
  }

  public static native String GetVersion();

  public static native int LoadModel(String path);

  public static native void ReleaseModel();

  public static native int ClassifyPageFile(String path, BrevantResult result);

  public static native int ClassifyPagePtr(long image, BrevantResult result);

  public static native int ClassifyPageYUV(byte[] nv21, int width, int height, BrevantResult result);

  public static native int ClassifyTitle(BrevantResult result, String title, float pageArea);

  public static native int ClassifyWithOCR(BrevantResult result, OCRLine[] lines);

  public static native int CheckFile(String path);

  public static native String GetVLMTitle(String path);

  public static native void SaveResults(int[] tags, boolean useOcr, boolean useVlm, int id,
      float time, String title, String labelL1, String labelL2, String labelL3);
}
