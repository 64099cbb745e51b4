#include "diff/TextEncoding.h"

#include "core/FileSystemName.h"
#include "core/MemoryAdvice.h"
#include "core/Translate.h"
#include "diff/KeptByteCodec.h"
#include "diff/LegacyEncodingGuess.h"
#include "diff/LinePieces.h"
#include "diff/TextFormatChoices.h"
#include "diff/TextLines.h"
#include "diff/UchardetOpinion.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Detection examines sequences that start within the first 8 KiB; past it only a text that
// looked like plain ASCII is checked further, so that late UTF-8 is not shown garbled.
constexpr qsizetype kDetectionSample = 8192;

// Encoding reports list this many different characters at most: enough for a message.
constexpr int kMaxListedCharacters = 16;
// ... and stop searching after this many unrepresentable places, so that a long text full of
// them does not take a search per character.
constexpr int kMaxExaminedPlaces = 64;
// The unrepresentable characters are searched block by block; only a block that does not
// survive the round trip is searched further.
constexpr qsizetype kProbeBlock = 4096;

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeMark[] = "\xFF\xFE";
constexpr char kUtf16BeMark[] = "\xFE\xFF";
// The UTF-32 marks hold zero bytes: they are given with their length.
const QByteArrayView kUtf32LeMark("\xFF\xFE\0\0", 4);
const QByteArrayView kUtf32BeMark("\0\0\xFE\xFF", 4);

struct Utf8Walk {
    bool invalid = false;
    bool multiByte = false;
    qsizetype end = 0; // where the walk stopped
    qsizetype sequences = 0;    // whole multi-byte sequences
    qsizetype invalidBytes = 0; // broken sequences and stray bytes, each passed over as one
};

// A text of this many whole UTF-8 sequences for each byte that is none is UTF-8 with a few bad
// bytes (a stray Latin-1 letter, a character cut off), not a legacy text: Chinese in GB18030
// forms a UTF-8 sequence by chance for one character in a few at most, and Western text nearly
// never.
constexpr qsizetype kSequencesPerBadByte = 8;

