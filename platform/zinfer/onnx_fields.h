// Field numbers of the ONNX messages that the runtime reads and rewrites.
#pragma once

#include <cstdint>

namespace Zinfer {
namespace onnx_fields {

inline constexpr uint32_t kModelGraph = 7;
inline constexpr uint32_t kGraphInitializer = 5;
inline constexpr uint32_t kGraphInput = 11;
inline constexpr uint32_t kGraphOutput = 12;
inline constexpr uint32_t kGraphSparseInitializer = 15;
inline constexpr uint32_t kGraphNode = 1;
inline constexpr uint32_t kNodeInput = 1;
inline constexpr uint32_t kNodeOutput = 2;
inline constexpr uint32_t kNodeAttribute = 5;
inline constexpr uint32_t kNodeOpType = 4;
inline constexpr uint32_t kAttributeTensor = 5;
inline constexpr uint32_t kAttributeGraph = 6;
inline constexpr uint32_t kAttributeTensors = 10;
inline constexpr uint32_t kAttributeGraphs = 11;
inline constexpr uint32_t kAttributeSparseTensor = 22;
inline constexpr uint32_t kAttributeSparseTensors = 23;
inline constexpr uint32_t kTensorDims = 1;
inline constexpr uint32_t kTensorDataType = 2;
inline constexpr uint32_t kTensorFloatData = 4;
inline constexpr uint32_t kTensorInt32Data = 5;
inline constexpr uint32_t kTensorStringData = 6;
inline constexpr uint32_t kTensorInt64Data = 7;
inline constexpr uint32_t kTensorName = 8;
inline constexpr uint32_t kTensorRawData = 9;
inline constexpr uint32_t kTensorDoubleData = 10;
inline constexpr uint32_t kTensorUint64Data = 11;
inline constexpr uint32_t kTensorDataLocation = 14;
inline constexpr uint32_t kValueName = 1;
inline constexpr uint32_t kValueType = 2;
inline constexpr uint32_t kTypeTensor = 1;
inline constexpr uint32_t kTensorTypeElem = 1;
inline constexpr uint32_t kTensorTypeShape = 2;
inline constexpr uint32_t kShapeDim = 1;
inline constexpr uint32_t kDimValue = 1;
inline constexpr uint32_t kNodeName = 3;
inline constexpr uint32_t kNodeDomain = 7;
inline constexpr uint32_t kAttributeName = 1;
inline constexpr uint32_t kAttributeFloat = 2;
inline constexpr uint32_t kAttributeType = 20;

// AttributeProto.AttributeType of a single float.
inline constexpr uint64_t kAttributeTypeFloat = 1;
// TensorProto.DataType of float32.
inline constexpr uint64_t kDataTypeFloat = 1;

}  // namespace onnx_fields
}  // namespace Zinfer
