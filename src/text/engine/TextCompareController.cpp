#include "text/engine/TextCompareController.h"

#include "core/CountText.h"
#include "core/DifferenceSteps.h"
#include "core/FileStamp.h"
#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "diff/DiffBlocks.h"
#include "diff/TextEncoding.h"
#include "text/engine/RuleBudgetCompare.h"
#include "text/engine/TextCompareHtmlReport.h"

#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>

TextCompareController::TextCompareController(QObject* parent) : QObject(parent) { }

// The runs, destroyed first, raise their flags and leave their workers to end on their own.
TextCompareController::~TextCompareController() = default;

QString TextCompareController::htmlReport() const
{
    return textCompareHtmlReport(m_rows, m_sides[Side::Left].comparedPath, m_sides[Side::Right].comparedPath);
}

bool TextCompareController::writeHtmlReport(const QString& path, QString* error) const
{
    return writeTextCompareHtmlReport(m_rows, m_sides[Side::Left].comparedPath, m_sides[Side::Right].comparedPath,
                                      path, error);
}

void TextCompareController::writeReport(const QString& path, ReportWritten done)
{
    struct Written {
        bool written = false;
        QString reason;
    };
    m_reportRun.start(
        this,
        [rows = m_rows, left = m_sides[Side::Left].comparedPath, right = m_sides[Side::Right].comparedPath,
         path](const CancelFlag&) {
            Written result;
            result.written = writeTextCompareHtmlReport(rows, left, right, path, &result.reason);
            return result;
        },
        [done = std::move(done)](const Written& result) { done(result.written, result.reason); });
}

void TextCompareController::chooseEncoding(const QString& path, const QString& encodingId)
{
    if (!path.isEmpty())
        m_chosenEncodings.insert(path, encodingId);
}

bool isClipboardPlaceholder(const QString& path)
{
    return path == QLatin1String("[Clipboard]");
}

bool isExistingFile(const QString& path)
{
    return FileStamp::of(path).size >= 0;
}

QString compareRefusal(const QString& leftPath, const QString& rightPath, PerSide<bool>* exists)
{
    if (leftPath.isEmpty() && rightPath.isEmpty())
        return trText("Select at least one file to compare");
    // A device or a pipe is neither missing nor comparable; the worker refuses it too.
    const QString refusal = firstNonRegularFileRefusal({leftPath, rightPath});
    if (!refusal.isEmpty())
        return refusal;
    const qint64 leftSize = FileStamp::of(leftPath).size; // -1: no file there
    const qint64 rightSize = FileStamp::of(rightPath).size;
    (*exists)[Side::Left] = leftSize >= 0;
    (*exists)[Side::Right] = rightSize >= 0;
    // A side the system refuses for another reason than its absence (a name too long, a folder
    // that may not be entered) is said so with that reason, not taken for a missing file.
    for (const QString& path : {leftPath, rightPath}) {
        const QString reason = pathUnreachableReason(path);
        if (!reason.isEmpty())
            return trText("Cannot open %1: %2").arg(readableFileSystemName(path), reason);
    }
    if (leftSize < 0 && rightSize < 0)
        return trText("Neither file exists");
    if (leftSize > kMaxCompareFileBytes || rightSize > kMaxCompareFileBytes)
        return compareFileTooLargeText();
    return QString();
}

QString compareFileTooLargeText()
{
    return trText("File too large (limit %1 MB). Use folder compare or split the file first.")
        .arg(kMaxCompareFileBytes / (1024 * 1024));
}

void TextCompareController::run(const QString& leftPath, const QString& rightPath,
                                const PerSide<bool>& exists)
{
    TextCompareJob job;
    job.paths = {{leftPath, rightPath}};
    job.present = exists;
    job.settings = m_settings;
    // Each file is read in the encoding detected for it, unless the user picked one for it.
    for (const Side side : kBothSides)
        job.encodingIds[side] = chosenEncoding(job.paths[side], QStringLiteral("auto"));
    job.find = m_settings.replaceFind;
    job.with = m_settings.replaceWith;

    m_runReads = exists;
    m_cancelRequested = false;
    struct Compared {
        PerSide<FileStamp> stamps;
        TextCompareOutcome outcome;
    };
    m_compareRun.start(
        this,
        [job](const CancelFlag& cancel) {
            // Taken before the worker reads the files: a change made while it reads shows at the
            // next save.
            Compared compared;
            for (const Side side : kBothSides)
                compared.stamps[side] = FileStamp::ofRead(job.paths[side]);
            compared.outcome = textCompareWorker(job, &cancel);
            return compared;
        },
        [this](Compared compared) {
            // Only the latest run's outcome arrives here.
            finishRun(m_compareRun.generation(), std::move(compared.outcome), compared.stamps);
        });
    emit runStarted();
}

