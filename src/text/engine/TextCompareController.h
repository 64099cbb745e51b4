#pragma once

#include "core/BackgroundRun.h"
#include "core/FileStamp.h"
#include "core/ShowMode.h"
#include "core/Side.h"
#include "diff/DiffRows.h"
#include "diff/TextCompareWorker.h"
#include "diff/TextLines.h"
#include "diff/TextSessionSettings.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A side's file apart from what the views show and what the pipeline compares.
struct TextSideFile {
    TextLines text;     // the user's lines, which this side's line numbers in the rows index
    QString codecName;  // what the text was decoded with, and what a save encodes with
    LineEnding usualEnding = LineEnding::CrLf; // for lines with no neighbour to take one from
    bool finalBreak = false;   // the file ends with a line break, and keeps it
    bool endingChosen = false; // the user picked a line ending since: every line takes it
};

// Everything the text compare tab knows of one side besides what its views paint.
struct TextCompareSide {
    TextSideFile file;
    // What is kept of the bytes the side was last read from; size 0 before any compare.
    SourceBytesFacts bytes;
    QString suffix;       // of the file name, lower case: what the detected format goes by
    FileStamp stamp;      // the file as it was when it was last read or saved
    QString comparedPath; // the file the side was read from, and is saved to
    // The last compare read the side from its file; false for a side that was missing, which has
    // no format of its own to show.
    bool read = false;
    bool dirty = false;   // edited since it was read or saved
    // The lines as last read or saved: edits that come back to them (undone) leave nothing to
    // save. Shares the lines' storage until an edit replaces them.
    TextLines cleanText;
    // Lines of the file that the rows do not hold (blank lines, while they are ignored); a save
    // would leave them out.
    int hiddenLines = 0;
};

// The side may not be edited or saved under these options.
inline bool isSideReadOnly(const TextSessionSettings& settings, Side side)
{
    return settings.readOnly[side];
}

// The path a side shows when it holds clipboard text rather than a file.
bool isClipboardPlaceholder(const QString& path);
bool isExistingFile(const QString& path);
// Larger files are refused before anything is read: a text diff of them would hold the whole
// content several times in memory, and folder compare or a split serves them better.
constexpr qint64 kMaxCompareFileBytes = 50LL * 1024 * 1024;
// What the tab says of a file over kMaxCompareFileBytes, and of a paste that would make a side
// larger.
QString compareFileTooLargeText();
// Why the pair cannot be compared (nothing named, a device, neither there, too large); empty when
// it can, with `exists` saying which side names a file.
QString compareRefusal(const QString& leftPath, const QString& rightPath, PerSide<bool>* exists);

// The bytes a save of a side's `lines` writes, with what the user would lose by it (bytes that did
// not decode, characters the encoding cannot hold, hidden lines). `chosenEnding`, when the user
// picked one, replaces every line's own break.
struct SideSaveBytes {
    QByteArray bytes;
    QStringList losses;
};
SideSaveBytes sideSaveBytes(const TextCompareSide& side, TextLines lines, LineEnding chosenEnding,
                            const QString& fileName);

// The text compare tab without its widgets: the compare runs (the worker compare, the
// re-compare after typing and the find bar's search, each a BackgroundRun), the options, each
// side's state, the rows of the result with the index of their diff blocks, and the commands
// that change them. The views (TextCompareWidget and the panes it holds) paint what it holds and
// hand it what the user did; it never touches a widget, so it is tested without a window.
class TextCompareController : public QObject
{
    Q_OBJECT

public:
    explicit TextCompareController(QObject* parent = nullptr);
    ~TextCompareController() override;

    TextSessionSettings& settings() { return m_settings; }
    const TextSessionSettings& settings() const { return m_settings; }
    const DiffRows& rows() const { return m_rows; }
    TextCompareSide& side(Side side) { return m_sides[side]; }
    const TextCompareSide& side(Side side) const { return m_sides[side]; }
    bool hasUnsavedChanges() const { return m_sides[Side::Left].dirty || m_sides[Side::Right].dirty; }
    // The unimportant-text rules took too long in the last re-compare of the shown text, which
    // was then done without them; the summary says so until the next compare.
    bool rulesLeftOut() const { return m_rulesLeftOut; }

