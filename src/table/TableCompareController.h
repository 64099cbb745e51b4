#pragma once

#include "core/BackgroundRun.h"
#include "table/TableCompare.h"
#include "table/TableCompareJob.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Which rows of a result the grids show.
enum class TableRowFilter { All, Differences, Same };

// The table compare tool without its widgets: the compare run (a BackgroundRun; a newer compare
// replaces one still running, and a cancel ends it through its own outcome), the result with the
// key titles it offers, the differing rows and the one the user is at, and the row filter. The
// status line's texts come from here; the view (TableCompareWidget) shows what it holds and hands
// it the job the user set up.
class TableCompareController : public QObject
{
    Q_OBJECT

public:
    explicit TableCompareController(QObject* parent = nullptr);
    ~TableCompareController() override;

    // Starts the compare, replacing one still running; nothing happens while a path is missing.
    void run(const TableCompareJob& job);
    // The parse and the row building see the flag within moments; the earlier result stays.
    void requestCancel();
    bool isRunning() const { return m_run.isRunning(); }

    const std::shared_ptr<const TableCompareResult>& result() const { return m_result; }
    // What a key can be chosen from, as the last result offered it.
    const QStringList& keyTitles() const { return m_keyTitles; }
    // The result's rows the filter lets through, in order.
    QList<int> shownRows() const;
    TableRowFilter filter() const { return m_filter; }
    void setFilter(TableRowFilter filter);

    // Navigation walks every differing row whatever the filter.
    const QList<int>& diffRows() const { return m_diffRows; }
    int currentDiff() const { return m_currentDiff; }
    void nextDiff();
    void prevDiff();

signals:
    void statusChanged(QString text);
    void runStarted();
    void runEnded();
    void resultChanged();
    void filterChanged();
    // The differing row of the result the user stepped to.
    void diffVisited(int resultRow);
    void titleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

private:
    void finish(const TableCompareJob& job, TableCompareOutcome outcome);
    void goToDiff(std::optional<int> position);

    std::shared_ptr<const TableCompareResult> m_result;
    QStringList m_keyTitles;
    QList<int> m_diffRows;
    int m_currentDiff = -1;
    TableRowFilter m_filter = TableRowFilter::All;
    BackgroundRun m_run;
};
