#include "text/engine/ThreeWayMergeController.h"

#include "core/CountText.h"
#include "core/DifferenceSteps.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A save that would change lines names this many of them: enough to see what happens.
constexpr int kMostLinesNamed = 8;

// The lines behind a pane's lines `shown`, from the lines `before` whose shown forms
// (shownLineText) they were. A shown line that is still one of them, in order, is that line;
// another takes the place of the next one left between its neighbours, with that line's break,
// and its own characters where the edit left them (restoreEditedLine); the rest are new lines
// without a break of their own.
void linesBehind(const QStringList& beforeTexts, const QList<LineEnding>& beforeEndings, const QStringList& shown,
                 QStringList* texts, QList<LineEnding>* endings)
{
    QHash<QString, QList<int>> where;
    for (int k = 0; k < beforeTexts.size(); ++k)
        where[shownLineText(beforeTexts.at(k))].append(k);
    const int count = int(shown.size());
    std::vector<int> matched(std::size_t(count), -1);
    int next = 0;
    for (int i = 0; i < count; ++i) {
        const auto found = where.constFind(shown.at(i));
        if (found == where.cend())
            continue;
        const auto at = std::lower_bound(found->cbegin(), found->cend(), next);
        if (at == found->cend())
            continue;
        matched[std::size_t(i)] = *at;
        next = *at + 1;
    }
    // The matched line at or after each shown line, for the room left between matches.
    std::vector<int> nextMatched(std::size_t(count) + 1, int(beforeTexts.size()));
    for (int i = count - 1; i >= 0; --i)
        nextMatched[std::size_t(i)] = matched[std::size_t(i)] >= 0 ? matched[std::size_t(i)] : nextMatched[std::size_t(i) + 1];
    texts->clear();
    endings->clear();
    texts->reserve(count);
    endings->reserve(count);
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        int k = matched[std::size_t(i)];
        if (k >= 0) {
            texts->append(beforeTexts.at(k));
        } else if (previous + 1 < nextMatched[std::size_t(i)]) {
            k = previous + 1;
            texts->append(restoreEditedLine(beforeTexts.at(k), shown.at(i)));
        } else {
            texts->append(shown.at(i));
            endings->append(LineEnding::None);
            continue;
        }
        endings->append(beforeEndings.value(k, LineEnding::None));
        previous = k;
    }
}

} // namespace

ThreeWayMergeController::ThreeWayMergeController(QObject* parent)
    : QObject(parent)
{
}

ThreeWayMergeController::~ThreeWayMergeController() = default;

quint64 ThreeWayMergeController::start(const ThreeWayMergePaths& paths)
{
    // The work captures the paths only: it may still run after the tab is gone.
    const QString base = paths.base;
    const QString left = paths.branches[Side::Left];
    const QString right = paths.branches[Side::Right];
    // The run delivers only while it is the current one.
    struct Merged {
        InputStamps stamps;
        ThreeWayMergeOutcome outcome;
        PreparedText text;
    };
    return m_run.start(
        this,
        [base, left, right](const CancelFlag& cancel) {
            Merged merged;
            // The merge takes them as it reads the files, each file read once: a change made while
            // it reads shows at a save over the file.
            merged.outcome = runThreeWayMerge(base, left, right, &cancel);
            merged.stamps = merged.outcome.stamps;
            if (!isCancelled(&cancel) && merged.outcome.readError.isEmpty())
                merged.text = prepareText(merged.outcome.mergedLines, merged.outcome.mergedText);
            return merged;
        },
        [this, paths](Merged merged) {
            finishPrepared(m_run.generation(), paths, std::move(merged.outcome), std::move(merged.text),
                           merged.stamps);
        });
}

void ThreeWayMergeController::finishRun(quint64 generation, const ThreeWayMergePaths& paths,
                                        ThreeWayMergeOutcome outcome)
{
    finishPrepared(generation, paths, std::move(outcome), PreparedText(),
                   stampsOf({paths.base, paths.branches[Side::Left], paths.branches[Side::Right]}));
}

ThreeWayMergeController::InputStamps ThreeWayMergeController::stampsOf(const std::array<QString, 3>& paths)
{
    InputStamps stamps;
    for (std::size_t i = 0; i < paths.size(); ++i)
        stamps[i] = FileStamp::ofRead(paths[i]);
    return stamps;
}

