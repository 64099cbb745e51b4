#pragma once

#include "core/Side.h"

#include <QByteArray>
#include <QString>

// How much of a file's start is looked at to tell text from binary data: enough for any header
// of a binary format, little enough to read at once before a compare.
constexpr qint64 kBinarySniffBytes = 8192;

// Whether the bytes (a file's start) look like binary data rather than text: a text file in an
// encoding the text compare reads holds no zero byte unless it is UTF-16 with its byte order
// mark, and few control characters besides tabs, line breaks, form feeds and escapes.
bool looksLikeBinary(const QByteArray& head);

// The start of the file at `path` run through looksLikeBinary; false when it cannot be read.
bool fileLooksLikeBinary(const QString& path);

// Which of two sides look binary, as a warning says it: "The left file looks like a binary file."
// Empty when neither does.
QString binarySidesText(const PerSide<bool>& binary);
