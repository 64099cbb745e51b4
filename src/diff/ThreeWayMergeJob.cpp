#include "diff/ThreeWayMergeJob.h"

#include "core/Concurrently.h"
#include "core/Translate.h"
#include "diff/ThreeWayMerge.h"

#include <utility>

namespace {

void showLines(QStringList* lines)
{
    for (QString& line : *lines)
        line = shownLineText(line);
}

// The lines as a pane shows them; the list itself, shared, where no line shows otherwise, as in
// nearly every file.
QStringList shownLines(const QStringList& lines)
{
    QStringList shown = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& given = lines.at(i);
        QString line = shownLineText(given);
        // The same characters where the line shows as it is (an empty one included, which has
        // no storage to share): the list is copied only for a line that shows otherwise.
        if (line.constData() != given.constData() || line.size() != given.size())
            shown[i] = std::move(line);
    }
    return shown;
}

} // namespace

ThreeWayMergeOutcome runThreeWayMerge(const QString& basePath, const QString& leftPath, const QString& rightPath,
                                      const CancelFlag* cancel)
{
    ThreeWayMergeOutcome outcome;
    const QString* const paths[] = {&basePath, &leftPath, &rightPath};
    MergeInputFile* const inputs[] = {&outcome.base, &outcome.branches[Side::Left], &outcome.branches[Side::Right]};
    // The three files are read and decoded at once: on large inputs that is a good part of the
    // merge. The first that cannot be read, in the order base, left, right, is reported.
    QList<QByteArray> bytes(3);
    QString errors[3];
    bool read[3] = {false, false, false};
    runInPieces(3, 1, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        Q_UNUSED(piece);
        for (std::size_t i = begin; i < end; ++i) {
            const FileStamp before = FileStamp::of(*paths[i]);
            read[i] = readMergeFileBytes(*paths[i], &bytes[qsizetype(i)], &errors[i]);
            if (read[i])
                outcome.stamps[i] = before.withDigestOf(bytes.at(qsizetype(i)));
        }
    });
    const QString failures[3] = {trText("Cannot read base file: %1"), trText("Cannot read left file: %1"),
                                 trText("Cannot read right file: %1")};
    for (int i = 0; i < 3; ++i) {
        if (!read[i]) {
            outcome.readError = failures[i].arg(errors[i]);
            return outcome;
        }
    }
    if (isCancelled(cancel))
        return outcome;
    const QStringList codecs = mergeCodecsOf(bytes);
    runInPieces(3, 1, [&](std::size_t piece, std::size_t begin, std::size_t end) {
        Q_UNUSED(piece);
        for (std::size_t i = begin; i < end; ++i)
            decodeMergeInput(bytes[qsizetype(i)], codecs[qsizetype(i)], inputs[i]);
    });
    bytes.clear();
    if (isCancelled(cancel))
        return outcome;
    // The panes show the diffs the merge was made from.
    ThreeWayMergeResult merge = mergeThreeWayWithRows(outcome.base.lines, outcome.branches[Side::Left].lines,
                                                        outcome.branches[Side::Right].lines, cancel);
    if (isCancelled(cancel))
        return outcome;
    // What the merged pane shows and what a save writes of the merged text, and the lines the
    // branch panes show (and find the blocks' sections by, as the merged pane has them), each
    // look at a million lines on large inputs: they are made at once.
    const QStringList* const listed[] = {&merge.mergedLines, &outcome.base.lines,
                                         &outcome.branches[Side::Left].lines, &outcome.branches[Side::Right].lines};
    QList<QStringList> shown(4);
    runConcurrently(
        merge.mergedLines.size() >= qsizetype(kLinesPerPiece),
        [&] {
            outcome.mergedText = mergedTextOf(
                merge.mergedLines, merge.sources,
                {&outcome.branches[Side::Left], &outcome.base, &outcome.branches[Side::Right]});
        },
        [&] {
            runInPieces(4, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end; ++i)
                    shown[qsizetype(i)] = shownLines(*listed[i]);
            });
        });
    outcome.mergedLines = shown.at(0);
    outcome.conflicts = std::move(merge.conflicts);
    for (ConflictBlock& block : outcome.conflicts) {
        showLines(&block.base);
        for (const Side side : kBothSides)
            showLines(&block.branches[side]);
    }
    for (const Side pane : kBothSides)
        outcome.rows[pane] = merge.rows[pane].withLines(shown.at(1), shown.at(pane == Side::Left ? 2 : 3));
    return outcome;
}
