// The integer results of loading and of the classification requests.
#pragma once

namespace ClassifierEngineV2 {

enum EngineStatus : int {
  kSuccess = 0,
  kNullPath = -1,        // a path argument is null, or a file cannot be opened
  kNoImage = -2,         // no image from the file, or an unsupported record format
  kBadFrame = -3,        // NV21 frame whose bytes or sides do not fit
  kBadImageRecord = -4,  // image record address 0, null data, sides or stride unusable
  kNullResult = -5,      // the Java result object is null
  kInternalError = -6,   // an unexpected failure inside the library
  kNoEngine = 100,       // no engine is loaded

  kPackageUnreadable = 1,
  kNoConfig = 2,
  kNoDetectionNet = 3,
  kNoClassificationNet = 4,
  kNoDirectionNet = 10,
  kNoClassList = 14,  // a class list member is missing

  kNoDetectionModel = 5,
  kDetectionClassesMissing = 6,
  kNoClassificationNetwork = 7,
  kClassCountMismatch = 8,
  kClassificationOutputs = 9,
  kNoDirectionNetwork = 11,
  kDirectionShapes = 12,
  kDirectionOutputs = 13,
};

}  // namespace ClassifierEngineV2
