#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "table/TableCompare.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>

class RunProgress;

// One whole table compare as the tool runs it off the GUI thread: both files read and decoded,
// parsed and compared.

// Files above this size are not read: the parse holds the file's text and where every field lies
// in it at once, and the two grids must stay responsive.
constexpr qint64 kTableFileLimitBytes = 52428800;
constexpr int kTableFileLimitMb = 50;

struct TableCompareJob {
    PerSide<QString> paths;
    // Each side's encoding id, as the text compare's chooser gives it; "auto" detects it.
    PerSide<QString> encodings{{QStringLiteral("auto"), QStringLiteral("auto")}};
    QChar delimiter = u',';
    int keyColumn = -1; // the chosen column; used only while it names one of the key titles
    bool hasHeader = true;
};

struct TableCompareOutcome {
    QString error;        // set when nothing was compared; the result is then empty
    QStringList keyTitles; // what a key can be chosen from: the first record's titles with a header
    int keyColumn = -1;    // the key column the compare used
    std::shared_ptr<const TableCompareResult> result;
    bool cancelled = false; // the flag stopped the run; nothing else is set
    PerSide<bool> binary{}; // the side's file looks like binary data, not a table of text
};

// The text of a table file's bytes, decoded with `codec`, the converter of the side's encoding
// (detected or chosen), so that cells in a legacy encoding stay distinct and a byte that does not
// decode stays a kept byte: exactly what the text core's decoding gives, but a large UTF-8 text is
// decoded in pieces that look at `cancel` between them. A raised `cancel` may give an empty text.
QString decodeTableText(const QByteArray& bytes, const QString& codec, const CancelFlag* cancel = nullptr);

// Never fails: a refusal or read error comes back in `error`. Both files are read and parsed at
// once; a raised `cancel` stops the run within moments (the row matcher's one step aside) and
// gives an outcome that says so. Parsing fills the first kTableParsePercent of `progress`,
// building the rows the rest.
TableCompareOutcome runTableCompare(const TableCompareJob& job, const CancelFlag* cancel,
                                    RunProgress* progress = nullptr);

constexpr int kTableParsePercent = 60;