void TextCompareController::requestCancel()
{
    m_cancelRequested = true;
    m_compareRun.requestCancel();
    emit cancelling();
}

void TextCompareController::queueRerunIfPending()
{
    if (!m_rerunPending)
        return;
    m_rerunPending = false;
    QMetaObject::invokeMethod(this, &TextCompareController::rerunRequested, Qt::QueuedConnection);
}

void TextCompareController::finishRun(quint64 runGeneration, TextCompareOutcome outcome,
                                      const std::optional<PerSide<FileStamp>>& readStamps)
{
    if (runGeneration != m_compareRun.generation())
        return;
    emit runEnded();
    // A cancel asked for after the worker's last look at its flag still counts: the user asked
    // not to see this result.
    if (!outcome.failure.isEmpty() || outcome.cancelled || m_cancelRequested) {
        const bool cancelled = outcome.failure.isEmpty();
        m_cancelRequested = false;
        emit compareFailed(cancelled ? trText("Compare cancelled") : outcome.failure);
        queueRerunIfPending();
        return;
    }

    m_rulesLeftOut = false;
    m_rows = std::move(outcome.rows);
    // Every new result shows all rows again, as the views themselves do.
    m_showMode = ShowMode::All;
    // Rows made from what the panes held before are of no use any more.
    m_liveRun.cancel();
    rebuildBlockIndex(-1);
    emit rowsReplaced();
    markClean(Side::Left);
    markClean(Side::Right);
    for (const Side side : kBothSides) {
        m_sides[side].comparedPath = outcome.paths[side];
        m_sides[side].read = m_runReads[side];
        m_sides[side].bytes = std::move(outcome.bytes[side]);
        m_sides[side].suffix = outcome.suffixes[side].toLower();
    }
    adoptFiles(std::move(outcome.files));
    countHiddenLines();
    for (const Side side : kBothSides) {
        m_sides[side].cleanText = m_sides[side].file.text;
        const QString& path = m_sides[side].comparedPath;
        m_sides[side].stamp = readStamps ? (*readStamps)[side] : FileStamp::of(path);
    }
    emit compareFinished(outcome.header);
}

void TextCompareController::adoptFiles(PerSide<DecodedFile> files)
{
    for (const Side side : kBothSides) {
        TextSideFile& file = m_sides[side].file;
        file.text = std::move(files[side].text);
        file.codecName = std::move(files[side].codecName);
        file.endingChosen = false;
        // A result handed over without its files: the rows' texts are the lines.
        if (file.text.lines.isEmpty() && rowLinesOf(side) > 0)
            takeLinesFromRows(side, QList<LineEnding>(m_rows.size(), LineEnding::None));
    }
    PerSide<LineEnding> ownEnding;
    PerSide<bool> ownFinalBreak;
    for (const Side side : kBothSides) {
        const TextLines& text = m_sides[side].file.text;
        ownEnding[side] = usualLineEnding(text);
        ownFinalBreak[side] = !text.endings.isEmpty() && text.endings.constLast() != LineEnding::None;
    }
    for (const Side side : kBothSides) {
        const Side other = otherSide(side);
        TextSideFile& file = m_sides[side].file;
        const TextSideFile& otherFile = m_sides[other].file;
        // A file with nothing to go by (empty, or one line without a break) takes the other
        // side's way of ending lines, so that a block copied into it looks like its source.
        file.usualEnding = ownEnding[side] != LineEnding::None ? ownEnding[side]
            : ownEnding[other] != LineEnding::None             ? ownEnding[other]
                                                               : LineEnding::CrLf;
        if (!file.text.lines.isEmpty())
            file.finalBreak = ownFinalBreak[side];
        else
            file.finalBreak = otherFile.text.lines.isEmpty() || ownFinalBreak[other];
        if (file.codecName.isEmpty() || m_sides[side].bytes.size == 0) {
            const bool chosen = m_chosenEncodings.contains(m_sides[side].comparedPath);
            if (!chosen && !otherFile.codecName.isEmpty() && m_sides[other].bytes.size > 0)
                file.codecName = otherFile.codecName;
            else if (file.codecName.isEmpty())
                file.codecName = QStringLiteral("UTF-8");
        }
    }
}

