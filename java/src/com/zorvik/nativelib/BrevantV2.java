package com.zorvik.nativelib;

/**
 * The application's entry to the native page classifier: every method is a native method of the
 * shared library {@code libbrevantv2.so}.
 *
 * <h2>Loading</h2>
 *
 * <p>This class does not load the library. The application calls {@code
 * System.loadLibrary("brevantv2")} once, before its first call to any method here (on Android, for
 * example in {@code Application.onCreate}); a call before that throws {@link
 * UnsatisfiedLinkError}. The library then needs a model package: {@link #LoadModel} reads one from
 * a file path; page requests and OCR requests with lines answer {@link #NO_ENGINE} until one is
 * loaded.
 *
 * <h2>Minified builds</h2>
 *
 * <p>The library finds this class's native methods, the fields of {@link BrevantResult} and the
 * class {@link OCRLine} with its field {@code text} by their names. A build that shrinks or
 * renames them (R8, ProGuard) must keep them: the keep rules ship beside this class as {@code
 * consumer-rules.pro} (in the {@code java} folder of the sources; an Android library module names
 * it with {@code consumerProguardFiles}, an application adds it to its {@code
 * proguardFiles}). Without them a renamed native method throws {@link UnsatisfiedLinkError}, a
 * result class whose fields were renamed or removed makes every request answer {@link
 * #INTERNAL_ERROR} without writing anything, and renamed OCR lines read as empty lines.
 *
 * <h2>Result codes</h2>
 *
 * <p>{@link #LoadModel}, {@link #CheckFile} and the classification requests return the codes
 * defined here ({@link #codeMeaning} gives each one's meaning). A request writes its result object
 * only when it returns {@link #OK}; any other code leaves every field as it was. No method throws
 * a Java exception. {@link #LoadModel} may print short messages on standard output (for example
 * when the package file cannot be opened); networks that cannot be used are reported on the
 * Android log under the tags "BackendJNI" and "ThalvoxJNI", and missing class lists under
 * "BrevantJNI".
 *
 * <p>A request runs its checks in the order below and returns the code of the first that fails;
 * nothing after it runs. So a missing image file answers {@link #NO_IMAGE} even while no model is
 * loaded, and an image record of an unsupported format answers {@link #NO_IMAGE} even when its
 * data pointer is null. {@link #INTERNAL_ERROR} may also come from any point on an unexpected
 * failure.
 *
 * <table>
 *   <caption>The order of the checks behind each request's codes</caption>
 *   <tr><th scope="col">Request</th>
 *       <th scope="col">Checks, first to last, with their codes</th></tr>
 *   <tr><td>{@link #LoadModel}</td>
 *       <td>null path -1 (nothing changes); then, holding the lock, the previous model released:
 *       package unreadable 1; no config.yaml 2; no detection.mnn 3; detection configuration or
 *       network unusable 15; no detection class list 14; no classification.mnn 4; classification
 *       network unusable 15; no main class list 14; no copy class list 14; no direction.mnn 10;
 *       orientation network unusable 15</td></tr>
 *   <tr><td>{@link #ClassifyPageFile}</td>
 *       <td>null path -1; null result -5; no image from the file -2; no model 100; the page
 *       stages</td></tr>
 *   <tr><td>{@link #ClassifyPagePtr}</td>
 *       <td>null result -5; address 0 -4; format other than 0, 2, 3, 4 and 8 -2; null data
 *       pointer, a side not positive or a stride that cannot be used -4; no model 100; the page
 *       stages</td></tr>
 *   <tr><td>{@link #ClassifyPageYUV}</td>
 *       <td>null result -5; null array, a side not positive and even, or an array too short -3;
 *       no model 100; the page stages</td></tr>
 *   <tr><td>the page stages</td>
 *       <td>orientation: no network 11, not 2 outputs 13, not 4 and 3 scores 12; classification:
 *       no network 7, not 2 outputs 9, scores that do not match the class lists 8; detection: no
 *       model 5, outputs the stage cannot use 16, class list without the four classes 6; then
 *       the result object cannot be written -6</td></tr>
 *   <tr><td>{@link #ClassifyTitle}</td>
 *       <td>null result -5; the result object cannot be written -6</td></tr>
 *   <tr><td>{@link #ClassifyWithOCR}</td>
 *       <td>null result -5; with at least one line, no model 100; the result object cannot be
 *       written -6</td></tr>
 *   <tr><td>{@link #CheckFile}</td>
 *       <td>null path, or a file that is missing, not a regular file or unreadable -1</td></tr>
 * </table>
 *
 * <h2>The result object is an input too</h2>
 *
 * <p>One {@link BrevantResult} carries a page through its requests: a page request fills it, and
 * the title and OCR requests read what the page request left in it and write it again. What each
 * request reads and writes is listed at the request; in short:
 *
 * <ul>
 *   <li>Page requests ({@link #ClassifyPageFile}, {@link #ClassifyPagePtr}, {@link
 *       #ClassifyPageYUV}) read nothing from the object. On success they write every field, most of
 *       them with fresh defaults ({@code tagID} -1; {@code title}, {@code label} and {@code
 *       labelL1} to {@code labelL3} "unknown"), except {@code titlePosition}, which is written only
 *       when the page has exactly one title box and otherwise keeps its earlier value.
 *   <li>{@link #ClassifyTitle} and {@link #ClassifyWithOCR} read the fields that the page request
 *       wrote (all but {@code tagIDs}, {@code label}, {@code labelL1} to {@code labelL3} and {@code
 *       titlePosition}) and then write the same fields as a page request, {@code titlePosition}
 *       excepted. The fields they do not read travel outwards only: {@code tagIDs} is computed
 *       anew, and {@code label} and {@code labelL1} to {@code labelL3} come back "unknown" unless
 *       this very request labelled the title. So an OCR request after a title request resets the
 *       labels: read or copy them before the next request on the object.
 *   <li>A title or OCR request on an object that no page request filled starts from the values the
 *       application put in it. Java's defaults are not neutral: {@code tagID} 0 is a real class,
 *       the contract ({@code tagIDs} gets 0, and the handwriting and formula flags are cleared).
 *       Set {@code tagID} to -1 on a new object before such a request.
 * </ul>
 *
 * <h2>Scores</h2>
 *
 * <p>{@code tagScore}, {@code copyScore}, {@code langScore} and {@code top3Scores} are the
 * networks' raw outputs, not probabilities: they need not lie between 0 and 1 nor add up to 1 (the
 * test package's networks give, for example, 1.29 and -0.74). Classes are ranked by them, and the
 * library's thresholds compare them as they are: a language counts when its score is above 0.4
 * ({@code isChinese}, {@code isEnglish}), a page is a copy when copy class 1 scores above 0.6 (tag
 * 28), and an OCR request resets {@code tagID} to -1 when {@code tagScore} ends below 0.4. A
 * threshold of the application's own must be chosen for the package's networks.
 *
 * <h2>Threads</h2>
 *
 * <p>Every method may be called from any thread, also at the same time. The page requests, {@link
 * #ClassifyWithOCR} with at least one line, {@link #LoadModel} and {@link #ReleaseModel} share one
 * process-wide lock: they run one at a time, in the order in which they asked for it, so a page
 * request made while a model loads waits for the load, and a thread that reloads the model back to
 * back does not keep the page requests waiting beside it from their turn. {@link #ClassifyTitle},
 * {@link #GetVersion}, {@link #CheckFile}, {@link #GetVLMTitle} and {@link #SaveResults} take no
 * lock and run in parallel with everything. The library reads and writes a result object's fields
 * without synchronisation: give each thread its own result object.
 *
 * <p>Each method runs on the calling thread, and the network engine keeps worker threads beside
 * it. Each network runs on n = min(cores, 4, asked) threads, asked being 2 for detection ({@link
 * #LoadModel} sets the process's environment variable QTOCR_POWER_LOW to "1" before it builds the
 * detection network), 2 for classification and 1 for orientation, and fewer on a device whose
 * faster cores are fewer. The calling thread is one of the n. On the default engine (ONNX Runtime,
 * in the builds for x86-64 and arm64) each network keeps n - 1 worker threads, which {@link
 * #LoadModel} starts while it builds the network and which end when the model is released or
 * replaced; ONNX Runtime keeps one more thread of its own from the first load until the process
 * ends. The library's image work runs on OpenCV's pool, sized to the networks' n (on the OpenCV
 * engine, the builds for 32-bit ARM, the networks run on it too, sized to the running network's
 * n); {@link #LoadModel} starts its workers, at most the largest n - 1 and now and then one more
 * while the pool is resized, and they are kept until the process ends. So at most 4 native worker
 * threads exist beside the application's. They are not attached to the JVM and never call into
 * Java; they stay on the cores {@link #LoadModel}'s thread was bound to.
 *
 * <p>{@link #LoadModel} binds the calling thread to the device's faster cores when the cores
 * differ in speed, so call it from a worker thread rather than the main thread.
 */
