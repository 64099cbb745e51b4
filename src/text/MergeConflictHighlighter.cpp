#include "text/MergeConflictHighlighter.h"

#include "diff/ConflictMarkerIndex.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// A block's user state holds the class its colouring is for; a block never coloured has -1.
constexpr int kNotColoured = -1;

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
    : QObject(document)
    , document(document)
    , markerFormats{markerFormat(QColor(255, 190, 200), QColor(140, 0, 40)),
                    markerFormat(QColor(190, 240, 195), QColor(0, 100, 30))}
    , baseMarkerFormat(markerFormat(QColor(255, 240, 170), QColor(110, 80, 0)))
    , separatorFormat(markerFormat(QColor(210, 215, 225), QColor(40, 45, 60)))
    , textFormats{sectionFormat(QColor(255, 235, 240)), sectionFormat(QColor(235, 252, 235))}
    , baseTextFormat(sectionFormat(QColor(255, 250, 220)))
{
}

const QTextCharFormat* MergeConflictHighlighter::formatOf(MergeLineState state) const
{
    switch (state) {
    case MergeLineState::LeftMarker: return &markerFormats[Side::Left];
    case MergeLineState::LeftText: return &textFormats[Side::Left];
    case MergeLineState::BaseMarker: return &baseMarkerFormat;
    case MergeLineState::BaseText: return &baseTextFormat;
    case MergeLineState::Separator: return &separatorFormat;
    case MergeLineState::RightText: return &textFormats[Side::Right];
    case MergeLineState::RightMarker: return &markerFormats[Side::Right];
    default: return nullptr;
    }
}

void MergeConflictHighlighter::colourLines(const ConflictMarkerIndex& index, int first, int last)
{
    QTextBlock block = document->findBlockByNumber(qMax(0, first));
    for (int line = qMax(0, first); line <= last && block.isValid(); ++line, block = block.next()) {
        const MergeLineState state = index.lineState(line);
        const QTextCharFormat* format = formatOf(state);
        // A plain line never coloured needs nothing, and no text layout made for it.
        if (block.userState() == int(state) || (!format && block.userState() == kNotColoured))
            continue;
        QList<QTextLayout::FormatRange> ranges;
        if (format)
            ranges.append(QTextLayout::FormatRange{0, block.length() - 1, *format});
        block.layout()->setFormats(ranges);
        block.setUserState(int(state));
        document->markContentsDirty(block.position(), block.length());
    }
}

void MergeConflictHighlighter::forgetLines(int first, int last)
{
    QTextBlock block = document->findBlockByNumber(qMax(0, first));
    for (int line = qMax(0, first); line <= last && block.isValid(); ++line, block = block.next()) {
        // A plain line stays as it is; a coloured one is coloured again over its new length.
        if (block.userState() != kNotColoured)
            block.setUserState(-2);
    }
}
