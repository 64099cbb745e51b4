#include "diff/CentralEuropeanLetters.h"

#include "diff/KeptByteCodec.h"

#include <algorithm>

namespace {

// The letters of the languages written in the two pages that Western text has not (á é ö are
// written in many languages, and tell none), small. Slovene is written with Croatian's letters
// but ć and đ; Romanian's comma-below letters are not in either page.
constexpr const char16_t* kAlphabets[] = {
    u"čďěňřšťůž",  // Czech
    u"čďĺľňŕšťž",  // Slovak
    u"ąćęłńśźż",   // Polish
    u"őű",         // Hungarian
    u"čćđšž",      // Croatian, Slovene
    u"ăşţ",        // Romanian
};

// The bytes that are letters in both pages, other letters in each.
bool isLetterInBoth(char byte)
{
    return byte == '\xA5' || byte == '\xB9' || byte == '\xBC' || byte == '\xBE';
}

// How often a letter the four bytes read as is written: š, ž and ą are among the most frequent
// letters of the languages that have them, ľ and ź are less so, and the capitals Ľ and Ą are
// rare.
int frequencyOf(QChar letter)
{
    switch (letter.unicode()) {
    case u'š':
    case u'ž':
    case u'ą':
        return 2;
    case u'ľ':
    case u'ź':
        return 1;
    default:
        return 0;
    }
}

// How a page reads the sample as a language: how many of its letters beyond ASCII the alphabet
// that holds the most of them holds, and, where that is alike, how frequent the letters it reads
// the four bytes as are: ISO-8859-2's ž is written far more often than Windows-1250's ľ for the
// same byte. Symbols are left out: a page that reads a byte as one says nothing for or against a
// language.
struct LanguageFit {
    qsizetype held = 0;
    qsizetype frequency = 0;

    bool operator>(const LanguageFit& other) const
    {
        return held != other.held ? held > other.held : frequency > other.frequency;
    }
};

LanguageFit fitIn(const QString& codec, QByteArrayView sample)
{
    const QString text = KeptByteCodec(codec).decode(sample);
    qsizetype held[std::size(kAlphabets)] = {};
    LanguageFit fit;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80 || !c.isLetter())
            continue;
        const QChar lower = c.toLower();
        for (std::size_t k = 0; k < std::size(kAlphabets); ++k)
            held[k] += QStringView(kAlphabets[k]).contains(lower);
        if (isLetterInBoth(sample[i]))
            fit.frequency += frequencyOf(c);
    }
    fit.held = *std::max_element(std::begin(held), std::end(held));
    return fit;
}

} // namespace

QString codePageByLanguage(QByteArrayView sample)
{
    if (std::none_of(sample.begin(), sample.end(), isLetterInBoth))
        return QString();
    // Both pages read each byte as one character, so the text's places are the sample's.
    const LanguageFit iso = fitIn(QStringLiteral("ISO-8859-2"), sample);
    const LanguageFit windows = fitIn(QStringLiteral("Windows-1250"), sample);
    if (iso > windows)
        return QStringLiteral("ISO-8859-2");
    if (windows > iso)
        return QStringLiteral("Windows-1250");
    return QString();
}
