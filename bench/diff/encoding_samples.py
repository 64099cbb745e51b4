#!/usr/bin/env python3
"""Writes samples of real text in legacy encodings, for bench_encodingguess.

    encoding_samples.py OUT_FOLDER [LINES_PER_SAMPLE [FIRST_LINE]]

Text comes from what this machine has: translated manual pages (/usr/share/man/LANG) and message
catalogues (/usr/share/locale/LANG/LC_MESSAGES/*.mo), and the repository's own Chinese
translation. Each language's lines are encoded with Python's codecs in the encodings it is
written in, cut into samples of a few lines (default 5), and only samples that hold a byte
beyond ASCII are kept: plain ASCII never reaches the guess. Each OUT_FOLDER/LABEL.samples file
holds its samples as "<length>\\n<bytes>", LABEL being the label detection should answer;
LABEL~stray files hold the same samples with one byte that does not decode put in after their
first line. FIRST_LINE (default 0) skips that many of each set's lines: a set written from
6000 on shares no line with the default one, and holds out what the default was tuned on.
"""

import gettext
import glob
import gzip
import os
import re
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAX_LINES = 6000
# Central European text is also written per language, each in both of its code pages: the
# languages weigh their letters differently.
CENTRAL_LANGUAGES = ("hu", "ro", "sl", "hr", "cs", "pl")

ROFF_ESCAPES = {r"\(lq": "\u201c", r"\(rq": "\u201d", r"\(oq": "\u2018", r"\(cq": "\u2019",
                r"\(em": "\u2014", r"\(en": "\u2013", r"\-": "-", r"\(bu": "\u2022", r"\e": "\\", r"\|": ""}


def man_lines(lang):
    lines = []
    for path in sorted(glob.glob(f"/usr/share/man/{lang}/man*/*.gz")):
        with gzip.open(path, "rt", encoding="utf-8", errors="replace") as page:
            for line in page:
                if line.startswith((".", "'")):
                    line = re.sub(r"^\.[A-Z]{1,2} ", "", line) if re.match(r"^\.(B|I|SH|SS|BR|IR|IP|TP) ", line) else ""
                for escape, char in ROFF_ESCAPES.items():
                    line = line.replace(escape, char)
                line = re.sub(r"\\f[BIRP]|\\&|\\[a-z]", "", line).rstrip()
                if line and "\ufffd" not in line:
                    lines.append(line)
    return lines


def catalogue_lines(lang):
    lines = []
    for path in sorted(glob.glob(f"/usr/share/locale/{lang}/LC_MESSAGES/*.mo")):
        try:
            with open(path, "rb") as handle:
                catalogue = gettext.GNUTranslations(handle)
        except Exception:
            continue
        for text in catalogue._catalog.values():
            if isinstance(text, str):
                lines.extend(part.rstrip() for part in text.split("\n") if part.strip())
    return lines


def ts_lines():
    with open(os.path.join(REPO, "resources/i18n/ombrelayne_zh_CN.ts"), encoding="utf-8") as ts:
        return [t.replace("\n", " ") for t in re.findall(r"<translation>([^<]+)</translation>", ts.read())]


def samples(lines, codec, per_sample, first_line=0):
    encoded = []
    for line in lines[first_line:]:
        try:
            encoded.append((line + "\n").encode(codec))
        except UnicodeEncodeError:
            continue
        if len(encoded) >= MAX_LINES:
            break
    out = []
    for start in range(0, len(encoded) - per_sample + 1, per_sample):
        sample = b"".join(encoded[start:start + per_sample])
        if any(byte >= 0x80 for byte in sample) or b"\x1b" in sample:
            out.append(sample)
    return out


def with_stray_byte(sample, codec):
    """The sample with a byte that does not decode in `codec` put in after its first line."""
    cut = sample.index(b"\n") + 1
    for stray in (b"\x80", b"\xff", b"\xa0", b"\xfe"):
        try:
            stray.decode(codec)
        except UnicodeDecodeError:
            return sample[:cut] + stray + sample[cut:]
    raise ValueError(codec)


def main():
    out_folder = sys.argv[1]
    per_sample = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    first_line = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    os.makedirs(out_folder, exist_ok=True)
    western = sum((man_lines(lang) for lang in ("de", "fr", "es", "it", "pt")), [])
    western += sum((catalogue_lines(lang) for lang in ("de", "fr", "es")), [])
    interleave = lambda a, b: [x for pair in zip(a, b) for x in pair]
    western = interleave(western[0::2], western[1::2][::-1])  # languages mixed
    japanese = man_lines("ja") + catalogue_lines("ja")
    korean = man_lines("ko") + catalogue_lines("ko")
    russian = man_lines("ru") + catalogue_lines("ru")
    chinese = ts_lines() + catalogue_lines("zh_CN")
    traditional = catalogue_lines("zh_TW")
    mixed = interleave(western, chinese + japanese)
    central = sum((man_lines(lang) + catalogue_lines(lang) for lang in ("pl", "cs", "hu")), [])
    central = interleave(central[0::2], central[1::2][::-1])
    # Romanian written in these code pages has its s and t with a cedilla: they have no comma below.
    cedilla = str.maketrans("\u0219\u021b\u0218\u021a", "\u015f\u0163\u015e\u0162")
    by_language = {lang: [line.translate(cedilla) for line in man_lines(lang) + catalogue_lines(lang)]
                   for lang in CENTRAL_LANGUAGES}
    sets = {
        "Windows-1252": (western, "cp1252"),
        "ANSI": (chinese, "gb18030"),
        "Big5": (traditional, "big5"),
        "Shift-JIS": (japanese, "shift_jis"),
        "EUC-JP": (japanese, "euc_jp"),
        "EUC-KR": (korean, "euc_kr"),
        "KOI8-R": (russian, "koi8_r"),
        "Windows-1251": (russian, "cp1251"),
        "UTF-16 LE": (mixed, "utf-16-le"),
        "UTF-16 BE": (mixed, "utf-16-be"),
        "UTF-32 LE": (mixed, "utf-32-le"),
        "UTF-32 BE": (mixed, "utf-32-be"),
        "ISO-8859-2": (central, "iso8859_2"),
        "Windows-1250": (central, "cp1250"),
        "ISO-2022-JP": (japanese, "iso2022_jp"),
        "UTF-8": (mixed, "utf-8"),
    }
    for lang, lines in by_language.items():
        sets[f"ISO-8859-2~{lang}"] = (lines, "iso8859_2")
        sets[f"Windows-1250~{lang}"] = (lines, "cp1250")
    strays = {"ANSI", "Big5", "Shift-JIS", "EUC-JP", "EUC-KR", "UTF-8"}
    for label, (lines, codec) in sets.items():
        written = samples(lines, codec, per_sample, first_line)
        with open(os.path.join(out_folder, label + ".samples"), "wb") as out:
            for sample in written:
                out.write(b"%d\n" % len(sample) + sample)
        print(f"{label}: {len(written)} samples of {per_sample} lines ({codec})")
        if label in strays:
            with open(os.path.join(out_folder, label + "~stray.samples"), "wb") as out:
                for sample in written:
                    out.write(b"%d\n" % (len(sample) + 1) + with_stray_byte(sample, codec))


if __name__ == "__main__":
    main()
