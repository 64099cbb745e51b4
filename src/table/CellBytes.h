#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A table keeps its cells as the bytes of their text in UTF-8: the file's own bytes for most
// tables, and half the room of UTF-16 for any. A decoded text may hold lone surrogates (the bytes
// a decoding kept, core/FileSystemName), which UTF-8 has no form for: each is written as the three
// bytes UTF-8's pattern gives its code point, which no valid UTF-8 holds. Every text so has bytes
// of its own, equal exactly where the texts are equal, and comes back from them unchanged.

// The bytes of the text.
QByteArray cellBytes(QStringView text);
// The text of bytes made by cellBytes, or of any valid UTF-8.
QString cellText(QByteArrayView bytes);
