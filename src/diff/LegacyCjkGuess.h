#pragma once

#include <QByteArray>
#include <QString>

// Which East Asian legacy encoding bytes that are not UTF-8 read best in: "Shift-JIS", "EUC-JP",
// or an empty text for the local code page (GB18030). Each encoding's byte structure is checked
// over the first `sample` bytes; among those it fits, Japanese wins where its tell-tale bytes
// lead (Shift-JIS lead bytes 81-9F, which the common Chinese characters of GB2312 never use;
// kana, which Chinese text hardly has), so Chinese text stays with the local code page.
QString guessLegacyCjkEncoding(const QByteArray& bytes, qsizetype sample);