// Walks UTF-8 sequences starting before `limit`; a sequence starting below it is examined to its
// end. Lead bytes C0–F7 and continuation bytes 80–BF are all it checks; what starts no whole
// sequence is counted and passed over.
Utf8Walk walkUtf8(const QByteArray& bytes, qsizetype p, qsizetype limit)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    const qsizetype stop = std::min(limit, size);
    Utf8Walk walk;
    while (p < stop) {
        // Plain ASCII goes eight bytes at a time.
        if (p + 8 <= stop) {
            std::uint64_t word;
            std::memcpy(&word, data + p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char lead = data[p];
        if (lead < 0x80) {
            ++p;
            continue;
        }
        const qsizetype length = lead >= 0xC0 && lead <= 0xDF ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF7 ? 4
                                                                 : 0;
        // The continuation bytes that follow a lead, as far as its sequence reaches.
        qsizetype followed = 1;
        while (followed < length && p + followed < size && (data[p + followed] & 0xC0) == 0x80)
            ++followed;
        if (length == 0 || followed < length) {
            // A broken sequence is one bad stretch, its lead and what follows of it.
            walk.invalid = true;
            ++walk.invalidBytes;
            p += followed;
            continue;
        }
        walk.multiByte = true;
        ++walk.sequences;
        p += length;
    }
    walk.end = p;
    return walk;
}

// UTF-16 without a mark: at least this many zero bytes on one side of the units, and on the
// other side at most one for this many (CJK characters such as U+4E00 have one there). No text
// in a byte encoding holds a zero byte; UTF-16 of Latin script has one in nearly every unit, CJK
// text one for each ASCII space and line break; a binary file has its zero bytes on both sides.
constexpr qsizetype kUtf16Zeros = 4;
constexpr qsizetype kZerosOnTheOtherSide = 4;

// UTF-32 without a mark: every unit of the first 8 KiB a code point below U+110000 (its top byte
// zero, the next at most 10), and at least this many units. No byte encoding has a zero byte in
// every fourth place, and UTF-16 has none where its characters stand.
constexpr qsizetype kUtf32Units = 4;
// ... with at most one unit out of range for this many: text in a byte encoding or UTF-16 has
// them everywhere.
constexpr qsizetype kUnitsPerOutOfRange = 16;

// UTF-16 without a mark is told from ASCII with zero bytes between its words (a list of codes
// "USA\0GBR\0"): where every other byte is ASCII, a UTF-16 text is Latin script and has its
// zero byte in nearly every unit, this share at least.
constexpr double kAsciiUtf16ZeroShare = 0.9;

// The escapes by which ISO-2022-JP switches to its two-byte sets: ESC $ @ and ESC $ B.
constexpr char kJisEscapeOld[] = "\x1B$@";
constexpr char kJisEscape[] = "\x1B$B";

// The byte order mark of a converter; empty for one that has none.
QByteArrayView byteOrderMarkOf(const QString& codecName)
{
    if (codecName == QLatin1String("UTF-8"))
        return kUtf8Mark;
    if (codecName == QLatin1String("UTF-16LE"))
        return kUtf16LeMark;
    if (codecName == QLatin1String("UTF-16BE"))
        return kUtf16BeMark;
    if (codecName == QLatin1String("UTF-32LE"))
        return kUtf32LeMark;
    if (codecName == QLatin1String("UTF-32BE"))
        return kUtf32BeMark;
    return {};
}

// The mark a decoder of this name skips at the start of the bytes, if they begin with it.
qsizetype skippedMarkLength(const QString& codecName, const QByteArray& bytes)
{
    const QByteArrayView mark = byteOrderMarkOf(codecName);
    return !mark.isEmpty() && bytes.startsWith(mark) ? mark.size() : 0;
}

// Whether a piece of text comes back unchanged from its encoding. The converters keep nothing
// between pieces, so one serves every piece; a leading U+FEFF is kept as a character, as the
// converters take a byte order mark for one, so that a piece starting with one is judged fairly.
class RoundTripProbe
{
public:
    explicit RoundTripProbe(const QString& codecName) : m_codec(codecName) {}

    bool survives(QStringView piece) { return m_codec.decode(m_codec.encode(piece)) == piece; }

private:
    KeptByteCodec m_codec;
};

class UnrepresentableSearch
{
public:
    UnrepresentableSearch(const QString& codecName, TextEncodeReport& report)
        : m_probe(codecName), m_report(report)
    {
    }

    void run(const QString& text)
    {
        for (qsizetype start = 0; start < text.size() && m_budget > 0;) {
            qsizetype end = std::min(text.size(), start + kProbeBlock);
            if (end < text.size() && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
                ++end;
            search(QStringView(text).sliced(start, end - start), start);
            start = end;
        }
    }

private:
    // Halves a piece that does not survive until single characters remain.
    void search(QStringView piece, qsizetype base)
    {
        if (m_budget <= 0 || m_probe.survives(piece))
            return;
        const bool oneCharacter =
            piece.size() == 1 || (piece.size() == 2 && piece[0].isHighSurrogate() && piece[1].isLowSurrogate());
        if (oneCharacter) {
            // A kept byte is written as the byte it stands for, whatever the bytes around it read
            // as: a form of a character kept as its bytes is saved as it was read.
            if (!isKeptByte(piece[0]))
                record(piece, base);
            return;
        }
        qsizetype middle = piece.size() / 2;
        if (piece[middle - 1].isHighSurrogate() && piece[middle].isLowSurrogate())
            ++middle;
        search(piece.first(middle), base);
        search(piece.sliced(middle), base + middle);
    }

    void record(QStringView character, qsizetype position)
    {
        --m_budget;
        if (m_report.firstUnrepresentable < 0)
            m_report.firstUnrepresentable = position;
        if (m_listed < kMaxListedCharacters && !m_report.unrepresentable.contains(character)) {
            m_report.unrepresentable.append(character);
            ++m_listed;
        }
    }

    RoundTripProbe m_probe;
    TextEncodeReport& m_report;
    int m_budget = kMaxExaminedPlaces;
    int m_listed = 0;
};

// UTF-8 through stateless decoders, a large text in pieces on several threads. Pieces cut just
// after line feeds decode as they would in one run, as long as a byte order mark at the start of
// a later piece stays the character it is there. UTF-8 never gives more characters than it has
// bytes, so each piece is written at its own byte offset in the one text and the gaps are closed
// afterwards: no second text is ever needed. `valid` tells whether every byte decoded; when some
// did not, the text is null if it was decoded in pieces, as only one decoder over the whole
// puts the replacement characters just where decodeText puts them.
QString decodeUtf8(QByteArrayView bytes, std::size_t minPieceBytes, bool* valid)
{
    const LinePieces pieces = cutAfterBreaks(bytes, '\n', minPieceBytes);
    const QStringConverter::Flags stateless = QStringConverter::Flag::Stateless;
    QString text(QStringDecoder(QStringConverter::Utf8, stateless).requiredSpace(bytes.size()), Qt::Uninitialized);
    adviseHugePages(text.constData(), text.size() * qsizetype(sizeof(QChar)));
    QChar* const out = text.data();
    std::array<qsizetype, kMaxPieces> lengths{};
    std::array<bool, kMaxPieces> failed{};
    runOnPieces(pieces, [&](std::size_t k, std::size_t begin, std::size_t end) {
        QStringDecoder decoder(QStringConverter::Utf8,
                               begin == 0 ? stateless : stateless | QStringConverter::Flag::ConvertInitialBom);
        const QChar* const written = decoder.appendToBuffer(out + begin, bytes.sliced(begin, end - begin));
        lengths[k] = written - (out + begin);
        failed[k] = decoder.hasError();
    });
    *valid = std::none_of(failed.cbegin(), failed.cend(), [](bool f) { return f; });
    if (!*valid && pieces.count > 1)
        return QString();
    qsizetype filled = 0;
    for (std::size_t k = 0; k < pieces.count; ++k) {
        std::memmove(out + filled, out + pieces.cuts[k], std::size_t(lengths[k]) * sizeof(QChar));
        filled += lengths[k];
    }
    text.truncate(filled);
    // Pieces written at their byte offsets touched memory past the end of a text that came out
    // shorter than its bytes: it is given back here, a shrink in place, rather than held for as
    // long as the text lives.
    if (pieces.count > 1 && filled < bytes.size())
        text.squeeze();
    return text;
}

// Whether every kept byte of a text read as ISO-2022-JP is part of an escape sequence kept whole:
// ESC, then its intermediate bytes (20-2F) and its final byte (30-7E).
bool onlyEscapesKept(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isKeptByte(text.at(i)))
            continue;
        if (keptByteOf(text.at(i)) != 0x1B)
            return false;
        while (i + 1 < text.size() && isKeptByte(text.at(i + 1)) && keptByteOf(text.at(i + 1)) >= 0x20
               && keptByteOf(text.at(i + 1)) <= 0x2F)
            ++i;
        if (i + 1 >= text.size() || !isKeptByte(text.at(i + 1)) || keptByteOf(text.at(i + 1)) < 0x30
            || keptByteOf(text.at(i + 1)) > 0x7E)
            return false;
        ++i;
    }
    return true;
}

