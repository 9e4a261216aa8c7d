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

import onnx

import onnx_models

GAIN = 0.1
MARGIN = 255.0

# Rows: red, green, blue marks; columns: the B, G, R input channels.
SIGNS = [[-1.0, -1.0, 1.0], [-1.0, 1.0, -1.0], [1.0, -1.0, -1.0]]


def mark_detector():
    return onnx_models.colour_marker("mark_detector", SIGNS, GAIN, MARGIN)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    onnx.save(mark_detector(), os.path.join(argv[1], "mark_detector.onnx"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
