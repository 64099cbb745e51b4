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
// One side's data of a compared value as shown, a secret's hidden.
QString registryValueDataText(const RegistryValueDiff& value, Side side);
