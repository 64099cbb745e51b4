#pragma once

#include "textview/SliceTimer.h"

#include <QObject>
#include <QString>
#include <QTextCursor>

class QPlainTextEdit;

// Puts a large paste into a pane a slice at a time, as many slices per turn of the event loop as
// SliceTimer allows, so that the window keeps answering while a text of millions of lines goes
// in. The slices make one undo step: the first opens it, each later one joins it. Meanwhile the
// pane takes no typing, no shortcut and no drop, which would land inside the paste or act on the
// text half pasted; an edit made to the
// document by other means (an undo, a new text) ends the paste where it stands.
class PasteSlices : public QObject
{
public:
    // Pastes up to this many characters go in at once.
    static constexpr qsizetype kSliceChars = 8 * 1024;

    explicit PasteSlices(QPlainTextEdit* pane);

    // Replaces the selection of `at` with `text`; the cursor goes to the end of the text once
    // all of it is in.
    void paste(const QTextCursor& at, const QString& text);
    bool isPasting() const { return !pending.isEmpty(); }
    // Puts the rest of the paste in now.
    void finishNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the next slice in; false when none is left.
    bool putSlice();
    void stopPasting();
    void onContentsChange();

    QPlainTextEdit* pane;
    QTextCursor cursor;
    QString pending;
    qsizetype putIn = 0;
    bool putting = false;
    SliceTimer turns;
};
