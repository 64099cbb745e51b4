#pragma once

#include <QList>
#include <QString>

// An 8-bit TIFF whose alpha is stored unassociated (its colours as they are, not multiplied by
// their alpha) is decoded by libtiff premultiplied, and a colour under a low alpha loses most of
// its bits before anything can compare it. Marked as alpha of no stated kind, the same samples
// come out as stored: Qt's reader then hands them over as plain ARGB.
// The places in the file of the extra-sample marks that say "unassociated", one 16-bit value each,
// of every directory (page) of an RGB TIFF with an alpha sample; empty for any other file, a
// BigTIFF or a damaged directory chain (those decode as before).
QList<qint64> unassociatedAlphaMarks(const QString& path);
