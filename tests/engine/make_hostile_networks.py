#!/usr/bin/env python3
"""Writes well-formed ONNX networks that a model package must not be able to
crash the library with. Usage: make_hostile_networks.py OUT_DIR

huge_initializer.onnx: a Mul by an initializer whose dimensions claim 2^40
  elements and which holds none.
huge_output.onnx: the mean colour of the page, declared as an output of
  2^26 floats.
negative_input.onnx: an input declared with negative dimensions (and the
  two outputs of the page stages).
two_inputs.onnx: a network with two image inputs (the page stages hand one).
flat_detection.onnx: a fully convolutional map whose output is 2-D, as no
  detection method reads it ([1, 3, H, W] reduced to [1, 3]).
flat_undeclared.onnx: the same declared as [1, 3, H, W], so only a run
  shows it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from onnx import TensorProto, helper  # noqa: E402

from onnx_models import finish_model  # noqa: E402


def image(name, dims=None):
    return helper.make_tensor_value_info(name, TensorProto.FLOAT, dims or [1, 3, "h", "w"])


def model(nodes, inputs, outputs, inits=()):
    graph = helper.make_graph(nodes, "hostile", inputs, outputs, list(inits))
    return finish_model(graph, check=False)


def main(out):
    os.makedirs(out, exist_ok=True)
    huge = TensorProto(name="k", data_type=TensorProto.FLOAT, dims=[1 << 20, 1 << 20])
    nets = {
        "huge_initializer.onnx": model([helper.make_node("Mul", ["input", "k"], ["output1"])],
                                       [image("input")], [image("output1")], [huge]),
        "huge_output.onnx": model(
            [helper.make_node("GlobalAveragePool", ["input"], ["output1"])], [image("input")],
            [helper.make_tensor_value_info("output1", TensorProto.FLOAT, [1, 1 << 26])]),
        "negative_input.onnx": model([helper.make_node("Relu", ["input"], ["output1"]),
                                      helper.make_node("Relu", ["input"], ["output2"])],
                                     [image("input", [1, 3, -5, -5])],
                                     [image("output1"), image("output2")]),
        "two_inputs.onnx": model([helper.make_node("Add", ["a", "input"], ["output1"])],
                                 [image("a"), image("input")], [image("output1")]),
        "flat_detection.onnx": model(
            [helper.make_node("GlobalAveragePool", ["input"], ["pooled"]),
             helper.make_node("Flatten", ["pooled"], ["output1"])], [image("input")],
            [helper.make_tensor_value_info("output1", TensorProto.FLOAT, [1, 3])]),
        "flat_undeclared.onnx": model(
            [helper.make_node("GlobalAveragePool", ["input"], ["pooled"]),
             helper.make_node("Flatten", ["pooled"], ["output1"])], [image("input")],
            [image("output1")]),
    }
    for name, m in nets.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(m.SerializeToString())
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
