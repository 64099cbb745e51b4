#pragma once

#include "core/BackgroundRun.h"
#include "core/FileStamp.h"
#include "core/Side.h"
#include "diff/ConflictMarkerIndex.h"
#include "diff/MergeInput.h"
#include "diff/ThreeWayMerge.h"
#include "diff/ThreeWayMergeJob.h"
#include "text/engine/MergeSaveQuestions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

// The three files of a merge as the user gave them.
struct ThreeWayMergePaths {
    QString base;
    PerSide<QString> branches;

    bool isComplete() const
    {
        return !base.isEmpty() && !branches[Side::Left].isEmpty() && !branches[Side::Right].isEmpty();
    }
};

// A take as an edit of the merged text: lines first..last give way to `lines`, none for an empty
// section.
struct ConflictTake {
    int first = 0;
    int last = 0;
    QStringList lines;
    // The lines behind `lines`, each with the break it is written with: the taken side's own, its
    // last line's included, so that a take of every block writes what that side's file holds.
    QStringList lineTexts;
    QList<LineEnding> lineEndings;
};

// The merged text of a save in the inputs' encoding and line breaks, with what the user is asked
// before it is written (what the encoding or the inputs lose).
struct MergedSaveBytes {
    QByteArray bytes;
    QList<MergeQuestion> questions;
};

// The three-way merge tab without its widgets: the merge run, the inputs it read, the conflict
// blocks of the merged text (kept in step with it through the marker index), the one the cursor
// is in, the counter, and saving as data (the bytes, and the questions the view turns into
// dialogs). The merged text itself lives in the view's editor; the view hands every change of it
// here as the lines it replaced, and reads what to paint from here.
class ThreeWayMergeController : public QObject
{
    Q_OBJECT

public:
    explicit ThreeWayMergeController(QObject* parent = nullptr);
    ~ThreeWayMergeController() override;

    // The merge run: the files are read and merged on a thread of their own, and the outcome comes
    // back through finishRun, which a test may call itself with an outcome of its own. A newer run
    // makes an older one stale: its outcome is dropped.
    quint64 start(const ThreeWayMergePaths& paths);
    void finishRun(quint64 generation, const ThreeWayMergePaths& paths, ThreeWayMergeOutcome outcome);
    bool isRunning() const { return m_run.isRunning(); }
    quint64 generation() const { return m_run.generation(); }

    // The merged text reaches the marker index whole when the tab puts in a text of its own, then
    // as the lines each change replaced; `source` reads lines of the text as it is now, for the
    // sections of the blocks.
    // The text of the merge's result (outcome.mergedLines) brings each line's own break; any
    // other text has none, and is saved with the file's usual break.
    void setLineSource(ConflictMarkerIndex::LineSource source) { m_lines = std::move(source); }
    void resetText(const QStringList& lines);
    void replaceLines(int first, int removed, const QStringList& added);
    const ConflictMarkerIndex& markerIndex() const { return m_markers; }
    // The conflict blocks read again from the text as it is now.
    void refreshConflicts();
    const QList<ConflictBlock>& conflicts() const { return m_conflicts; }
    // Why the markers of the merged text do not parse; empty while they do.
    const QString& parseError() const { return m_parseError; }
    // A text that is no merge's result (a preview of the base): no block stands for a place in
    // the base any more.
    void forgetMadeConflicts() { m_madeConflicts.clear(); }

    // The cursor of the merged text is on `line`: the block there becomes current (-1 for none).
    // True when that is another block than the branch panes last showed.
    bool setCursorLine(int line);
    int currentConflict() const { return m_current; }
    // Where Next and Previous go from the current block, round the end; -1 without conflicts.
    int nextConflict() const;
    int previousConflict() const;
    // A new result makes its first conflict current, so that a take acts on it at once; the line
    // to put the cursor on, once, or -1. The user's own move of the cursor cancels it.
    int takeFirstConflictLine();
    void cursorMovedByUser() { m_firstConflictPending = false; }
    // The first base line (0-based) of block `index`, where the merge made it; -1 for a block
    // changed by hand, whose place in the base is not known.
    int baseStartOf(int index) const;

    // Block `index` gives way to its `side` section. The take waits for the view's replaceLines
    // of it, which then keeps the section's lines behind as they are rather than matching them by
    // their shown text (a line of another section may show alike with another break).
    ConflictTake take(int index, ConflictSide side);
    // Every block gives way to its section, the last first, so that each edit leaves the lines of
    // those still to come where they were parsed.
    QList<ConflictTake> takeAll(ConflictSide side);

    // The counter: "Conflict N of M" inside a block, "Conflicts left: M" outside, and that the
    // markers do not parse when they do not; whether conflicts are open (for its colour), its tip,
    // and every text it can show for this merge, so that it keeps one width.
    QString counterText() const;
    QString counterToolTip() const;
    bool counterShowsOpenConflicts() const { return !m_parseError.isEmpty() || !m_conflicts.isEmpty(); }
    QStringList counterTexts() const;
    // The status line while the user edits.
    QString editingStatus() const;

