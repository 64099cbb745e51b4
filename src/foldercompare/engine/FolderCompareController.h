#pragma once

#include "core/BackgroundRun.h"
#include "core/RunCounts.h"
#include "core/ShowMode.h"
#include "core/Side.h"
#include "folder/DiskFootprint.h"
#include "folder/FileCompare.h"
#include "folder/FileOperations.h"
#include "folder/FolderDiffItem.h"
#include "folder/FolderListing.h"
#include "folder/FolderSessionSettings.h"
#include "folder/FolderViewFilter.h"
#include "folder/ListedRemoval.h"
#include "foldercompare/engine/FolderTreeIndex.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a folder compare tab holds and does, without a widget: the two roots, the tab's options and
// filters, the runs that list and compare on worker threads, the rows they found and the disk work
// of the file operations. The tab's views show the rows and ask it what to show.
class FolderCompareController : public QObject
{
    Q_OBJECT
public:
    enum class RunKind { Listing, ContentCompare };

    // What the disk work of a file operation tells the tab.
    struct FileOperationOutcome {
        bool ok = false;
        QString reason;
        bool cancelled = false;
        QList<bool> itemOk;     // per copied item of the tool-bar copy
        QStringList itemReason; // per copied item: why it failed, empty when it did not
        QList<int> itemStatus;  // the pair's status found on disk after its copy; -1 unknown
        QList<QList<int>> ancestorStatus; // per copied item: its one-sided folders, nearest first
        // What the operation left as it was because no listing showed it, and what it cleared
        // away (RunNotes::lines), for the log and the closing message.
        QStringList notes;
    };
    using FileWork = std::function<FileOperationOutcome(FileOperationRun&)>;

    explicit FolderCompareController(QObject* parent = nullptr);
    ~FolderCompareController() override;

    // The roots of the compare; the run lists and compares below them.
    const QString& root(Side side) const { return roots[side]; }
    bool hasRoots() const { return !roots[Side::Left].isEmpty() && !roots[Side::Right].isEmpty(); }
    // Takes `left` and `right` as the new roots; false, changing nothing, while a run is going,
    // when a path is empty or when the pair is the one compared.
    bool takeRoots(const QString& left, const QString& right);

    // The tab's options as given; compileMasks() puts their masks in force.
    const FolderSessionSettings& settings() const { return sessionSettings; }
    void setSettings(const FolderSessionSettings& settings) { sessionSettings = settings; }
    // Drops the masks of the options that cannot be used and returns them as "mask: reason".
    QStringList compileMasks();
    // The method of the tab's options, which a content compare takes unless the user picks one.
    CompareMethod defaultCompareMethod() const;

    // Names excluded from and ignored in the view, by the user or by a reopened session.
    const QSet<QString>& excludedNames() const { return excluded; }
    const QSet<QString>& ignoredNames() const { return ignored; }
    void setViewNames(const QSet<QString>& excludedNames, const QSet<QString>& ignoredNames);
    void excludeName(const QString& name) { excluded.insert(name); }
    void setIgnored(const QString& name, bool ignore);

    // The filters of the view besides the names: mode, name patterns, size and date ranges.
    ShowMode viewMode() const { return mode; }
    void setViewMode(ShowMode viewMode) { mode = viewMode; }
    const QString& nameFilter() const { return nameFilterText; }
    // Takes the filter bar's patterns; returns those refused.
    QStringList setNameFilter(const QString& text);
    const FolderRangeFilter& ranges() const { return rangeFilter; }
    void setRanges(const FolderRangeFilter& ranges) { rangeFilter = ranges; }
    // Whether a file carries the system attribute; a test stands its own in here.
    void setSystemFileProbe(std::function<bool(const QString&)> probe);
    // Whether a row may be shown by the filters (the view mode aside).
    bool passesFilters(const FolderDiffItem& row) const;
    // Whether the row at `rowIndex` shows, the view mode included.
    bool rowVisible(int rowIndex) const;

    // Runs. A new run drops the one going; a listing also drops the rows shown.
    bool isBusy() const { return busy; }
    RunKind runKind() const { return kind; }
    CompareMethod contentMethod() const { return method; }
    void setContentMethod(CompareMethod contentMethod) { method = contentMethod; }
    // Content compares take the method of the options from now on.
    void useSettingsMethod() { method = defaultCompareMethod(); }
    // The alignment overrides the rows on screen were listed with.
    const QList<AlignOverride>& overridesInView() const { return overridesShown; }
    void startRun(RunKind runKind, CompareMethod contentMethod);
    // Files a side holds that are not on disk to be compared (names below the roots, with the
    // reason): every run marks their rows as not readable on that side. New roots drop them.
    void setUnreadableEntries(Side side, const QHash<QString, QString>& reasons) { unreadable[side] = reasons; }
    // Drops the run going: its result never arrives.
    void stopRun();
    // Asks the run going to stop; it still ends with runFinished, cancelled.
    void requestCancel();
    // Ends every run and every recheck before the tab goes.
    void stopAll();
    // The thread of the latest listing or content compare while it exists: every thread a walk
    // starts ends before it does. For a caller that must see the walk end after the tab has gone.
    QThread* runThread() const { return runner.latestThread(); }