void TextCompareController::takeLinesFromRows(Side side, const QList<LineEnding>& endings)
{
    TextLines lines;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.line(i, side) < 1)
            continue;
        lines.lines.append(m_rows.text(i, side));
        lines.endings.append(endings.value(i, LineEnding::None));
    }
    m_sides[side].file.text = std::move(lines);
}

namespace {

// The side would be saved as the bytes it was read or last saved as: its edits were undone. An
// edited line keeps no break of its own (it takes its neighbours'), so the texts as saved are
// compared, not the breaks.
bool holdsCleanText(const TextCompareSide& state)
{
    const TextSideFile& file = state.file;
    if (file.endingChosen || !(file.text.lines == state.cleanText.lines))
        return false;
    return joinTextLines(file.text, file.usualEnding, file.finalBreak)
        == joinTextLines(state.cleanText, file.usualEnding, file.finalBreak);
}

} // namespace

void TextCompareController::adoptRecompare(PerSide<TextLines> lines, DiffRows rows, bool rulesLeftOut)
{
    for (const Side side : kBothSides)
        m_sides[side].file.text = std::move(lines[side]);
    m_rows = std::move(rows);
    m_rulesLeftOut = rulesLeftOut;
    for (const Side side : kBothSides) {
        const TextCompareSide& state = m_sides[side];
        if (state.dirty && holdsCleanText(state))
            markClean(side);
    }
    if (m_settings.ignoreBlankLines) {
        for (const Side side : kBothSides)
            m_sides[side].hiddenLines +=
                std::max(0, int(m_sides[side].file.text.lines.size()) - rowLinesOf(side));
    }
    rebuildBlockIndex(-1);
}

// The re-diffs after an encoding pick or of the text shown run on the GUI thread: the rules get
// the same budget as in the re-compare after an edit, and the next full compare, on its worker,
// applies them again.
void TextCompareController::compareSidesAgain()
{
    m_rows = compareWithinRuleBudget(m_sides[Side::Left].file.text.lines, m_sides[Side::Right].file.text.lines,
                                     m_settings, nullptr, &m_rulesLeftOut,
                                     {{&m_sides[Side::Left].bytes.decodeReport, &m_sides[Side::Right].bytes.decodeReport}},
                                     {{&m_sides[Side::Left].file.text.endings, &m_sides[Side::Right].file.text.endings}});
    m_showMode = ShowMode::All;
    m_liveRun.cancel();
    rebuildBlockIndex(-1);
    countHiddenLines();
    emit rowsReplaced();
}

void TextCompareController::rebuildBlockIndex(int preferred)
{
    m_blockStarts.clear();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (isDiffBlockStart(m_rows, row))
            m_blockStarts.append(row);
    }
    const int count = int(m_blockStarts.size());
    if (count == 0)
        m_currentBlock = -1;
    else if (preferred < 0)
        m_currentBlock = std::min(m_currentBlock, count - 1);
    else
        m_currentBlock = std::clamp(preferred, 0, count - 1);
}

void TextCompareController::onNextDiff()
{
    visitBlock(nextDifference(m_currentBlock, int(m_blockStarts.size())));
}

void TextCompareController::onPrevDiff()
{
    visitBlock(previousDifference(m_currentBlock, int(m_blockStarts.size())));
}

void TextCompareController::visitBlock(std::optional<int> position)
{
    if (!position)
        return;
    m_currentBlock = *position;
    emit blockVisited(m_blockStarts[m_currentBlock], m_currentBlock, int(m_blockStarts.size()));
}

void TextCompareController::setShowMode(ShowMode mode)
{
    m_showMode = mode;
    emit showModeChanged(mode);
}

