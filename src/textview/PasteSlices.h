#pragma once

#include "core/SliceTimer.h"
#include "textview/PaneInputHold.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTextCursor>

#include <functional>

class QPlainTextEdit;

// Puts a large paste into a pane a slice at a time, as many slices per turn of the event loop as
// SliceTimer allows, so that the window keeps answering while a text of millions of lines goes
// in, and takes it out and puts it back the same way when it is undone and redone.
//
// Each slice is a step of its own in the document's history, so that Qt's undo replays one slice
// and not the whole paste at once; to the user the slices are one step all the same: wherever the
// history comes to rest between two slices of a paste (an undo, a redo, by any way the pane
// offers), it is carried on a slice per piece to the paste's start or end, in the direction it
// moved. Meanwhile the pane takes no typing, no shortcut and no drop (PaneInputHold). An edit made to the document by other means (an undo, a
// new text) ends a paste where it stands, and what had gone in is then one step.
class PasteSlices : public QObject
{
public:
    // Pastes up to this many characters go in at once.
    static constexpr qsizetype kSliceChars = 8 * 1024;

    explicit PasteSlices(QPlainTextEdit* pane);

    // Replaces the selection of `at` with `text`; the cursor goes to the end of the text once
    // all of it is in.
    void paste(const QTextCursor& at, const QString& text);
    // A paste, or an undo or a redo of one, is still going.
    bool isPasting() const { return !pending.isEmpty() || walkTo >= 0; }
    // The next undo (or redo) is of a large paste, which goes on in slices.
    bool pasteIsNext(bool redo) const;
    // Puts the rest of the paste in, or ends its undo or redo, now.
    void finishNow();
    // Called once a redo of a paste has put its last slice back.
    void setAfterRedo(std::function<void()> call) { afterRedo = std::move(call); }

private:
    // Where the document's history stands (QTextDocument::availableUndoSteps) before and after
    // the slices of one paste.
    struct PastedSteps {
        int before = 0;
        int after = 0;
    };

    // One piece of the work under way; false when none is left.
    bool putPiece();
    // Puts the next slice in; false when none is left.
    bool putSlice();
    void putIn(const QString& text);
    // Undoes or redoes one slice of a paste; false once the history is at the paste's start or end.
    bool walkSlice();
    void stopPasting();
    void stopWalking();
    void notePaste(int before, int after);
    void onContentsChange();
    void onUndoCommandAdded();

    QPlainTextEdit* pane;
    QTextCursor cursor;
    QString pending;
    qsizetype putUpTo = 0;
    bool putting = false;
    QList<PastedSteps> pastes;
    int pasteBefore = 0;
    // Where the history stood after the last change seen, to tell an undo from a redo.
    int seenSteps = 0;
    // Where an undo or a redo of a paste takes the history; -1 while none goes.
    int walkTo = -1;
    std::function<void()> afterRedo;
    PaneInputHold input;
    SliceTimer turns;
};
