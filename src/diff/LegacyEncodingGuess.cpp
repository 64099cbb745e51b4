#include "diff/LegacyEncodingGuess.h"

#include "core/FileSystemName.h"
#include "diff/CentralEuropeanLetters.h"
#include "diff/KeptByteCodec.h"
#include "diff/TextEncoding.h"
#include "diff/UchardetOpinion.h"

#include <unicode/ucsdet.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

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
        {"ISO-8859-2", "ISO-8859-2", "ISO-8859-2"},       {"windows-1250", "Windows-1250", "Windows-1250"},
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

// A reading with one bad character (a byte that does not decode, or no text) for at least this
// many characters beyond ASCII is the text with a stray byte or two (a character cut off, a byte
// pasted in), kept as it is: one bad byte does not make a whole file unreadable. Text in another
// encoding has one in a few characters. A text the detector gave up for its stray bytes, read
// again without them, may have fewer characters for each.
constexpr qsizetype kCharactersPerBadByte = 16;
constexpr qsizetype kCharactersPerStrayByte = 4;

// How the sample reads in an encoding: how many characters, and how many of them are bad (a byte
// that does not decode, or a character that is no text, isNoText); `characters` is -1 where it
// does not read, with more bad characters than a few stray bytes make. A character cut off by
// the end (of the sample, or of a file cut short) is left out.
struct Reading {
    qsizetype characters = -1;
    qsizetype bad = 0;
};

Reading readingIn(const QString& codec, QByteArrayView sample, qsizetype charactersPerBad = kCharactersPerBadByte)
{
    KeptByteCodec converter(codec);
    if (!converter.isValid())
        return {};
    qsizetype cut = 0;
    QString text = converter.decode(sample, nullptr, &cut);
    if (cut > 0)
        text = converter.decode(sample.chopped(cut));
    Reading reading;
    qsizetype beyondAscii = 0;
    for (QChar c : std::as_const(text)) {
        if (isKeptByte(c) || isNoText(c))
            ++reading.bad;
        else
            beyondAscii += c.unicode() >= 0x80;
    }
    if (reading.bad * charactersPerBad > beyondAscii)
        return {};
    reading.characters = text.size();
    return reading;
}

// The sample without the bytes that do not decode in the encoding: what the text would be
// without its stray bytes.
QByteArray withoutStrayBytes(const char* codec, QByteArrayView sample)
{
    KeptByteCodec converter(QString::fromLatin1(codec));
    QString text = converter.decode(sample);
    text.removeIf([](QChar c) { return isKeptByte(c); });
    return converter.encode(text);
}

// Stray bytes are a few: a text with more that do not decode is not in that encoding.
constexpr qsizetype kMaxStrayBytes = 2;

// The multi-byte encodings whose text a stray byte can hide from the detector.
constexpr const char* kMultiByteCodecs[] = {"Shift-JIS", "EUC-JP", "GB18030", "Big5", "EUC-KR"};

// Kana make up a good part of any Japanese text and hardly any of a Chinese one, and GB2312 has
// them where EUC-JP has them: this share of the characters beyond ASCII says EUC-JP.
constexpr double kJapaneseKanaShare = 0.1;

