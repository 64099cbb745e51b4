#include "diff/LegacyEncodingGuess.h"

#include "core/FileSystemName.h"
#include "diff/KeptByteCodec.h"

#include <unicode/ucsdet.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct CloseDetector {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

struct Known {
    const char* detected;
    const char* label;
    const char* codec;
};

// The label and converter of a name the detector answers; null for an encoding the choosers do
// not offer. ISO-8859-1 is what the detector calls Western text without the quotes and dashes of
// 80-9F; Windows-1252 reads it alike and also those.
const Known* knownOfDetected(const char* name)
{
    static constexpr Known kKnown[] = {
        {"ISO-8859-1", "Windows-1252", "Windows-1252"}, {"windows-1252", "Windows-1252", "Windows-1252"},
        {"GB18030", "ANSI", "GB18030"},                 {"Big5", "Big5", "Big5"},
        {"Shift_JIS", "Shift-JIS", "Shift-JIS"},        {"EUC-JP", "EUC-JP", "EUC-JP"},
        {"EUC-KR", "EUC-KR", "EUC-KR"},                 {"KOI8-R", "KOI8-R", "KOI8-R"},
        {"windows-1251", "Windows-1251", "Windows-1251"}, {"ISO-8859-5", "ISO-8859-5", "ISO-8859-5"},
    };
    for (const Known& known : kKnown) {
        if (std::strcmp(known.detected, name) == 0)
            return &known;
    }
    return nullptr;
}

// Characters no text exchanged between programs holds: the private-use area, which only a
// vendor's or a user's own table fills, and the C1 controls, which some tables give the bytes
// they leave free.
bool isNoText(QChar c)
{
    return (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) || (c.unicode() >= 0x80 && c.unicode() <= 0x9F);
}

// How many characters the sample reads as in the encoding; -1 where it does not read: a byte
// that does not decode, or a character that is no text (isNoText). A character cut off by the
// end (of the sample, or of a file cut short) is left out.
qsizetype charactersReadIn(const char* codec, QByteArrayView sample)
{
    KeptByteCodec converter(QString::fromLatin1(codec));
    if (!converter.isValid())
        return -1;
    qsizetype cut = 0;
    QString text = converter.decode(sample, nullptr, &cut);
    if (cut > 0)
        text = converter.decode(sample.chopped(cut));
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isKeptByte(c) || isNoText(c); }))
        return -1;
    return text.size();
}

// Kana make up a good part of any Japanese text and hardly any of a Chinese one, and GB2312 has
// them where EUC-JP has them: this share of the characters beyond ASCII says EUC-JP.
constexpr double kJapaneseKanaShare = 0.1;

bool readsAsJapanese(QByteArrayView sample)
{
    if (charactersReadIn("EUC-JP", sample) < 0)
        return false;
    const QString text = KeptByteCodec(QStringLiteral("EUC-JP")).decode(sample);
    qsizetype beyondAscii = 0;
    qsizetype kana = 0;
    for (QChar c : text) {
        beyondAscii += c.unicode() >= 0x80;
        kana += c.unicode() >= 0x3040 && c.unicode() <= 0x30FF;
    }
    return beyondAscii > 0 && double(kana) >= kJapaneseKanaShare * double(beyondAscii);
}

// ICU's confidence where nothing but the byte structure speaks for an encoding.
constexpr int32_t kStructureOnly = 10;

bool isWestern(const QString& label)
{
    return label == QLatin1String("Windows-1252");
}

bool isCyrillic(const QString& label)
{
    return label == QLatin1String("KOI8-R") || label == QLatin1String("Windows-1251");
}

// What the bytes beyond ASCII look like, for the rules the detector needs on short texts.
struct HighBytes {
    qsizetype count = 0;
    qsizetype besideAnother = 0; // next to another byte beyond ASCII
    qsizetype letters = 0;       // C0-FF, where both Cyrillic code pages have their letters
    qsizetype lowerHalf = 0;     // C0-DF: KOI8-R's small letters, Windows-1251's capitals
};

HighBytes highBytesOf(const unsigned char* data, qsizetype size)
{
    HighBytes high;
    for (qsizetype p = 0; p < size; ++p) {
        if (data[p] < 0x80)
            continue;
        ++high.count;
        high.besideAnother += (p > 0 && data[p - 1] >= 0x80) || (p + 1 < size && data[p + 1] >= 0x80);
        high.letters += data[p] >= 0xC0;
        high.lowerHalf += data[p] >= 0xC0 && data[p] <= 0xDF;
    }
    return high;
}

