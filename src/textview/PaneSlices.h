#pragma once

#include "core/SliceTimer.h"

#include <QString>

class DiffTextEdit;

// Puts the rows that DiffTextEdit::setLines gives into the document a piece of
// SliceTimer::kPieceLines at a time, the first at once and the rest as many per turn of the event
// loop as SliceTimer allows, so that the window keeps answering while a large document is built.
class PaneSlices
{
public:
    explicit PaneSlices(DiffTextEdit* view);

    // The text of the first slice of the view's rows, one line per row; the slices of any rows
    // given before are dropped.
    QString start();
    // The document holds a block for every row: an update put them in.
    void markAllIn();
    bool allIn() const;
    // Puts the next slice in once input has had its turn, unless done.
    void queueNext();
    // Puts every remaining row in now.
    void fillNow();

private:
    void append(int count);

    DiffTextEdit* view;
    // Rows whose blocks are in the document.
    int filledRows = 0;
    SliceTimer turns;
};