public final class BrevantV2 {
  private BrevantV2() {}

  /** Success. */
  public static final int OK = 0;

  /**
   * A path argument is null ({@link #LoadModel}, {@link #ClassifyPageFile}, {@link #CheckFile});
   * for {@link #CheckFile} also a file that does not exist, is not a regular file or cannot be
   * opened for reading. {@link #ClassifyPageFile} answers {@link #NO_IMAGE} for such a file.
   */
  public static final int NULL_PATH = -1;

  /**
   * {@link #ClassifyPageFile}: the file is missing, unreadable or not a decodable image; {@link
   * #ClassifyPagePtr}: the image record's format is not one of 0, 2, 3, 4 and 8.
   */
  public static final int NO_IMAGE = -2;

  /**
   * {@link #ClassifyPageYUV}: the byte array is null or shorter than width × height × 3 / 2, or a
   * side is not positive and even.
   */
  public static final int BAD_FRAME = -3;

  /**
   * {@link #ClassifyPagePtr}: the record's address is 0, its data pointer is null, a side is not
   * positive, or its stride is shorter than a packed row or too large to address.
   */
  public static final int BAD_IMAGE_RECORD = -4;

  /** The result object is null. */
  public static final int NULL_RESULT = -5;

  /**
   * An unexpected failure inside the library, or the result object cannot be written: the Java
   * heap cannot hold its new strings and arrays, or its class lacks a field the library writes (a
   * minified build without the keep rules, see the class description).
   */
  public static final int INTERNAL_ERROR = -6;

