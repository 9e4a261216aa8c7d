#!/usr/bin/env python3
"""Writes mark_detector.onnx into the folder given as the only argument: the
detection network of the engine test package.

Input "x" (float, [1, 3, H, W], H and W free): the page as the detector's
pre-processing hands it over, BGR pixel value - 128. Output "output1" (float,
[1, 3, H/2, W/2]): channel 0 is about 1 where the page is pure red and about
0 elsewhere, channel 1 likewise for pure green and channel 2 for pure blue;
each map pixel is the maximum over a 2 x 2 block of page pixels.

A pure colour scores its own channel minus the other two, 127 + 128 + 128 =
383; white, black and the muted page colours of the tests score at most 160,
below the margin of 255, and the gain drives the sigmoid to 0 or 1."""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

GAIN = 0.1
MARGIN = 255.0

# Rows: red, green, blue marks; columns: the B, G, R input channels.
SIGNS = [[-1.0, -1.0, 1.0], [-1.0, 1.0, -1.0], [1.0, -1.0, -1.0]]


def mark_detector():
    weights = np.array(SIGNS, dtype=np.float32).reshape(3, 3, 1, 1) * GAIN
    bias = np.full((3,), -MARGIN * GAIN, dtype=np.float32)
    graph = helper.make_graph(
        [
            helper.make_node("Conv", ["x", "w", "b"], ["score"], kernel_shape=[1, 1]),
            helper.make_node("Sigmoid", ["score"], ["prob"]),
            helper.make_node("MaxPool", ["prob"], ["output1"], kernel_shape=[2, 2],
                             strides=[2, 2]),
        ],
        "mark_detector",
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, [1, 3, "h", "w"])],
        [helper.make_tensor_value_info("output1", TensorProto.FLOAT, [1, 3, "h2", "w2"])],
        [numpy_helper.from_array(weights, "w"), numpy_helper.from_array(bias, "b")],
    )
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 11)])
    model.ir_version = 6
    onnx.checker.check_model(model)
    return model


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    onnx.save(mark_detector(), os.path.join(argv[1], "mark_detector.onnx"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
