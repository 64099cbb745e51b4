#include "diff/LegacyEncodingGuess.h"

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <langinfo.h>
#endif

namespace {

// What a walk of the bytes in one encoding found: whether they fit its structure, how many
// two-byte characters they hold, and how many of those speak for the encoding.
struct CjkWalk
{
    bool valid = true;
    qsizetype pairs = 0;
    qsizetype telling = 0;
    // GB18030 only: the pairs that read as Chinese text rather than as Western letters, the
    // telling ones and every pair in a run of them. Western text has its few letters beyond
    // ASCII alone between ASCII ones; Chinese text has its characters one after another, even
    // the rare ones whose second byte is an ASCII letter.
    qsizetype chinese = 0;
};

// Kana make up a good part of any Japanese text and hardly any of a Chinese one: this share of
// the two-byte characters says EUC-JP where GB18030 fits the bytes as well.
constexpr double kJapaneseKanaShare = 0.1;

bool inRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// Shift-JIS: lead 81-9F or E0-FC with a trail 40-7E or 80-FC; A1-DF are half-width katakana.
// Telling: leads 81-9F (symbols, kana, the common kanji).
CjkWalk walkShiftJis(const unsigned char* data, qsizetype size)
{
    CjkWalk walk;
    for (qsizetype p = 0; p < size; ++p) {
        const unsigned char lead = data[p];
        if (lead < 0x80 || inRange(lead, 0xA1, 0xDF))
            continue;
        if (!(inRange(lead, 0x81, 0x9F) || inRange(lead, 0xE0, 0xFC))) {
            walk.valid = false;
            return walk;
        }
        if (p + 1 >= size)
            return walk; // cut by the end of the sample
        const unsigned char trail = data[++p];
        if (!(inRange(trail, 0x40, 0x7E) || inRange(trail, 0x80, 0xFC))) {
            walk.valid = false;
            return walk;
        }
        ++walk.pairs;
        walk.telling += lead <= 0x9F;
    }
    return walk;
}

// EUC-JP: two bytes A1-FE, 8E with a half-width katakana A1-DF, or 8F with two bytes A1-FE.
// Telling: the kana rows A4 and A5, and half-width katakana.
CjkWalk walkEucJp(const unsigned char* data, qsizetype size)
{
    CjkWalk walk;
    for (qsizetype p = 0; p < size; ++p) {
        const unsigned char lead = data[p];
        if (lead < 0x80)
            continue;
        const qsizetype length = lead == 0x8F ? 3 : 2;
        if (p + length > size)
            return walk; // cut by the sample
        bool fits = lead == 0x8E ? inRange(data[p + 1], 0xA1, 0xDF)
                                 : (lead == 0x8F || inRange(lead, 0xA1, 0xFE)) && inRange(data[p + 1], 0xA1, 0xFE);
        if (length == 3)
            fits = fits && inRange(data[p + 2], 0xA1, 0xFE);
        if (!fits) {
            walk.valid = false;
            return walk;
        }
        ++walk.pairs;
        walk.telling += lead == 0xA4 || lead == 0xA5 || lead == 0x8E;
        p += length - 1;
    }
    return walk;
}

// GB18030: lead 81-FE with a trail 40-7E or 80-FE, or four bytes lead, 30-39, 81-FE, 30-39.
// Telling: the common characters and symbols of GB2312 (both bytes A1-FE outside the kana rows).
CjkWalk walkGb18030(const unsigned char* data, qsizetype size)
{
    CjkWalk walk;
    qsizetype previousEnd = -1; // where the last two-byte character ended
    bool previousChinese = false;
    for (qsizetype p = 0; p < size; ++p) {
        const unsigned char lead = data[p];
        if (lead < 0x80)
            continue;
        if (lead == 0x80 || lead == 0xFF) {
            walk.valid = false;
            return walk;
        }
        if (p + 1 >= size)
            return walk; // cut by the end of the sample
        const unsigned char second = data[p + 1];
        if (inRange(second, 0x30, 0x39)) {
            if (p + 3 >= size)
                return walk;
            if (!inRange(data[p + 2], 0x81, 0xFE) || !inRange(data[p + 3], 0x30, 0x39)) {
                walk.valid = false;
                return walk;
            }
            p += 3;
            ++walk.pairs;
            continue;
        }
        if (!(inRange(second, 0x40, 0x7E) || inRange(second, 0x80, 0xFE))) {
            walk.valid = false;
            return walk;
        }
        ++walk.pairs;
        const bool telling = lead >= 0xA1 && second >= 0xA1 && lead != 0xA4 && lead != 0xA5;
        walk.telling += telling;
        const bool inRun = p == previousEnd;
        if (inRun && !previousChinese)
            ++walk.chinese;
        previousChinese = telling || inRun;
        walk.chinese += previousChinese;
        previousEnd = p + 2;
        ++p;
    }
    return walk;
}

// The share of a walk's pairs that `part` counts.
double share(const CjkWalk& walk, qsizetype part)
{
    return walk.pairs == 0 ? 0.0 : double(part) / double(walk.pairs);
}

// Below this share of pairs that read as Chinese, bytes that GB18030 can read are Western text
// all the same: Chinese text keeps far above it, while an accented letter before an ASCII one
// makes a lone pair that is no common character.
constexpr double kChineseShare = 0.5;
// With a Western code page of the system's own, Chinese must be beyond doubt.
constexpr double kChineseShareAgainstWestern = 0.9;

enum class LocalCodePage { Other, Chinese, Western };

// The code page of the process's locale, where it is not UTF-8.
LocalCodePage localCodePage()
{
#if defined(Q_OS_UNIX)
    const QByteArray codeset = QByteArray(::nl_langinfo(CODESET)).toUpper();
    if (codeset.startsWith("GB") || codeset == "EUC-CN")
        return LocalCodePage::Chinese;
    if (codeset.startsWith("ISO-8859-1") || codeset == "CP1252" || codeset == "WINDOWS-1252")
        return LocalCodePage::Western;
#endif
    return LocalCodePage::Other;
}

} // namespace

QString guessLegacyEncoding(const QByteArray& bytes, qsizetype sample)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = std::min(bytes.size(), sample);
    const CjkWalk gb = walkGb18030(data, size);
    const CjkWalk shiftJis = walkShiftJis(data, size);
    if (shiftJis.valid && shiftJis.telling > 0
        && (!gb.valid || share(shiftJis, shiftJis.telling) > share(gb, gb.telling)))
        return QStringLiteral("Shift-JIS");
    const CjkWalk eucJp = walkEucJp(data, size);
    if (eucJp.valid && eucJp.telling > 0 && (!gb.valid || share(eucJp, eucJp.telling) >= kJapaneseKanaShare))
        return QStringLiteral("EUC-JP");
    const LocalCodePage local = localCodePage();
    const double needed = local == LocalCodePage::Chinese ? 0.0
                          : local == LocalCodePage::Western ? kChineseShareAgainstWestern
                                                            : kChineseShare;
    if (gb.valid && (local == LocalCodePage::Chinese || share(gb, gb.chinese) >= needed))
        return QString();
    return QStringLiteral("Windows-1252");
}