void ThreeWayMergeController::finishPrepared(quint64 generation, const ThreeWayMergePaths& paths,
                                             ThreeWayMergeOutcome outcome, PreparedText prepared,
                                             const InputStamps& stamps)
{
    if (generation != m_run.generation())
        return;
    if (!outcome.readError.isEmpty()) {
        emit mergeFailed(outcome.readError);
        return;
    }
    const QFileInfo rightInfo(paths.branches[Side::Right]);
    m_saveDir = rightInfo.absolutePath();
    m_saveName = rightInfo.fileName().isEmpty() ? QStringLiteral("merged.txt") : rightInfo.fileName();
    // The proposed target is an input file: the first save asks before it overwrites it.
    m_saveTargetConfirmed = false;
    m_inputPaths = {QFileInfo(paths.base).absoluteFilePath(), QFileInfo(paths.branches[Side::Left]).absoluteFilePath(),
                    rightInfo.absoluteFilePath()};
    m_inputStamps = stamps;
    m_base = std::move(outcome.base);
    m_branches = std::move(outcome.branches);
    m_format = mergedFileFormat(m_base, m_branches[Side::Left], m_branches[Side::Right]);
    m_resultText = std::move(outcome.mergedText);
    m_preparedResult = std::move(prepared);
    m_shownConflict = -1;
    m_shownConflictStart = -1;
    m_madeConflicts = std::move(outcome.conflicts);
    m_firstConflictPending = true;
    m_modified = false;
    emit mergeFinished(paths, outcome);
}

ThreeWayMergeController::PreparedText ThreeWayMergeController::prepareText(const QStringList& shown,
                                                                          const TextLines& result)
{
    PreparedText text;
    text.shownLines = shown;
    text.markers.reset(shown);
    bool isResult = result.lines.size() == shown.size();
    for (qsizetype i = 0; isResult && i < shown.size(); ++i)
        isResult = shownLineText(result.lines.at(i)) == shown.at(i);
    text.lineTexts = isResult ? result.lines.toStringList() : shown;
    text.lineEndings = isResult ? result.endings : QList<LineEnding>(shown.size(), LineEnding::None);
    return text;
}

void ThreeWayMergeController::resetText(const QStringList& lines)
{
    const bool prepared = !lines.isEmpty() && lines.size() == m_preparedResult.shownLines.size()
        && lines.constData() == m_preparedResult.shownLines.constData();
    PreparedText text = prepared ? std::move(m_preparedResult) : prepareText(lines, m_resultText);
    m_markers = std::move(text.markers);
    m_lineTexts = std::move(text.lineTexts);
    m_lineEndings = std::move(text.lineEndings);
    m_resultText = TextLines();
    m_preparedResult = PreparedText();
}

void ThreeWayMergeController::replaceLines(int first, int removed, const QStringList& added)
{
    m_markers.replaceLines(first, removed, added);
    QStringList texts;
    QList<LineEnding> endings;
    const bool taken = !m_pendingTakes.isEmpty() && m_pendingTakes.constFirst().first == first
        && m_pendingTakes.constFirst().last - first + 1 == removed && m_pendingTakes.constFirst().lines == added;
    if (taken) {
        texts = m_pendingTakes.constFirst().lineTexts;
        endings = m_pendingTakes.constFirst().lineEndings;
        m_pendingTakes.removeFirst();
    } else {
        // A take of an empty section reaches here as the removal of its block with the line after.
        if (!m_pendingTakes.isEmpty())
            m_pendingTakes.removeFirst();
        linesBehind(m_lineTexts.mid(first, removed), m_lineEndings.mid(first, removed), added, &texts, &endings);
    }
    m_lineTexts.remove(first, std::min<qsizetype>(removed, m_lineTexts.size() - first));
    m_lineEndings.remove(first, std::min<qsizetype>(removed, m_lineEndings.size() - first));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        m_lineTexts.insert(first + i, texts.at(i));
        m_lineEndings.insert(first + i, endings.at(i));
    }
}

void ThreeWayMergeController::refreshConflicts()
{
    QString error;
    const bool read = m_markers.blocks(m_lines, &m_conflicts, &error);
    m_parseError = read ? QString() : error;
}

bool ThreeWayMergeController::setCursorLine(int line)
{
    m_current = -1;
    for (int i = 0; i < m_conflicts.size(); ++i) {
        if (m_conflicts.at(i).startLine <= line && m_conflicts.at(i).endLine >= line) {
            m_current = i;
            break;
        }
    }
    const int start = m_current < 0 ? -1 : m_conflicts.at(m_current).startLine;
    // Typing inside the block leaves the panes where the user is reading them.
    if (m_current == m_shownConflict && start == m_shownConflictStart)
        return false;
    m_shownConflict = m_current;
    m_shownConflictStart = start;
    return true;
}

int ThreeWayMergeController::nextConflict() const
{
    return nextDifference(m_current, int(m_conflicts.size()), DifferenceEnds::Wrap).value_or(-1);
}

int ThreeWayMergeController::previousConflict() const
{
    return previousDifference(m_current, int(m_conflicts.size()), DifferenceEnds::Wrap).value_or(-1);
}

