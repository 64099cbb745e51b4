#pragma once

#include "core/SliceTimer.h"
#include "textview/PaneInputHold.h"
#include "textview/PaneUpdate.h"

class DiffTextEdit;
class QTextDocument;

// Brings a DiffTextEdit's document to the rows of a PaneUpdate a piece at a time: after a large
// paste the re-compare gives the other pane a filler row for every line pasted, a million
// perhaps, and each block costs Qt about a microsecond. The first pieces go in at once, so that
// the update of an ordinary edit is in before the window turns; the rest go in on later turns, for
// as long per turn as SliceTimer allows, so that the window keeps answering.
//
// Until the last piece is in, the blocks before the next edit are as the update leaves them and
// those from there on as they were, and the pane's copy of its blocks (PaneMirror) follows each
// piece: a snapshot taken meanwhile holds exactly what the document holds. The pane takes no
// typing meanwhile, as during a paste (PaneInputHold). The pieces are one bookkeeping step in the
// document's history, which the user's undo passes over (BookkeepingEdit). A change to the
// document by other means (an undo by the editor's own slot, a new text) leaves the rest stale: it
// is dropped, and the re-compare that change brings about takes over, as does a newer update.
class PaneRebuild
{
public:
    explicit PaneRebuild(DiffTextEdit* view);

    // Sets out for the update's rows; the view's cursor, selection and top row are kept on their
    // text once all is in.
    void start(const PaneUpdate& update);
    bool isRunning() const { return running; }
    // Puts the rest in now.
    void finishNow();
    // Leaves the rest undone: a newer update takes over from what the document holds now.
    void drop();

private:
    // Where the view's cursor, selection and top row lay when the update started, by block and
    // column.
    struct ViewPlace {
        int anchorRow = 0;
        int anchorColumn = 0;
        int positionRow = 0;
        int positionColumn = 0;
        int topRow = 0;
        int topLineOffset = 0;
    };

    // One piece: the next edits and marks within a stretch of blocks; false once all are in.
    bool putPiece();
    // Gives the next blocks whose marks are final the mark their rows call for, up to `budget`.
    int putMarks(QTextDocument* doc, int beforeBlock, int budget);
    // The document was changed since the last piece by something else.
    bool isStale() const;
    void noteDocument();
    void finish();
    void end();

    DiffTextEdit* view;
    PaneUpdate update;
    ViewPlace place;
    qsizetype nextEdit = 0;
    qsizetype nextMark = 0;
    bool running = false;
    bool stepMade = false;
    // The document as the last piece left it, to tell a change by something else.
    int characters = 0;
    int blocks = 0;
    int undoSteps = 0;
    int redoSteps = 0;
    PaneInputHold input;
    SliceTimer turns;
};