QPair<int, int> TextCompareController::blockRangeAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.kind(row) == DiffLineKind::Equal)
        return {-1, -1};
    return {diffBlockStart(m_rows, row), diffBlockEnd(m_rows, row)};
}

QPair<int, int> TextCompareController::selectBlockAt(int row)
{
    const QPair<int, int> range = blockRangeAt(row);
    const int index = int(m_blockStarts.indexOf(range.first));
    if (range.first >= 0 && index >= 0)
        m_currentBlock = index;
    return range;
}

TextCompareController::BlockCopy TextCompareController::copyBlock(int row, Side target)
{
    BlockCopy copy;
    const QPair<int, int> range = blockRangeAt(row);
    if (range.first < 0)
        return copy;
    copy.first = range.first;
    copy.last = range.second;
    const Side source = otherSide(target);

    // The target's lines are renumbered below; each keeps its line break, a line the copy
    // brings in takes that of a line it replaces, else its neighbours'.
    QList<LineEnding> endings = rowLineEndings(m_rows, target, m_sides[target].file.text);
    QList<int> oldNumbers;
    // The breaks of the target's lines that the copy replaces, for the lines it brings in.
    QList<LineEnding> replacedEndings;
    for (int i = range.first; i <= range.second; ++i) {
        DiffLine current = m_rows.at(i);
        oldNumbers.append(current.line[target]);
        const bool noLine = current.line[source] < 1;
        copy.texts.append(noLine ? QString() : current.text[source]);
        copy.noLine.append(noLine);
        if (current.line[target] >= 1 && noLine)
            replacedEndings.append(endings[i]);
        current.text[target] = copy.texts.constLast();
        current.kind = DiffLineKind::Equal;
        m_rows.setRow(i, current);
    }

    // Line numbers of the target side after the block move by the lines it gained or lost.
    int shift = 0;
    int lastNumber = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        DiffLine current = m_rows.at(i);
        int& number = current.line[target];
        if (i >= range.first && i <= range.second) {
            const bool hadLine = oldNumbers[i - range.first] >= 1;
            const bool hasLine = current.line[source] >= 1;
            if (hadLine && hasLine) {
                number = oldNumbers[i - range.first] + shift;
            } else if (hasLine) {
                endings[i] = replacedEndings.isEmpty() ? LineEnding::None : replacedEndings.takeFirst();
                number = lastNumber + 1;
                ++shift;
            } else {
                number = -1;
                shift -= hadLine ? 1 : 0;
            }
        } else if (number >= 1) {
            number += shift;
        }
        if (number >= 1)
            lastNumber = number;
        m_rows.setLines(i, current.line);
    }

    takeLinesFromRows(target, endings);
    rebuildBlockIndex(m_currentBlock);
    markEdited(target);
    return copy;
}

int TextCompareController::rowLinesOf(Side side) const
{
    int lines = 0;
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        lines += m_rows.line(row, side) >= 1 ? 1 : 0;
    return lines;
}

// While blank lines are ignored the rows leave them out, so the panes do not show them and a
// save could not write them back.
void TextCompareController::countHiddenLines()
{
    for (const Side side : kBothSides) {
        TextCompareSide& state = m_sides[side];
        state.hiddenLines = !m_settings.ignoreBlankLines || state.bytes.size == 0
            ? 0
            : std::max(0, int(state.file.text.lines.size()) - rowLinesOf(side));
    }
}

QString TextCompareController::summary() const
{
    int added = 0;
    int removed = 0;
    int modified = 0;
    int leftLines = 0;
    int rightLines = 0;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const DiffLineKind kind = m_rows.kind(row);
        added += kind == DiffLineKind::Added;
        removed += kind == DiffLineKind::Removed;
        modified += kind == DiffLineKind::Modified;
        leftLines += m_rows.line(row, Side::Left) >= 1;
        rightLines += m_rows.line(row, Side::Right) >= 1;
    }
    // Lines and the blocks they form both counted, so that the count beside the navigator's
    // "Diff 1/3" is seen to be the same.
    QString summary =
        trText("Compare done: %1 changed line(s) in %2 block(s) (added %3, removed %4, modified %5) | Left: %6, "
               "Right: %7")
            .arg(added + removed + modified)
            .arg(m_blockStarts.size())
            .arg(added)
            .arg(removed)
            .arg(modified)
            .arg(lineCountText(leftLines), lineCountText(rightLines));
    if (m_rulesLeftOut)
        summary += trText(" | Unimportant-text rules took too long and were left out");
    return summary;
}

