#!/usr/bin/env python3
"""Rewrites a translation file with one <message> per source text, in first-seen order.

Usage: tidy_ts.py FILE.ts

Branches add messages at the same place in the file, and the line-based union merge that
.gitattributes asks for shares their common lines ("<message>", "</message>"), so two messages can
end up inside one element. Every source is paired again with the translation that follows it; a
source seen twice keeps its first finished translation.
"""
import re
import sys

PAIR = re.compile(r'<source>(.*?)</source>\s*(<translation[^>]*>.*?</translation>|<translation[^>]*/>)', re.S)


def main():
    path = sys.argv[1]
    text = open(path, encoding='utf-8').read()
    head = text[:text.index('<message>')]
    tail = text[text.rindex('</message>') + len('</message>'):]
    body = text[len(head):len(text) - len(tail)]
    order, chosen = [], {}
    for source, translation in PAIR.findall(body):
        unfinished = 'type="unfinished"' in translation or translation.endswith('/>')
        if source not in chosen:
            order.append(source)
            chosen[source] = translation
        elif 'type="unfinished"' in chosen[source] and not unfinished:
            chosen[source] = translation
    messages = ''.join(
        f'    <message>\n        <source>{source}</source>\n        {chosen[source]}\n    </message>\n'
        for source in order)
    open(path, 'w', encoding='utf-8').write(head + messages.lstrip(' ') + tail.lstrip('\n'))


if __name__ == '__main__':
    main()