// The lines of a text read by a stateful converter whose bytes are not what it writes for them,
// with the escapes of each line of their text (TextDecodeReport::lineEscapes). The lines of the
// text and of the bytes are cut at the same breaks, as the escapes of ISO-2022 are all 7-bit and
// none is a line feed or a carriage return; the text's lines are keyed without their breaks, as
// a compare reads them.
QHash<QString, QList<QByteArray>> linesWithOtherEscapes(KeptByteCodec& codec, const QString& text,
                                                        QByteArrayView bytes)
{
    const char breakByte = bytes.contains('\n') ? '\n' : '\r';
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char(breakByte));
    const QList<QByteArrayView> byteLines = [&] {
        QList<QByteArrayView> cut;
        qsizetype start = 0;
        for (qsizetype end = bytes.indexOf(breakByte); end >= 0; end = bytes.indexOf(breakByte, start)) {
            cut.append(bytes.sliced(start, end - start));
            start = end + 1;
        }
        cut.append(bytes.sliced(start));
        return cut;
    }();
    QHash<QString, QList<QByteArray>> escapes;
    if (lines.size() != byteLines.size())
        return escapes;
    const auto keyOf = [&](qsizetype k) {
        QStringView line = lines[k];
        if (breakByte == '\n' && line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line.toString();
    };
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (!codec.encodesBack(lines[k], byteLines[k]))
            escapes.insert(keyOf(k), {});
    }
    // Every line of such a text, in order: a line of the same text elsewhere may be written as
    // the converter writes it.
    for (qsizetype k = 0; k < lines.size() && !escapes.isEmpty(); ++k) {
        const auto listed = escapes.find(keyOf(k));
        if (listed != escapes.end())
            listed->append(escapeSequencesOf(byteLines[k]));
    }
    return escapes;
}

} // namespace

