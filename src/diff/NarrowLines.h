#pragma once

#include "diff/LineList.h"
#include "diff/TextLines.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A side's lines made straight from its UTF-8 bytes, with no UTF-16 text of the whole: each line
// whose characters all lie in Latin-1 (any ASCII line, and most lines of real sources) is kept one
// byte a character, in the bytes' own buffer; only the others are kept in UTF-16.
struct NarrowLines {
    QByteArray narrow;           // the 8-bit lines, one after another
    QString wide;                // the lines with a character above U+00FF
    QList<LineList::Span> spans; // into `narrow`; a line in `wide` starts at -1 - start there
    QList<LineEnding> endings;   // as splitTextLines gives them
};

// The lines that decoding the bytes as UTF-8 (a byte order mark at the start skipped) and
// splitTextLines would give, with the same breaks. Takes `bytes` and returns true; returns false
// with `bytes` as they were for UTF-8 that is not valid (where replacement characters go is the
// decoder's to say) and for a text too long for 32-bit spans.
bool splitUtf8Lines(QByteArray& bytes, NarrowLines* lines);
