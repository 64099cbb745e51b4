/*
 * Runs a table compare in the background and turns its outcome into held state and signals. run
 * hands the job to m_run, which reports percentages while it works and passes the outcome to
 * finish. finish either leaves early with a status text or replaces the result, key titles and
 * differing rows together, then announces them. shownRows and the navigation read that state, so
 * the row indexes in m_diffRows have a meaning only for the current m_result.
 */
#include "table/TableCompareController.h"

#include "core/DifferenceSteps.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "diff/BinarySniff.h"

#include <QFileInfo>

TableCompareController::TableCompareController(QObject* parent) : QObject(parent) { }

TableCompareController::~TableCompareController() = default;

void TableCompareController::run(const TableCompareJob& job)
{
    if (job.paths[Side::Left].isEmpty() || job.paths[Side::Right].isEmpty())
        return;
    emit statusChanged(trText("Comparing tables..."));
    // The callbacks keep their own copy of the job, because the caller's reference may be gone by
    // the time they run.
    m_run.startWithProgress(
        this,
        [job](const CancelFlag& cancel, RunProgress& progress) { return runTableCompare(job, &cancel, &progress); },
        [this, job](TableCompareOutcome outcome) { finish(job, std::move(outcome)); },
        [this](int percent) {
            // "Cancelling..." stays until the run ends.
            if (!m_run.cancelRequested())
                emit statusChanged(trText("Comparing tables... %1%").arg(percent));
        });
    emit runStarted();
}

void TableCompareController::requestCancel()
{
    // Raised before the text is sent, so that a percentage arriving later finds the request and
    // does not overwrite it.
    m_run.requestCancel();
    emit statusChanged(trText("Cancelling..."));
}

void TableCompareController::finish(const TableCompareJob& job, TableCompareOutcome outcome)
{
    // Sent before the outcome is looked at, so a cancelled or failed run ends for listeners too.
    emit runEnded();
    // This return and the error one come before any member changes, so the earlier result, its
    // differing rows and the current position stay in step.
    if (outcome.cancelled) {
        emit statusChanged(trText("Compare cancelled"));
        return;
    }
    if (!outcome.error.isEmpty()) {
        emit statusChanged(outcome.error);
        return;
    }
    m_keyTitles = outcome.keyTitles;
    // Neither cancelled nor failed, the outcome carries a result, so the pointer can be followed
    // from here on.
    m_result = std::move(outcome.result);
    // Holds row indexes: statuses Same, Modified, Same, Modified give 1 and 3.
    m_diffRows.clear();
    for (int i = 0; i < m_result->rows.size(); ++i) {
        if (m_result->rows.at(i).status != TableRowStatus::Same)
            m_diffRows << i;
    }
    // No difference is visited yet. An old position could lie past the end of the new list, so it
    // is reset before listeners hear of the result.
    m_currentDiff = -1;
    emit resultChanged();
    const QString summary = trText("Same: %1  |  Modified: %2  |  Left only: %3  |  Right only: %4  |  Total rows: %5")
                                .arg(m_result->sameCount)
                                .arg(m_result->modifiedCount)
                                .arg(m_result->leftOnlyCount)
                                .arg(m_result->rightOnlyCount)
                                .arg(m_result->rows.size());
    // The titles are no row, yet files whose headers differ are not the same files.
    const QString titles =
        m_result->modifiedTitleCount == 0
            ? QString()
            : QStringLiteral("  |  ") + trText("Modified header cells: %1").arg(m_result->modifiedTitleCount);
    // Binary data read as a table is rows of garbage: the text compare warns of it too.
    const QString binary = binarySidesText(outcome.binary);
    emit statusChanged((binary.isEmpty() ? summary : binary + QStringLiteral("  |  ") + summary) + titles);
    emit titleChanged(filePairName(job.paths[Side::Left], job.paths[Side::Right]));
    emit comparisonFinished(job.paths[Side::Left], job.paths[Side::Right]);
}

QList<int> TableCompareController::shownRows() const
{
    QList<int> shown;
    if (!m_result)
        return shown;
    shown.reserve(m_result->rows.size());
    for (int i = 0; i < m_result->rows.size(); ++i) {
        const bool same = m_result->rows.at(i).status == TableRowStatus::Same;
        // With All neither test holds, so no row is skipped.
        if ((m_filter == TableRowFilter::Differences && same) || (m_filter == TableRowFilter::Same && !same))
            continue;
        shown << i;
    }
    return shown;
}

void TableCompareController::setFilter(TableRowFilter filter)
{
    m_filter = filter;
    emit filterChanged();
}

void TableCompareController::nextDiff()
{
    goToDiff(nextDifference(m_currentDiff, int(m_diffRows.size())));
}

void TableCompareController::prevDiff()
{
    goToDiff(previousDifference(m_currentDiff, int(m_diffRows.size())));
}

void TableCompareController::goToDiff(std::optional<int> position)
{
    if (!position)
        return;
    // The position counts within m_diffRows, while the signal carries the result row: position 1
    // in the list 1, 3 sends 3.
    m_currentDiff = *position;
    emit diffVisited(m_diffRows.at(*position));
}