bool startsWithAnyMark(const QByteArray& bytes)
{
    return bytes.startsWith(kUtf8Mark) || bytes.startsWith(kUtf16LeMark) || bytes.startsWith(kUtf16BeMark)
        || bytes.startsWith(kUtf32BeMark);
}

bool holdsStrayControl(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() < 0x20 && !QStringLiteral("\t\n\v\f\r").contains(c)) || c.unicode() == 0x7F;
    });
}

namespace {

// asciiEncodingOf, and whether the bytes are sure to be in it: ISO-2022-JP that reads whole.
DetectedEncoding asciiDetectionOf(const QByteArray& bytes)
{
    const QString wide = utf16WithoutMark(bytes);
    if (!wide.isEmpty())
        return wide;
    const QByteArrayView sample = QByteArrayView(bytes).first(std::min(bytes.size(), kDetectionSample));
    if (sample.contains('\x1B') && (sample.contains(kJisEscape) || sample.contains(kJisEscapeOld))) {
        KeptByteCodec codec(QStringLiteral("ISO-2022-JP"));
        // An escape repeated is kept as its bytes and says nothing against the encoding; any
        // other byte kept does, unless uchardet still reads the whole as ISO-2022-JP: a stray
        // byte in a damaged file leaves it in the encoding of the rest, as a guess.
        if (codec.isValid()) {
            const QString text = codec.decode(sample);
            const bool escapesOnly = onlyEscapesKept(text);
            if (escapesOnly || uchardetOpinionOf(sample).charset == "ISO-2022-JP")
                return DetectedEncoding(QStringLiteral("ISO-2022-JP"), escapesOnly && !holdsStrayControl(text));
        }
    }
    return QStringLiteral("ASCII");
}

} // namespace

QString detectEncoding(const QByteArray& bytes)
{
    return detectEncodingOf(bytes).label;
}