    // The encodings the user picked, by file: a compare decodes that file with its pick, every
    // other file with the encoding detected for it.
    QString chosenEncoding(const QString& path, const QString& otherwise) const
    {
        return m_chosenEncodings.value(path, otherwise);
    }
    void chooseEncoding(const QString& path, const QString& encodingId);

    // The worker compare. run() starts one under the options in force; the outcome comes back
    // through finishRun(), which a test may call itself with an outcome of its own.
    void run(const QString& leftPath, const QString& rightPath, const PerSide<bool>& exists);
    bool isRunning() const { return m_compareRun.isRunning(); }
    quint64 generation() const { return m_compareRun.generation(); }
    QThread* compareThread() const { return m_compareRun.latestThread(); }
    // The user's cancel: the run ends through its own outcome, as "Compare cancelled";
    // cancelling tells the views meanwhile.
    void requestCancel();
    // A compare is wanted once the one going has ended (with new options, or sides swapped).
    void setRerunPending() { m_rerunPending = true; }
    // `readStamps`: the files as they were before the run read them; without them, as they are now.
    void finishRun(quint64 generation, TextCompareOutcome outcome,
                   const std::optional<PerSide<FileStamp>>& readStamps = std::nullopt);

    // The re-compare after typing and the find bar's search: their work comes from the views'
    // snapshots, and runs here, so that closing the tab or a newer run makes a result stale.
    template <typename Work, typename Deliver>
    void startLiveRun(Work work, Deliver deliver)
    {
        m_liveRun.start(this, std::move(work), std::move(deliver));
    }
    void cancelLiveRun() { m_liveRun.cancel(); }
    bool isLiveRunning() const { return m_liveRun.isRunning(); }
    QThread* liveThread() const { return m_liveRun.latestThread(); }
    template <typename Work, typename Deliver>
    void startFindRun(Work work, Deliver deliver)
    {
        m_findRun.start(this, std::move(work), std::move(deliver));
    }
    void cancelFindRun() { m_findRun.cancel(); }

    // The HTML report of the rows now shown, and the same written to `path` at once: nothing is
    // written while there is no result, and false comes with the reason in `error`.
    QString htmlReport() const;
    bool writeHtmlReport(const QString& path, QString* error = nullptr) const;
    // Writes the HTML report of the rows now shown to `path` away from the window: a large pair's
    // report is tens of megabytes. `done(written, reason)` follows on this thread, unless the
    // controller is gone by then.
    using ReportWritten = std::function<void(bool written, const QString& reason)>;
    void writeReport(const QString& path, ReportWritten done);
    bool isWritingReport() const { return m_reportRun.isRunning(); }

    // New rows for the sides' lines, worked out from the shown text after an edit: the lines
    // behind each side are `lines`.
    void adoptRecompare(PerSide<TextLines> lines, DiffRows rows, bool rulesLeftOut);
    // The sides' lines compared again on this thread under the options in force (after an
    // encoding pick, or to keep the text shown of a file changed on disk); rowsReplaced follows.
    void compareSidesAgain();

    // The diff blocks of the rows: where each starts, and the one the user is at (-1: none).
    const QList<int>& blockStarts() const { return m_blockStarts; }
    int currentBlock() const { return m_currentBlock; }
    // The next or previous diff block becomes current: blockVisited tells the views.
    void onNextDiff();
    void onPrevDiff();
    // Which rows the views show: all, the differences or the identical ones. A new result shows
    // all again.
    ShowMode showMode() const { return m_showMode; }
    void setShowMode(ShowMode mode);
    // `preferred` is the block to be current, -1 for the one that was, as far as it still exists.
    void rebuildBlockIndex(int preferred);
    // The rows of the diff block that holds `row`; {-1, -1} for an equal row.
    QPair<int, int> blockRangeAt(int row) const;
    // Makes the block that holds `row` current; its rows.
    QPair<int, int> selectBlockAt(int row);

