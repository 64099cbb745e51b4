#pragma once

#include "diff/DiffRows.h"

#include <QString>

// The HTML report of a text compare's rows: one self-contained page with the compared paths, a
// table row per aligned row and a summary of the counts. The files' texts are data, never markup.
QString textCompareHtmlReport(const DiffRows& rows, const QString& leftPath, const QString& rightPath);

// Writes that report to `path`; writes nothing while there are no rows. False, with the reason in
// `error`, when the file could not be written.
bool writeTextCompareHtmlReport(const DiffRows& rows, const QString& leftPath, const QString& rightPath,
                                const QString& path, QString* error);