DetectedEncoding detectEncodingOf(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return QStringLiteral("UTF-8 BOM");
    // The UTF-32 LE mark begins with the UTF-16 LE one.
    if (bytes.startsWith(kUtf32LeMark))
        return QStringLiteral("UTF-32 LE");
    if (bytes.startsWith(kUtf32BeMark))
        return QStringLiteral("UTF-32 BE");
    if (bytes.startsWith(kUtf16LeMark))
        return QStringLiteral("UTF-16 LE");
    if (bytes.startsWith(kUtf16BeMark))
        return QStringLiteral("UTF-16 BE");
    if (bytes.isEmpty())
        return QStringLiteral("ASCII");
    const QString wide = utf16WithoutMark(bytes);
    if (!wide.isEmpty())
        return wide;
    const Utf8Walk sample = walkUtf8(bytes, 0, kDetectionSample);
    if (sample.invalid && sample.sequences >= kSequencesPerBadByte * sample.invalidBytes)
        return QStringLiteral("UTF-8");
    if (sample.invalid) {
        const LegacyGuess legacy = guessLegacyEncoding(bytes, kDetectionSample);
        // Western, Central European and Cyrillic text forms a UTF-8 sequence only as mojibake
        // ("Ã©"): one that has as many as it has bad bytes is UTF-8 with a few bad ones. Text in
        // a CJK encoding forms one by chance for a character in a few at most, fewer than it has
        // bad bytes: twice as many is UTF-8 with a stray byte.
        const QString& label = legacy.label;
        const bool singleBytes = label == QLatin1String("Windows-1252") || label == QLatin1String("KOI8-R")
                                 || label == QLatin1String("Windows-1251") || label == QLatin1String("ISO-8859-5")
                                 || label == QLatin1String("Windows-1250") || label == QLatin1String("ISO-8859-2");
        if (sample.sequences > 0 && sample.sequences >= (singleBytes ? 1 : 2) * sample.invalidBytes)
            return QStringLiteral("UTF-8");
        return DetectedEncoding(legacy.label, legacy.sure);
    }
    if (sample.multiByte)
        return QStringLiteral("UTF-8");
    if (sample.end < bytes.size()) {
        const Utf8Walk rest = walkUtf8(bytes, sample.end, bytes.size());
        if (!rest.invalid && rest.multiByte)
            return QStringLiteral("UTF-8");
    }
    return asciiDetectionOf(bytes);
}

QString detectedLabelText(const DetectedEncoding& detected)
{
    return detected.sure ? detected.label : trText("%1 (detected, not sure)").arg(detected.label);
}

QString asciiEncodingOf(const QByteArray& bytes)
{
    return asciiDetectionOf(bytes).label;
}

QString utf16WithoutMark(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = std::min(bytes.size(), kDetectionSample) & ~qsizetype(1);
    if (std::memchr(data, 0, std::size_t(size)) == nullptr)
        return QString();
    const QString utf32 = utf32WithoutMark(bytes);
    if (!utf32.isEmpty())
        return utf32;
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    bool ascii = true;
    for (qsizetype p = 0; p < size; p += 2) {
        zeroEven += data[p] == 0;
        zeroOdd += data[p + 1] == 0;
        ascii = ascii && data[p] < 0x80 && data[p + 1] < 0x80;
    }
    const qsizetype units = size / 2;
    const auto oneSided = [&](qsizetype zeros, qsizetype other) {
        return zeros >= kUtf16Zeros && other * kZerosOnTheOtherSide <= zeros
            && (!ascii || double(zeros) >= kAsciiUtf16ZeroShare * double(units));
    };
    if (oneSided(zeroOdd, zeroEven))
        return QStringLiteral("UTF-16 LE");
    if (oneSided(zeroEven, zeroOdd))
        return QStringLiteral("UTF-16 BE");
    return QString();
}

QString utf32WithoutMark(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype units = std::min(bytes.size(), kDetectionSample) / 4;
    if (units < kUtf32Units)
        return QString();
    // A unit is a code point when its top byte is zero and the next one at most 10; one of zero
    // in all is a NUL, which no text is made of. A few units out of range (a damaged or foreign
    // unit, kept as its bytes when read) leave the pattern standing.
    const auto readsAs = [&](int top, int next, int low, int lowest) {
        qsizetype characters = 0;
        qsizetype outOfRange = 0;
        for (qsizetype u = 0; u < units; ++u) {
            const unsigned char* unit = data + 4 * u;
            if (unit[top] != 0 || unit[next] > 0x10) {
                if (++outOfRange * kUnitsPerOutOfRange > units)
                    return false;
                continue;
            }
            characters += (unit[next] | unit[low] | unit[lowest]) != 0;
        }
        return characters * 2 > units;
    };
    if (readsAs(3, 2, 1, 0))
        return QStringLiteral("UTF-32 LE");
    if (readsAs(0, 1, 2, 3))
        return QStringLiteral("UTF-32 BE");
    return QString();
}

