#!/usr/bin/env python3
"""Writes a model with its constant-bound Clip nodes in attribute form, the
form OpenCV's ONNX importer reads, for the benchmarks that run OpenCV dnn
directly beside the runtime layer.

    clip_attribute_form.py IN.onnx OUT.onnx

A model with no such Clip is copied as it is. The rewrite is the fuzz seeds'
own (tests/fuzz/make_seeds.py).
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fuzz"))
from make_seeds import clip_attribute_form  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = sys.argv[1:]
    with open(source, "rb") as f:
        rewritten = clip_attribute_form(f.read())
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    if rewritten is None:
        shutil.copyfile(source, target)
        return
    with open(target + ".part", "wb") as f:
        f.write(rewritten)
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main()
