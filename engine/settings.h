// The engine's fixed thresholds and sizes, one section per stage. Types are
// part of each setting: float settings are compared in single precision,
// double ones after widening the score or ratio to double.
#pragma once

namespace ClassifierEngineV2 {

// ---- model loading ----
namespace loading_settings {

// The config.yaml block handed to the detection model as its own config.yaml.
constexpr char kDetectionBlock[] = "detection";

// Threads of the classification network, whose input is the larger one.
constexpr int kClassificationThreads = 2;
// Threads of the orientation network, whose input is at most 1024 a side.
constexpr int kDirectionThreads = 1;

}  // namespace loading_settings

// ---- square network input (orientation and classification) ----
namespace network_input_settings {

// Grey of the border around the scaled page: 0 once normalised.
constexpr int kBorderGrey = 128;
// Pixel values become (v - kPixelCentre) / kPixelScale, about -1 to 1.
constexpr float kPixelCentre = 128.0f;
constexpr float kPixelScale = 128.0f;

}  // namespace network_input_settings

// ---- orientation and language stage ----
namespace direction_settings {

// The config.yaml block that sets the side of the square input.
constexpr char kTargetSideKey[] = "dir_target_size";
// Side of the square input: that block's value when within these bounds
// (both inclusive), else the default.
constexpr int kMinTargetSide = 512;
constexpr int kMaxTargetSide = 1024;
constexpr int kDefaultTargetSide = 512;
// Orientation scores, one per quarter turn.
constexpr int kQuarterTurns = 4;
// Degrees of one quarter turn, the unit of the record's direction.
constexpr int kDegreesPerTurn = 90;
// Language scores: Chinese, English, other.
constexpr int kLanguages = 3;
constexpr int kChinese = 0;
constexpr int kEnglish = 1;
// A language is taken only when its best score is greater than this.
constexpr double kLanguageThreshold = 0.4;

}  // namespace direction_settings

// ---- classification stage ----
namespace classification_settings {

// The config.yaml block that sets the side of the square input.
constexpr char kTargetSideKey[] = "cls_target_size";
// Side of the square input: that block's value when within these bounds
// (both inclusive), else the default.
constexpr int kMinTargetSide = 640;
constexpr int kMaxTargetSide = 2048;
constexpr int kDefaultTargetSide = 640;

}  // namespace classification_settings

// ---- detection stage ----
namespace detection_settings {

// Pages smaller than this on both sides are padded to it with white, at the
// bottom and right only so box coordinates stay those of the page.
constexpr int kMinDetectionSide = 640;
// Tile side and overlap handed to the detector (tiling itself stays off).
constexpr int kSplitSize = 384;
constexpr int kSplitOverlap = 64;
// No stride steps added to the detector's input size.
constexpr int kNoInputSizeSteps = 0;
// Keeps the model's configured input size and suppression class mode.
constexpr int kModelsOwnSetting = -1;
// No fixed input size: the detector sizes its input from the page.
constexpr int kNoFixedInputSize = -1;
// A maximum scale of exactly 1 keeps the model's configured maximum scale.
constexpr float kModelsOwnMaxScale = 1.0f;
// Table, handwriting and formula boxes count only above this score.
constexpr float kBoxScore = 0.35f;
// Title boxes count only above this score, stricter than the other classes.
constexpr float kTitleScore = 0.5f;
// Handwriting boxes smaller than this (square pixels) are not counted.
constexpr float kMinHandwrittenArea = 400.0f;
// Formula boxes smaller than this (square pixels) are not counted.
constexpr float kMinFormulaArea = 1600.0f;
// Handwriting over more than this share of the page does not mark the page
// as handwritten: the boxes then cover the page rather than notes on it.
constexpr float kMaxHandwrittenRatio = 0.5f;
// One formula covering at least this share of the page makes the page a
// formula page (a specific document).
constexpr double kPageFormulaRatio = 0.8;
// So many formulas or more make a formula page.
constexpr int kManyFormulas = 5;
// Sine of 80 degrees: ordering a quad's corners treats it as standing on end
// when its longer edge from the leftmost corner is steeper than this.
constexpr double kUprightSine = 0.9848;
// The table area threshold moves by this times a table's larger side
// relative to the page's, so one large table is enough to mark the page.
constexpr double kTableThresholdSlope = -1.3;

}  // namespace detection_settings

// ---- OCR entry ----
namespace ocr_settings {

// A class that the OCR rules chose with a score below this is dropped.
constexpr float kMinTagScore = 0.4f;

}  // namespace ocr_settings

// ---- tag mapping ----
namespace tag_settings {

// The copy class index in the copy class list.
constexpr int kCopyClass = 1;
// A page is a copy only when its copy class scored above this.
constexpr float kMinCopyScore = 0.6f;

}  // namespace tag_settings

}  // namespace ClassifierEngineV2