  /** {@link #LoadModel}: the model package cannot be read or deciphered. */
  public static final int PACKAGE_UNREADABLE = 1;

  /** {@link #LoadModel}: the package has no config.yaml. */
  public static final int NO_CONFIG = 2;

  /** {@link #LoadModel}: the package has no detection.mnn. */
  public static final int NO_DETECTION_MEMBER = 3;

  /** {@link #LoadModel}: the package has no classification.mnn. */
  public static final int NO_CLASSIFICATION_MEMBER = 4;

  /** Page request: the engine has no detection model. */
  public static final int NO_DETECTION_MODEL = 5;

  /** Page request: the detection class list lacks table, handwritten, formula or title. */
  public static final int DETECTION_CLASSES_MISSING = 6;

  /** Page request: the engine has no classification network. */
  public static final int NO_CLASSIFICATION_NETWORK = 7;

  /** Page request: the classification outputs do not match the numbers of main and copy classes. */
  public static final int CLASS_COUNT_MISMATCH = 8;

  /** Page request: the classification network did not return 2 outputs. */
  public static final int CLASSIFICATION_OUTPUTS = 9;

  /** {@link #LoadModel}: the package has no direction.mnn. */
  public static final int NO_DIRECTION_MEMBER = 10;

  /**
   * Page request: the engine has no orientation network. This is what every page request answers
   * after a {@link #LoadModel} that did not return {@link #OK}, until a load succeeds: the failed
   * engine stays loaded, and its orientation network, built last, is missing.
   */
  public static final int NO_DIRECTION_NETWORK = 11;

  /** Page request: the orientation outputs do not have 4 and 3 scores. */
  public static final int DIRECTION_SHAPES = 12;

  /** Page request: the orientation network did not return 2 outputs. */
  public static final int DIRECTION_OUTPUTS = 13;

  /**
   * {@link #LoadModel}: a class list member is missing: the main class list main_label.charset,
   * the copy class list copy_label.charset, or the detection class list, which the detection block
   * of config.yaml names with its key CLASSES (the member is the value with ".txt", for example
   * det_classes.txt). A detection block without CLASSES counts as missing the list, and so does a
   * list whose name contains "config", which is never handed to the detection model. The Android
   * log names the member, under the tag "BrevantJNI".
   */
  public static final int NO_CLASS_LIST = 14;

