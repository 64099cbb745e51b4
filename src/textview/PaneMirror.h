#pragma once

#include "diff/DiffLine.h"
#include "textview/PaneUpdate.h"

#include <QList>
#include <QScopedValueRollback>

class QTextDocument;

// A pane's copy of its blocks' texts and filler marks, made at the first snapshot or edit after
// the pane was given its rows (from the rows while the document shows them as given, else by a
// walk over the document) and kept up to date as the document changes, so that a snapshot costs
// nothing. It counts every change to the document, so that an update planned from a snapshot is
// applied only to what the snapshot saw.
class PaneMirror
{
public:
    explicit PaneMirror(const QTextDocument* document);

    // While held, changes to the document count but the copy does not follow them: the holder
    // says what the blocks hold afterwards (take) or drops the copy.
    class Untracked
    {
    public:
        explicit Untracked(PaneMirror& mirror)
            : rollback(mirror.byHand, true)
        {
        }

    private:
        QScopedValueRollback<bool> rollback;
    };

    quint64 revision() const { return contentRevision; }
    PaneSnapshot snapshot(Side side);
    // A pane that is only looked at needs no copy; the next snapshot walks the document.
    void drop();
    // The document now shows every one of `rows` as given, with the filler marks the rows call
    // for when `marked`, else with none.
    void noteRowsShown(const QList<DiffLine>& rows, Side side, bool marked);
    void forgetRows();
    // The blocks now hold `texts` with `fillerMarks`.
    void take(const QStringList& texts, const QList<bool>& fillerMarks);
    // The blocks before the one at `position` and after the one at `position + added` are as
    // they were, the ones before in the same places and the ones after at the same distance from
    // the end; the blocks in between replace as many old ones as it takes to give the new block
    // count.
    void followChange(int position, int added);

private:
    // From then on followChange keeps the copy up to date.
    void keep();
    void walkDocument();
    bool documentShowsRows() const;

    const QTextDocument* document;
    quint64 contentRevision = 0;
    PaneSnapshot mirror;
    bool kept = false;
    bool byHand = false;
    // The rows whose texts and marks the document shows exactly, while no change came after
    // `rowsRevision`: the copy is made from them, far quicker than from the document.
    QList<DiffLine> rowsInDocument;
    Side rowsSide = Side::Left;
    quint64 rowsRevision = 0;
    bool rowsHeld = false;
    bool rowsMarked = false;
};