bool TextCompareController::fileChangedSinceRead(Side side, const QString& path) const
{
    const TextCompareSide& state = m_sides[side];
    return path == state.comparedPath && state.stamp.changedOnDisk(path);
}

// The lines the user did not touch are written as they were read, each with its own line break;
// only a line ending the user picked replaces them all, in the encoding they were read in.
SideSaveBytes sideSaveBytes(const TextCompareSide& state, TextLines lines, LineEnding chosenEnding,
                            const QString& fileName)
{
    const TextSideFile& file = state.file;
    if (file.endingChosen)
        lines.endings.fill(chosenEnding);
    const QString text = joinTextLines(lines, file.usualEnding, file.finalBreak);
    SideSaveBytes save;
    if (state.bytes.decodeReport.bytesReplaced)
        save.losses << replacedBytesMessage(state.bytes.decodeReport, fileName);
    TextEncodeReport encoding;
    save.bytes = encodeText(text, file.codecName, byteOrderMarkSource(state.bytes.byteOrderMark), &encoding,
                            &state.bytes.decodeReport);
    if (!encoding.unrepresentable.isEmpty())
        save.losses << unrepresentableMessage(encoding, fileName);
    if (state.hiddenLines)
        save.losses << countText(state.hiddenLines,
                                 QT_TRANSLATE_NOOP("Ombrelayne", "%1 blank line of %2 is not shown while blank lines "
                                                                 "are ignored; the saved file would lose it."),
                                 QT_TRANSLATE_NOOP("Ombrelayne", "%1 blank lines of %2 are not shown while blank lines "
                                                                 "are ignored; the saved file would lose them."))
                           .arg(fileName);
    return save;
}

void TextCompareController::noteSaved(Side side, const QString& path, const QByteArray& bytes)
{
    markClean(side);
    TextCompareSide& state = m_sides[side];
    // The file now holds what the pane holds: nothing of it is lost by the next save.
    state.bytes.decodeReport = reportAfterSave(state.bytes.decodeReport);
    state.hiddenLines = 0;
    state.comparedPath = path;
    state.stamp = FileStamp::of(path).withDigestOf(bytes);
}

void TextCompareController::markClean(Side side)
{
    m_sides[side].dirty = false;
    m_sides[side].cleanText = m_sides[side].file.text;
    emit sideCleaned(side);
}

// The tab keeps what it needs of the files' bytes, not the bytes: a file is read again, and
// shown as it is now.
QString TextCompareController::decodeAgain(const PerSide<bool>& readAgain, const PerSide<QString>& encodingIds,
                                           const PerSide<TextLines>& shown)
{
    PerSide<QByteArray> raw;
    PerSide<FileStamp> stamps;
    for (const Side side : kBothSides) {
        if (m_sides[side].bytes.size == 0 || !readAgain[side])
            continue;
        const QString& path = m_sides[side].comparedPath;
        QString failure = nonRegularFileRefusal(path);
        QString reason;
        // Taken first: a change made while the file is read shows at the next save.
        stamps[side] = FileStamp::of(path);
        if (failure.isEmpty() && !readSideBytes(path, &raw[side], &reason))
            failure = sideReadFailure(side, path, reason);
        if (!failure.isEmpty())
            return failure;
        stamps[side] = stamps[side].withDigestOf(raw[side]);
    }
    for (const Side side : kBothSides) {
        TextCompareSide& state = m_sides[side];
        if (state.bytes.size == 0) {
            state.file.text = shown[side];
            continue;
        }
        if (!readAgain[side])
            continue;
        DecodedSource decoded = decodeSource(std::move(raw[side]), encodingIds[side]);
        state.bytes = std::move(decoded.bytes);
        state.file.text = std::move(decoded.file.text);
        state.file.codecName = std::move(decoded.file.codecName);
        state.stamp = stamps[side];
    }
    compareSidesAgain();
    emit headerChanged(compareHeader({{m_sides[Side::Left].bytes, m_sides[Side::Right].bytes}}));
    return QString();
}
