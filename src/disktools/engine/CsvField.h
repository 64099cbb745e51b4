#pragma once

#include <QString>

// One field of a CSV line as RFC 4180 writes it: in double quotes, with every quote doubled, when
// it holds a comma, a quote or a line break; otherwise as it is.
QString quoteCsvField(const QString& text);

// A text that a spreadsheet would take for a formula (it starts with "=", "+", "-" or "@") with a
// "'" in front, so that opening an export never runs what a file name says.
QString withoutFormulaStart(const QString& text);
