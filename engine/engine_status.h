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

  // Loading: what the package lacks.
  kPackageUnreadable = 1,       // the package cannot be read or deciphered
  kNoConfig = 2,                // the package has no config.yaml member
  kNoDetectionMember = 3,       // the package has no detection network member
  kNoClassificationMember = 4,  // the package has no classification network member
  kNoDirectionMember = 10,      // the package has no orientation network member
  kNoClassList = 14,            // a class list member is missing
  // A network or the detection configuration in the package cannot be used
  // (the runtime refuses the network, its inputs or declared outputs do not
  // fit its role, or the detection block lacks what detection needs).
  kUnusablePackageContent = 15,

  // Page stages: what the engine lacks, or what a network gave.
  kNoDetectionModel = 5,         // the engine has no detection model
  kDetectionClassesMissing = 6,  // the detection classes lack a required name
  kNoClassificationNetwork = 7,  // the engine has no classification network
  kClassCountMismatch = 8,       // classification scores do not match the class lists
  kClassificationOutputs = 9,    // the classification network did not give two outputs
  kNoDirectionNetwork = 11,      // the engine has no orientation network
  kDirectionShapes = 12,         // orientation or language scores of the wrong shape
  kDirectionOutputs = 13,        // the orientation network did not give two outputs
  kUnusableNetworkOutput = 16,   // a network gave outputs that its stage cannot use
};

}  // namespace ClassifierEngineV2