  /** {@link #LoadModel}: a network or the detection configuration in the package cannot be used. */
  public static final int UNUSABLE_PACKAGE_CONTENT = 15;

  /** Page request: a network gave outputs that its stage cannot use. */
  public static final int UNUSABLE_NETWORK_OUTPUT = 16;

  /**
   * Page request, or OCR request with lines: no model is loaded (none yet, or {@link
   * #ReleaseModel} released it). After a failed {@link #LoadModel} the answer is {@link
   * #NO_DIRECTION_NETWORK} instead.
   */
  public static final int NO_ENGINE = 100;

  private static final String[][] CODE_MEANINGS = {
    {"0", "success"},
    {"-1", "a path argument is null, or (CheckFile) the file cannot be opened for reading"},
    {"-2", "ClassifyPageFile: no image from the file (missing, unreadable or not an image);"
        + " ClassifyPagePtr: an unsupported image record format"},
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
    {"11", "the engine has no orientation network (every page request after a failed LoadModel,"
        + " until a load succeeds)"},
    {"12", "the orientation outputs do not have 4 and 3 scores"},
    {"13", "the orientation network did not return 2 outputs"},
    {"14", "a class list member is missing"},
    {"15", "a network or the detection configuration in the package cannot be used"},
    {"16", "a network gave outputs that its stage cannot use"},
    {"100", "no model is loaded (none yet, or released)"},
  };

  /**
   * What a result code means, in one line (the README's list of codes says the same).
   *
   * @param code a code that a method of this class returned
   * @return its meaning; "unknown code" for a value that no method returns
   */
  public static String codeMeaning(int code) {
    String key = Integer.toString(code);
    for (String[] row : CODE_MEANINGS) {
      if (row[0].equals(key)) return row[1];
    }
    return "unknown code";
  }

  /**
   * The result object of the page, title and OCR requests: an output, and for the title and OCR
   * requests an input too (see the class description). The library reads and writes these fields
   * by name; keep them in minified builds.
   */
  public static final class BrevantResult {
    /**
     * Out: the application's tag numbers, never empty, made anew by every successful request from
     * the other fields. In this order:
     *
     * <ul>
     *   <li>28: a copy of a certificate or a business licence (copy class 1 with a score above
     *       0.6); twice for a copy whose title names a business licence and whose document tag is
     *       a certificate;
     *   <li>the document tag, from {@link #tagID} (in brackets): 0 contract (0), 1 invoice or
     *       ticket (1), 6 exam or homework with handwriting and 7 without (4), 31 trade document
     *       (24), and the certificates, each given as 28 instead for a copy: 10 identity card (6),
     *       11 bank card (7), 13 passport (8), 14 driving licence (9), 15 vehicle licence (10), 16
     *       social-security card (11), 17 property certificate (12), 18 household register (13),
     *       19 graduation certificate (14), 20 degree certificate (15), 21 student card (16), 22
     *       English test certificate (17), 23 marriage certificate (18), 24 divorce certificate
     *       (19), 30 teacher certificate (23);
     *   <li>8: tables;
     *   <li>9: English: a page not found Chinese, unless it has a document tag or formulas; or a
     *       title about English grammar, study material, notes or texts;
     *   <li>25: formulas;
     *   <li>26: handwriting.
     * </ul>
     *
     * <p>{@code {-1}}: none of these applies. Making the list settles the flags with it: a
     * document tag clears some of {@link #hasTable}, {@link #hasHandwritten} and {@link
     * #hasFormula} (contract: handwriting and formulas; exam or homework: tables; trade document:
     * formulas; the others: all three), and so does a title naming an answer sheet for
     * handwriting.
     */
    public int[] tagIDs;

    /**
     * In and out: the title protocol's flag. Out of a page request: true when the page did not
     * show exactly one title box. Out of {@link BrevantV2#ClassifyTitle}: true when the title gave
     * no label and the application should send a better title (for example one from a vision
     * language model) with the flag still set. In: true makes {@link BrevantV2#ClassifyTitle} run
     * its full label pass.
     */
    public boolean needVLM;

