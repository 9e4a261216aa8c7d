"""Writes the small ONNX networks of the backend tests into the folder given
as the only argument.

two_inputs.onnx: inputs "b" and "a" (float, [1, 1, H, W], H and W free),
outputs "output2" = 3 * b and "output1" = 2 * a. Since inputs are taken in
ascending name order, the first tensor given to a prediction is "a".

cast_int32.onnx and cast_uint8.onnx: input "x" (float, [1, 1, H, W]), output
"y", x cast to int32 or to uint8."""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

from onnx_models import finish_model


def two_inputs():
    def value(name, h, w):
        return helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, 1, h, w])

    graph = helper.make_graph(
        [
            helper.make_node("Mul", ["b", "three"], ["output2"]),
            helper.make_node("Mul", ["a", "two"], ["output1"]),
        ],
        "two_inputs",
        [value("b", "hb", "wb"), value("a", "ha", "wa")],
        [value("output2", "hb", "wb"), value("output1", "ha", "wa")],
        [
            numpy_helper.from_array(np.array([3.0], dtype=np.float32), "three"),
            numpy_helper.from_array(np.array([2.0], dtype=np.float32), "two"),
        ],
    )
    return finish_model(graph)


def cast(to):
    graph = helper.make_graph(
        [helper.make_node("Cast", ["x"], ["y"], to=to)],
        "cast",
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, [1, 1, "h", "w"])],
        [helper.make_tensor_value_info("y", to, [1, 1, "h", "w"])],
    )
    return finish_model(graph)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    onnx.save(two_inputs(), os.path.join(out, "two_inputs.onnx"))
    onnx.save(cast(TensorProto.INT32), os.path.join(out, "cast_int32.onnx"))
    onnx.save(cast(TensorProto.UINT8), os.path.join(out, "cast_uint8.onnx"))


if __name__ == "__main__":
    main()