int ThreeWayMergeController::takeFirstConflictLine()
{
    if (!m_firstConflictPending)
        return -1;
    m_firstConflictPending = false;
    return m_conflicts.isEmpty() ? -1 : qMax(0, m_conflicts.constFirst().startLine);
}

int ThreeWayMergeController::baseStartOf(int index) const
{
    const int made = index < 0 ? -1 : madeConflictOf(index);
    return made < 0 ? -1 : m_madeConflicts.at(made).baseStart;
}

// The merge's own block that block `index` of the text still is: takes and edits elsewhere
// leave the other blocks as the merge made them, in its order, so they are found in turn; -1 for
// a block changed by hand.
int ThreeWayMergeController::madeConflictOf(int index) const
{
    const auto same = [](const ConflictBlock& a, const ConflictBlock& b) {
        return a.base == b.base && a.branches == b.branches;
    };
    int next = 0;
    for (int i = 0; i <= index; ++i) {
        int found = next;
        while (found < m_madeConflicts.size() && !same(m_madeConflicts.at(found), m_conflicts.at(i)))
            ++found;
        if (found < m_madeConflicts.size() && i == index)
            return found;
        if (found < m_madeConflicts.size())
            next = found + 1;
    }
    return -1;
}

ConflictTake ThreeWayMergeController::take(int index, ConflictSide side)
{
    m_pendingTakes.clear();
    m_pendingTakes << takeOf(index, side);
    return m_pendingTakes.constFirst();
}

// The section's lines stand in the text between its markers: the left one after the opening
// marker, the right one before the closing one, the base one before the separator.
ConflictTake ThreeWayMergeController::takeOf(int index, ConflictSide side) const
{
    const ConflictBlock& block = m_conflicts.at(index);
    const QStringList& lines = conflictSection(block, side);
    const int rightStart = block.endLine - int(block.branches[Side::Right].size());
    const int start = side == ConflictSide::TakeLeft ? block.startLine + 1
        : side == ConflictSide::TakeRight            ? rightStart
                                                     : rightStart - 1 - int(block.base.size());
    // A section that ends its file without a break ends the text without one: the empty last
    // line after the block, there for the inputs that end with a break, goes with the take.
    const int made = madeConflictOf(index);
    const bool endsText = made >= 0 && m_madeConflicts.at(made).endsWithoutBreak[std::size_t(side)]
        && block.endLine + 2 == m_lineTexts.size() && m_lineTexts.constLast().isEmpty();
    ConflictTake take{block.startLine, block.endLine + (endsText ? 1 : 0), lines, {}, {}};
    bool behind = start >= 0 && start + lines.size() <= m_lineTexts.size();
    for (qsizetype i = 0; behind && i < lines.size(); ++i)
        behind = shownLineText(m_lineTexts.at(start + i)) == lines.at(i);
    if (!behind) {
        linesBehind(m_lineTexts.mid(block.startLine, block.endLine - block.startLine + 1),
                    m_lineEndings.mid(block.startLine, block.endLine - block.startLine + 1), lines,
                    &take.lineTexts, &take.lineEndings);
        return take;
    }
    take.lineTexts = m_lineTexts.mid(start, lines.size());
    take.lineEndings = m_lineEndings.mid(start, lines.size());
    return take;
}

// A section never holds a marker line (the parser ends a section at each one), so taking one
// block leaves the others exactly as they were parsed: the blocks of one parse replaced from the
// bottom up give the text that resolving them one at a time from the top, parsing again after
// each, would give, without a parse per block.
QList<ConflictTake> ThreeWayMergeController::takeAll(ConflictSide side)
{
    m_pendingTakes.clear();
    for (int index = int(m_conflicts.size()) - 1; index >= 0; --index)
        m_pendingTakes.append(takeOf(index, side));
    return m_pendingTakes;
}

// Markers that no longer parse are not "no conflicts": the counter says that the text cannot be
// read, so a green "0" never invites a save of a text full of markers.
QString ThreeWayMergeController::counterText() const
{
    if (!m_parseError.isEmpty())
        return trText("Conflict markers unreadable");
    const int n = int(m_conflicts.size());
    if (n == 0 && !hasMerged())
        return QString();
    return m_current >= 0 ? trText("Conflict %1 of %2").arg(m_current + 1).arg(n)
                          : trText("Conflicts left: %1").arg(n);
}

