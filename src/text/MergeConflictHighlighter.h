#pragma once

#include "core/Side.h"

#include <QObject>
#include <QTextCharFormat>

class ConflictMarkerIndex;
class QTextDocument;
enum class MergeLineState : int;

// Colours the conflict blocks of the merge tab's merged text: marker lines bold on a strong
// background, section lines on a light one. It colours the lines it is asked for only (those in
// view), from the marker index, and never the whole document: a merged text of a million lines
// would otherwise take seconds and a text layout per line.
class MergeConflictHighlighter : public QObject
{
    Q_OBJECT
public:
    explicit MergeConflictHighlighter(QTextDocument* document);

    // Colours lines first..last (those that exist) by their class in `index`, touching only the
    // lines whose colouring is not that class's already.
    void colourLines(const ConflictMarkerIndex& index, int first, int last);
    // Lines first..last changed their text: their colouring no longer covers them.
    void forgetLines(int first, int last);

private:
    const QTextCharFormat* formatOf(MergeLineState state) const;

    QTextDocument* document = nullptr;
    PerSide<QTextCharFormat> markerFormats;
    QTextCharFormat baseMarkerFormat;
    QTextCharFormat separatorFormat;
    PerSide<QTextCharFormat> textFormats;
    QTextCharFormat baseTextFormat;
};
