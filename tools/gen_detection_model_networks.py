"""Writes the detection networks of the model and Detect tests into the folder
given as the only argument.

colour_marker.onnx: input "x" (float, [1, 3, H, W], H and W free), the page
after pre-processing (BGR pixel - 128). Output "output1" (float,
[1, 2, H/2, W/2]): channel 0 is about 1 where the page is pure red and about 0
elsewhere, channel 1 the same for pure blue; each map pixel is the maximum
over a 2 x 2 block of page pixels. So a red rectangle on a white page shows
as one blob of class 0 at half the page resolution.

dark_marker.onnx: input "x" as above, output "output1" (float,
[1, 1, H/2, W/2]): about 1 where the page is black, about 0 elsewhere.

regression_stub.onnx: input "x" as above, output "output1" (float,
[1, 1, 1, 9]) of fixed values: one cell with a quadrilateral and score 0.9."""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

import onnx_models
from onnx_models import finish_model

# Pixel values after pre-processing: 255 - 128 = 127, 0 - 128 = -128.
# A pure colour channel c scores x_c - x_other1 - x_other2 = 383; white and
# black score at most 128; a margin of 255 separates them. The gain pushes
# the sigmoid to 0 or 1.
GAIN = 0.1
MARGIN = 255.0


def colour_marker():
    # BGR order: red is channel 2, blue channel 0.
    return onnx_models.colour_marker(
        "colour_marker", [[-1.0, -1.0, 1.0], [1.0, -1.0, -1.0]], GAIN, MARGIN)


def dark_marker():
    # Black scores 3 * 128 = 384, white -381, a pure colour at most 129.
    return onnx_models.colour_marker("dark_marker", [[-1.0, -1.0, -1.0]], GAIN, MARGIN)


def regression_stub():
    # Corners (10, 20), (110, 20), (110, 60), (10, 60) and score 0.9: a
    # zero-weighted convolution of the page's maximum leaves only its bias.
    cell = np.array([10, 20, 110, 20, 110, 60, 10, 60, 0.9], dtype=np.float32)
    weights = np.zeros((9, 3, 1, 1), dtype=np.float32)
    graph = helper.make_graph(
        [
            helper.make_node("GlobalMaxPool", ["x"], ["peak"]),
            helper.make_node("Conv", ["peak", "w", "b"], ["cell"], kernel_shape=[1, 1]),
            helper.make_node("Transpose", ["cell"], ["output1"], perm=[0, 2, 3, 1]),
        ],
        "regression_stub",
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, [1, 3, "h", "w"])],
        [helper.make_tensor_value_info("output1", TensorProto.FLOAT, [1, 1, 1, 9])],
        [numpy_helper.from_array(weights, "w"), numpy_helper.from_array(cell, "b")],
    )
    return finish_model(graph)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    onnx.save(colour_marker(), os.path.join(out, "colour_marker.onnx"))
    onnx.save(dark_marker(), os.path.join(out, "dark_marker.onnx"))
    onnx.save(regression_stub(), os.path.join(out, "regression_stub.onnx"))


if __name__ == "__main__":
    main()