    // Whether the merged text differs from the merge's result or the last save, as the view tells
    // after each change of it; cleared by a merge and by a save.
    bool hasUnsavedChanges() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // Whether a save would write anything new: edits not saved yet, or a merge's result that has
    // not gone to a file of the user's choosing.
    bool hasSomethingToSave() const { return m_modified || (hasMerged() && !m_saveTargetConfirmed); }
    // Whether a merge has given the merged text; before it the counter has nothing to count.
    bool hasMerged() const { return !m_inputPaths.isEmpty(); }
    // Before the merged text is replaced (a new merge, a base preview): the edits there.
    QList<MergeQuestion> questionsBeforeReplace() const;

    // Where Save writes without asking; empty until the user has chosen or confirmed a target
    // (the proposed one is an input of the merge).
    QString saveTarget() const;
    // Where the save dialog starts: the proposed or chosen file, in the home folder before any merge.
    QString proposedSavePath() const;
    // What the user is asked before the merged text goes to `path`: the conflicts or marker lines
    // it would write, and for Save as an existing file it would replace.
    QList<MergeQuestion> questionsBeforeSave(const QString& path, bool saveAs) const;
    // `paneLines`: the merged pane's lines as they stand (each block's raw text, with no-break
    // spaces and line separators as typed).
    MergedSaveBytes savedBytes(const QStringList& paneLines, const QString& path) const;
    // Asked last, just before the bytes go to `path`: a file this tab read as an input or last
    // saved, changed on disk since, is not overwritten without the user's word.
    QList<MergeQuestion> questionsBeforeWrite(const QString& path) const;
    // Writes through the one safe writer; on success the text is saved. False with the system's
    // reason in `error`.
    bool write(const QString& path, const QByteArray& bytes, QString* error);
    // The user chose `path` in Save as and the text went there: Save writes there from now on.
    void confirmSaveTarget(const QString& path);

signals:
    // The inputs could not be read; nothing changed.
    void mergeFailed(const QString& message);
    // A merge's result: the view puts `outcome.mergedLines` in (resetText) and the rows in the
    // branch panes. Its inputs are this controller's from now on.
    void mergeFinished(const ThreeWayMergePaths& paths, const ThreeWayMergeOutcome& outcome);

private:
    // What resetText makes of a merged text: its markers, and the lines and breaks a save writes
    // for it. For a merge's result it is made on the merge's thread: a million lines take a fifth
    // of a second to index and check against the result, which would hold the window.
    struct PreparedText {
        // The lines it was made for; the view hands them back as they came, sharing their storage.
        QStringList shownLines;
        ConflictMarkerIndex markers;
        QStringList lineTexts;
        QList<LineEnding> lineEndings;
    };
    static PreparedText prepareText(const QStringList& shown, const TextLines& result);
    // The inputs (base, left, right) as they were before the merge read them.
    using InputStamps = std::array<FileStamp, 3>;
    static InputStamps stampsOf(const std::array<QString, 3>& paths);
    void finishPrepared(quint64 generation, const ThreeWayMergePaths& paths, ThreeWayMergeOutcome outcome,
                        PreparedText prepared, const InputStamps& stamps);
    int madeConflictOf(int index) const;
    ConflictTake takeOf(int index, ConflictSide side) const;

    ConflictMarkerIndex m_markers;
    ConflictMarkerIndex::LineSource m_lines;
    // The line behind each line of the merged text, with the break it is written with (None for
    // the file's usual one), kept in step with the text as the marker index is.
    QStringList m_lineTexts;
    QList<LineEnding> m_lineEndings;
    // Takes handed to the view whose replaceLines has not come yet, in the order they are applied.
    QList<ConflictTake> m_pendingTakes;
    // The last merge's result until the view puts it in, and what its thread made of it.
    TextLines m_resultText;
    PreparedText m_preparedResult;
    QList<ConflictBlock> m_conflicts;
    QString m_parseError;
    // The blocks of the last merge as it made them, each with its place in the base.
    QList<ConflictBlock> m_madeConflicts;
    int m_current = -1;
    // The block whose sections the branch panes last showed, and its first line; -1 for none.
    int m_shownConflict = -1;
    int m_shownConflictStart = -1;
    bool m_firstConflictPending = false;
    bool m_modified = false;

    // The inputs of the last merge, whose form the merged text is saved in, and the bytes that
    // did not decode in them.
    MergeInputFile m_base;
    PerSide<MergeInputFile> m_branches;
    MergedFileFormat m_format;
    // The three files the last merge read, absolute: a save over one of them is confirmed first.
    QStringList m_inputPaths;
    InputStamps m_inputStamps;
    // The file the merged text was last written to, absolute, as the write left it.
    QString m_savedPath;
    FileStamp m_savedStamp;
    QString m_saveDir;
    QString m_saveName;
    bool m_saveTargetConfirmed = false;
    // Reading and merging the files; the last member, so that it stops before the rest goes.
    // Closing the tab does not wait for it: a merge of large files may be seconds from its next
    // look at the flag, and the window (or the process) would stay that long.
    BackgroundRun m_run{BackgroundRun::kNoStopWait};
};
