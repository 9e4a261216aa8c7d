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
  // A network or the detection configuration in the package cannot be used
  // (the runtime refuses the network, its inputs or declared outputs do not
  // fit its role, or the detection block lacks what detection needs).
  kUnusablePackageContent = 15,

  kNoDetectionModel = 5,
  kDetectionClassesMissing = 6,
  kNoClassificationNetwork = 7,
  kClassCountMismatch = 8,
  kClassificationOutputs = 9,
  kNoDirectionNetwork = 11,
  kDirectionShapes = 12,
  kDirectionOutputs = 13,
  kUnusableNetworkOutput = 16,  // a network gave outputs that its stage cannot use
};

}  // namespace ClassifierEngineV2
