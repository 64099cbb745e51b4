#!/usr/bin/env python3
"""Checks that every text passed to the "Ombrelayne" translation context has a translation.

Usage: check_translations.py SRC_DIR TS_FILE
Finds trText("...") and QT_TRANSLATE_NOOP("Ombrelayne", "...") in the sources (adjacent string
literals are joined) and reports each source text that the .ts file lacks or leaves unfinished.
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

LITERAL = r'"(?:[^"\\]|\\.)*"'
CALL = re.compile(r'(?:\btrText\s*\(|\bQT_TRANSLATE_NOOP\s*\(\s*"Ombrelayne"\s*,)\s*((?:' + LITERAL + r'\s*)+)')
PIECE = re.compile(LITERAL)
ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', "'": "'"}


def unescape(literal):
    body = literal[1:-1]
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(0)), body)


def source_texts(src_dir):
    for path in sorted(pathlib.Path(src_dir).rglob('*')):
        if path.suffix not in ('.cpp', '.h'):
            continue
        text = path.read_text(encoding='utf-8')
        for match in CALL.finditer(text):
            joined = ''.join(unescape(p) for p in PIECE.findall(match.group(1)))
            line = text.count('\n', 0, match.start()) + 1
            yield joined, f'{path}:{line}'


def translations(ts_file):
    done = {}
    for context in ET.parse(ts_file).getroot().iter('context'):
        if context.findtext('name') != 'Ombrelayne':
            continue
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            tr = message.find('translation')
            finished = tr is not None and tr.get('type') not in ('unfinished', 'obsolete') and \
                (tr.text or '').strip() != ''
            if tr is not None and tr.find('numerusform') is not None:
                finished = all((n.text or '').strip() for n in tr.iter('numerusform'))
            done[source] = done.get(source, False) or finished
    return done


def main():
    src_dir, ts_file = sys.argv[1], sys.argv[2]
    done = translations(ts_file)
    missing = [(text, where) for text, where in source_texts(src_dir) if not done.get(text)]
    for text, where in missing:
        print(f'{where}: no Chinese translation for {text!r}')
    checked = len(done)
    print(f'{checked} translated texts; {len(missing)} untranslated uses')
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