QString ThreeWayMergeController::counterToolTip() const
{
    if (!m_parseError.isEmpty())
        return m_parseError;
    if (m_conflicts.isEmpty() && !hasMerged())
        return trText("No merge has run yet");
    return m_conflicts.isEmpty() ? trText("All conflicts resolved; ready to save")
                                 : countText(m_conflicts.size(), QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflict still unresolved"),
                                             QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflicts still unresolved"));
}

// As wide as the widest count it can show for as many conflicts as the merge has. Markers that no
// longer parse are a passing state of a hand edit: their longer text counts only while it is
// shown, so the bar is not wider for every merge.
QStringList ThreeWayMergeController::counterTexts() const
{
    const int most = qMax(int(m_conflicts.size()), int(m_madeConflicts.size()));
    const QString number(QString::number(most).size(), QLatin1Char('8'));
    QStringList texts{trText("Conflict %1 of %2").arg(number, number), trText("Conflicts left: %1").arg(number)};
    if (!m_parseError.isEmpty())
        texts << trText("Conflict markers unreadable");
    return texts;
}

QString ThreeWayMergeController::editingStatus() const
{
    return m_parseError.isEmpty() ? trText("Editing — %1 conflict(s) left").arg(m_conflicts.size()) : m_parseError;
}

QList<MergeQuestion> ThreeWayMergeController::questionsBeforeReplace() const
{
    if (!m_modified)
        return {};
    return {MergeSaveQuestions::unsavedChanges()};
}

QString ThreeWayMergeController::saveTarget() const
{
    if (m_saveDir.isEmpty() || m_saveName.isEmpty() || !m_saveTargetConfirmed)
        return QString();
    return m_saveDir + QLatin1Char('/') + m_saveName;
}

QString ThreeWayMergeController::proposedSavePath() const
{
    const QString name = m_saveName.isEmpty() ? QStringLiteral("merged.txt") : m_saveName;
    const QString folder = m_saveDir.isEmpty() ? QDir::homePath() : m_saveDir;
    return folder + QLatin1Char('/') + name;
}

// Marker lines that no longer form blocks are not counted as conflicts, yet they are still in
// the text: the user decides whether they go into the file.
QList<MergeQuestion> ThreeWayMergeController::questionsBeforeSave(const QString& path, bool saveAs) const
{
    QList<MergeQuestion> questions;
    if (!m_conflicts.isEmpty())
        questions << MergeSaveQuestions::openConflicts(int(m_conflicts.size()), saveAs);
    else if (!m_parseError.isEmpty())
        questions << MergeSaveQuestions::brokenMarkers(m_parseError, saveAs);
    if (saveAs)
        questions << MergeSaveQuestions::overwriteTarget(path, m_inputPaths);
    return questions;
}

MergedSaveBytes ThreeWayMergeController::savedBytes(const QStringList& paneLines, const QString& path) const
{
    TextLines text;
    QStringList texts;
    linesBehind(m_lineTexts, m_lineEndings, paneLines, &texts, &text.endings);
    text.lines = LineList(std::move(texts));
    TextEncodeReport encoded;
    MergedSaveBytes save;
    save.bytes = encodeMergedText(text, m_format, &encoded);
    const QList<ChangedLine> changed = encoded.firstUnrepresentable < 0
        ? QList<ChangedLine>()
        : linesChangedByEncoding(text, m_format.codecName, kMostLinesNamed);
    save.questions = MergeSaveQuestions::savesDespiteLosses(
        encoded, changed, QFileInfo(path).fileName(), {&m_base, &m_branches[Side::Left], &m_branches[Side::Right]},
        m_inputPaths);
    return save;
}

QList<MergeQuestion> ThreeWayMergeController::questionsBeforeWrite(const QString& path) const
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const FileStamp* known = nullptr;
    if (!m_savedPath.isEmpty() && absolute == m_savedPath) {
        known = &m_savedStamp;
    } else {
        const int input = int(m_inputPaths.indexOf(absolute));
        if (input >= 0)
            known = &m_inputStamps[std::size_t(input)];
    }
    // A file this tab has neither read nor written is asked about as an existing one, if at all.
    if (!known || !known->changedOnDisk(absolute))
        return {};
    return {MergeSaveQuestions::changedOnDisk(path)};
}

bool ThreeWayMergeController::write(const QString& path, const QByteArray& bytes, QString* error)
{
    if (!writeFileSafely(path, bytes, error))
        return false;
    m_savedPath = QFileInfo(path).absoluteFilePath();
    m_savedStamp = FileStamp::of(m_savedPath).withDigestOf(bytes);
    m_modified = false;
    // Bytes that did not decode are in the file now as the user saw them: nothing more is lost
    // by saving again.
    for (MergeInputFile* input : {&m_base, &m_branches[Side::Left], &m_branches[Side::Right]})
        input->decodeReport.bytesReplaced = false;
    return true;
}

void ThreeWayMergeController::confirmSaveTarget(const QString& path)
{
    const QFileInfo info(path);
    m_saveDir = info.absolutePath();
    m_saveName = info.fileName();
    m_saveTargetConfirmed = true;
}
