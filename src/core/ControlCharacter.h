#pragma once

#include <QStringView>

// Whether the text holds a control character, C0 (below a space) or DEL: a name or word holding
// one may show as another in a listing or on a terminal, or change what a command line means.
bool hasControlCharacter(QStringView text);
