#pragma once

#include "diff/TextLines.h"

#include <QByteArray>
#include <QByteArrayView>

// A side's lines made straight from its UTF-8 bytes, with no UTF-16 text of the whole: the same
// lines and breaks as decoding the bytes (a byte order mark at the start skipped) and
// splitTextLines give. Each line whose characters all lie in Latin-1 (any ASCII line, and most
// lines of real sources) is kept one byte a character, in the bytes' own buffer; only the others
// are kept in UTF-16. Takes `bytes` and returns true; returns false with `bytes` as they were for
// UTF-8 that is not valid (where replacement characters go is the decoder's to say) and for a
// text too long for 32-bit spans.
bool splitUtf8Lines(QByteArray& bytes, TextLines* lines);

// Whether the bytes are all below 0x80, looked at eight at a time.
bool isPlainAscii(QByteArrayView bytes);
