#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// An APE tag (version 1 or 2) that ends at a given offset of a file, as taggers append one to an
// MP3 before its ID3v1 tag: where it starts, header included, and its items by key in the tag's
// order, text items by their text and binary ones by their size and digest.
struct ApeTag
{
    qint64 start = 0;
    QList<QPair<QString, QString>> items;
};

// The tag whose footer ends at `end`, when one does and it lies wholly at or after `notBefore`.
// The file is untrusted: every size is checked against the tag's bytes, and a tag larger than a
// tagger would ever write is not taken for one.
std::optional<ApeTag> readApeTagEndingAt(QFile& file, qint64 end, qint64 notBefore);
