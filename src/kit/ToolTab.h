#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QMimeData;
class QObject;
struct ComparePaths;
struct SessionCapture;
struct SessionTabEntry;

// What the main window knows of a tool in one of its tabs: its kind, its start on given paths,
// its session (read back, reopened, recorded when a run finishes), its report, its unsaved edits
// and its Edit menu. The window opens, starts, saves, reopens and closes the tools through this,
// not through their widgets.
// Each tool implements it in a file of its own beside the tool.
class ToolTab
{
public:
    virtual ~ToolTab() = default;

    // The session type keyword of the tool.
    virtual QString toolKind() const = 0;

    // The session the tool's fields show: its paths, trimmed, and its options where it has any.
    // False for a tool whose fields say nothing of its session; its tab is then known by the
    // session it was tagged with alone.
    virtual bool captureSession(SessionCapture* capture) const = 0;

    // Fills the tool's path fields and starts it with its options as they are, as a compare asked
    // for on the command line, by another tool or by a file manager does.
    virtual void startWithPaths(const ComparePaths& paths) = 0;
    // Fills the tool from a record and starts it, as a reopened session does: what the record
    // sets beyond its paths (the options, the archive compare's mode), then its paths as
    // startWithPaths takes them.
    virtual void restoreSession(const SessionTabEntry& record) = 0;
    // For a record read from a file: a tool whose start would run an outside program or read the
    // live system fills itself from the record and waits for the user; true when it did so (it
    // has then not started), false when it may start as restoreSession does.
    virtual bool fillWithoutStarting(const SessionTabEntry& record);
    // The button that starts a tool filled without starting (untranslated), named to the user
    // in the tab's status; null when the tab says nothing.
    virtual const char* startButtonText() const { return nullptr; }
    // Shows a line in the tool's status line, such as why it waits; nothing for a tool without
    // one.
    virtual void showStatus(const QString& text);

    // Calls `record` with the history entry of every run the tool finishes (its name and paths;
    // the type and the time are the caller's), while `context` lives. Nothing for a tool whose
    // runs are recorded elsewhere or not at all.
    using RunRecorder = std::function<void(const SessionTabEntry& run)>;
    virtual void recordFinishedRuns(QObject* context, const RunRecorder& record);

    // A report the command line asks for: once the tool's result is complete, the tool writes it
    // as HTML to `path` and calls `done` with whether it was written and, if not, why; while
    // `context` lives. False, and nothing is called, for a tool that writes no report.
    using ReportDone = std::function<void(bool written, const QString& reason)>;
    virtual bool writeReportWhenDone(QObject* context, const QString& path, const ReportDone& done);

    // Files dragged from a file manager anywhere over the tool, whichever child Qt would hand the
    // drag to, which the window passes on to the tool; false for a tool that takes none this way.
    virtual bool takesRoutedDrops() const { return false; }
    // Makes the tool the one drop target of its children, before its tab exists.
    virtual void prepareRoutedDrops() {}
    // A step of a routed drag, for the tool's drop log.
    virtual void logRoutedDrop(const QString& message);
    // The files dropped, at a position in the tool.
    virtual void takeRoutedDrop(const QMimeData* mime, QPoint position);

    // Text the user edited and has not saved yet, which the window asks about before a close.
    virtual bool hasUnsavedChanges() const { return false; }
    // Saves every edited part; false when one of them was not saved (refused, failed or
    // cancelled by the user), so that the caller keeps the tool open.
    virtual bool saveUnsavedChanges() { return true; }

    // The window's Edit menu, shown only over a tool that offers it.
    enum class EditCommand { Undo, Redo, Cut, Copy, Paste, SelectAll, UndoLeft, RedoLeft, UndoRight, RedoRight };
    virtual bool offersEditMenu() const { return false; }
    virtual bool isEditingOn() const { return false; }
    virtual void switchEditing(bool on);
    virtual bool canRunEditCommand(EditCommand command) const;
    virtual void runEditCommand(EditCommand command);
    // Calls `changed` whenever what canRunEditCommand answers may have changed (an edit, an
    // undo, editing switched, a run started or ended), while `context` lives, so that the keys of
    // the commands answer without the menu being opened first.
    virtual void followEditState(QObject* context, const std::function<void()>& changed);
};
