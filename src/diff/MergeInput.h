#pragma once

#include "diff/TextEncoding.h"
#include "diff/TextLines.h"
#include "diff/ThreeWayMerge.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The input files of a three-way merge, read for merging, and the form in which the merged text
// is written back: the inputs' own encoding and line breaks, not one fixed form.

// A merge reads each input whole and merges on the lines; larger files are refused rather than
// held three times over (bytes, text, lines) while the merge runs.
constexpr qint64 kMergeFileLimitBytes = 52428800;
// What the merge says of a file over kMergeFileLimitBytes, and of a paste that would make the
// merged text larger.
QString mergeFileTooLargeText();

struct MergeInputFile {
    // Each line with its break but the final line feed (mergeLineKey): the merge compares lines
    // as they stand in the file, as git does, so that a break changed on a line is a change like
    // any other. A text that ends with a break has an empty last line, so that the final break
    // takes part in the merge like any line.
    QStringList lines;
    // Each line's own break, which it is written with wherever the merged text takes it from
    // this input (mergedTextOf); None for the last line.
    QList<LineEnding> endings;
    QString codecName;             // the converter the bytes were decoded with (detected)
    bool byteOrderMark = false;    // the bytes began with one
    TextDecodeReport decodeReport; // whether some bytes did not decode
    LineEnding lineEnding = LineEnding::None; // the break most lines end with; None when none has one
};

// A line of a text that breaks at line feeds, as the merge compares it: its text and, for a
// CR LF break, the carriage return (the bytes "a\r\n" are one line whether it is read as "a"
// broken by CR LF or "a\r" broken by LF). In a text that breaks at carriage returns only, the
// carriage return that breaks it.
QString mergeLineKey(const QString& line, LineEnding ending);

// Reads a whole file's bytes, refusing what cannot be merged. On failure returns false with the
// reason in `error`: "File does not exist", "File too large (>50 MB)", "Cannot open file", or
// the refusal of a path that names a folder, device, pipe or socket.
bool readMergeFileBytes(const QString& path, QByteArray* bytes, QString* error);
// The converter `detectEncoding` reads the bytes with; plain ASCII as UTF-8, which can also hold
// whatever the user types into the merged text.
QString mergeCodecOf(const QByteArray& bytes);
// How an input's own bytes read: the converter mergeCodecOf names, whether they are UTF (a byte
// order mark, UTF-16 or UTF-32, UTF-8 beyond ASCII), and whether they say their encoding clearly
// (UTF, or a legacy encoding the detectors are sure of).
struct MergeReading {
    QString codecName;
    bool unicode = false;
    bool clear = false;
};
MergeReading ownMergeReadingOf(const QByteArray& bytes);
// The converters the three inputs of one merge (base, left, right) are read with: the versions
// of one file, so an input whose own bytes leave its encoding open (plain ASCII, a guess the
// detectors are not sure of) is read in the one the legacy inputs read in together, unless its
// bytes rule that out (they do not decode in it). An input that says its own keeps it.
QStringList mergeCodecsOf(const QList<QByteArray>& inputs);
// Decodes an input's bytes with `codecName` into `file`.
void decodeMergeInput(const QByteArray& bytes, const QString& codecName, MergeInputFile* file);

// Reads and decodes a whole file. On failure returns false with the reason in `error`: "File
// does not exist", "File too large (>50 MB)", "Cannot open file", or the refusal of a path
// that names a folder, device, pipe or socket.
bool readMergeFileLines(const QString& path, MergeInputFile* file, QString* error);
// The same file as one text with line feeds for breaks and each line as a pane shows it
// (shownLineText), for showing it.
bool readMergeFileText(const QString& path, QString* text, QString* error);

// How the merged text is written: each property (encoding with its byte order mark, line break)
// follows the branch that changed it from the base, the left one when both did.
struct MergedFileFormat {
    QString codecName = QStringLiteral("UTF-8");
    bool byteOrderMark = false;
    // The characters the input whose encoding it takes writes in forms of their own, which the
    // merged text is written in as well.
    CharacterForms characterForms;
    // None only when no input has a line break at all; the merged text then breaks with CR LF.
    LineEnding lineEnding = LineEnding::None;
};
MergedFileFormat mergedFileFormat(const MergeInputFile& base, const MergeInputFile& left,
                                  const MergeInputFile& right);

// The merged text from merged keys (mergeLineKey) as lines with the breaks they are written with:
// a line keeps the break it has where it stands in the inputs (`sources`, one per line); where
// the inputs hold it with breaks the keys do not tell apart (CR LF and a lone CR), the branch
// that changed the break from the base's wins, the left one when both did. A marker, and the
// last line, have none (None: the usual break of the format, or no break).
// `inputs` are indexed by ConflictSide: left, base, right.
TextLines mergedTextOf(const QStringList& lines, const QList<MergedLineSource>& sources,
                       const std::array<const MergeInputFile*, 3>& inputs);

// The bytes of a merged text in `format`: each line ends with its own break, a line without
// one (typed, or made by the merge) with the format's break, and the last line with none;
// characters the encoding cannot hold are listed in `report`.
QByteArray encodeMergedText(const TextLines& text, const MergedFileFormat& format,
                            TextEncodeReport* report = nullptr);

// A line the save's encoding cannot hold whole: its number (0-based) and what it becomes.
struct ChangedLine {
    int line = 0;
    QString becomes;
};
// The first `most` lines of `text` that `codecName` would change, for a question that names them.
QList<ChangedLine> linesChangedByEncoding(const TextLines& text, const QString& codecName, int most);
