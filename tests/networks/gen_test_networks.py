#!/usr/bin/env python3
"""Writes the small ONNX networks that the tests run, with fixed weights, so
their outputs are known in closed form. Usage:

    gen_test_networks.py OUT_DIR [--classification FILE MAIN COPY]...

Every network takes one input "input" of shape [1, 3, H, W] float32 (H and W
free): channels in B, G, R order, each value (v - 128) / 128 for the 8-bit
pixel value v, so that grey 128 is 0, as the engine's orientation and
classification stages hand it over. The one exception is
detection_minus128.onnx, which takes v - 128 as the detection framework's
pre-processing hands it over with its default stddev of 1. Below, b, g and r
are the means of the three channels over the input.

Means are taken in stages (AveragePool 4x4/4, 4x4/4, 8x8/8, then a global
pool over what is left) so that OpenCV sums only short runs and uniform
images give exact means. The inputs therefore need sides of at least 128;
for sides that are not multiples of 128 the means cover the top-left square
of 128 * floor(side / 128) pixels.

direction.onnx: outputs, both [1, n]:
    "output1" (4 scores) = [b + 3/256, g + 2/256, r + 1/256, -(b + g + r) / 3]
    "output2" (3 scores) = [b + 3/256, r + 2/256, g + 1/256]
  So a blue page wins index 0 of both, a green page index 1 of output1 and
  index 2 of output2, a red page index 2 of output1 and index 1 of output2, a
  dark page index 3 of output1; the small offsets break ties on grey pages
  (index 0 wins both).

classification.onnx (main 6, copy 3) and any FILE given with
--classification FILE MAIN COPY: outputs
    "output1" [1, MAIN]: s_i = 2 t_i b - t_i^2 + g,  t_i = -1 + (2 i + 1) / MAIN
    "output2" [1, COPY]: c_k = 2 u_k r - u_k^2 + g,  u_k = -1 + (2 k + 1) / COPY
  The main class whose centre t_i is nearest to b wins (likewise the copy
  class nearest to r); the green mean g lifts every score equally, so a test
  can put the winning score where it needs it. classification_<M>_<K>.onnx
  are also written for M, K in CLASSIFICATION_SIZES.

detection.onnx: fully convolutional; output "output1" [1, 3, H / 2, W / 2]
  (2x2 average of the per-pixel map): channel k is
      max(0, 1 - |x - c_k|^2 / TAU^2)  with TAU = 0.5
  for the input pixel x (3 values), so it is 1 on pixels of colour c_k and 0
  farther than TAU from it. Colours (B, G, R as 8-bit values): c_0 red
  (0, 0, 255), c_1 green (0, 255, 0), c_2 blue (255, 0, 0), each mapped to
  (v - 128) / 128. Through the detection framework this input needs a stddev
  of 128; with the default stddev of 1 use detection_minus128.onnx.
detection_s1.onnx: the same maps at full resolution ([1, 3, H, W]).
detection_minus128.onnx: the maps of detection.onnx ([1, 3, H / 2, W / 2])
  for the input v - 128: colours and TAU are scaled by 128 (TAU = 64).

naming.onnx: names in an order other than byte order, for the runtime layer.
  Inputs "b", "B", "a" (float [1, 1, H, W]); "w" is an initializer that is
  also listed as a graph input, so it is not an input. Outputs, as declared:
      "z" = 2 * b,  "Y" = B + a,  "k" = a as int32 (truncated toward zero).
  In byte order the inputs are B, a, b and the outputs Y, k, z.

refused_*.onnx: well-formed files that no interpreter may be built from,
  because OpenCV's importer would read out of bounds or crash on them:
  refused_constant.onnx (a constant with fewer elements than its
  dimensions), refused_reference.onnx (a convolution whose weights nothing
  makes),
  refused_unused_input.onnx (an input that no node reads),
  refused_empty_weights.onnx (a Gemm whose weights have zero-sized
  dimensions and no data), refused_empty_constant.onnx (the same through
  a Constant node), refused_huge_output.onnx (an output declared with
  17 x 2^26 elements), refused_scalar_input.onnx (an input declared with
  a shape of rank 0), refused_endless_loop.onnx (a Loop without a trip
  count whose condition stays true: it would never end).
"""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

from onnx_models import finish_model

CLASSIFICATION_SIZES = [(1, 1), (5, 2)]

DETECTION_COLOURS_BGR = [(0, 0, 255), (0, 255, 0), (255, 0, 0)]
DETECTION_TAU = 0.5