    /**
     * In and out: the internal document tag that {@link #tagIDs} is made from; -1 undecided (page
     * requests always write -1). Set by the title and OCR rules: 0 contract, 1 invoice or ticket,
     * 4 exam or homework, 6 identity card, 7 bank card, 8 passport, 9 driving licence, 10 vehicle
     * licence, 11 social-security card, 12 property certificate, 13 household register, 14
     * graduation certificate, 15 degree certificate, 16 student card, 17 English test certificate,
     * 18 marriage certificate, 19 divorce certificate, 23 teacher certificate, 24 trade document;
     * other values give no document tag. Set it to -1 on a new object that no page request
     * filled: Java's default 0 reads as the contract tag.
     */
    public int tagID;

    /**
     * In and out: the raw score of the best main class (not a probability, see the class
     * description), or the score the OCR rules set.
     */
    public float tagScore;

    /** In and out: the index of the best copy class in the package's copy class list. */
    public int copyID;

    /** In and out: the raw score of the best copy class (above 0.6 for copy class 1: tag 28). */
    public float copyScore;

    /** In and out: the page has tables. */
    public boolean hasTable;

    /** In and out: the page has handwriting. */
    public boolean hasHandwritten;

    /** In and out: the page has formulas. */
    public boolean hasFormula;

    /** In and out: the language network's best class is Chinese, with a raw score above 0.4. */
    public boolean isChinese;

    /** In and out: the language network's best class is English, with a raw score above 0.4. */
    public boolean isEnglish;

    /**
     * In and out: processing time in milliseconds (wall clock). A page request sets it to its
     * pipeline's time; title and OCR requests add their own time to the value they read.
     */
    public float timeCost;

    /** In and out: rows of the page image in pixels. */
    public int imgHeight;

    /** In and out: columns of the page image in pixels. */
    public int imgWidth;

    /**
     * In and out: the page's rotation as found, in degrees: 0, 90, 180 or 270. The library never
     * turns the image: {@link #titlePosition} refers to the image as given.
     */
    public int direction;

    /**
     * In and out: the summed area of the accepted handwriting boxes, in square pixels of the page
     * image; written only when enough boxes (3) were found, otherwise 0.
     */
    public float handwrittenArea;

    /**
     * In and out: the document title. Page requests write "unknown". {@link
     * BrevantV2#ClassifyTitle} writes its title argument unless that is null or "unknown":
     * normalised after the full pass or a first pass that labels it, as given after a first pass
     * that does not. A null value reads as "unknown".
     */
    public String title;

    /**
     * Out: the tool-recommendation label, or "unknown". Written by every successful request:
     * only a {@link BrevantV2#ClassifyTitle} that labels its title writes another value.
     */
    public String label;

    /** Out: the level-1 label of the label tree, or "unknown"; written like {@link #label}. */
    public String labelL1;

    /** Out: the level-2 label of the label tree, or "unknown"; written like {@link #label}. */
    public String labelL2;

    /** Out: the level-3 label of the label tree, or "unknown"; written like {@link #label}. */
    public String labelL3;

    /** In and out: the number of accepted handwriting boxes. */
    public int numHandwritten;

    /** In and out: the raw score of the best language class. */
    public float langScore;

    /**
     * Out: the corners of the page's title box, 8 pixel coordinates x0, y0, x1, y1, x2, y2, x3,
     * y3 of the image as given (for an upright box: top left, top right, bottom right, bottom
     * left). Written only by a page request that found exactly one title box (then {@link
     * #needVLM} is false); every other request leaves the field as it was, so a reused object may
     * hold the box of an earlier page.
     *
     * <p>The corners may lie outside the image: the detector widens its boxes by a margin, so a
     * title at the edge of a 600 × 800 page can come back as {@code [-33, -33, 631, -33, 631, 831,
     * -33, 831]}. Clamp them to 0 … {@link #imgWidth} - 1 and 0 … {@link #imgHeight} - 1 before
     * cropping with them.
     */
    public int[] titlePosition;

    /**
     * In and out: the indices of the three best main classes in the package's main class list,
     * best first; -1 where the list has fewer classes. Read back (with {@link #top3Scores}) only
     * when both arrays have exactly 3 elements; the title and OCR rules use this ranking. A null
     * array or one of another length, in either field, is read as no ranking at all.
     *
     * <p>Every successful request stores new arrays of 3 elements in both fields and never writes
     * into the arrays it found there: a page request its own ranking, a title or OCR request the
     * ranking it read, so arrays of the wrong length come back as {@code {-1, -1, -1}} and {@code
     * {0, 0, 0}}.
     */
    public int[] top3Ids;

