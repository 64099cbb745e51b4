#pragma once

#include "diff/TextEncoding.h"
#include "diff/TextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The input files of a three-way merge, read for merging, and the form in which the merged text
// is written back: the inputs' own encoding and line breaks, not one fixed form.

// A merge reads each input whole and merges on the lines; larger files are refused rather than
// held three times over (bytes, text, lines) while the merge runs.
constexpr qint64 kMergeFileLimitBytes = 52428800;

struct MergeInputFile {
    // CR LF, LF and a lone carriage return all end a line; a text that ends with a break has an
    // empty last line, so that the final break takes part in the merge like any line.
    QStringList lines;
    QString codecName;             // the converter the bytes were decoded with (detected)
    bool byteOrderMark = false;    // the bytes began with one
    TextDecodeReport decodeReport; // whether some bytes did not decode
    LineEnding lineEnding = LineEnding::None; // the break most lines end with; None when none has one
};

// Reads and decodes a whole file. On failure returns false with the reason in `error`: "File
// does not exist", "File too large (>50 MB)", "Cannot open file", or the refusal of a path
// that names a folder, device, pipe or socket.
bool readMergeFileLines(const QString& path, MergeInputFile* file, QString* error);
// The same file as one text with line feeds for breaks, for showing it.
bool readMergeFileText(const QString& path, QString* text, QString* error);

// How the merged text is written: each property (encoding with its byte order mark, line break)
// follows the branch that changed it from the base, the left one when both did.
struct MergedFileFormat {
    QString codecName = QStringLiteral("UTF-8");
    bool byteOrderMark = false;
    // None only when no input has a line break at all; the merged text then breaks with CR LF.
    LineEnding lineEnding = LineEnding::None;
};
MergedFileFormat mergedFileFormat(const MergeInputFile& base, const MergeInputFile& left,
                                  const MergeInputFile& right);

// The bytes of a merged text (lines separated by line feeds, as the merge pane holds them) in
// `format`; characters the encoding cannot hold are listed in `report`.
QByteArray encodeMergedText(const QString& text, const MergedFileFormat& format,
                            TextEncodeReport* report = nullptr);
