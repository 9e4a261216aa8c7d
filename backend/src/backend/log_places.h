// The fixed places that backend reports name, whatever the build: log
// readers match these file texts and lines. Every other report names the
// caller's own file and line.
#pragma once

#include "platform/report/fatal_report.h"

namespace backend::log_place {

inline constexpr const char* kBaseNetworkFile = "backend/src/backend/base_network";
inline constexpr const char* kNetworkFile = "backend/src/backend/mnn/mnn_network";
inline constexpr const char* kTensorFile = "backend/src/backend/mnn/mnn_tensor";

// Function texts of the host tensor's assertions.
inline constexpr const char* kPermuteFunction =
    "void backend::Tensor::Permute(const std::vector<int> &)";
inline constexpr const char* kPadFunction =
    "void backend::Tensor::Pad(const std::vector<int> &, float)";

// read_bin_file
inline constexpr report::LogPlace kReadEmptyPath{kBaseNetworkFile, 166};
inline constexpr report::LogPlace kReadOpenFailed{kBaseNetworkFile, 171};

// MnnNetwork
inline constexpr report::LogPlace kReleaseSession{kNetworkFile, 325};
inline constexpr report::LogPlace kPredictEmptyInput{kNetworkFile, 425};
inline constexpr report::LogPlace kPredictInputCount{kNetworkFile, 433};
inline constexpr report::LogPlace kPredictOutputType{kNetworkFile, 473};
inline constexpr report::LogPlace kPredictInputMap{kNetworkFile, 495};

// Tensor construction
inline constexpr report::LogPlace kTypedConstructorType{kTensorFile, 44};
inline constexpr report::LogPlace kCreateCPUPtrType{kTensorFile, 65};
inline constexpr report::LogPlace kImageConstructorType{kTensorFile, 111};
inline constexpr report::LogPlace kImageConstructorSize{kTensorFile, 123};

// Tensor shape operations
inline constexpr report::LogPlace kReshapeCount{kTensorFile, 172};
inline constexpr report::LogPlace kPermuteRank{kTensorFile, 329, kPermuteFunction};
inline constexpr report::LogPlace kPermuteAxis{kTensorFile, 335, kPermuteFunction};
inline constexpr report::LogPlace kPadPairs{kTensorFile, 389, kPadFunction};
inline constexpr report::LogPlace kPadLength{kTensorFile, 390, kPadFunction};
inline constexpr report::LogPlace kResizeRank{kTensorFile, 442};
inline constexpr report::LogPlace kResizeType{kTensorFile, 443};
inline constexpr report::LogPlace kCropRank{kTensorFile, 464};
inline constexpr report::LogPlace kCropTop{kTensorFile, 465};
inline constexpr report::LogPlace kCropLeft{kTensorFile, 466};

}  // namespace backend::log_place