// Western text has its letters beyond ASCII one at a time between ASCII ones ("café",
// "Größe"), rarely two together ("ção"); Cyrillic words are all such bytes, and CJK characters
// take two of them (or one and an ASCII trail). Beyond this share of bytes next to another, a
// Western answer is the detector taken in by a short text.
constexpr double kWesternMostTogether = 0.5;
// Cyrillic letters are all C0-FF in both code pages; CJK trail bytes spread over A1-FE. A word
// or two at least, before the letters alone decide.
constexpr double kCyrillicLetterShare = 0.95;
constexpr qsizetype kCyrillicLetters = 8;

// KOI8-R has its small letters in C0-DF and its capitals in E0-FF, Windows-1251 the other way
// round; running text is mostly small letters. The detector's own choice between the two leans
// on the few words of a short text and is less sure than this.
QString cyrillicCodePage(const HighBytes& high)
{
    return high.lowerHalf * 2 > high.letters ? QStringLiteral("KOI8-R") : QStringLiteral("Windows-1251");
}

} // namespace

QString guessLegacyEncoding(const QByteArray& bytes, qsizetype sample)
{
    const qsizetype size = std::min(bytes.size(), sample);
    const QByteArrayView sampled = QByteArrayView(bytes).first(size);
    // The detector gives up an encoding for one character cut off by the end of the sample or of
    // a file cut short: it weighs the whole lines.
    const qsizetype lastBreak = sampled.lastIndexOf('\n');
    const qsizetype weighed = lastBreak >= size / 2 ? lastBreak + 1 : size;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, CloseDetector> detector(ucsdet_open(&status));
    ucsdet_setText(detector.get(), sampled.data(), int32_t(weighed), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        count = 0;
    const HighBytes high = highBytesOf(reinterpret_cast<const unsigned char*>(sampled.data()), size);
    const bool together = double(high.besideAnother) > kWesternMostTogether * double(high.count);
    const bool cyrillicLetters =
        high.letters >= kCyrillicLetters && double(high.letters) >= kCyrillicLetterShare * double(high.count);
    // The answers come most confident first. Of those equally confident, the one that reads the
    // bytes as the fewest characters pairs the most of them: a CJK text read in another CJK
    // encoding falls apart into single bytes (half-width katakana, symbols) where it reads at all.
    const Known* best = nullptr;
    int32_t bestConfidence = -1;
    qsizetype bestCharacters = 0;
    for (int32_t k = 0; k < count; ++k) {
        UErrorCode asked = U_ZERO_ERROR;
        const char* name = ucsdet_getName(matches[k], &asked);
        const int32_t confidence = ucsdet_getConfidence(matches[k], &asked);
        const Known* known = U_SUCCESS(asked) ? knownOfDetected(name) : nullptr;
        if (!known || (together && isWestern(QLatin1String(known->label))))
            continue;
        if (best && confidence < bestConfidence)
            break;
        const qsizetype characters = charactersReadIn(known->codec, sampled);
        if (characters < 0 || (best && characters >= bestCharacters))
            continue;
        best = known;
        bestConfidence = confidence;
        bestCharacters = characters;
    }
    // With nothing but its structure for it, another encoding beats Western only where Western
    // reads the bytes as no text would.
    if (best && (together || bestConfidence > kStructureOnly)) {
        const QString label = QString::fromLatin1(best->label);
        if (label == QLatin1String("ANSI") && readsAsJapanese(sampled))
            return QStringLiteral("EUC-JP");
        return isCyrillic(label) ? cyrillicCodePage(high) : label;
    }
    if (together && cyrillicLetters)
        return cyrillicCodePage(high);
    return QStringLiteral("Windows-1252");
}

const QStringList& legacyEncodingLabels()
{
    static const QStringList labels{
        QStringLiteral("Windows-1252"), QStringLiteral("Big5"),         QStringLiteral("Shift-JIS"),
        QStringLiteral("EUC-JP"),       QStringLiteral("EUC-KR"),       QStringLiteral("KOI8-R"),
        QStringLiteral("Windows-1251"), QStringLiteral("ISO-8859-5"),   QStringLiteral("ISO-8859-15"),
    };
    return labels;
}
