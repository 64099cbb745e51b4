#include "text/MergeConflictHighlighter.h"

#include "diff/ThreeWayMerge.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

QTextCharFormat markerFormat(const QColor& background, const QColor& foreground)
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setBackground(background);
    format.setForeground(foreground);
    return format;
}

// The light section backgrounds are the same in both themes, so their text takes a dark colour
// of its own: the dark theme's light editor text would not be readable on them.
QTextCharFormat sectionFormat(const QColor& background)
{
    QTextCharFormat format;
    format.setBackground(background);
    format.setForeground(QColor(0, 0, 0));
    return format;
}

} // namespace

MergeConflictHighlighter::MergeConflictHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
    , leftMarkerFormat(markerFormat(QColor(255, 190, 200), QColor(140, 0, 40)))
    , baseMarkerFormat(markerFormat(QColor(255, 240, 170), QColor(110, 80, 0)))
    , separatorFormat(markerFormat(QColor(210, 215, 225), QColor(40, 45, 60)))
    , rightMarkerFormat(markerFormat(QColor(190, 240, 195), QColor(0, 100, 30)))
    , leftTextFormat(sectionFormat(QColor(255, 235, 240)))
    , baseTextFormat(sectionFormat(QColor(255, 250, 220)))
    , rightTextFormat(sectionFormat(QColor(235, 252, 235)))
{
}

void MergeConflictHighlighter::rescan(const QString& text)
{
    lineStates = mergeLineStates(text);
}

void MergeConflictHighlighter::refresh(const QString& text)
{
    rescan(text);
    // Each block keeps the class it was coloured for as its state, and keeps it when edits above
    // move it to another line number.
    int line = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next(), ++line) {
        const int state = line < lineStates.size() ? lineStates.at(line) : -1;
        if (block.userState() != state)
            rehighlightBlock(block);
    }
}

void MergeConflictHighlighter::highlightBlock(const QString& text)
{
    const int line = currentBlock().blockNumber();
    if (line < 0 || line >= lineStates.size()) {
        setCurrentBlockState(-1);
        return;
    }
    setCurrentBlockState(lineStates.at(line));
    const QTextCharFormat* format = nullptr;
    switch (lineStates.at(line)) {
    case LeftMarker: format = &leftMarkerFormat; break;
    case LeftText: format = &leftTextFormat; break;
    case BaseMarker: format = &baseMarkerFormat; break;
    case BaseText: format = &baseTextFormat; break;
    case Separator: format = &separatorFormat; break;
    case RightText: format = &rightTextFormat; break;
    case RightMarker: format = &rightMarkerFormat; break;
    default: return;
    }
    setFormat(0, int(text.size()), *format);
}
