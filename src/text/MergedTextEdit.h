#pragma once

#include "textview/PlainTextPane.h"
#include "core/SliceTimer.h"

#include <QStringList>
#include <QTextCursor>

// The merge tab's merged text: a plain text editor that takes a long text slice by slice, hands
// every change of it on as the lines it replaced, and frames the conflict block the takes act
// on, as the diff views frame the block the user is at. Its lines are not wrapped: each stays one
// row, as in the branch panes beside it.
class MergedTextEdit : public PlainTextPane
{
    Q_OBJECT
public:
    explicit MergedTextEdit(QWidget* parent = nullptr);

    // Puts in a text of the tab's own (not an edit): the first lines at once, the rest slice by
    // slice on later turns of the event loop (SliceTimer), read-only until all are in (filled()):
    // a million lines put in at once hold the window for seconds.
    void setLines(QStringList lines);
    // Some lines are still to go in.
    bool isFilling() const { return !pendingLines.isEmpty(); }
    // True while a text of the tab's own goes in: no change then is the user's.
    bool isPuttingIn() const { return puttingIn; }
    // Whatever works on the text as a whole needs all of it in the pane.
    void finishFill();
    // Lines first..last (0-based) of the text, those still to go in included, and whole where
    // the pane shows them cut.
    QStringList linesBetween(int first, int last) const;
    // The text has a line too long to edit (kMaxEditableLineChars): the pane shows such lines cut
    // and stays read-only, while linesBetween still gives every line whole.
    bool isShownCut() const { return !wholeLines.isEmpty(); }

    // Lines first..last give way to `lines`; no line is left behind for none, so the break after
    // them goes too (the one before them when they end the text). The cursor after the new text.
    QTextCursor replaceLines(int first, int last, const QStringList& lines);
    // Puts the cursor at the start of `line`, in the middle of the view.
    void goToLine(int line);

    // Frames lines first..last (0-based); -1, -1 for no frame.
    void setFramedLines(int first, int last);
    int framedFirst() const { return frameFirst; }
    int framedLast() const { return frameLast; }

signals:
    // Lines [first, first + removed) of the text gave way to `added`, by the user or the tab.
    void linesReplaced(int first, int removed, const QStringList& added);
    // The last lines of a long text went in.
    void filled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onContentsChange(int position, int removed, int added);
    void appendLines(int count);

    int frameFirst = -1;
    int frameLast = -1;
    // The text while it is still going in, slice by slice; empty once all is in.
    QStringList pendingLines;
    // The text as given when the pane shows some of its lines cut; empty otherwise.
    QStringList wholeLines;
    int filledLines = 0;
    SliceTimer fillTurns{[this] {
        appendLines(SliceTimer::kPieceLines);
        return isFilling();
    }};
    bool puttingIn = false;
    // The line count before the change being handled.
    int knownBlockCount = 1;
};