    // Makes the target side's lines of the block that holds `row` equal to the source side's: a
    // source row with a line puts that line into the target, a source filler row removes the
    // target's line. The target's lines are renumbered and it is marked edited. What the
    // target's view must show: the rows, their new texts, and which of them hold no line.
    struct BlockCopy {
        int first = -1;
        int last = -1;
        QStringList texts;
        QList<bool> noLine;
    };
    BlockCopy copyBlock(int row, Side target);

    // The side's lines as the rows hold them, with the break each row's line had (one per row).
    void takeLinesFromRows(Side side, const QList<LineEnding>& endings);
    int rowLinesOf(Side side) const;
    void countHiddenLines();
    // "Compare done: …" of the rows.
    QString summary() const;

    // Whether the file is not what was read or last saved any more; a file the side was not read
    // from has nothing to compare.
    bool fileChangedSinceRead(Side side, const QString& path) const;
    // Only a file that was read and is still there counts: a compare shows a missing side anyway.
    bool fileChangedOnDisk(Side side, const QString& path) const
    {
        return m_sides[side].stamp.size >= 0 && isExistingFile(path) && fileChangedSinceRead(side, path);
    }
    void recordFileStamp(Side side, const QString& path) { m_sides[side].stamp = FileStamp::of(path); }

    // The side now holds `bytes`, just written to `path`.
    void noteSaved(Side side, const QString& path, const QByteArray& bytes);
    void markClean(Side side);
    void markEdited(Side side) { m_sides[side].dirty = true; }

    // Reads the sides `readAgain` names once more and decodes each with its encoding id; the
    // other sides with bytes keep their lines, a side without bytes takes `shown`. A failure
    // leaves everything as it was and says why.
    QString decodeAgain(const PerSide<bool>& readAgain, const PerSide<QString>& encodingIds,
                        const PerSide<TextLines>& shown);

signals:
    // The run the user started has begun, or it ended (with a result or without).
    void runStarted();
    void cancelling();
    void runEnded();
    // The run ended without rows: cancelled, or a side could not be read.
    void compareFailed(const QString& message);
    // The rows are new: those of a compare, whose sides' state follows in compareFinished, or
    // of compareSidesAgain.
    void rowsReplaced();
    void compareFinished(const QString& header);
    // A side was read again in another encoding: the header says so at once.
    void headerChanged(const QString& header);
    // The diff block that starts at `row` is now the current one of `count`.
    void blockVisited(int row, int index, int count);
    void showModeChanged(ShowMode mode);
    // A compare is wanted again now that the one going has ended.
    void rerunRequested();
    void sideCleaned(Side side);

private:
    void adoptFiles(PerSide<DecodedFile> files);
    // Makes the block at `position` current and tells the views; nothing without one.
    void visitBlock(std::optional<int> position);
    void queueRerunIfPending();

    TextSessionSettings m_settings;
    DiffRows m_rows;
    PerSide<TextCompareSide> m_sides;
    QHash<QString, QString> m_chosenEncodings;
    QList<int> m_blockStarts;
    int m_currentBlock = -1;
    ShowMode m_showMode = ShowMode::All;
    bool m_rulesLeftOut = false;
    // Cancel was asked for during the current run: its result is not shown, even when the
    // worker had finished before it saw the flag.
    bool m_cancelRequested = false;
    bool m_rerunPending = false;
    // Which sides the run going reads; a side it does not read is shown missing.
    PerSide<bool> m_runReads{{true, true}};
    // Pattern searches of the find bar run here, so a pattern that backtracks badly never holds
    // the window; a new search text makes the one still going stale. Closing does not wait for
    // one: it ends on its own.
    BackgroundRun m_findRun{BackgroundRun::kNoStopWait};
    // The re-compare after typing. Closing does not wait for it: it holds copies only and its
    // result is dropped.
    BackgroundRun m_liveRun{BackgroundRun::kNoStopWait};
    // The report: it holds copies of the rows and writes its file whole or not at all, so
    // closing does not wait for it.
    BackgroundRun m_reportRun{BackgroundRun::kNoStopWait};
    // Last, so that it is destroyed first: it cancels a running compare without waiting for it.
    // The pipeline sees the flag within moments; a worker still going then ends on its own, with
    // nothing left to report to, so closing the tab never holds the window.
    BackgroundRun m_compareRun{BackgroundRun::kNoStopWait};
};