    /** In and out: the raw scores of {@link #top3Ids}, 0 where the list has fewer classes. */
    public float[] top3Scores;
  }

  /**
   * One OCR text line for {@link BrevantV2#ClassifyWithOCR}; the library reads the class and its
   * field {@code text} by name. A null line or text counts as an empty line.
   */
  public static final class OCRLine {
    /** The line's text. */
    public String text;

    /** A line without text (read as an empty line until {@link #text} is set). */
    public OCRLine() {}

    /**
     * A line holding text.
     *
     * @param text the line's text
     */
    public OCRLine(String text) {
      this.text = text;
    }
  }

  /**
   * The library's version.
   *
   * @return the version text, "v2.0.1-fe98451"
   */
  public static native String GetVersion();

  /**
   * Loads a model package as the process's one model. Takes the process-wide lock, and binds the
   * calling thread to the device's faster cores (see the class description).
   *
   * <p>Every call with a non-null path first releases the model loaded before, so a failed reload
   * leaves no working model: the failed engine stays loaded, every page request answers {@link
   * #NO_DIRECTION_NETWORK} until a load succeeds, and OCR requests run with the class names read
   * before the failure (possibly none). The class description gives the order of the checks.
   *
   * <p>The package must be enciphered with the passphrase this library was built with, as the
   * package tool's {@code pack} command writes it by default. A package packed with the tool's
   * {@code --fixed-key} option is enciphered with the build's fixed key and IV instead: such
   * packages are for programs that open packages with the package cipher's fixed-key reader (the
   * tool's {@code list} command reads them with the same option). This method does not read them:
   * it answers {@link #PACKAGE_UNREADABLE}.
   *
   * @param path the enciphered package file (networks, configuration and class lists)
   * @return {@link #OK}; {@link #NULL_PATH} for a null path (nothing changes); a loading code (1
   *     to 4, 10, 14, 15; a missing or unreadable file gives {@link #PACKAGE_UNREADABLE}); or
   *     {@link #INTERNAL_ERROR}
   */
  public static native int LoadModel(String path);

  /**
   * Releases the loaded model, if any; page requests and OCR requests with lines then answer
   * {@link #NO_ENGINE}. Takes the process-wide lock.
   */
  public static native void ReleaseModel();

  /**
   * Classifies the page in an image file: orientation and language, document classes, tables,
   * handwriting, formulas and the title box. The file is decoded (any format the decoder reads;
   * grey and alpha images are taken as colour) before the process-wide lock is taken.
   *
   * <p>Reads nothing from result; on success writes every field of it ({@code titlePosition} only
   * when the page has exactly one title box), see the class description.
   *
   * @param path the image file
   * @param result the object to fill
   * @return {@link #OK}; {@link #NULL_PATH} for a null path; {@link #NULL_RESULT}; {@link
   *     #NO_IMAGE} when the file is missing, unreadable or not an image; {@link #NO_ENGINE}; a
   *     page stage code (5 to 9, 11 to 13, 16); or {@link #INTERNAL_ERROR}
   */
  public static native int ClassifyPageFile(String path, BrevantResult result);

