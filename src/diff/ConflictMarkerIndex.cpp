/*
 * Finds the conflict marker lines of a text and keeps them sorted by line number; the state of a
 * line and the conflict blocks are both derived from that list. A reset scans the whole text, and
 * later edits must be passed to replaceLines in the order they happen, since the list holds line
 * numbers but no text. lineState looks only at the nearest marker at or above a line, while blocks
 * demands a strict sequence of markers and can fail, so lines may have a section state in a text
 * whose blocks do not parse.
 */
#include "diff/ConflictMarkerIndex.h"

#include "core/Translate.h"

#include <algorithm>

MergeLineState conflictMarkerKind(QStringView line)
{
    if (line.size() < 7)
        return MergeLineState::Outside;
    if (line.startsWith(kConflictLeftMarker))
        return MergeLineState::LeftMarker;
    if (line.startsWith(kConflictBaseMarker))
        return MergeLineState::BaseMarker;
    // The separator has to stand alone but for trailing white space, so a longer run of its
    // characters stays text; the other markers may have a label after them.
    if (line.startsWith(kConflictSeparator) && line.trimmed() == kConflictSeparator)
        return MergeLineState::Separator;
    if (line.startsWith(kConflictRightMarker))
        return MergeLineState::RightMarker;
    return MergeLineState::Outside;
}

template <typename Lines>
void ConflictMarkerIndex::resetFrom(const Lines& lines)
{
    markers.clear();
    for (int i = 0; i < int(lines.size()); ++i) {
        const MergeLineState kind = conflictMarkerKind(lines.at(i));
        if (kind != MergeLineState::Outside)
            markers.append(Marker{i, kind});
    }
}

void ConflictMarkerIndex::reset(const QStringList& lines)
{
    resetFrom(lines);
}

void ConflictMarkerIndex::reset(const QList<QStringView>& lines)
{
    resetFrom(lines);
}

void ConflictMarkerIndex::replaceLines(int first, int removedCount, const QStringList& added)
{
    const auto byLine = [](const Marker& marker, int line) { return marker.line < line; };
    const auto from = std::lower_bound(markers.begin(), markers.end(), first, byLine);
    const auto to = std::lower_bound(from, markers.end(), first + removedCount, byLine);
    const int shift = int(added.size()) - removedCount;
    for (auto after = to; after != markers.end(); ++after)
        after->line += shift;
    QList<Marker> inserted;
    for (int i = 0; i < added.size(); ++i) {
        const MergeLineState kind = conflictMarkerKind(added.at(i));
        if (kind != MergeLineState::Outside)
            inserted.append(Marker{first + i, kind});
    }
    // Kept as an index, because erasing and inserting may invalidate the iterators.
    const qsizetype at = from - markers.begin();
    markers.erase(from, to);
    markers.insert(at, inserted.size(), Marker());
    std::copy(inserted.cbegin(), inserted.cend(), markers.begin() + at);
}

MergeLineState ConflictMarkerIndex::lineState(int line) const
{
    // Finds the first marker past the line, so the one before it is the last at or above.
    const auto after = std::upper_bound(markers.cbegin(), markers.cend(), line,
                                        [](int value, const Marker& marker) { return value < marker.line; });
    if (after == markers.cbegin())
        return MergeLineState::Outside;
    const Marker& marker = *(after - 1);
    if (marker.line == line)
        return marker.kind;
    switch (marker.kind) {
    case MergeLineState::LeftMarker: return MergeLineState::LeftText;
    case MergeLineState::BaseMarker: return MergeLineState::BaseText;
    case MergeLineState::Separator: return MergeLineState::RightText;
    default: return MergeLineState::Outside;
    }
}

bool ConflictMarkerIndex::blocks(const LineSource& lines, QList<ConflictBlock>* out, QString* error) const
{
    enum State { OutsideBlock, InLeft, InBase, InRight };
    out->clear();
    const auto fail = [&](const QString& what, int line) {
        out->clear();
        *error = trText("Conflict markers do not match: %1 (line %2)").arg(what).arg(line + 1);
        return false;
    };
    State state = OutsideBlock;
    ConflictBlock block;
    int sectionStart = 0; // the first line of the section being read
    const auto section = [&](int end) { return end > sectionStart ? lines(sectionStart, end - 1) : QStringList(); };
    for (const Marker& marker : markers) {
        switch (state) {
        case OutsideBlock:
            // Only an opening marker counts outside a block; the others are text there.
            if (marker.kind == MergeLineState::LeftMarker) {
                block = ConflictBlock();
                block.startLine = marker.line;
                sectionStart = marker.line + 1;
                state = InLeft;
            }
            break;
        case InLeft:
            block.branches[Side::Left] = section(marker.line);
            sectionStart = marker.line + 1;
            if (marker.kind == MergeLineState::LeftMarker)
                return fail(trText("nested left conflict marker"), marker.line);
            if (marker.kind == MergeLineState::RightMarker)
                return fail(trText("closing marker too early (no ======= in between)"), marker.line);
            state = marker.kind == MergeLineState::BaseMarker ? InBase : InRight;
            break;
        case InBase:
            block.base = section(marker.line);
            sectionStart = marker.line + 1;
            if (marker.kind == MergeLineState::LeftMarker || marker.kind == MergeLineState::BaseMarker)
                return fail(trText("marker not allowed in the base section"), marker.line);
            if (marker.kind == MergeLineState::RightMarker)
                return fail(trText("closing marker too early (the ======= was skipped)"), marker.line);
            // Only a separator gets this far, the other three kinds having failed above.
            state = InRight;
            break;
        case InRight:
            if (marker.kind != MergeLineState::RightMarker)
                return fail(trText("nested marker in the right section"), marker.line);
            block.branches[Side::Right] = section(marker.line);
            block.endLine = marker.line;
            out->append(block);
            state = OutsideBlock;
            break;
        }
    }
    // A block still open at the end of the text discards the complete blocks before it too.
    if (state != OutsideBlock) {
        out->clear();
        *error = trText("Conflict markers not closed (>>>>>>> RIGHT is missing)");
        return false;
    }
    return true;
}
