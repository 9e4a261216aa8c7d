package com.zorvik.nativelib;

/**
 * A class other than BrevantResult with the same result fields, laid out differently (fields of
 * its own come first), and open to subclasses.
 */
public class ResultCarrier {
  public long ownFirst;
  public Object ownSecond;
  public String label;
  public int[] top3Ids;
  public float[] top3Scores;
  public int[] titlePosition;
  public float langScore;
  public int numHandwritten;
  public String labelL3;
  public String labelL2;
  public String labelL1;
  public String title;
  public float handwrittenArea;
  public int direction;
  public int imgWidth;
  public int imgHeight;
  public float timeCost;
  public boolean isEnglish;
  public boolean isChinese;
  public boolean hasFormula;
  public boolean hasHandwritten;
  public boolean hasTable;
  public float copyScore;
  public int copyID;
  public float tagScore;
  public int tagID;
  public boolean needVLM;
  public int[] tagIDs;

  /** A subclass that adds fields of its own after the inherited ones. */
  public static class Child extends ResultCarrier {
    public int childOwn;
    public String childText;
  }

  /** A class that lacks the result fields but one. */
  public static class Partial {
    public String title;
    public int tagID;
  }
}
