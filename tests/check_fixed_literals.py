#!/usr/bin/env python3
"""Checks that the interface shows no fixed text in one language whatever the chosen one.

Usage: check_fixed_literals.py SRC_DIR
Reports, outside trText("...") and QT_TRANSLATE_NOOP("Ombrelayne", "..."):
- every string literal in Chinese (a Chinese text shows in the English interface);
- every English phrase handed straight to a widget's text, tool tip, placeholder, title or the
  status bar (an English text shows in the Chinese interface).
Texts that are data rather than interface (log lines, names written for the system, stored option
values, a language's own name) are listed below with the reason they stay as they are.
"""
import pathlib
import re
import sys

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
TRANSLATED = re.compile(r'(?:\btrText\s*\(|\bQT_TRANSLATE_NOOP\s*\(\s*"Ombrelayne"\s*,)\s*(?:' + LITERAL + r'\s*)+')
CHINESE_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef](?:[^"\\\n]|\\.)*"')
SHOWN = (r'\b(?:setText|setToolTip|setPlaceholderText|setWindowTitle|showMessage|setStatusTip|addAction|'
         r'setTitle|setLabelText|setHeaderLabels?|setPlainText|addItem|addTab|setTabText)\s*\(\s*'
         r'(?:QStringLiteral\s*\(|QLatin1String\s*\(|QString::fromUtf8\s*\(|QString\s*\()?\s*')
ENGLISH_SHOWN = re.compile(SHOWN + r'(' + LITERAL + r')')
ENGLISH_PHRASE = re.compile(r'[A-Za-z]{2,}[ ,]+[A-Za-z]{2,}')
COMMENT = re.compile(r'^\s*(?://|\*|/\*)')

# (file name or path suffix, text on the line, why the literal stays)
ALLOWED = [
    ('', 'qInfo(', 'diagnostic output, not interface'),
    ('', 'appendDiagnosticLog(', 'diagnostic log, not interface'),
    ('core/DiagnosticLog.cpp', '', 'the diagnostic log file'),
    ('core/UiLanguage.cpp', '简体中文', "a language's own name, shown in that language"),
    ('diff/TextSessionSettings.h', '', 'stored option values of session files'),
    ('diff/TextFormatChoices.cpp', '', 'stored option values of session files and their English names'),
    ('platform/ExplorerVerbs.cpp', '', 'verb names written to the registry'),
    ('platform/DesktopVerbFiles.cpp', 'Name[zh_CN]', 'the Chinese name of a desktop entry'),
    ('core/ToolTable.h', '', 'glyphs drawn into stand-in icons'),
    ('system/', 'fixedLiveLabels', 'labels stored in snapshot files'),
]


def allowed(path, line):
    where = path.as_posix()
    return any((not name or name in where) and (not text or text in line) for name, text, _ in ALLOWED)


def blank_out(text, pattern):
    return pattern.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def findings(src_dir):
    for path in sorted(pathlib.Path(src_dir).rglob('*')):
        if path.suffix not in ('.cpp', '.h'):
            continue
        original = path.read_text(encoding='utf-8')
        text = blank_out(original, TRANSLATED)
        lines = original.split('\n')
        found = []
        for match in CHINESE_LITERAL.finditer(text):
            found.append((match.start(), 'Chinese text outside trText', match.group(0)))
        for match in ENGLISH_SHOWN.finditer(text):
            literal = match.group(1)
            if ENGLISH_PHRASE.search(literal):
                found.append((match.start(1), 'English text shown without trText', literal))
        for offset, what, literal in found:
            number = text.count('\n', 0, offset)
            line = lines[number]
            if COMMENT.match(line) or allowed(path, line):
                continue
            yield f'{path}:{number + 1}: {what}: {literal}'


def main():
    problems = list(findings(sys.argv[1]))
    for problem in problems:
        print(problem)
    print(f'{len(problems)} fixed texts in one language')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
