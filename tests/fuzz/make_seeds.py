#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, one folder per target.

    make_seeds.py SOURCE_ROOT OUT_DIR [--trained DIR] NETWORK_DIR...

Seeds are inputs the targets would meet in use: the generated test networks
(every *.onnx under the NETWORK_DIRs), model package contents built from
them, configuration texts, titles made from the keywords of the rule tables
and OCR texts built from the same keywords. Each seed is a file named by the
hash of its bytes, so a rebuild leaves an unchanged corpus as it is.

With --trained, the runtime layer's target also gets the trained networks of
that folder (TRAINED_SEEDS, fetched by scripts/bootstrap) as shipped and with
their Clip nodes in the attribute form the runtime rewrites them to.
"""

import hashlib
import os
import re
import struct
import sys

ENGINE_CONFIG = b"""dir_target_size: 512
cls_target_size: 640
detection:
  DEVICE: cpu
  DET_METHOD: tcbp
  DET_THRESH: 0.5
  DET_INSIZE: 768
  TOP_NX: 128
  CLASSES: det_classes
"""

DETECTION_CONFIGS = [
    b"detection:\n  DEVICE: cpu\n  DET_METHOD: tcbp\n  DET_THRESH: 0.5\n"
    b"  DET_INSIZE: 768\n  TOP_NX: 128\n  CLASSES: det_classes\n",
    b"detection:\nDEVICE: cpu\nDET_METHOD: tbe\nDET_THRESH: 0.3\nDET_INSIZE: 1280\n"
    b"THRESH_FG: 0.7\nTHRESH_BG: 0.5\nDET_EXPAND: 1.5\n",
    b"det\nDEVICE:cpu\nDET_METHOD:rpn_east_topk\nDET_THRESH:0.6\nDET_INSIZE:640\nTOP_NX:32\n",
    b"detection:\nDEVICE: cpu\nDET_METHOD: craft_class_agnostic\nDET_THRESH: 0.2\n"
    b"DET_INSIZE: 512\nUSE_AMP: off\nBACKEND: caffe\n",
    b"detection:\nDEVICE: cpu\nDET_METHOD: mts3\nDET_THRESH: 0.5\nDET_INSIZE: 600\n"
    b"TOP_NX: 0\nDET_EXPAND: -1\n",
]

CLASS_LISTS = [
    "作业\n试卷\n合同\n发票\n名片\n其他\n".encode(),
    "原件\n复印件\n翻拍\n".encode(),
    b"table\nhandwritten\ntitle\nformula\n",
    b"a\r\n\nb\n\n\nc",
]

OCR_LINES = [
    "中华人民共和国居民身份证",
    "增值税专用发票 No.12345678",
    "姓名 张三 性别 男 民族 汉",
    "第一章 习题 1.(5分) 计算: 3+4=?",
    "PASSPORT 护照 P<CHN",
    "合同编号: HT-2023-001 甲方 乙方",
]

# Keywords in the rule tables: string literals holding at least one
# character outside ASCII.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def rule_keywords(root):
    words = set()
    for folder, _, files in os.walk(os.path.join(root, "rules")):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                for m in LITERAL.finditer(f.read()):
                    text = m.group(1)
                    if "\\" not in text and any(ord(c) > 127 for c in text):
                        words.add(text)
    return sorted(words)


def package_content(members):
    """The plaintext of a model package: the TAB-joined names, then each
    member as a length record and its bytes (lengths are 8 bytes, low 32
    bits used)."""
    names = "\t".join(name for name, _ in members).encode()
    out = struct.pack("<Q", len(names)) + names
    for _, data in members:
        out += struct.pack("<Q", len(data)) + data
    return out


# The trained networks given to the runtime layer's target; the recogniser
# (10.8 MB) is left out to keep the fuzzed inputs small.
TRAINED_SEEDS = ["ch_PP-OCRv4_det_infer.onnx", "ch_ppocr_mobile_v2.0_cls_infer.onnx"]


def clip_attribute_form(data):
    """The model with every Clip whose bounds are constant inputs rewritten to
    min and max attributes; None when there is none."""
    import onnx
    from onnx import helper, numpy_helper

    model = onnx.load_from_string(data)
    graph = model.graph
    constants = {t.name: numpy_helper.to_array(t) for t in graph.initializer}
    for node in graph.node:
        if node.op_type == "Constant" and node.attribute and node.attribute[0].name == "value":
            constants[node.output[0]] = numpy_helper.to_array(node.attribute[0].t)
    changed = False
    for node in graph.node:
        if node.op_type != "Clip" or len(node.input) < 2:
            continue
        bounds = list(node.input[1:])
        if any(b and b not in constants for b in bounds):
            continue
        for name, bound in zip(("min", "max"), bounds):
            if bound:
                node.attribute.append(helper.make_attribute(name, float(constants[bound])))
        del node.input[1:]
        changed = True
    return model.SerializeToString() if changed else None


def trained_seeds(folder):
    seeds = []
    for name in TRAINED_SEEDS:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        seeds.append(data)
        rewritten = clip_attribute_form(data)
        if rewritten is not None:
            seeds.append(rewritten)
    return seeds


class Corpus:
    def __init__(self, out_dir):
        self.out_dir = out_dir

    def add(self, target, data):
        folder = os.path.join(self.out_dir, target)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, hashlib.sha1(data).hexdigest())
        if not os.path.exists(path):
            with open(path, "wb") as f:
                f.write(data)


def main():
    root, out_dir, network_dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    trained = None
    if network_dirs[:1] == ["--trained"]:
        trained, network_dirs = network_dirs[1], network_dirs[2:]
    corpus = Corpus(out_dir)
    if trained is not None:
        for data in trained_seeds(trained):
            corpus.add("fuzz_zinfer_model", data)

    networks = []
    for d in network_dirs:
        for folder, _, files in os.walk(d):
            for name in sorted(files):
                if name.endswith(".onnx"):
                    with open(os.path.join(folder, name), "rb") as f:
                        networks.append((name, f.read()))
    networks.sort()
    for _, data in networks:
        corpus.add("fuzz_zinfer_model", data)

    # Packages: the engine's members around each network, and small ones.
    labels = [("main_label.charset", CLASS_LISTS[0]), ("copy_label.charset", CLASS_LISTS[1]),
              ("det_classes.txt", CLASS_LISTS[2])]
    smallest = min(networks, key=lambda n: len(n[1]))[1] if networks else b""
    corpus.add("fuzz_package", package_content(
        [("config.yaml", ENGINE_CONFIG)] + labels +
        [("detection.mnn", smallest), ("classification.mnn", smallest),
         ("direction.mnn", smallest)]))
    corpus.add("fuzz_package", package_content([("config.yaml", ENGINE_CONFIG)] + labels))
    corpus.add("fuzz_package", package_content([("a", b""), ("", b"x"), ("a", b"yz")]))
    corpus.add("fuzz_package", package_content([]) + b"\0" * 8)

    for text in [ENGINE_CONFIG] + DETECTION_CONFIGS + CLASS_LISTS:
        corpus.add("fuzz_config", text)
    runtime = [struct.pack("<4i", 0, 0, 0, 0), struct.pack("<4i", 2, 640, 0, 1),
               struct.pack("<4i", 0, 0, 1024, 0), struct.pack("<4i", 3, 128, 0, 2)]
    for i, text in enumerate(DETECTION_CONFIGS):
        corpus.add("fuzz_detection_config", runtime[i % len(runtime)] + text)

    words = rule_keywords(root)
    # Titles: single keywords, and pairs joined as a title would be.
    titles = [w.encode() for w in words]
    titles += [(a + b).encode() for a, b in zip(words[::7], words[3::7])]
    titles += ["2023年 第一学期 期末考试 数学试卷（A卷）".encode(), b"Invoice No. 42", b""]
    for t in titles:
        corpus.add("fuzz_title_labels", t)
    # The keyword matcher reads byte pairs: a set high bit picks a keyword by
    # number, a clear one adds the second byte as it is.
    for i in range(0, 4096, 41):
        picks = bytes([0x80 | (i >> 8), i & 0xFF, 0x80 | ((i * 7) >> 8 & 0x7F), (i * 7) & 0xFF])
        corpus.add("fuzz_keyword_matcher", picks + b"".join(bytes([0, c]) for c in b" (A)"))
    for t in titles[:200:5]:
        corpus.add("fuzz_keyword_matcher", b"".join(bytes([0, c]) for c in t))
    for i, t in enumerate(titles[::3]):
        head = bytes([i & 31, i % 4]) + struct.pack("<f", 1e6) + bytes([i % 7, i % 23])
        corpus.add("fuzz_title_driver", head + t)

    # OCR: a ranking head (read from the end by the data provider) after
    # lines of text; the texts alone are good seeds as well.
    texts = OCR_LINES + words[::5]
    for i in range(0, len(texts), 3):
        body = b"".join(t.encode() + b"\\" for t in texts[i:i + 3])
        corpus.add("fuzz_ocr_rules", body)
        corpus.add("fuzz_ocr_rules", body + bytes([i % 24, 200, 1, 2, 0, 0, 128, 63]))

    # Heat maps: method and flags, scores, thresholds, then a map.
    for head in range(16):
        params = bytes([head, 100, 120, 150, 160, 50, 60, 70, 140, 100, 90, 80])
        rows, cols, count = 16, 24, 2
        maps = bytes(200 if 4 <= (p // cols) < 10 and 6 <= (p % cols) < 18 else 0
                     for p in range(rows * cols)) * count
        corpus.add("fuzz_heat_maps", params + bytes([rows - 1, cols - 1, count - 1]) + maps)

    # Image records: width, height, format, stride, then pixels.
    for fmt in range(12):
        w, h = 8, 6
        corpus.add("fuzz_image_record", struct.pack("<4i", w, h, fmt, 0) + bytes(range(256)) * 2)
    corpus.add("fuzz_image_record", struct.pack("<4i", 4, 4, 1, 16) + bytes(64))


if __name__ == "__main__":
    main()
