#pragma once

#include "core/Concurrently.h"
#include "diff/KeptByteCodec.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>

// Encoding names come in three vocabularies:
// - detected labels: "UTF-8 BOM", "UTF-16 LE", "UTF-16 BE", "UTF-32 LE", "UTF-32 BE", "UTF-8",
//   "ANSI" (Chinese), "ASCII", and for other legacy text the encoding ids "Windows-1252", "Big5",
//   "Shift-JIS", "EUC-JP", "ISO-2022-JP", "EUC-KR", "CP949", "KOI8-R", "Windows-1251", "ISO-8859-5",
//   "Windows-1250" and "ISO-8859-2";
// - encoding ids (chooser data): "UTF-8", "ASCII", "GBK", those legacy ones and "ISO-8859-15",
//   "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", and "auto" for detection;
// - converter names given to the converters (KeptByteCodec): "UTF-8", "ISO-8859-1", "UTF-16LE",
//   "UTF-16BE", "UTF-32LE", "UTF-32BE", "GB18030", "windows-949" (for "CP949"), or an id passed
//   on unchanged.
// Every encoding keeps the bytes it cannot decode as kept-byte characters (core/FileSystemName)
// and writes them back: a text read and saved unchanged gives back its bytes.
// All functions are reentrant.

// What decoding did to the bytes.
struct TextDecodeReport {
    QString codecName;          // the converter that decoded them
    // Saving the text unchanged would not give the bytes back: a converter read two forms as one
    // character. Bytes that do not decode are kept, and are no reason.
    bool bytesReplaced = false;
    // ... because the file switches character sets by other escape sequences than the converter
    // writes (ESC ( J where it writes ESC ( B): the text is the same, only those bytes differ.
    bool escapesRewritten = false;
    // Characters the bytes write in another form than the converter does, read as themselves; a
    // save given them writes each in that form again.
    CharacterForms characterForms;
    // With escapesRewritten: the texts of the lines (without their breaks) whose escapes the
    // converter would write otherwise, each with the escape sequences of the bytes of every line
    // of that text, in order, so that a compare tells them from the same text written with other
    // escapes.
    QHash<QString, QList<QByteArray>> lineEscapes;
};

// What encoding did to the text.
struct TextEncodeReport {
    QString codecName;                   // the converter that encoded it
    bool byteOrderMark = false;          // the bytes begin with a byte order mark
    QString unrepresentable;             // characters the encoding cannot hold, each once, in order of appearance (the first few)
    qsizetype firstUnrepresentable = -1; // index in the text of the first one; -1 when every character was written
};

// The label of the encoding the bytes look like. A byte order mark decides first, then UTF-16
// or UTF-32 without one (utf16WithoutMark), then UTF-8: a text whose first 8 KiB are plain ASCII but that
// is valid UTF-8 further on is "UTF-8". Only bytes that are not UTF-8 are weighed as a legacy
// encoding (guessLegacyEncoding).
QString detectEncoding(const QByteArray& bytes);

// A detected label, and whether the bytes say it clearly: a byte order mark, UTF by its
// structure, or a legacy encoding that both detectors read the bytes in alike. A guess that is
// not sure is shown as such (detectedLabelText).
struct DetectedEncoding {
    DetectedEncoding(QString detectedLabel, bool isSure = true) : label(std::move(detectedLabel)), sure(isSure) {}
    QString label;
    bool sure = true;
};
DetectedEncoding detectEncodingOf(const QByteArray& bytes);
// The label as the text compare's header shows it: "Windows-1250 (detected, not sure)" for a
// guess that is not sure.
QString detectedLabelText(const DetectedEncoding& detected);

// "UTF-16 LE" or "UTF-16 BE" for bytes without a byte order mark whose first 8 KiB have the zero
// bytes of UTF-16 on one side of the units (and, where every byte is ASCII, in nearly every
// unit); "UTF-32 LE" or "UTF-32 BE" where they are UTF-32 (utf32WithoutMark); empty otherwise,
// and at once for bytes without a zero.
QString utf16WithoutMark(const QByteArray& bytes);
// "UTF-32 LE" or "UTF-32 BE" for bytes without a byte order mark whose first 8 KiB are code
// points in units of four bytes; empty otherwise.
QString utf32WithoutMark(const QByteArray& bytes);

