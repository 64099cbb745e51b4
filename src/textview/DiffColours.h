#pragma once

#include "diff/DiffLine.h"

#include <QColor>

// The colours a diff view paints with. The light theme's are the long-standing ones; the dark
// theme has its own with the same meaning, dark enough that the white text and the syntax
// colours on them keep a contrast of at least 4.5:1.
struct DiffColours {
    QColor addedRow;          // an Added row in a right view
    QColor addedText;         // its text, and the changed characters' text in a right view
    QColor removedRow;        // a Removed row in a left view
    QColor modifiedLeftRow;
    QColor modifiedRightRow;
    QColor changedLeft;       // changed characters in a left view
    QColor changedLeftText;   // invalid: the characters keep their own colour
    QColor changedRight;
    QColor changedRightText;
    QColor foldedRow;         // the first row of a folded region
    QColor searchMatch;
    QColor alternateRow;      // every other row; invalid where the theme shades none
};

// The colours of the theme in force.
const DiffColours& diffColours();

// How a row of one kind looks on one side, in the theme in force: its background and text colour
// (invalid where the row keeps the view's own), and the marks of its changed characters.
struct RowColours {
    QColor background;
    QColor text;
    QColor changed;
    QColor changedText;
};
RowColours rowColours(DiffLineKind kind, Side side);
