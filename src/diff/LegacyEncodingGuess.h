#pragma once

#include <QByteArray>
#include <QString>

// Which legacy encoding bytes that are not UTF-8 read best in: "Shift-JIS", "EUC-JP",
// "Windows-1252", or an empty text for the local code page taken as Chinese (GB18030). Each
// encoding's byte structure is checked over the first `sample` bytes; among those it fits,
// Japanese wins where its tell-tale bytes lead (Shift-JIS lead bytes 81-9F, which the common
// Chinese characters of GB2312 never use; kana, which Chinese text hardly has). Chinese text is
// two bytes of A1-FE a character nearly throughout; Western text (Windows-1252) has its accented
// letters between ASCII ones and its quotes and dashes in 80-9F, which GB18030 either cannot
// read or reads as rare characters. Where the system's own code page is a Chinese or a Western
// one (a locale that is not UTF-8), a text that fits it is taken for it.
QString guessLegacyEncoding(const QByteArray& bytes, qsizetype sample);
