#pragma once

#include "core/Concurrently.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Encoding names come in three vocabularies:
// - detected labels: "UTF-8 BOM", "UTF-16 LE", "UTF-16 BE", "UTF-8", "ANSI", "ASCII", and for
//   Japanese text that is not UTF-8 "Shift-JIS" or "EUC-JP" (other legacy text is "ANSI");
// - encoding ids (chooser data): "UTF-8", "ASCII", "GBK", "Big5", "Shift-JIS", "EUC-JP",
//   "UTF-16LE", "UTF-16BE", and "auto" for detection;
// - converter names given to Qt's string converters: "UTF-8", "ISO-8859-1", "UTF-16LE",
//   "UTF-16BE", "GB18030", or an id passed on unchanged.
// All functions are reentrant.

// What decoding did to the bytes.
struct TextDecodeReport {
    QString codecName;          // the converter that decoded them
    bool bytesReplaced = false; // some bytes did not decode, so saving the text unchanged would not give them back
};

// What encoding did to the text.
struct TextEncodeReport {
    QString codecName;                   // the converter that encoded it
    bool byteOrderMark = false;          // the bytes begin with a byte order mark
    QString unrepresentable;             // characters the encoding cannot hold, each once, in order of appearance (the first few)
    qsizetype firstUnrepresentable = -1; // index in the text of the first one; -1 when every character was written
};

// The label of the encoding the bytes look like. A text whose first 8 KiB are plain ASCII but
// that is valid UTF-8 further on is "UTF-8". Bytes that are not UTF-8 are "Shift-JIS", "EUC-JP",
// "Windows-1252" (Western) or "ANSI", the local code page, taken as Chinese (GB18030).
QString detectEncoding(const QByteArray& bytes);

// The encoding id of a detected or display label; "auto" for anything else.
QString canonicalEncodingId(const QString& label);

// The converter name for an encoding id; `bytes` decide what "auto" means. A converter name
// resolves to itself.
QString resolveCodecName(const QString& encodingId, const QByteArray& bytes);

// What "auto" decodes with for bytes that detectEncoding labels `label`; for a caller that has
// the label already and need not look at the bytes again.
QString codecNameForLabel(const QString& label);

// The converter name itself when Qt has a converter of that name, else "UTF-8", which decoding
// and encoding fall back to.
QString usableCodecName(const QString& codecName);

// Never fails: a name without a converter decodes as UTF-8, and bytes that do not decode become
// replacement characters (reported in `report`). A byte order mark at the start is skipped. A
// large UTF-8 text is decoded in pieces of at least `minPieceBytes` on several threads, to the
// same text.
QString decodeText(const QByteArray& bytes, const QString& encodingId, TextDecodeReport* report = nullptr,
                   std::size_t minPieceBytes = kBytesPerPiece);

// The decoded text's lines (splitTextLines): broken at line feeds, or at carriage returns in a
// text without line feeds.
QStringList decodeLines(const QByteArray& bytes, const QString& encodingId, TextDecodeReport* report = nullptr);

// The bytes to save `text` in; `sourceBytes` are those it was loaded from and decide what "auto"
// means. UTF-16 always gets a byte order mark, UTF-8 gets one when the source began with one.
// Characters the encoding cannot hold become its replacement and are listed in `report`.
QByteArray encodeText(const QString& text, const QString& encodingId, const QByteArray& sourceBytes,
                      TextEncodeReport* report = nullptr);

// The `sourceBytes` for encodeText that say only whether the text was loaded from bytes that
// began with a byte order mark: all that encoding in a named encoding asks of them.
QByteArray byteOrderMarkSource(bool byteOrderMark);

// Messages for a tool that is about to save, when a report says the save would change the file
// beyond the user's edits. `fileName` names the file in the message.
QString replacedBytesMessage(const TextDecodeReport& report, const QString& fileName);
QString unrepresentableMessage(const TextEncodeReport& report, const QString& fileName);
