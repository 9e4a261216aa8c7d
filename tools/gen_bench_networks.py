"""Writes the networks of the detection benchmarks into the folder given as
the only argument.

dark_boxes.onnx: input "x" (float, [1, 3, H, W], H and W free), the page
after pre-processing (BGR pixel - 128). Output "output1" (float,
[1, 1, H, W]): the sigmoid of a 1 x 1 convolution, about 1 where the page is
dark and about 0 where it is white.

dark_boxes_2d.onnx: the same graph with a final Squeeze, so that the output
is the map alone ([H, W]), the form other text detectors read."""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

from onnx_models import finish_model

# Black scores 0.02 * 384 = 7.68, white -0.02 * 381: the sigmoid gives
# about 0.9995 and 0.0005.
GAIN = 0.02


def dark_boxes(squeeze):
    weights = np.full((1, 3, 1, 1), -GAIN, dtype=np.float32)
    bias = np.zeros((1,), dtype=np.float32)
    nodes = [
        helper.make_node("Conv", ["x", "w", "b"], ["score"], kernel_shape=[1, 1]),
        helper.make_node("Sigmoid", ["score"], ["prob" if squeeze else "output1"]),
    ]
    initializers = [numpy_helper.from_array(weights, "w"), numpy_helper.from_array(bias, "b")]
    if squeeze:
        nodes.append(helper.make_node("Squeeze", ["prob"], ["output1"], axes=[0, 1]))
        out_shape = ["h", "w"]
    else:
        out_shape = [1, 1, "h", "w"]
    graph = helper.make_graph(
        nodes,
        "dark_boxes_2d" if squeeze else "dark_boxes",
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, [1, 3, "h", "w"])],
        [helper.make_tensor_value_info("output1", TensorProto.FLOAT, out_shape)],
        initializers,
    )
    return finish_model(graph)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    onnx.save(dark_boxes(False), os.path.join(out, "dark_boxes.onnx"))
    onnx.save(dark_boxes(True), os.path.join(out, "dark_boxes_2d.onnx"))


if __name__ == "__main__":
    main()
