#pragma once

#include "diff/TextLines.h"

#include <QByteArray>
#include <QByteArrayView>

// Whether the bytes are all below 0x80, looked at eight at a time.
bool isPlainAscii(QByteArrayView bytes);

// Whether the bytes are UTF-8 that the decoder takes whole: no overlong forms, surrogates or
// code points above U+10FFFF, and no sequence cut short.
bool isValidUtf8(QByteArrayView bytes);

// A side's lines made straight from its bytes, valid UTF-8 (isValidUtf8), with no UTF-16 text of
// the whole: the same lines and breaks as decoding the bytes (a byte order mark at the start
// skipped) and splitTextLines give. Each line whose characters all lie in Latin-1 (any ASCII
// line, and most lines of real sources) is kept one byte a character, in the bytes' own buffer;
// only the others are kept in UTF-16.
TextLines splitUtf8Lines(QByteArray bytes);
