#include "text/engine/ThreeWayMergeController.h"

#include "core/DifferenceSteps.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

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
    return m_run.start(
        this, [base, left, right](const CancelFlag&) { return runThreeWayMerge(base, left, right); },
        [this, paths](ThreeWayMergeOutcome outcome) { finishRun(m_run.generation(), paths, std::move(outcome)); });
}

void ThreeWayMergeController::finishRun(quint64 generation, const ThreeWayMergePaths& paths,
                                        ThreeWayMergeOutcome outcome)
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
    m_base = std::move(outcome.base);
    m_branches = std::move(outcome.branches);
    m_format = mergedFileFormat(m_base, m_branches[Side::Left], m_branches[Side::Right]);
    m_shownConflict = -1;
    m_shownConflictStart = -1;
    m_madeConflicts = std::move(outcome.conflicts);
    m_firstConflictPending = true;
    m_modified = false;
    emit mergeFinished(paths, outcome);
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

ConflictTake ThreeWayMergeController::take(int index, ConflictSide side) const
{
    const ConflictBlock& block = m_conflicts.at(index);
    return {block.startLine, block.endLine, conflictSection(block, side)};
}

// A section never holds a marker line (the parser ends a section at each one), so taking one
// block leaves the others exactly as they were parsed: the blocks of one parse replaced from the
// bottom up give the text that resolving them one at a time from the top, parsing again after
// each, would give, without a parse per block.
QList<ConflictTake> ThreeWayMergeController::takeAll(ConflictSide side) const
{
    QList<ConflictTake> takes;
    for (int index = int(m_conflicts.size()) - 1; index >= 0; --index)
        takes.append(take(index, side));
    return takes;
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
                                 : trText("%1 conflict(s) still unresolved").arg(m_conflicts.size());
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

MergedSaveBytes ThreeWayMergeController::savedBytes(const QString& text, const QString& path) const
{
    TextEncodeReport encoded;
    MergedSaveBytes save;
    save.bytes = encodeMergedText(text, m_format, &encoded);
    save.questions = MergeSaveQuestions::savesDespiteLosses(
        encoded, QFileInfo(path).fileName(), {&m_base, &m_branches[Side::Left], &m_branches[Side::Right]},
        m_inputPaths);
    return save;
}

bool ThreeWayMergeController::write(const QString& path, const QByteArray& bytes, QString* error)
{
    if (!writeFileSafely(path, bytes, error))
        return false;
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
