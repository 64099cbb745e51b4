#pragma once

#include "diff/DiffRows.h"

#include <QString>

// The HTML report of a text compare's rows: one self-contained page with the compared paths, a
// table row per aligned row and a summary of the counts. The files' texts are data, never markup.
QString textCompareHtmlReport(const DiffRows& rows, const QString& leftPath, const QString& rightPath);