  /**
   * Classifies the page in an image record in native memory; reads and writes result as {@link
   * #ClassifyPageFile} does. The record is a C struct in the platform's byte order and alignment:
   *
   * <pre>
   * struct {
   *   unsigned char* data;  // first byte of the top row
   *   int32_t width;        // pixels per row
   *   int32_t height;       // rows
   *   int32_t format;       // pixel format, below
   *   int32_t stride;       // bytes from one row to the next; 0 or negative: packed rows
   * };
   * </pre>
   *
   * <p>In a 64-bit process data takes 8 bytes and the four ints follow at offsets 8, 12, 16 and
   * 20 (24 bytes in all); in a 32-bit process data takes 4 bytes and the ints are at 4, 8, 12 and
   * 16 (20 bytes), and only the low 32 bits of image carry the address. Formats: 0 BGR and 8 RGB
   * (3 bytes per pixel), 2 RGBA and 3 BGRA (4 bytes), 4 gray (1 byte). Format-0 pixels are used in
   * place, without a copy: they must stay unchanged until the call returns; the others are
   * converted before the process-wide lock is taken.
   *
   * <p>The record and its pixels belong to the caller, who allocates and frees them. The library
   * reads them only during the call and keeps no pointer to either once it returns, so both may be
   * freed or reused as soon as the call returns (format-0 pixels must stay unchanged until then).
   * Java cannot take the address of memory itself: the application's own native code makes the
   * record and hands its address to Java as a long, for example over the pixels of a direct
   * {@code ByteBuffer} ({@code GetDirectBufferAddress}) or of a {@code Bitmap} locked with {@code
   * AndroidBitmap_lockPixels} (an ARGB_8888 bitmap holds its bytes in the order R, G, B, A: format
   * 2, stride the bitmap's stride; unlock it after the call).
   *
   * <p>The library cannot check that the record and its pixels (height rows of stride bytes, the
   * last one width × bytes per pixel) lie in memory the caller owns: a record that describes
   * other memory ends the process (a segmentation fault) or reads whatever lies there.
   *
   * @param image the record's address
   * @param result the object to fill
   * @return the codes of {@link #ClassifyPageFile}, with {@link #BAD_IMAGE_RECORD} for an address
   *     of 0, a null data pointer, a side that is not positive or a positive stride shorter than
   *     width × bytes per pixel, and {@link #NO_IMAGE} for any other format
   */
  public static native int ClassifyPagePtr(long image, BrevantResult result);

  /**
   * Classifies the page in an NV21 camera frame; reads and writes result as {@link
   * #ClassifyPageFile} does. The frame is converted before the process-wide lock is taken.
   *
   * @param nv21 width × height luma bytes, then the interleaved chroma plane (V before U) of
   *     width × height / 2 bytes
   * @param width pixels per row, positive and even
   * @param height rows, positive and even
   * @param result the object to fill
   * @return {@link #BAD_FRAME} for a null array, sides that are not positive and even, or an array
   *     shorter than width × height × 3 / 2; otherwise the codes of {@link #ClassifyPageFile}
   */
  public static native int ClassifyPageYUV(byte[] nv21, int width, int height, BrevantResult result);

  /**
   * Labels a page title: normalises it, derives its level-1 to level-3 labels, the
   * tool-recommendation label and tag, and maps them onto the label tree. Needs no model and takes
   * no lock.
   *
   * <p>Reads every field of result except {@code tagIDs}, {@code label}, {@code labelL1} to {@code
   * labelL3} and {@code titlePosition}: pass the object of the page's page request (or a new one
   * with {@code tagID} set to -1). Writes those fields back, as the rules changed them, with
   * {@code tagIDs}, {@code label} and {@code labelL1} to {@code labelL3}; {@code titlePosition}
   * stays; {@code timeCost} grows by this request's time. A title other than "unknown" replaces
   * {@code title}.
   *
   * <p>The two passes, chosen by {@code needVLM} on the way in:
   *
   * <ul>
   *   <li>false (first pass): a restricted label pass. If it labels the title, the labels and tags
   *       are written and {@code needVLM} stays false. If not, {@code needVLM} comes back true, the
   *       labels come back "unknown", {@code tagID} keeps the value read and {@code title} holds
   *       the raw title: the application should call again, on the same object, with a better
   *       title (for example one a vision language model read from the page).
   *   <li>true (second pass; a page request without a single title box leaves it true too): the
   *       full label pass. Its labels are written, "unknown" included, and {@code needVLM} comes
   *       back false.
   * </ul>
   *
   * <p>A null, empty or "unknown" title sets {@code needVLM} and labels nothing, in either pass.
   * Since the flag carries the pass, repeated calls on one object toggle: with a title that the
   * first pass rejects, the first call sets the flag, the second labels the title and clears the
   * flag, and a third is a first pass again, which sets the flag and writes the labels back as
   * "unknown".
   *
   * <p>Spaces and line feeds in the title are ignored, but carriage returns and tabs stay part of
   * it. The rules that look for a word anywhere in the title still find it after a trailing "\r"
   * or "\t", while the rules that test how the title ends no longer match: "2023年高考数学试卷\r"
   * and "英语语法笔记\r" are labelled as they are without the "\r", but "劳动合同书\r" and
   * "营业执照\r" come back "unknown". A title read with {@link #GetVLMTitle} from a file with
   * Windows line ends ends in "\r": strip the title first, for example with {@code title.strip()}.
   *
   * @param result the page's result object, read and written
   * @param title the title, UTF-8 as Java gives it; null reads as "unknown"
   * @param pageArea the page's area in square pixels, the unit of {@code handwrittenArea} (for
   *     example {@code imgWidth * imgHeight}): when {@code handwrittenArea} is 85% of it or more,
   *     {@code hasHandwritten} is cleared (the share is divided in float and compared with 0.85 in
   *     double, and 85% in float lies a little above 0.85, so exactly 85% clears the flag); a value
   *     of 1 or less turns this off
   * @return {@link #OK}, {@link #NULL_RESULT} or {@link #INTERNAL_ERROR}
   */
  public static native int ClassifyTitle(BrevantResult result, String title, float pageArea);