QString canonicalEncodingId(const QString& label)
{
    if (label == QLatin1String("UTF-8") || label == QLatin1String("UTF-8 BOM"))
        return QStringLiteral("UTF-8");
    if (label == QLatin1String("ASCII"))
        return QStringLiteral("ASCII");
    if (label == QLatin1String("UTF-16 LE"))
        return QStringLiteral("UTF-16LE");
    if (label == QLatin1String("UTF-16 BE"))
        return QStringLiteral("UTF-16BE");
    if (label == QLatin1String("UTF-32 LE"))
        return QStringLiteral("UTF-32LE");
    if (label == QLatin1String("UTF-32 BE"))
        return QStringLiteral("UTF-32BE");
    // The legacy encodings detection answers are named by their ids.
    if (legacyEncodingLabels().contains(label))
        return label;
    return QStringLiteral("auto");
}

QString resolveCodecName(const QString& encodingId, const QByteArray& bytes)
{
    if (encodingId == QLatin1String("auto"))
        return codecNameForLabel(detectEncoding(bytes));
    if (encodingId == QLatin1String("ASCII"))
        return QStringLiteral("ISO-8859-1");
    if (encodingId == QLatin1String("GBK"))
        return QStringLiteral("GB18030");
    // ICU's "CP949" is IBM's table; Microsoft's, which Korean Windows writes, is this one.
    if (encodingId == QLatin1String("CP949"))
        return QStringLiteral("windows-949");
    return encodingId;
}

QString codecNameForLabel(const QString& label)
{
    const QString id = canonicalEncodingId(label);
    // "ANSI": the local code page, which is taken to be GB18030.
    if (id == QLatin1String("auto"))
        return QStringLiteral("GB18030");
    return resolveCodecName(id, QByteArray());
}

QString usableCodecName(const QString& codecName)
{
    return hasKeptByteCodec(codecName) ? codecName : QStringLiteral("UTF-8");
}

qsizetype byteOrderMarkLength(const QString& codecName, const QByteArray& bytes)
{
    return skippedMarkLength(codecName, bytes);
}

QString decodeText(const QByteArray& bytes, const QString& encodingId, TextDecodeReport* report,
                   std::size_t minPieceBytes)
{
    const QString codecName = usableCodecName(resolveCodecName(encodingId, bytes));
    if (report) {
        *report = TextDecodeReport();
        report->codecName = codecName;
    }
    // Latin-1 gives every byte its own character.
    if (codecName == QLatin1String("ISO-8859-1"))
        return QString::fromLatin1(bytes);
    const QByteArrayView content = QByteArrayView(bytes).sliced(skippedMarkLength(codecName, bytes));
    if (codecName == QLatin1String("UTF-8")) {
        // UTF-8 is decoded in pieces; where they met bytes that did not decode, the text is null.
        bool valid = true;
        QString text = decodeUtf8(bytes, minPieceBytes, &valid);
        // A byte that is no UTF-8 is kept as a character of its own, one for each byte value,
        // as file names keep theirs: two different bytes never read alike, and a save writes
        // each back as it was.
        if (!valid)
            text = fileSystemString(content);
        return text;
    }
    KeptByteCodec codec(codecName);
    QString text = codec.decode(content);
    if (codec.decodesOneToOne() || codec.encodesBack(text, content))
        return text;
    // Every byte comes back, but a converter may read two byte forms as one character (a
    // duplicate in a vendor's table), which a save would write in one form only: such a
    // character is read as itself and its form kept for the save, or, where the bytes also
    // write it in the converter's form, kept as its bytes. A stateful encoding may still write
    // its escapes otherwise.
    CharacterForms forms;
    text = codec.decodeKeepingForms(content, &forms);
    if (!forms.isEmpty() && codec.encode(text, forms) != content) {
        forms.clear();
        text = codec.decodeKeepingForms(content);
    }
    if (report) {
        report->bytesReplaced = forms.isEmpty() && !codec.encodesBack(text, content);
        report->escapesRewritten = report->bytesReplaced && codec.switchesByEscapes();
        report->characterForms = std::move(forms);
        if (report->escapesRewritten)
            report->lineEscapes = linesWithOtherEscapes(codec, text, content);
    }
    return text;
}