def unit(v, scale=128.0):
    return (v - 128.0) / scale


def const(name, values):
    return numpy_helper.from_array(np.asarray(values, dtype=np.float32), name)


def image_input():
    return helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, "h", "w"])


def finish(nodes, name, outputs, initializers):
    graph = helper.make_graph(nodes, name, [image_input()], outputs, initializers)
    return finish_model(graph)


def mean_colour_nodes():
    """input -> "mean" [1, 3], the channel means, pooled in stages."""
    nodes = []
    prev = "input"
    for i, k in enumerate([4, 4, 8]):
        out = "pool%d" % i
        nodes.append(
            helper.make_node("AveragePool", [prev], [out], kernel_shape=[k, k], strides=[k, k]))
        prev = out
    nodes.append(helper.make_node("GlobalAveragePool", [prev], ["pooled"]))
    nodes.append(helper.make_node("Flatten", ["pooled"], ["mean"], axis=1))
    return nodes


def linear(out, weights, bias, inits):
    """out = mean @ weights.T + bias (weights [n, 3])."""
    inits.append(const(out + "_w", weights))
    inits.append(const(out + "_b", bias))
    return helper.make_node("Gemm", ["mean", out + "_w", out + "_b"], [out], transB=1)


def scores(name, n):
    return helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, n])


def direction():
    inits = []
    third = -1.0 / 3.0
    nodes = mean_colour_nodes() + [
        linear("output1", [[1, 0, 0], [0, 1, 0], [0, 0, 1], [third, third, third]],
               [3 / 256, 2 / 256, 1 / 256, 0], inits),
        linear("output2", [[1, 0, 0], [0, 0, 1], [0, 1, 0]], [3 / 256, 2 / 256, 1 / 256], inits),
    ]
    return finish(nodes, "direction", [scores("output1", 4), scores("output2", 3)], inits)


def centres(n):
    return [-1.0 + (2 * i + 1) / n for i in range(n)]


def classification(main, copy):
    inits = []
    # Channel order of the mean is B, G, R.
    w1 = [[2 * t, 1, 0] for t in centres(main)]
    b1 = [-t * t for t in centres(main)]
    w2 = [[0, 1, 2 * u] for u in centres(copy)]
    b2 = [-u * u for u in centres(copy)]
    nodes = mean_colour_nodes() + [
        linear("output1", w1, b1, inits),
        linear("output2", w2, b2, inits),
    ]
    return finish(nodes, "classification", [scores("output1", main), scores("output2", copy)],
                  inits)


def detection(colours_bgr, tau, stride, scale=128.0):
    """Maps for the input (v - 128) / scale; tau is given for scale 128."""
    cs = np.array([[unit(v, scale) for v in c] for c in colours_bgr], dtype=np.float32)
    tau = tau * 128.0 / scale
    k = len(colours_bgr)
    # 1 - |x - c|^2 / tau^2 = (2 c.x - |x|^2 - |c|^2) / tau^2 + 1, linear in
    # the six channels [x, x * x].
    w = np.zeros((k, 6, 1, 1), dtype=np.float32)
    for i, c in enumerate(cs):
        w[i, 0:3, 0, 0] = 2 * c / (tau * tau)
        w[i, 3:6, 0, 0] = -1.0 / (tau * tau)
    bias = np.array([1.0 - float(np.dot(c, c)) / (tau * tau) for c in cs], dtype=np.float32)
    inits = [const("det_w", w), const("det_b", bias)]
    nodes = [
        helper.make_node("Mul", ["input", "input"], ["squares"]),
        helper.make_node("Concat", ["input", "squares"], ["features"], axis=1),
        helper.make_node("Conv", ["features", "det_w", "det_b"], ["closeness"],
                         kernel_shape=[1, 1]),
    ]
    if stride > 1:
        nodes.append(helper.make_node("Relu", ["closeness"], ["maps"]))
        nodes.append(helper.make_node("AveragePool", ["maps"], ["output1"],
                                      kernel_shape=[stride, stride], strides=[stride, stride]))
    else:
        nodes.append(helper.make_node("Relu", ["closeness"], ["output1"]))
    out = helper.make_tensor_value_info("output1", TensorProto.FLOAT, [1, k, "mh", "mw"])
    return finish(nodes, "detection", [out], inits)


