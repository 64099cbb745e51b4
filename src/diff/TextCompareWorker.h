#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "core/SystemError.h"
#include "diff/DiffRows.h"
#include "diff/TextEncoding.h"
#include "diff/TextLines.h"
#include "diff/TextSessionSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Everything one run needs, copied into the worker when it starts.
struct TextCompareJob {
    PerSide<QString> paths;
    PerSide<bool> present{}; // the side names an existing regular file; a missing side compares as empty
    TextSessionSettings settings;
    PerSide<QString> encodingIds{{QStringLiteral("auto"), QStringLiteral("auto")}};
    // A side's replacement rules, as in TextSessionSettings::replaceFind/replaceWith.
    PerSide<QStringList> find;
    PerSide<QStringList> with;
};

// What the tool keeps of a side's bytes once they are decoded: all that saving, the format bars
// and the header ask of them later, so that no second copy of the file stays beside its text.
struct SourceBytesFacts {
    qint64 size = 0;               // of the bytes read; 0 for a side that is not present
    QString detectedLabel;         // what detectEncoding says of them
    QString lineEndings;           // summarizeLineEndings of them
    bool byteOrderMark = false;    // they begin with their encoding's byte order mark, which a save keeps
    TextDecodeReport decodeReport; // the converter the text was decoded with, and whether it replaced bytes
    // What the header calls the encoding they were read in: the detected label, said to be a guess
    // where detection is not sure (detectedLabelText), or the encoding the user picked.
    QString headerLabel;
};

// What one run ends with: its rows, or else a failure text for the tool's status.
struct TextCompareOutcome {
    QString failure; // "Compare cancelled", "Cannot open … file: …" or the refusal of a path that is
                     // not a regular file; empty when there are rows
    DiffRows rows; // reading their texts from the files' lines
    PerSide<QString> paths;
    QString header; // "Left: <encoding> [<line endings>] | Right: …"
    PerSide<QString> suffixes; // of the file names as they are
    bool cancelled = false; // the flag was raised while the pipeline ran
    PerSide<SourceBytesFacts> bytes;
    PerSide<DecodedFile> files; // the lines the rows' line numbers of that side index
};

// "Left: <encoding> [<line endings>] | Right: …" for the sides' facts.
QString compareHeader(const PerSide<SourceBytesFacts>& bytes);

// Both sides of a job read and decoded: what a run compares and what its header says of them.
struct TextCompareInput {
    QString failure; // as in TextCompareOutcome; empty when both sides were read
    QString header;
    PerSide<SourceBytesFacts> bytes;
    PerSide<DecodedFile> files;
};

// The first half of a run: refuses a path that is not a regular file, reads and decodes both
// sides. Looks at `cancel` at its start, after reading both files and after decoding them. The
// bytes are let go once decoded.
TextCompareInput readCompareInput(const TextCompareJob& job, const CancelFlag* cancel);

// The body of one run: refuses a path that names a folder, device, pipe or socket before opening
// anything, reads and decodes both files, applies the replacement rules and runs the text
// pipeline. Looks at `cancel` at its start, after reading and after decoding both files, at the
// pipeline's steps (see computeTextDiff) and after the pipeline.
// Runs on a worker thread; touches nothing shared but the flag.
TextCompareOutcome textCompareWorker(const TextCompareJob& job, const CancelFlag* cancel);

// Rows for two sides' lines. The replacement rules of each side and the pipeline's normalising
// shape only what is compared: every row holds the lines as given, and a side without a line in
// a row has an empty text there. The rows read their texts from the lists given, which they share.
// A run that `cancel` stops gets no rows. Given the sides' decode reports, lines of one text
// whose bytes differ are compared as different (withByteFormKeys). Given the sides' line breaks
// (one per line) and with line endings counted, lines whose breaks differ are different lines.
DiffRows compareUserLines(const PerSide<LineList>& lines, const TextSessionSettings& settings,
                          const PerSide<QStringList>& find, const PerSide<QStringList>& with,
                          const CancelFlag* cancel = nullptr, const PerSide<const TextDecodeReport*>& reports = {},
                          const PerSide<const QList<LineEnding>*>& endings = {});

// Replaces, line by line and rule by rule, every find[i] by with[i] (empty when missing); an
// empty find text is skipped. Plain, case-sensitive text; the number of lines never changes.
// A raised `cancel` leaves the lines after it as they were.
void applyReplacementRules(QStringList* lines, const QStringList& find, const QStringList& with,
                           const CancelFlag* cancel = nullptr);

// Reads a whole file as it is now; false when it cannot be opened or read, with the system's
// reason in `reason`.
bool readSideBytes(const QString& path, QByteArray* bytes, QString* reason = nullptr);

// A side's bytes decoded in `encodingId` ("auto": the encoding detected for them): its lines and
// what is kept of the bytes. A raised `cancel` leaves the text unsplit, with no lines. Bytes
// handed over (moved in) are let go before the lines are made.
struct DecodedSource {
    SourceBytesFacts bytes;
    DecodedFile file;
};
DecodedSource decodeSource(QByteArray raw, const QString& encodingId, const CancelFlag* cancel = nullptr);

// "CRLF", "LF", "CR", "Mixed" or "N/A". UTF-16 text with a byte order mark is read in code units.
// In a text with line feeds a lone carriage return is part of a line and counts as no break.
QString summarizeLineEndings(const QByteArray& bytes);
