#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Which legacy encoding bytes that are not UTF-8 were written in, as a detected label:
// "Windows-1252" (Western), "ANSI" (Chinese, read as GB18030), "Big5", "Shift-JIS", "EUC-JP",
// "EUC-KR", "KOI8-R", "Windows-1251", "ISO-8859-5", "Windows-1250", "ISO-8859-2". The first
// `sample` bytes are weighed by ICU's charset detector; what it answers beyond these is passed
// over for the next candidate, and Western is the answer when none is left, as every byte reads
// in it. uchardet, asked too, settles the single-byte families and short texts; `sure` says
// that it reads the bytes as the answer does, and for a Central European answer that a short
// text's letters do not read as Western letters just as well.
struct LegacyGuess {
    QString label;
    bool sure = false;
};
LegacyGuess guessLegacyEncoding(const QByteArray& bytes, qsizetype sample);

// The labels guessLegacyEncoding answers that are also encoding ids (every one but "ANSI" and
// the UTF-16 ones).
const QStringList& legacyEncodingLabels();