    // The rows of the last run with those of later listings of one folder, by index.
    const QList<FolderDiffItem>& rows() const { return shownRows; }
    int appendRow(const FolderDiffItem& row);
    void replaceRow(int rowIndex, const FolderDiffItem& row);
    // A pair compared on its own (a double-click) takes its verdict, and the reason when a side
    // could not be read.
    void setRowStatus(int rowIndex, FolderItemStatus status, const PairReadFailure& failure = {});
    // What the rows came to, retired rows left out. An entry is any row but a pair of folders,
    // whose status only sums up what lies below it.
    struct RowTally {
        int entries = 0;
        int differ = 0; // one-sided, or different in contents or kind
        int notCompared = 0;
        int cannotRead = 0;
    };
    RowTally rowTally() const;
    // A row replaced by listing its folder again, or merged into another: it counts no more.
    void retireRow(int rowIndex);
    // Retires every row below the folder `relative`.
    void retireRowsBelow(const QString& relative);
    // Files and bytes of each side's rows, each file once.
    PerSide<FootprintTotal> sideTotals() const;
    // What the compare listed at each of `paths` and below it, on the side it lies on, by
    // absolute path, leaving out what the filters hide: what a file operation there may replace
    // or remove, and none where a row shows its entry missing on that side.
    ListedEntries listedWithin(const QStringList& paths) const;

    // One pair looked at again beside the window, with the tab's method: two listed files, or two
    // paths of any kind. A newer recheck drops the answer of the one before.
    void recheckFiles(const ListedEntry& left, const ListedEntry& right,
                      std::function<void(FolderItemStatus status, const PairReadFailure& failure)> done);
    void recheckPair(const QString& left, const QString& right, std::function<void(FolderItemStatus status)> done);
    void cancelRechecks() { recheckRunner.cancel(); }

    // File operations: the disk work runs beside the window, one at a time; `progress` gets each
    // percent. Cancel stops it between two files.
    bool fileOperationRunning() const { return fileOperationRunner.isRunning(); }
    void startFileOperation(FileWork work, std::function<void(const FileOperationOutcome&)> done,
                            std::function<void(int)> progress);
    void cancelFileOperation() { fileOperationRunner.requestCancel(); }
    // How each file is copied; a test stands a failing disk in here.
    void setFileCopier(FileCopier copier) { fileCopier = std::move(copier); }
    // Called before each copied file takes its target's place; a test changes the disk there.
    void setBeforeCommit(BeforeCommit hook) { beforeCommit = std::move(hook); }
    // Why `path` may not be changed (its side locked read-only, or a folder above it reached
    // through a link below a root, which may lie anywhere); empty when it may.
    QString changeRefusal(const QString& path) const;

signals:
    void busyChanged(bool busy);
    // How far the run going has come, a few times a second while it goes on and once at its end.
    void runCounted(const RunCounts::Figures& figures);
    // A run has ended. Its rows are in rows(); `layout` holds how they stand in the tree.
    void runFinished(const FolderTreeIndex& layout, bool cancelled);

private:
    // The totals and the tally of the rows, worked out together in one pass.
    struct RowSummary {
        PerSide<FootprintTotal> totals;
        RowTally tally;
    };
    static RowSummary summarize(const QList<FolderDiffItem>& rows, const QSet<int>& retired);
    struct RunResult; // what a run's thread hands back
    const RowSummary& summary() const;

    QString resolveEntryPath(const FolderDiffItem& row) const;
    bool passesSessionRules(const FolderDiffItem& row) const;
    void clearResult();

    PerSide<QString> roots;
    PerSide<QHash<QString, QString>> unreadable;
    FolderSessionSettings sessionSettings;
    QSet<QString> excluded;
    QSet<QString> ignored;
    FolderMaskRules maskRules;
    ShowMode mode = ShowMode::All;
    QString nameFilterText = QStringLiteral("*.*");
    FolderNameFilter nameFilterRules;
    FolderRangeFilter rangeFilter;
    std::function<bool(const QString&)> systemFileProbe;
    mutable QHash<QString, bool> osFileCache; // path -> carries the system attribute

    RunCountsWatch runCounts{this, [this](const RunCounts::Figures& figures) { emit runCounted(figures); }};
    // The walks read their flag before every name and every folder they list, so one stops within
    // moments; a closing window waits no longer than that for it (a folder that takes longer to
    // list, on a slow network share, is left to end on its own).
    static constexpr int kWalkStopWaitMs = 1000;
    BackgroundRun runner{kWalkStopWaitMs};
    BackgroundRun recheckRunner;
    BackgroundRun fileOperationRunner;
    FileCopier fileCopier; // empty: the operations' own
    BeforeCommit beforeCommit;
    bool busy = false;
    RunKind kind = RunKind::Listing;
    CompareMethod method = CompareMethod::Rules;
    QList<AlignOverride> overridesShown;

    QList<FolderDiffItem> shownRows;
    QSet<QString> identicalBelow; // folders holding an identical row somewhere below
    QSet<int> retiredRows;
    // Of shownRows: a run's comes with its rows, worked out beside the window; any change of the
    // rows drops it until it is asked for again.
    mutable std::optional<RowSummary> rowSummary;
};
