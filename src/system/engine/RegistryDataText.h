#pragma once

#include "core/Side.h"
#include "system/engine/RegistryCompare.h"

#include <QByteArray>
#include <QString>

// How registry types, values and statuses read on screen and in the text export.

// "REG_SZ" and the other known names; any other code as "0x" and its hexadecimal digits.
QString registryTypeName(quint32 type);
// Strings as text (zeros at the end dropped; a multi-string's pieces joined by " | "), DWORD and
// QWORD as hexadecimal and decimal, anything else as at most 64 hexadecimal byte pairs.
QString registryDataText(int type, const QByteArray& data);
// "Same", "Different", "Left only", "Right only", translated; empty for any other code.
QString registryStatusName(RegistryDiffStatus status);
// A value's name as shown: "(default)", translated, for the unnamed value.
QString registryValueNameText(const QString& name);
// One side's data of a compared value as written out whole, a secret's hidden.
QString registryValueDataText(const RegistryValueDiff& value, Side side);

// How much of a value a row or the details show: a line's start, as much as a reader takes in
// there. A word-wrapped label lays out a long unbroken value again for every width it tries, so
// a value of thousands of characters held the window for seconds.
constexpr qsizetype kShownValueChars = 1000;

// `text` as a row or the details show it: past kShownValueChars characters it is cut (never
// inside a surrogate pair) and its whole length is said after the cut.
QString cutValueText(const QString& text);

// `text` with a place to break a line after every `every` characters that hold none, for a
// word-wrapped label: a zero-width space, seen by no reader.
QString breakableText(const QString& text, int every = 64);
