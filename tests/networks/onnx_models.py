"""Shared pieces of the test-network generators: how a graph becomes a model
the importer reads, and the colour-marking detection network."""
import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 11
IR_VERSION = 6


def finish_model(graph, check=True):
    """The model of graph at the opset and IR version the runtime reads."""
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = IR_VERSION
    if check:
        onnx.checker.check_model(model)
    return model


def colour_marker(name, signs, gain, margin):
    """Input "x" (float, [1, 3, H, W]), the page as BGR pixel value - 128.
    Output "output1" (float, [1, len(signs), H/2, W/2]): channel k is the
    sigmoid of gain * (signs[k] . pixel - margin), the maximum over 2 x 2
    blocks, so a colour scoring above the margin marks its channel."""
    weights = np.array(signs, dtype=np.float32).reshape(len(signs), 3, 1, 1) * gain
    bias = np.full((len(signs),), -margin * gain, dtype=np.float32)
    graph = helper.make_graph(
        [
            helper.make_node("Conv", ["x", "w", "b"], ["score"], kernel_shape=[1, 1]),
            helper.make_node("Sigmoid", ["score"], ["prob"]),
            helper.make_node("MaxPool", ["prob"], ["output1"], kernel_shape=[2, 2],
                             strides=[2, 2]),
        ],
        name,
        [helper.make_tensor_value_info("x", TensorProto.FLOAT, [1, 3, "h", "w"])],
        [helper.make_tensor_value_info("output1", TensorProto.FLOAT,
                                       [1, len(signs), "h2", "w2"])],
        [numpy_helper.from_array(weights, "w"), numpy_helper.from_array(bias, "b")],
    )
    return finish_model(graph)
