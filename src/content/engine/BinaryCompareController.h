#pragma once

#include "content/engine/BinaryCompareWorker.h"
#include "content/engine/BinaryFileSource.h"
#include "core/BackgroundRun.h"
#include "core/FileStamp.h"
#include "core/Side.h"

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The hex compare tool without its widgets: the compare run (a BackgroundRun with its
// generation and cancel), the files of the last finished compare, which the views read and so
// stay open, the differing rows and the one the user is at. What the status line says comes from
// here as text; the view (BinaryCompareWidget) shows it and hands over what the user did.
class BinaryCompareController : public QObject
{
    Q_OBJECT

public:
    explicit BinaryCompareController(QObject* parent = nullptr);
    ~BinaryCompareController() override;

    // Starts a compare of the two files, or says in statusChanged why it cannot.
    void run(const PerSide<QString>& paths);
    // The user's cancel: the run ends through its own outcome, as "Compare cancelled", and the
    // earlier result stays.
    void requestCancel();
    bool isRunning() const { return m_compareRun.isRunning(); }

    const BinaryFileSource& source(Side side) const { return m_sources[side]; }
    qint64 rowCount() const { return m_rowCount; }
    // "a.bin <-> b.bin" of the shown result.
    QString title() const;
    const QList<qint64>& diffRows() const { return m_diffRows; }
    // The differing row the user is at, as an index into diffRows(); -1 before the first step.
    int currentDiff() const { return m_currentDiff; }
    void nextDiff();
    void prevDiff();

signals:
    void statusChanged(QString text);
    // A run began, or the one going ended (with a result or without).
    void runStarted();
    void runEnded();
    // A new result replaced the shown one.
    void resultChanged();
    void diffVisited(qint64 row);
    void comparisonFinished(QString leftPath, QString rightPath);

private:
    void showProgress(int percent);
    // What the current run ends with, on the GUI thread. The run drops the outcome of one made
    // stale, and its files close with it.
    void deliver(const BinaryCompareOutcome& outcome);
    void finish(const BinaryCompareResultPtr& result);
    void visitDiff(std::optional<int> position);
    // A watched file changed: the views read it as it is now, so the status says it no longer is
    // what was compared.
    void checkComparedFiles();

    // The files of the last finished compare, which the views read, and what they were like then.
    PerSide<BinaryFileSource> m_sources;
    PerSide<QString> m_comparedPaths;
    PerSide<FileStamp> m_comparedStamps;
    QFileSystemWatcher m_watcher;
    qint64 m_rowCount = 0;
    QList<qint64> m_diffRows;
    int m_currentDiff = -1;
    // Last, so that it is destroyed first: it cancels a running compare and waits for it.
    BackgroundRun m_compareRun;
};
