#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The script a charset uchardet names is written in, as far as choosing among the encodings the
// choosers offer goes.
enum class CharsetFamily { None, Western, CentralEuropean, Cyrillic, EastAsian };

// What uchardet says of a sample: the charset it names (upper case, as it names them; empty where
// it names none), its family, and whether the name settles the family: a code page of the family
// the program reads (ISO-8859-2 and Windows-1250 for Central Europe), or Romanian's own. A
// neighbour that shares most letters (IBM852, Mac Central European, the Baltic and Latin-3
// pages) only leans: uchardet names some of them for Western text too.
struct UchardetOpinion {
    QByteArray charset;
    CharsetFamily family = CharsetFamily::None;
    bool decisive = false;
};

UchardetOpinion uchardetOpinionOf(QByteArrayView sample);