def naming():
    def plane(name, t=TensorProto.FLOAT):
        return helper.make_tensor_value_info(name, t, [1, 1, "h", "w"])

    w = const("w", [2.0])
    graph = helper.make_graph(
        [
            helper.make_node("Mul", ["b", "w"], ["z"]),
            helper.make_node("Add", ["B", "a"], ["Y"]),
            helper.make_node("Cast", ["a"], ["k"], to=TensorProto.INT32),
        ],
        "naming",
        [plane("b"), plane("B"), plane("a"),
         helper.make_tensor_value_info("w", TensorProto.FLOAT, [1])],
        [plane("z"), plane("Y"), plane("k", TensorProto.INT32)],
        [w],
    )
    return finish_model(graph)


def refused():
    """The models of refused_*.onnx, by file name (not passed to the checker)."""
    def plane(name):
        return helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, 1, "h", "w"])

    def model(nodes, inputs, inits):
        graph = helper.make_graph(nodes, "refused", inputs, [plane("y")], inits)
        return finish_model(graph, check=False)

    short = const("k", [2.0, 3.0])
    del short.dims[:]
    short.dims.extend([1, 59])
    empty = helper.make_tensor("w", TensorProto.FLOAT, [1, 3, 0, 0, 8064, 0], [])

    def flat(name):
        return helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, 8])

    def flat_model(nodes, inits):
        graph = helper.make_graph(nodes, "refused", [flat("x")], [flat("y")], inits)
        return finish_model(graph, check=False)

    huge = helper.make_tensor_value_info("y", TensorProto.FLOAT, [17, 1 << 26])
    # The body hands the condition and the value on unchanged.
    turn = helper.make_graph(
        [helper.make_node("Identity", ["c"], ["c_out"]),
         helper.make_node("Identity", ["v"], ["v_out"])], "turn",
        [helper.make_tensor_value_info("i", TensorProto.INT64, []),
         helper.make_tensor_value_info("c", TensorProto.BOOL, []), plane("v")],
        [helper.make_tensor_value_info("c_out", TensorProto.BOOL, []), plane("v_out")])
    keep_going = helper.make_tensor("go", TensorProto.BOOL, [], [True])
    return {
        "refused_endless_loop.onnx": model(
            [helper.make_node("Loop", ["", "go", "x"], ["y"], body=turn)], [plane("x")],
            [keep_going]),
        "refused_scalar_input.onnx": finish_model(helper.make_graph(
            [helper.make_node("Div", ["s", "x"], ["y"])], "refused",
            [helper.make_tensor_value_info("s", TensorProto.FLOAT, []), plane("x")],
            [plane("y")]),
            check=False),
        "refused_huge_output.onnx": finish_model(helper.make_graph(
            [helper.make_node("Relu", ["x"], ["y"])], "refused", [flat("x")], [huge]),
            check=False),
        "refused_empty_weights.onnx": flat_model(
            [helper.make_node("Gemm", ["x", "w"], ["y"], transB=1)], [empty]),
        "refused_empty_constant.onnx": flat_model(
            [helper.make_node("Constant", [], ["w"], value=empty),
             helper.make_node("Gemm", ["x", "w"], ["y"], transB=1)], []),
        "refused_constant.onnx": model([helper.make_node("Mul", ["x", "k"], ["y"])], [plane("x")],
                                       [short]),
        "refused_reference.onnx": model(
            [helper.make_node("Conv", ["x", "nowhere"], ["y"], kernel_shape=[1, 1])], [plane("x")],
            []),
        "refused_unused_input.onnx": model([helper.make_node("Relu", ["x"], ["y"])],
                                           [plane("q"), plane("x")], []),
    }


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)

    def save(model, name):
        onnx.save(model, os.path.join(out, name))

    save(direction(), "direction.onnx")
    save(classification(6, 3), "classification.onnx")
    for m, c in CLASSIFICATION_SIZES:
        save(classification(m, c), "classification_%d_%d.onnx" % (m, c))
    save(detection(DETECTION_COLOURS_BGR, DETECTION_TAU, 2), "detection.onnx")
    save(detection(DETECTION_COLOURS_BGR, DETECTION_TAU, 1), "detection_s1.onnx")
    save(detection(DETECTION_COLOURS_BGR, DETECTION_TAU, 2, scale=1.0), "detection_minus128.onnx")
    save(naming(), "naming.onnx")
    for name, model in refused().items():
        save(model, name)

    rest = argv[2:]
    while rest:
        if rest[0] != "--classification" or len(rest) < 4:
            sys.stderr.write("expected --classification FILE MAIN COPY\n")
            return 2
        save(classification(int(rest[2]), int(rest[3])), rest[1])
        rest = rest[4:]
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
