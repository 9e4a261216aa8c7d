#!/usr/bin/env python3
"""Writes small networks of Clip nodes in their opset-11 form (bounds as
inputs), which OpenCV's importer reads only after the runtime layer has
rewritten them. Usage:

    gen_clip_networks.py OUT_DIR

Each takes "x" (float, [1, 1, 2, 3]) and gives "y" of the same shape.

clip_initializer_bounds.onnx: y = clip(x, -1, 2), both bounds initializers.
clip_constant_bound.onnx: y = clip(x, no lower bound, 0.5): min is the empty
  input name, max the output of a Constant node.
clip_no_bounds.onnx: y = clip(x) with the data input only: nothing to
  rewrite, so the model is handed over as it is.
clip_computed_bound.onnx: y = clip(x, -1, max of x over its last axis): the
  node "clip_by_peak" has a bound only known at run time and is refused.
clip_scalar_computed_bound.onnx: y = clip(x, -1, half the maximum of x): the
  node "clip_by_half_peak" has a one-value bound only known at run time, which
  ONNX Runtime runs and the rewrite refuses.
clip_pair_bound.onnx: y = clip(x, [-1, 1]): the node "clip_by_pair" has a
  min of two elements, which no attribute can hold, and is refused.

Beside them, two graphs that no engine can run, each refused at one node:
unknown_op.onnx: y = FancyOp(x) at node "fancy_step", an op no engine knows.
ints_into_relu.onnx: "x" is int32 and goes into Relu at node "relu_of_ints",
  whose op takes floats only (ONNX Runtime checks this; OpenCV computes every
  tensor in float and runs it).
huge_tile.onnx: y = x tiled 65536 x 65536 times over its last two axes, a
  valid graph whose run asks for 64 GiB for its output.
"""
import os
import sys

import numpy as np
from onnx import TensorProto, helper, numpy_helper

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from onnx_models import finish_model  # noqa: E402

SHAPE = [1, 1, 2, 3]


def scalar(name, value):
    return numpy_helper.from_array(np.array(value, dtype=np.float32), name)


def clip_model(name, nodes, initializers=()):
    graph = helper.make_graph(
        nodes, name, [helper.make_tensor_value_info("x", TensorProto.FLOAT, SHAPE)],
        [helper.make_tensor_value_info("y", TensorProto.FLOAT, SHAPE)], list(initializers))
    return finish_model(graph)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    models = {
        "clip_initializer_bounds": clip_model(
            "clip_initializer_bounds",
            [helper.make_node("Clip", ["x", "low", "high"], ["y"], name="clip_both")],
            [scalar("low", -1.0), scalar("high", 2.0)]),
        "clip_constant_bound": clip_model(
            "clip_constant_bound",
            [helper.make_node("Constant", [], ["high"], value=scalar("high_value", 0.5)),
             helper.make_node("Clip", ["x", "", "high"], ["y"], name="clip_above")]),
        "clip_no_bounds": clip_model(
            "clip_no_bounds", [helper.make_node("Clip", ["x"], ["y"], name="clip_nothing")]),
        "clip_computed_bound": clip_model(
            "clip_computed_bound",
            [helper.make_node("ReduceMax", ["x"], ["peak"], axes=[3], keepdims=1),
             helper.make_node("Clip", ["x", "low", "peak"], ["y"], name="clip_by_peak")],
            [scalar("low", -1.0)]),
        "clip_scalar_computed_bound": clip_model(
            "clip_scalar_computed_bound",
            [helper.make_node("ReduceMax", ["x"], ["peak"], keepdims=0),
             helper.make_node("Mul", ["peak", "half"], ["half_peak"]),
             helper.make_node("Clip", ["x", "low", "half_peak"], ["y"], name="clip_by_half_peak")],
            [scalar("low", -1.0), scalar("half", 0.5)]),
        "clip_pair_bound": clip_model(
            "clip_pair_bound",
            [helper.make_node("Clip", ["x", "pair"], ["y"], name="clip_by_pair")],
            [numpy_helper.from_array(np.array([-1.0, 1.0], dtype=np.float32), "pair")]),
    }
    models["unknown_op"] = finish_model(helper.make_graph(
        [helper.make_node("FancyOp", ["x"], ["y"], name="fancy_step")], "unknown_op",
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, SHAPE)],
        [helper.make_tensor_value_info("y", TensorProto.FLOAT, SHAPE)]), check=False)
    models["ints_into_relu"] = finish_model(helper.make_graph(
        [helper.make_node("Relu", ["x"], ["y"], name="relu_of_ints")], "ints_into_relu",
        [helper.make_tensor_value_info("x", TensorProto.INT32, SHAPE)],
        [helper.make_tensor_value_info("y", TensorProto.FLOAT, SHAPE)]), check=False)
    models["huge_tile"] = finish_model(helper.make_graph(
        [helper.make_node("Tile", ["x", "repeats"], ["y"], name="tile_everything")], "huge_tile",
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, SHAPE)],
        [helper.make_tensor_value_info("y", TensorProto.FLOAT, [1, 1, "h", "w"])],
        [numpy_helper.from_array(np.array([1, 1, 65536, 65536], dtype=np.int64), "repeats")]))
    for name, model in models.items():
        with open(os.path.join(out, name + ".onnx"), "wb") as f:
            f.write(model.SerializeToString())


if __name__ == "__main__":
    main()