bool readsAsJapanese(QByteArrayView sample)
{
    if (readingIn(QStringLiteral("EUC-JP"), sample).characters < 0)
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

// How much surer than of Western the detector must be of Central European text without the
// letters that tell it (a short Czech or Hungarian sample).
constexpr int32_t kCentralEuropeanMargin = 10;
// ... and the letters beyond ASCII it weighs, fewer of which the letter pairs of a few Western
// words match too.
constexpr qsizetype kCentralEuropeanLetters = 8;

// Letters of ISO-8859-2 inside words (HighBytes) that make a text Central European without the
// detector's word.
constexpr qsizetype kCentralLettersAlone = 2;

// ICU's confidence where nothing but the byte structure speaks for an encoding.
constexpr int32_t kStructureOnly = 10;

bool isWestern(const QString& label)
{
    return label == QLatin1String("Windows-1252");
}

bool isCentralEuropean(const QString& label)
{
    return label == QLatin1String("Windows-1250") || label == QLatin1String("ISO-8859-2");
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
    // Bytes that are letters of ISO-8859-2 or Windows-1250 (ą ł ś š ź ž ż ť and their capitals)
    // and symbols or nothing in Western (± ³ ¶ ¹ ¼ ¾ ¿), with letters on both sides: Western text
    // has no symbol inside a word.
    qsizetype centralLettersInWords = 0;
    qsizetype controlRange = 0; // 80-9F
    qsizetype windows1250Marks = 0; // 80-9F bytes that Windows-1250 gives a character (81, 83, 88, 90, 98 it leaves free)
    // Letters of ISO-8859-2 that are symbols in Windows-1250 (Ą Ś Š Ť Ź Ž ą ľ ś ť), inside words.
    qsizetype isoOnlyLettersInWords = 0;
    // ć and đ (E6, F0, and C6, D0 for the capitals) beside an ASCII letter: æ and ð in Western,
    // which only the Nordic languages write, with å, ø or þ beside them.
    qsizetype slavicLettersInWords = 0;
    qsizetype nordicLetters = 0; // E5 F8 FE and C5 D8 DE: å ø þ Å Ø Þ in Western
};

bool isCentralLetterWesternSymbol(unsigned char byte)
{
    static constexpr unsigned char kBytes[] = {0x8D, 0x8F, 0x9D, 0x9F, 0xA1, 0xA3, 0xA5, 0xA6, 0xA9, 0xAA, 0xAB, 0xAC,
                                               0xAE, 0xAF, 0xB1, 0xB3, 0xB5, 0xB6, 0xB9, 0xBA, 0xBB, 0xBC, 0xBE, 0xBF};
    return std::find(std::begin(kBytes), std::end(kBytes), byte) != std::end(kBytes);
}

bool isLetterByte(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte >= 0xC0;
}

bool isIsoOnlyLetter(unsigned char byte)
{
    static constexpr unsigned char kBytes[] = {0xA1, 0xA6, 0xA9, 0xAB, 0xAC, 0xAE, 0xB1, 0xB5, 0xB6, 0xBB};
    return std::find(std::begin(kBytes), std::end(kBytes), byte) != std::end(kBytes);
}

bool isAsciiLetterByte(const unsigned char* data, qsizetype size, qsizetype p)
{
    return p >= 0 && p < size && data[p] < 0x80 && isLetterByte(data[p]);
}

HighBytes highBytesOf(const unsigned char* data, qsizetype size)
{
    HighBytes high;
    for (qsizetype p = 0; p < size; ++p) {
        if (data[p] < 0x80)
            continue;
        const unsigned char letterCase = data[p] & ~0x20;
        high.slavicLettersInWords += (letterCase == 0xC6 || letterCase == 0xD0)
            && (isAsciiLetterByte(data, size, p - 1) || isAsciiLetterByte(data, size, p + 1));
        high.nordicLetters += letterCase == 0xC5 || letterCase == 0xD8 || letterCase == 0xDE;
        high.isoOnlyLettersInWords += isIsoOnlyLetter(data[p]) && p > 0 && p + 1 < size && isLetterByte(data[p - 1])
            && isLetterByte(data[p + 1]);
        ++high.count;
        high.besideAnother += (p > 0 && data[p - 1] >= 0x80) || (p + 1 < size && data[p + 1] >= 0x80);
        high.letters += data[p] >= 0xC0;
        high.lowerHalf += data[p] >= 0xC0 && data[p] <= 0xDF;
        high.controlRange += data[p] <= 0x9F;
        high.windows1250Marks += data[p] <= 0x9F && data[p] != 0x81 && data[p] != 0x83 && data[p] != 0x88
            && data[p] != 0x90 && data[p] != 0x98;
        // CJK text has such bytes between others beyond ASCII everywhere: a word has an ASCII
        // letter on one side at least.
        high.centralLettersInWords += isCentralLetterWesternSymbol(data[p]) && p > 0 && p + 1 < size
            && isLetterByte(data[p - 1]) && isLetterByte(data[p + 1])
            && (data[p - 1] < 0x80 || data[p + 1] < 0x80);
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

namespace {

// A text in a multi-byte encoding with a stray byte or two reads in it all but those; the
// detector, which gives an encoding up for one bad character in a short text, names it surely
// once they are gone. The label of the one it names with the most confidence; empty for none.
QString withStrayBytes(QByteArrayView sampled)
{
    QString best;
    int32_t bestConfidence = kStructureOnly;
    for (const char* codec : kMultiByteCodecs) {
        const Reading reading = readingIn(QLatin1String(codec), sampled, kCharactersPerStrayByte);
        if (reading.characters < 0 || reading.bad == 0 || reading.bad > kMaxStrayBytes)
            continue;
        const QByteArray cleaned = withoutStrayBytes(codec, sampled);
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<UCharsetDetector, CloseDetector> detector(ucsdet_open(&status));
        ucsdet_setText(detector.get(), cleaned.constData(), int32_t(cleaned.size()), &status);
        const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
        if (U_FAILURE(status) || !match)
            continue;
        const char* name = ucsdet_getName(match, &status);
        const int32_t confidence = ucsdet_getConfidence(match, &status);
        const Known* known = U_SUCCESS(status) ? knownOfDetected(name) : nullptr;
        if (known && std::strcmp(known->codec, codec) == 0 && confidence > bestConfidence) {
            best = QLatin1String(known->label);
            bestConfidence = confidence;
        }
    }
    return best;
}

} // namespace

namespace {

// ICU's answer, with the rules its detector needs on short texts. `weighed` is where the whole
// lines of the sample end.
QString icuLegacyGuess(QByteArrayView sampled, qsizetype weighed, const HighBytes& high)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, CloseDetector> detector(ucsdet_open(&status));
    ucsdet_setText(detector.get(), sampled.data(), int32_t(weighed), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        count = 0;
    const bool together = double(high.besideAnother) > kWesternMostTogether * double(high.count);
    const bool cyrillicLetters =
        high.letters >= kCyrillicLetters && double(high.letters) >= kCyrillicLetterShare * double(high.count);
    // The answers come most confident first. Of those equally confident, the one that reads the
    // bytes with the fewest bad ones, then as the fewest characters, pairs the most of them: a
    // CJK text read in another CJK encoding falls apart into single bytes (half-width katakana,
    // symbols) where it reads at all.
    const Known* best = nullptr;
    int32_t bestConfidence = -1;
    Reading bestReading;
    // The detector weighs Central European by the letter pairs of four languages, which short
    // Western, Cyrillic and CJK samples match by chance: it is taken where it reads letters that
    // are symbols in Western, or is clearly surer than Western, for letters not all of the
    // Cyrillic range.
    const Known* central = nullptr;
    int32_t centralConfidence = 0;
    int32_t westernConfidence = 0;
    for (int32_t k = 0; k < count && !cyrillicLetters; ++k) {
        UErrorCode asked = U_ZERO_ERROR;
        const Known* known = knownOfDetected(ucsdet_getName(matches[k], &asked));
        const int32_t confidence = ucsdet_getConfidence(matches[k], &asked);
        if (U_FAILURE(asked) || !known)
            continue;
        if (isWestern(QLatin1String(known->label)))
            westernConfidence = std::max(westernConfidence, confidence);
        else if (!central && isCentralEuropean(QLatin1String(known->label)) && confidence > kStructureOnly
                 && readingIn(QLatin1String(known->codec), sampled).characters >= 0) {
            central = known;
            centralConfidence = confidence;
        }
    }
    if (central && high.centralLettersInWords == 0
        && (centralConfidence < westernConfidence + kCentralEuropeanMargin || high.count < kCentralEuropeanLetters))
        central = nullptr;
    for (int32_t k = 0; k < count; ++k) {
        UErrorCode asked = U_ZERO_ERROR;
        const char* name = ucsdet_getName(matches[k], &asked);
        const int32_t confidence = ucsdet_getConfidence(matches[k], &asked);
        const Known* known = U_SUCCESS(asked) ? knownOfDetected(name) : nullptr;
        if (!known || (together && isWestern(QLatin1String(known->label))))
            continue;
        if (isCentralEuropean(QLatin1String(known->label)))
            continue;
        if (best && confidence < bestConfidence)
            break;
        const Reading reading = readingIn(QLatin1String(known->codec), sampled);
        if (reading.characters < 0
            || (best
                && (reading.bad > bestReading.bad
                    || (reading.bad == bestReading.bad && reading.characters >= bestReading.characters))))
            continue;
        best = known;
        bestConfidence = confidence;
        bestReading = reading;
    }
    // With nothing but its structure for it, another encoding beats Western only where Western
    // reads the bytes as no text would.
    const bool answered = best && (together || bestConfidence > kStructureOnly);
    QString label = answered ? QString::fromLatin1(best->label) : QString();
    if (central && (!best || isWestern(QLatin1String(best->label))))
        label = QLatin1String(central->label);
    // Bytes 80-9F are controls in ISO-8859-2 and letters and quotes in Windows-1250.
    if (label == QLatin1String("ISO-8859-2") && high.windows1250Marks > 0)
        label = QStringLiteral("Windows-1250");
    if (label == QLatin1String("ANSI") && readsAsJapanese(sampled))
        return QStringLiteral("EUC-JP");
    // High bytes in pairs that no multi-byte encoding took, not all letters of the Cyrillic range:
    // a CJK text with a stray byte may be behind them.
    const bool singleBytes = label.isEmpty() || isCyrillic(label) || isCentralEuropean(label);
    if (together && singleBytes && !cyrillicLetters) {
        const QString stray = withStrayBytes(sampled);
        if (!stray.isEmpty())
            return stray == QLatin1String("ANSI") && readsAsJapanese(sampled) ? QStringLiteral("EUC-JP") : stray;
    }
    if (!label.isEmpty() && !isWestern(label))
        return isCyrillic(label) ? cyrillicCodePage(high) : label;
    // A short text the detector finds no language in is Central European by its letters alone.
    if (high.centralLettersInWords >= kCentralLettersAlone && !cyrillicLetters)
        return high.windows1250Marks > 0 ? QStringLiteral("Windows-1250") : QStringLiteral("ISO-8859-2");
    if (!label.isEmpty())
        return label;
    if (together && cyrillicLetters)
        return cyrillicCodePage(high);
    return QStringLiteral("Windows-1252");
}

} // namespace

namespace {

// ICU's detector knows Central European by the letter pairs of four languages and takes short
// Portuguese or Czech for Cyrillic or Chinese; uchardet weighs the letters of each language. Its
// word decides between the single-byte families, and against a multi-byte answer where most
// runs of bytes beyond ASCII sit inside Latin words.
CharsetFamily familyOf(const QString& label)
{
    if (label.isEmpty() || isWestern(label))
        return CharsetFamily::Western;
    if (isCentralEuropean(label))
        return CharsetFamily::CentralEuropean;
    if (isCyrillic(label) || label == QLatin1String("ISO-8859-5"))
        return CharsetFamily::Cyrillic;
    return CharsetFamily::EastAsian;
}

// Of the two Central European code pages, the one the bytes tell (80-9F are controls in
// ISO-8859-2, and ten of its letters symbols in Windows-1250), else the one whose letters are
// those of a language, else the one uchardet or ICU names, else ISO-8859-2.
QString centralCodePage(const QString& icu, const UchardetOpinion& other, const HighBytes& high,
                        QByteArrayView sample)
{
    if (high.windows1250Marks > 0)
        return QStringLiteral("Windows-1250");
    if (high.isoOnlyLettersInWords > 0)
        return QStringLiteral("ISO-8859-2");
    const QString byLanguage = codePageByLanguage(sample);
    if (!byLanguage.isEmpty())
        return byLanguage;
    if (other.charset == "WINDOWS-1250")
        return QStringLiteral("Windows-1250");
    if (other.charset == "ISO-8859-2" || !isCentralEuropean(icu))
        return QStringLiteral("ISO-8859-2");
    return icu;
}

QString decodedIn(const QString& label, QByteArrayView sample)
{
    return KeptByteCodec(codecNameForLabel(label)).decode(sample);
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Whether most runs of characters beyond ASCII that the sample reads as in an East Asian encoding
// sit between two Latin letters: Latin words with a letter or two beyond ASCII ("Ond鴈j" for
// "Ondřej"), where a CJK character inside a Latin word is rare.
bool readsAsLatinWords(const QString& label, QByteArrayView sample)
{
    const QString text = KeptByteCodec(codecNameForLabel(label)).decode(sample);
    qsizetype runs = 0;
    qsizetype insideWords = 0;
    for (qsizetype p = 0; p < text.size();) {
        if (text.at(p).unicode() < 0x80) {
            ++p;
            continue;
        }
        const qsizetype start = p;
        while (p < text.size() && text.at(p).unicode() >= 0x80)
            ++p;
        ++runs;
        insideWords += start > 0 && p < text.size() && isAsciiLetter(text.at(start - 1)) && isAsciiLetter(text.at(p));
    }
    return insideWords * 2 > runs;
}

// How many characters of the sample do not read in the encoding of a label: bytes that do not
// decode, and characters that are no text.
qsizetype badCharactersIn(const QString& label, QByteArrayView sample)
{
    return readingIn(codecNameForLabel(label), sample, 0).bad;
}

QString settledGuess(const QString& icu, const UchardetOpinion& other, const HighBytes& high, QByteArrayView sample)
{
    const CharsetFamily ours = familyOf(icu);
    // Western text writes æ and ð in the Nordic languages only, with å, ø or þ beside them.
    if (ours == CharsetFamily::Western && other.family != CharsetFamily::Cyrillic
        && other.family != CharsetFamily::EastAsian && high.slavicLettersInWords > 0 && high.nordicLetters == 0)
        return centralCodePage(icu, other, high, sample);
    // Any Central European page uchardet names (a Baltic one shares š, č and ž with ISO-8859-2)
    // is a sign against CJK characters that sit inside Latin words.
    const bool latinWords = ours == CharsetFamily::EastAsian && other.family != CharsetFamily::EastAsian
        && (other.decisive || other.family == CharsetFamily::CentralEuropean) && readsAsLatinWords(icu, sample);
    if (ours == CharsetFamily::EastAsian && !latinWords)
        return icu;
    switch (other.family) {
    case CharsetFamily::CentralEuropean: {
        if (!other.decisive && ours != CharsetFamily::CentralEuropean && !latinWords && high.centralLettersInWords == 0)
            return icu;
        // Text that reads alike in Western (quotes, dashes and letters both pages share) stays it.
        const QString central = centralCodePage(icu, other, high, sample);
        return ours == CharsetFamily::Western && decodedIn(central, sample) == decodedIn(icu, sample) ? icu : central;
    }
    case CharsetFamily::Western:
        return ours == CharsetFamily::Cyrillic || ours == CharsetFamily::EastAsian ? QStringLiteral("Windows-1252")
                                                                                    : icu;
    default:
        return icu;
    }
}

// The label of the charset uchardet names, where the choosers offer it or one that reads alike.
QString labelOfUchardet(const QByteArray& charset)
{
    static const std::pair<const char*, const char*> kLabels[] = {
        {"ISO-8859-1", "Windows-1252"}, {"WINDOWS-1252", "Windows-1252"}, {"ISO-8859-15", "ISO-8859-15"},
        {"ISO-8859-2", "ISO-8859-2"},   {"WINDOWS-1250", "Windows-1250"}, {"KOI8-R", "KOI8-R"},
        {"WINDOWS-1251", "Windows-1251"}, {"ISO-8859-5", "ISO-8859-5"},   {"GB18030", "ANSI"},
        {"BIG5", "Big5"},               {"SHIFT_JIS", "Shift-JIS"},       {"EUC-JP", "EUC-JP"},
        {"EUC-KR", "EUC-KR"},           {"UHC", "CP949"},
    };
    for (const auto& [name, label] : kLabels) {
        if (charset == name)
            return QLatin1String(label);
    }
    return QString();
}

// Whether uchardet reads the sample as the answer does: the same text in the charset it names
// (Western text that reads alike in a Central European page included), or for a Central European
// answer where uchardet names a neighbour page, in both pages alike.
bool agreesWith(const QString& label, const UchardetOpinion& other, QByteArrayView sample)
{
    const QString named = labelOfUchardet(other.charset);
    if (!named.isEmpty())
        return named == label || decodedIn(named, sample) == decodedIn(label, sample);
    return other.family == CharsetFamily::CentralEuropean && isCentralEuropean(label)
        && decodedIn(QStringLiteral("ISO-8859-2"), sample) == decodedIn(QStringLiteral("Windows-1250"), sample);
}

// Below this many bytes beyond ASCII, a text whose every one of them is a Western letter too
// ("naïve" is "naďve", "fenêtre" "fenętre") gives the detectors too few letter pairs to tell a
// Central European language from a Western one by: both may agree on the wrong one.
constexpr qsizetype kLettersToTellCentralFromWestern = 16;

bool isWesternLetterByte(unsigned char byte)
{
    return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
}

// Whether a Central European answer stands on letters that read as Western letters as well, in
// a text too short for the detectors to be sure which.
bool readsAlikeAsShortWestern(const QString& label, const HighBytes& high, QByteArrayView sample)
{
    if (!isCentralEuropean(label) || high.count >= kLettersToTellCentralFromWestern)
        return false;
    return std::all_of(sample.begin(), sample.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 || isWesternLetterByte(byte);
    });
}

} // namespace

LegacyGuess guessLegacyEncoding(const QByteArray& bytes, qsizetype sample)
{
    const QByteArrayView sampled = QByteArrayView(bytes).first(std::min(bytes.size(), sample));
    const qsizetype size = sampled.size();
    // The detectors give up an encoding for one character cut off by the end of the sample or of
    // a file cut short: they weigh the whole lines.
    const qsizetype lastBreak = sampled.lastIndexOf('\n');
    const qsizetype weighed = lastBreak >= size / 2 ? lastBreak + 1 : size;
    const HighBytes high = highBytesOf(reinterpret_cast<const unsigned char*>(sampled.data()), size);
    const QString icu = icuLegacyGuess(sampled, weighed, high);
    const UchardetOpinion other = uchardetOpinionOf(sampled.first(weighed));
    QString label = settledGuess(icu, other, high, sampled);
    // Korean in its Windows form has syllables beyond EUC-KR, which EUC-KR reads as a control
    // and a stray letter: a text Windows' code page reads better is in it, whatever stray bytes
    // neither reads.
    if (label == QLatin1String("EUC-KR") || other.charset == "UHC") {
        const qsizetype badInEucKr = badCharactersIn(QStringLiteral("EUC-KR"), sampled);
        if (badInEucKr > 0 && badCharactersIn(QStringLiteral("CP949"), sampled) < badInEucKr)
            label = QStringLiteral("CP949");
    }
    // A text with bytes its encoding does not read, or reads as controls, is damaged or in another
    // encoding: either way the answer is a guess.
    return {label, agreesWith(label, other, sampled) && !readsAlikeAsShortWestern(label, high, sampled)
                       && badCharactersIn(label, sampled) == 0 && !holdsStrayControl(decodedIn(label, sampled))};
}

const QStringList& legacyEncodingLabels()
{
    static const QStringList labels{
        QStringLiteral("Windows-1252"), QStringLiteral("Big5"),         QStringLiteral("Shift-JIS"),
        QStringLiteral("EUC-JP"),       QStringLiteral("EUC-KR"),       QStringLiteral("CP949"),
        QStringLiteral("KOI8-R"),
        QStringLiteral("Windows-1251"), QStringLiteral("ISO-8859-5"),   QStringLiteral("ISO-8859-15"),
        QStringLiteral("Windows-1250"), QStringLiteral("ISO-8859-2"),   QStringLiteral("ISO-2022-JP"),
    };
    return labels;
}
