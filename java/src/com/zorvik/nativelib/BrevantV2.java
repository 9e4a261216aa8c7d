package com.zorvik.nativelib;

/** The application's entry to the native page classifier. */
public final class BrevantV2 {
  private BrevantV2() {}

  /** Result codes of {@code LoadModel}, {@code CheckFile} and the classification requests. */
  public static final int OK = 0;
  public static final int NULL_PATH = -1;
  public static final int NO_IMAGE = -2;
  public static final int BAD_FRAME = -3;
  public static final int BAD_IMAGE_RECORD = -4;
  public static final int NULL_RESULT = -5;
  public static final int INTERNAL_ERROR = -6;
  public static final int PACKAGE_UNREADABLE = 1;
  public static final int NO_CONFIG = 2;
  public static final int NO_DETECTION_MEMBER = 3;
  public static final int NO_CLASSIFICATION_MEMBER = 4;
  public static final int NO_DETECTION_MODEL = 5;
  public static final int DETECTION_CLASSES_MISSING = 6;
  public static final int NO_CLASSIFICATION_NETWORK = 7;
  public static final int CLASS_COUNT_MISMATCH = 8;
  public static final int CLASSIFICATION_OUTPUTS = 9;
  public static final int NO_DIRECTION_MEMBER = 10;
  public static final int NO_DIRECTION_NETWORK = 11;
  public static final int DIRECTION_SHAPES = 12;
  public static final int DIRECTION_OUTPUTS = 13;
  public static final int NO_CLASS_LIST = 14;
  public static final int UNUSABLE_PACKAGE_CONTENT = 15;
  public static final int UNUSABLE_NETWORK_OUTPUT = 16;
  public static final int NO_ENGINE = 100;

  private static final String[][] CODE_MEANINGS = {
    {"0", "success"},
    {"-1", "a path argument is missing, or the file cannot be opened for reading"},
    {"-2", "no image from the file, or an unsupported image record format"},
    {"-3", "the NV21 frame's bytes or sides do not fit"},
    {"-4", "the image record's address, data, sides or stride cannot be used"},
    {"-5", "the result object is null"},
    {"-6", "an unexpected failure inside the library, or the result object cannot be written"},
    {"1", "the model package cannot be read or deciphered"},
    {"2", "the package has no config.yaml"},
    {"3", "the package has no detection.mnn"},
    {"4", "the package has no classification.mnn"},
    {"5", "the engine has no detection model"},
    {"6", "the detection class list lacks table, handwritten, formula or title"},
    {"7", "the engine has no classification network"},
    {"8", "the classification outputs do not match the numbers of main and copy classes"},
    {"9", "the classification network did not return 2 outputs"},
    {"10", "the package has no direction.mnn"},
    {"11", "the engine has no orientation network"},
    {"12", "the orientation outputs do not have 4 and 3 scores"},
    {"13", "the orientation network did not return 2 outputs"},
    {"14", "a class list member is missing"},
    {"15", "a network or the detection configuration in the package cannot be used"},
    {"16", "a network gave outputs that its stage cannot use"},
    {"100", "no model is loaded"},
  };

  /** What a result code means, in the words of the README's list of codes. */
  public static String codeMeaning(int code) {
    String key = Integer.toString(code);
    for (String[] row : CODE_MEANINGS) {
      if (row[0].equals(key)) return row[1];
    }
    return "unknown code";
  }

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