QStringList decodeLines(const QByteArray& bytes, const QString& encodingId, TextDecodeReport* report)
{
    return splitTextLines(decodeText(bytes, encodingId, report)).lines.toStringList();
}

QByteArray encodeText(const QString& text, const QString& encodingId, const QByteArray& sourceBytes,
                      TextEncodeReport* report, const TextDecodeReport* readWith)
{
    const QString codecName = usableCodecName(resolveCodecName(encodingId, sourceBytes));
    // A file keeps a byte order mark it had, and gets none it did not have: a UTF-16 file
    // without one is what another program wrote and reads.
    const bool sourceMark = startsWithAnyMark(sourceBytes);
    const QByteArrayView mark = sourceMark ? byteOrderMarkOf(codecName) : QByteArrayView();
    QByteArray bytes = mark.toByteArray();
    const bool sameConverter = readWith && readWith->codecName == codecName;
    bytes += KeptByteCodec(codecName).encode(text, sameConverter ? readWith->characterForms : CharacterForms());
    if (report) {
        *report = TextEncodeReport();
        report->codecName = codecName;
        report->byteOrderMark = !mark.isEmpty();
        UnrepresentableSearch(codecName, *report).run(text);
    }
    return bytes;
}

TextDecodeReport reportAfterSave(const TextDecodeReport& read)
{
    TextDecodeReport saved;
    saved.codecName = read.codecName;
    saved.characterForms = read.characterForms;
    return saved;
}

QByteArray byteOrderMarkSource(bool byteOrderMark)
{
    // Any mark says that the source had one; encodeText writes the encoding's own.
    return byteOrderMark ? QByteArray(kUtf8Mark) : QByteArray();
}

QString replacedBytesMessage(const TextDecodeReport& report, const QString& fileName)
{
    if (report.escapesRewritten) {
        return trText("%1 switches its character sets by other escape sequences than %2 writes (such as "
                      "ESC ( J where ESC ( B is written); saving it would write them as %2 does, the text "
                      "unchanged.")
            .arg(fileName, encodingNameOfCodec(report.codecName));
    }
    return trText("Some bytes of %1 are not valid %2 and were replaced when it was read; saving it "
                  "would change them.")
        .arg(fileName, encodingNameOfCodec(report.codecName));
}

QString unrepresentableMessage(const TextEncodeReport& report, const QString& fileName)
{
    return trText("%1 cannot be saved as %2 without losing these characters: %3")
        .arg(fileName, encodingNameOfCodec(report.codecName), readableMessageText(report.unrepresentable));
}

QByteArray escapeSequencesOf(QByteArrayView bytes)
{
    QByteArray escapes;
    for (qsizetype i = bytes.indexOf('\x1B'); i >= 0; i = bytes.indexOf('\x1B', i + 1)) {
        qsizetype end = i + 1;
        while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F)
            ++end;
        if (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x7E)
            escapes += bytes.sliced(i, end + 1 - i);
    }
    return escapes;
}

QString readableMessageText(QStringView text)
{
    QString readable;
    readable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool paired = (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            || (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
        if (!c.isSurrogate() || paired)
            readable += c;
        else if (isKeptByte(c))
            readable += keptByteEscape(c);
        else
            readable += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return readable;
}
