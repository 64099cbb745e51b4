#pragma once

#include <QString>
#include <QtGlobal>

// A count with its noun, the noun singular for exactly one: countText(1, "%1 line", "%1 lines")
// gives "1 line". Both forms are source texts of the program's translation context (Chinese has
// the one form for both), each with %1 (or %L1) for the count.
QString countText(qint64 count, const char* one, const char* many);
// "1 line", "2 lines".
QString lineCountText(qint64 lines);
