#!/usr/bin/env python3
"""The share of samples uchardet reads right, beside bench_encodingguess's figures.

    encoding_reference.py FOLDER

FOLDER as encoding_samples.py writes it. A sample counts as right where uchardet names its
encoding, or one that Python's codecs read as the same text. Needs uchardet (Debian package
"uchardet"); run by hand, for comparison only.
"""

import collections
import os
import subprocess
import sys
import tempfile

CODECS = {"Windows-1252": "cp1252", "ANSI": "gb18030", "Big5": "big5", "Shift-JIS": "shift_jis",
          "EUC-JP": "euc_jp", "EUC-KR": "euc_kr", "KOI8-R": "koi8_r", "Windows-1251": "cp1251",
          "UTF-16 LE": "utf-16-le", "UTF-16 BE": "utf-16-be", "UTF-32 LE": "utf-32-le",
          "UTF-32 BE": "utf-32-be", "ISO-8859-2": "iso8859_2", "Windows-1250": "cp1250",
          "ISO-2022-JP": "iso2022_jp", "UTF-8": "utf-8"}


def read_samples(path):
    data = open(path, "rb").read()
    samples, p = [], 0
    while p < len(data):
        feed = data.index(b"\n", p)
        length = int(data[p:feed])
        samples.append(data[feed + 1:feed + 1 + length])
        p = feed + 1 + length
    return samples


def decoded(sample, codec):
    try:
        return sample.decode(codec, errors="surrogateescape")
    except (LookupError, UnicodeError):
        return None


def main():
    folder = sys.argv[1]
    print(f"{'written in':18} {'samples':>8} {'right':>8}   wrong answers")
    with tempfile.TemporaryDirectory() as scratch:
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".samples"):
                continue
            label = name[:-len(".samples")]
            codec = CODECS[label.split("~")[0]]
            samples = read_samples(os.path.join(folder, name))
            paths = []
            for k, sample in enumerate(samples):
                path = os.path.join(scratch, f"{k}.txt")
                open(path, "wb").write(sample)
                paths.append(path)
            answers = []
            for start in range(0, len(paths), 500):
                out = subprocess.run(["uchardet"] + paths[start:start + 500], capture_output=True, text=True).stdout
                answers += [line.rsplit(": ", 1)[-1].strip() for line in out.splitlines()]
            right, wrong = 0, collections.Counter()
            for sample, answer in zip(samples, answers):
                reading = decoded(sample, answer.lower()) if answer not in ("unknown", "") else None
                if reading is not None and reading == decoded(sample, codec):
                    right += 1
                else:
                    wrong[answer] += 1
            listed = "  ".join(f"{a} {n}" for a, n in wrong.most_common(4))
            share = 100.0 * right / len(samples) if samples else 0.0
            print(f"{label:18} {len(samples):8} {share:7.1f}%   {listed}")


if __name__ == "__main__":
    main()