// Whether the bytes begin with a UTF-8, UTF-16 or UTF-32 byte order mark (the UTF-32 LE one begins
// with the UTF-16 LE one).
bool startsWithAnyMark(const QByteArray& bytes);

// What detectEncoding answers for bytes that are all ASCII: UTF-16 or UTF-32 by their zero bytes,
// "ISO-2022-JP" by its escapes, else "ASCII".
QString asciiEncodingOf(const QByteArray& bytes);

// The encoding id of a detected or display label; "auto" for anything else.
QString canonicalEncodingId(const QString& label);

// The converter name for an encoding id; `bytes` decide what "auto" means. A converter name
// resolves to itself.
QString resolveCodecName(const QString& encodingId, const QByteArray& bytes);

// What "auto" decodes with for bytes that detectEncoding labels `label`; for a caller that has
// the label already and need not look at the bytes again.
QString codecNameForLabel(const QString& label);

// The converter name itself when there is a converter of that name, else "UTF-8", which
// decoding and encoding fall back to.
QString usableCodecName(const QString& codecName);

// The length of the converter's byte order mark at the start of the bytes; 0 when they do not
// begin with it.
qsizetype byteOrderMarkLength(const QString& codecName, const QByteArray& bytes);

// Never fails: a name without a converter decodes as UTF-8, and bytes that do not decode are
// kept, each as the kept-byte character of its value. A byte order mark at the start is skipped.
// A character written in a second form of the converter's table is read as itself where the
// bytes write it in that form throughout (the form is in the report), and kept as its bytes
// where they write it in both.
// A large UTF-8 text is decoded in pieces of at least `minPieceBytes` on several threads, to the
// same text.
QString decodeText(const QByteArray& bytes, const QString& encodingId, TextDecodeReport* report = nullptr,
                   std::size_t minPieceBytes = kBytesPerPiece);

// The decoded text's lines (splitTextLines): broken at line feeds, or at carriage returns in a
// text without line feeds.
QStringList decodeLines(const QByteArray& bytes, const QString& encodingId, TextDecodeReport* report = nullptr);

// The bytes to save `text` in; `sourceBytes` are those it was loaded from and decide what "auto"
// means. UTF-8 and UTF-16 get their byte order mark when the source began with one. Kept-byte
// characters are written as their bytes; characters the encoding cannot hold become its
// replacement and are listed in `report`. Given the report of reading the text, in the same
// converter, the characters it read in forms of their own are written in those forms again.
QByteArray encodeText(const QString& text, const QString& encodingId, const QByteArray& sourceBytes,
                      TextEncodeReport* report = nullptr, const TextDecodeReport* readWith = nullptr);

// What a report still says of a file once a text is saved to it: the converter and the forms of
// the characters, which the save wrote; nothing is replaced or rewritten any more.
TextDecodeReport reportAfterSave(const TextDecodeReport& read);

// The `sourceBytes` for encodeText that say only whether the text was loaded from bytes that
// began with a byte order mark (of any encoding): all that encoding in a named encoding asks of
// them.
QByteArray byteOrderMarkSource(bool byteOrderMark);

// Messages for a tool that is about to save, when a report says the save would change the file
// beyond the user's edits. `fileName` names the file in the message.
QString replacedBytesMessage(const TextDecodeReport& report, const QString& fileName);
QString unrepresentableMessage(const TextEncodeReport& report, const QString& fileName);

// Whether a text holds a control character that no text does (any but a tab, a line or a page
// break): a byte pasted in, which the encoding reads as a control of its own.
bool holdsStrayControl(QStringView text);

// The escape sequences of some bytes, in order: each ESC with its intermediate bytes (20-2F) and
// its final byte (30-7E).
QByteArray escapeSequencesOf(QByteArrayView bytes);

// A text as a message shows it: a kept byte as its escape ("<E9>"), any other surrogate outside
// a pair as its code ("U+D800"), which a dialog would show as nothing or as a box.
QString readableMessageText(QStringView text);
