#pragma once

#include "diff/ThreeWayMerge.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <functional>

// The marker line `line` is (LeftMarker, BaseMarker, Separator or RightMarker), or Outside for
// any other line.
MergeLineState conflictMarkerKind(QStringView line);

// The conflict marker lines of a merged text, kept in step with its edits line by line. Markers
// are few, so what the merge tab needs on every keystroke (the class of a line for its colour,
// the conflict blocks) comes from them instead of from a walk over the whole text.
class ConflictMarkerIndex
{
public:
    void reset(const QStringList& lines);
    void reset(const QList<QStringView>& lines);
    // Lines [first, first + removedCount) gave way to `added`.
    void replaceLines(int first, int removedCount, const QStringList& added);

    // The state of line `line`: a marker switches the section wherever it stands.
    MergeLineState lineState(int line) const;

    // The conflict blocks, read as parseConflictMarkers reads them; `lines(first, last)` gives
    // the text of lines first..last for the sections. On a marker that does not fit, `out` is
    // left empty, `error` says what and where, and the result is false.
    using LineSource = std::function<QStringList(int first, int last)>;
    bool blocks(const LineSource& lines, QList<ConflictBlock>* out, QString* error) const;

private:
    struct Marker {
        int line = 0;
        MergeLineState kind = MergeLineState::Outside;
    };
    template <typename Lines>
    void resetFrom(const Lines& lines);
    QList<Marker> markers; // in line order
};
