#!/usr/bin/env python3
"""Checks that every text passed to the "Ombrelayne" translation context has a translation.

Usage: check_translations.py SRC_DIR TS_FILE
Finds trText("...") and QT_TRANSLATE_NOOP("Ombrelayne", "...") in the sources (adjacent string
literals are joined) and reports each source text that the .ts file lacks or leaves unfinished,
and each source text the .ts file holds more than once.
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


def repeated_sources(ts_file):
    """The source texts that the context holds more than once: lrelease warns of each, and only
    one of their translations can be the one shown."""
    seen, repeated = set(), []
    for context in ET.parse(ts_file).getroot().iter('context'):
        if context.findtext('name') != 'Ombrelayne':
            continue
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            if source in seen and source not in repeated:
                repeated.append(source)
            seen.add(source)
    return repeated


def main():
    src_dir, ts_file = sys.argv[1], sys.argv[2]
    done = translations(ts_file)
    missing = [(text, where) for text, where in source_texts(src_dir) if not done.get(text)]
    for text, where in missing:
        print(f'{where}: no Chinese translation for {text!r}')
    repeated = repeated_sources(ts_file)
    for text in repeated:
        print(f'{ts_file}: {text!r} has more than one entry (tools/i18n/tidy_ts.py keeps one)')
    checked = len(done)
    print(f'{checked} translated texts; {len(missing)} untranslated uses; {len(repeated)} repeated entries')
    return 1 if missing or repeated else 0


if __name__ == '__main__':
    sys.exit(main())