  /**
   * Confirms or overturns the page's class from its OCR text lines.
   *
   * <p>Reads result as {@link #ClassifyTitle} does: the OCR rules start from the page's ranking in
   * {@code top3Ids} and {@code top3Scores}, so pass the object of the page's page request. They
   * may set {@code tagID} and {@code tagScore} and clear the table, handwriting and formula flags;
   * a {@code tagScore} below 0.4 afterwards resets {@code tagID} to -1; {@code timeCost} grows by
   * this request's time. The object is then written back like {@link #ClassifyTitle} writes it:
   * {@code tagIDs} anew, and {@code label} and {@code labelL1} to {@code labelL3} as "unknown"
   * (copy the labels of a title request before this one).
   *
   * <p>A null or empty array runs no rules, takes no lock and needs no model: the object is written
   * back with {@code tagIDs} and the labels renewed (and the flags that the tags settle, see
   * {@link BrevantResult#tagIDs}) and everything else as it was. With lines the request takes the
   * process-wide lock.
   *
   * @param result the page's result object, read and written
   * @param lines the page's text lines in reading order; a null line or text is an empty line
   * @return {@link #OK}; {@link #NO_ENGINE} for lines while no model is loaded (the object is then
   *     untouched); {@link #NULL_RESULT}; or {@link #INTERNAL_ERROR}
   */
  public static native int ClassifyWithOCR(BrevantResult result, OCRLine[] lines);

  /**
   * Whether a file can be read. Takes no lock.
   *
   * @param path the file
   * @return {@link #OK} when path is a regular file that opens for reading; {@link #NULL_PATH} for
   *     a null path or a file that is missing, not a regular file or unreadable
   */
  public static native int CheckFile(String path);

  /**
   * The first line of a text file, such as the title a vision language model wrote. Takes no lock.
   *
   * <p>A carriage return before the line feed stays in the answer, and {@link #ClassifyTitle}
   * then labels some titles "unknown" that it labels without it: strip the answer before passing
   * it on.
   *
   * @param path the file
   * @return the file's bytes up to its first line feed (not included); the empty string for an
   *     empty file; "unknown" for a null path, a file that is missing, not a regular file or
   *     unreadable, a first line longer than 64 KiB, or a line the Java heap cannot hold; null
   *     only when the heap cannot hold even "unknown" (no OutOfMemoryError is left pending)
   */
  public static native String GetVLMTitle(String path);

  /**
   * Writes a results file for the test tools, "/sdcard/brevant_test_v3/results/" + id + ".txt",
   * replacing one of that name, with eight lines: the tags, each followed by ","; "use_ocr:" and
   * "use_vlm:" with 1 or 0; "time:" with six decimals; "title:", "label_l1:", "label_l2:" and
   * "label_l3:" with their texts. The folder is not created: without it nothing is written, and
   * nothing is reported. Takes no lock.
   *
   * @param tags the tags; null gives an empty first line
   * @param useOcr whether OCR was used
   * @param useVlm whether a vision language model was used
   * @param id the file's number
   * @param time the time in milliseconds, as {@code timeCost}
   * @param title the title; null gives "unknown", and line breaks inside a text become spaces
   * @param labelL1 the level-1 label, as title
   * @param labelL2 the level-2 label, as title
   * @param labelL3 the level-3 label, as title
   */
  public static native void SaveResults(int[] tags, boolean useOcr, boolean useVlm, int id,
      float time, String title, String labelL1, String labelL2, String labelL3);
}
