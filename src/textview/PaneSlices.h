#pragma once

#include "textview/SliceTimer.h"

#include <QString>

class DiffTextEdit;

// The first slice: as many rows as fill a screen many times over, shown at once.
constexpr int kFirstSliceRows = 2000;
// The later rows go in pieces of this many, as many per turn of the event loop as SliceTimer
// allows: a fixed count per turn would hold the window longer on a busy machine.
constexpr int kSliceRows = 1000;

// Puts the rows that DiffTextEdit::setLines gives into the document a slice at a time, one slice
// per turn of the event loop, so that the window keeps answering while a large document is built.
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
