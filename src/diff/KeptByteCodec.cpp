#include "diff/KeptByteCodec.h"

#include "core/FileSystemName.h"
#include "core/MemoryAdvice.h"

#include <QHash>
#include <QtEndian>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t kKeptByteBase = 0xDC00;

// The most bytes ICU reports as one sequence that did not decode.
constexpr int kMaxInvalidBytes = 32;

// How IBM's Shift-JIS table reads the three control codes it swaps (bytes 1A, 1C, 7F), and what
// they are.
constexpr KeptByteCodec::OtherForm kIbmControls[] = {{0x001C, 0x001A}, {0x007F, 0x001C}, {0x001A, 0x007F}};

// Where the Shift-JIS and EUC-JP tables read a JIS X 0208 symbol as the character of Microsoft's
// table, and the character of the JIS mapping that glibc's iconv and Python read: the wave dash
// (Shift-JIS 8160, EUC-JP A1C1), the double vertical line, the minus sign, cent, pound and not.
constexpr KeptByteCodec::OtherForm kJisSymbols[] = {{0xFF5E, 0x301C}, {0x2225, 0x2016}, {0xFF0D, 0x2212},
                                                    {0xFFE0, 0x00A2}, {0xFFE1, 0x00A3}, {0xFFE2, 0x00AC}};

// Writes a kept-byte character back as its byte; anything else the encoding cannot hold gets the
// converter's substitute. A kept byte is a lone low surrogate: the converter asks about it as an
// illegal unit, where a whole surrogate pair is a character like any other.
void writeKeptByte(const void*, UConverterFromUnicodeArgs* args, const UChar* units, int32_t length,
                   UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason == UCNV_ILLEGAL && length == 1 && isKeptByte(QChar(units[0]))) {
        const char byte = char(keptByteOf(QChar(units[0])));
        *status = U_ZERO_ERROR;
        ucnv_cbFromUWriteBytes(args, &byte, 1, 0, status);
        return;
    }
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, status);
}

// UTF-16 units are copied this many at a time, then looked over for surrogates; a block that
// holds one is read again unit by unit. Small enough to stay in the first-level cache.
constexpr qsizetype kUtf16Block = 2048;

// Whether any of the units is a surrogate, four at a time: a lane of a word is zero just when its
// unit masked to its top five bits is D800, and the usual zero-lane test finds that at once.
bool hasSurrogate(const char16_t* units, qsizetype count)
{
    constexpr std::uint64_t kTop = 0xF800F800F800F800ull;
    constexpr std::uint64_t kSurrogate = 0xD800D800D800D800ull;
    constexpr std::uint64_t kOnes = 0x0001000100010001ull;
    constexpr std::uint64_t kHighBits = 0x8000800080008000ull;
    std::uint64_t found = 0;
    qsizetype k = 0;
    for (; k + 4 <= count; k += 4) {
        std::uint64_t word;
        std::memcpy(&word, units + k, sizeof word);
        const std::uint64_t lanes = (word & kTop) ^ kSurrogate;
        found |= (lanes - kOnes) & ~lanes & kHighBits;
    }
    for (; k < count; ++k)
        found |= (units[k] & 0xF800) == 0xD800;
    return found != 0;
}

// A text with a second byte form of a character is read again in pieces of about this many bytes,
// and only a piece that holds one character by character.
constexpr qsizetype kKeepFormsPiece = 65536;

// Encoding for a comparison goes through buffers of this size rather than the whole text.
constexpr qsizetype kEncodeChunkUnits = 8192;
constexpr qsizetype kEncodeChunkBytes = 32768;

// Room for `more` units beyond `used` in `text`, grown by half again at least.
void makeRoom(QString& text, qsizetype used, qsizetype more)
{
    if (text.size() - used >= more)
        return;
    text.resize(std::max(used + more, text.size() + text.size() / 2 + 16));
}

} // namespace

void KeptByteCodec::Close::operator()(UConverter* converter) const
{
    ucnv_close(converter);
}

KeptByteCodec::KeptByteCodec(const QString& codecName)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(codecName.toLatin1().constData(), &status);
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        return;
    }
    m_converter.reset(converter);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter, writeKeptByte, nullptr, nullptr, nullptr, &status);
    m_wideUnits = ucnv_getMinCharSize(converter) > 1;
    // The canonical name, whatever alias the converter was asked for by.
    const char* const canonical = ucnv_getName(converter, &status);
    if (U_SUCCESS(status) && std::strcmp(canonical, "UTF-16LE") == 0)
        m_utf16 = Utf16::LittleEndian;
    else if (U_SUCCESS(status) && std::strcmp(canonical, "UTF-16BE") == 0)
        m_utf16 = Utf16::BigEndian;
    // A question mark for what cannot be written, as in any byte encoding, rather than the
    // control code SUB that some tables name.
    if (!m_wideUnits)
        ucnv_setSubstChars(converter, "?", 1, &status);
    if (!m_wideUnits) {
        UChar read = 0;
        UErrorCode probe = U_ZERO_ERROR;
        ucnv_toUChars(converter, &read, 1, "\x7F", 1, &probe);
        ucnv_resetToUnicode(converter);
        if (U_SUCCESS(probe) && read == kIbmControls[2].converter)
            m_otherForms.insert(m_otherForms.end(), std::begin(kIbmControls), std::end(kIbmControls));
        // The wave dash of JIS X 0208, as Shift-JIS and EUC-JP tables have it at A1C1 (row 1,
        // cell 33); its Microsoft form tells which table this is.
        const bool named = U_SUCCESS(status) && canonical;
        const char* const waveDash = !named                                                   ? nullptr
            : std::strstr(canonical, "943")                                                   ? "\x81\x60"
            : std::strstr(canonical, "euc-jp") || std::strstr(canonical, "33722") ? "\xA1\xC1"
                                                                                  : nullptr;
        probe = U_ZERO_ERROR;
        if (waveDash) {
            ucnv_toUChars(converter, &read, 1, waveDash, 2, &probe);
            ucnv_resetToUnicode(converter);
            if (U_SUCCESS(probe) && read == kJisSymbols[0].converter)
                m_otherForms.insert(m_otherForms.end(), std::begin(kJisSymbols), std::end(kJisSymbols));
        }
    }
}

KeptByteCodec::~KeptByteCodec() = default;

bool KeptByteCodec::switchesByEscapes() const
{
    return ucnv_getType(m_converter.get()) == UCNV_ISO_2022;
}

char16_t KeptByteCodec::shownForm(char16_t c) const
{
    for (const OtherForm& form : m_otherForms) {
        if (form.converter == c)
            return form.shown;
    }
    return c;
}

char16_t KeptByteCodec::converterForm(char16_t c) const
{
    for (const OtherForm& form : m_otherForms) {
        if (form.shown == c)
            return form.converter;
    }
    return c;
}

QString KeptByteCodec::decode(QByteArrayView bytes, bool* keptAny, qsizetype* cutAtEnd)
{
    if (cutAtEnd)
        *cutAtEnd = 0;
    if (m_utf16 != Utf16::None)
        return decodeUtf16(bytes, keptAny, cutAtEnd);
    UConverter* const converter = m_converter.get();
    ucnv_resetToUnicode(converter);
    bool kept = false;
    // One unit a byte is what most text takes; a text that needs more grows.
    QString text(bytes.size() + 16, Qt::Uninitialized);
    adviseHugePages(text.constData(), text.size() * qsizetype(sizeof(QChar)));
    qsizetype used = 0;
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    for (;;) {
        auto* const base = reinterpret_cast<UChar*>(text.data());
        UChar* out = base + used;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &out, base + text.size(), &in, end, nullptr, true, &status);
        used = out - base;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            makeRoom(text, used, (end - in) + 16);
            continue;
        }
        if (U_SUCCESS(status))
            break;
        // The bytes of the sequence that did not decode end where the input stopped.
        char invalid[kMaxInvalidBytes];
        int8_t length = kMaxInvalidBytes;
        UErrorCode asked = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter, invalid, &length, &asked);
        if (U_FAILURE(asked) || length <= 0) {
            // Not a sequence of the input (an error of the library itself): what is left is kept.
            length = 0;
        }
        const char* const first = in - length;
        // An escape sequence the converter refuses (one that repeats the one before it) is kept
        // whole, and the text after it read in the state it was in: the escape changes nothing.
        // So is the text after a stray byte in an encoding switched by escapes: the byte does not
        // end the run of two-byte characters it sits in.
        const bool refusedEscape = status == U_ILLEGAL_ESCAPE_SEQUENCE && length > 0 && first[0] == '\x1B';
        if (!refusedEscape && !switchesByEscapes())
            ucnv_resetToUnicode(converter);
        if (cutAtEnd && status == U_TRUNCATED_CHAR_FOUND && in == end && *cutAtEnd == 0)
            *cutAtEnd = length;
        const qsizetype keep = length == 0 ? end - in : m_wideUnits || refusedEscape ? length : 1;
        const char* const from = length == 0 ? in : first;
        makeRoom(text, used, keep);
        for (qsizetype k = 0; k < keep; ++k)
            text[used++] = QChar(char16_t(kKeptByteBase + uchar(from[k])));
        kept = true;
        in = from + keep;
    }
    text.truncate(used);
    if (!m_otherForms.empty()) {
        for (QChar& c : text)
            c = QChar(shownForm(c.unicode()));
    }
    if (keptAny)
        *keptAny = kept;
    return text;
}

QString KeptByteCodec::decodeKeepingForms(QByteArrayView bytes, CharacterForms* forms)
{
    UConverter* const converter = m_converter.get();
    // A character of a stateful encoding written alone brings the escapes of its state; units
    // wider than a byte (UTF-32) are read one to one and cannot be cut at a line feed byte.
    if (m_wideUnits || ucnv_getType(converter) == UCNV_ISO_2022)
        return decode(bytes);
    // Only the pieces that do not come back whole are read character by character. A line feed
    // byte is a character of its own in every byte encoding, so pieces cut after one decode alone
    // as they do inside the whole.
    QString text;
    text.reserve(bytes.size());
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype feed = bytes.indexOf('\n', std::min(bytes.size(), start + kKeepFormsPiece) - 1);
        const qsizetype stop = feed < 0 ? bytes.size() : feed + 1;
        const QByteArrayView piece = bytes.sliced(start, stop - start);
        const QString decoded = decode(piece);
        if (encodesBack(decoded, piece))
            text += decoded;
        else
            appendKeepingForms(piece, text, forms);
        start = stop;
    }
    return text;
}

void KeptByteCodec::appendKeepingForms(QByteArrayView bytes, QString& text, CharacterForms* forms)
{
    UConverter* const converter = m_converter.get();
    ucnv_resetToUnicode(converter);
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    while (in < end) {
        const char* const start = in;
        UErrorCode status = U_ZERO_ERROR;
        const UChar32 read = ucnv_getNextUChar(converter, &in, end, &status);
        if (U_FAILURE(status) || in <= start) {
            // As decode keeps it: the first byte of what does not decode (wide units never come
            // here, decodeKeepingForms reads them whole).
            ucnv_resetToUnicode(converter);
            text += QChar(char16_t(kKeptByteBase + uchar(*start)));
            in = start + 1;
            continue;
        }
        QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&read), 1);
        for (QChar& c : character)
            c = QChar(shownForm(c.unicode()));
        const QByteArrayView sequence(start, in - start);
        if (encodeWithoutForms(character) == sequence) {
            text += character;
            continue;
        }
        if (forms) {
            const char32_t code = character.toUcs4().constFirst();
            const auto listed = std::find_if(forms->cbegin(), forms->cend(),
                                             [&](const CharacterForm& form) { return form.character == code; });
            const bool first = listed == forms->cend();
            if (first || listed->bytes == sequence) {
                if (first)
                    forms->append(CharacterForm{code, sequence.toByteArray()});
                text += character;
                continue;
            }
        }
        for (const char* p = start; p < in; ++p)
            text += QChar(char16_t(kKeptByteBase + uchar(*p)));
    }
}

QString KeptByteCodec::decodeUtf16(QByteArrayView bytes, bool* keptAny, qsizetype* cutAtEnd) const
{
    const bool bigEndian = m_utf16 == Utf16::BigEndian;
    const auto* const in = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype units = bytes.size() / 2;
    const auto unitAt = [&](qsizetype i) {
        return bigEndian ? qFromBigEndian<char16_t>(in + 2 * i) : qFromLittleEndian<char16_t>(in + 2 * i);
    };
    const auto copyUnits = [&](qsizetype from, qsizetype count, char16_t* out) {
        if (bigEndian)
            qFromBigEndian<char16_t>(in + 2 * from, count, out);
        else
            qFromLittleEndian<char16_t>(in + 2 * from, count, out);
    };
    // How many units the character at `i` takes: 1, 2 for a pair, 0 for a surrogate outside a
    // pair, which is no character.
    const auto characterUnits = [&](qsizetype i) -> qsizetype {
        const char16_t unit = unitAt(i);
        if (!QChar::isSurrogate(unit))
            return 1;
        return QChar::isHighSurrogate(unit) && i + 1 < units && QChar::isLowSurrogate(unitAt(i + 1)) ? 2 : 0;
    };
    // Surrogates outside pairs from unit `i` on, found by the same blocks as decoding.
    const auto loneSurrogatesFrom = [&](qsizetype i) {
        char16_t block[kUtf16Block];
        qsizetype lone = 0;
        while (i < units) {
            const qsizetype blockEnd = std::min(units, i + kUtf16Block);
            copyUnits(i, blockEnd - i, block);
            if (!hasSurrogate(block, blockEnd - i)) {
                i = blockEnd;
                continue;
            }
            while (i < blockEnd) {
                const qsizetype taken = characterUnits(i);
                lone += taken == 0;
                i += std::max<qsizetype>(taken, 1);
            }
        }
        return lone;
    };
    // A unit a character, and one more for an odd last byte. Each surrogate outside a pair is
    // kept as its two bytes; at the first one the text grows once, by what they all need, as
    // growing a large text piece by piece copies it each time.
    QString text(units + 1, Qt::Uninitialized);
    adviseHugePages(text.constData(), text.size() * qsizetype(sizeof(QChar)));
    qsizetype used = 0;
    bool kept = false;
    bool grown = false;
    qsizetype i = 0;
    while (i < units) {
        const qsizetype blockEnd = std::min(units, i + kUtf16Block);
        auto* out = reinterpret_cast<char16_t*>(text.data()) + used;
        const qsizetype count = blockEnd - i;
        copyUnits(i, count, out);
        if (!hasSurrogate(out, count)) {
            used += count;
            i = blockEnd;
            continue;
        }
        // A pair may reach one unit past the block.
        while (i < blockEnd) {
            const qsizetype taken = characterUnits(i);
            if (taken == 0) {
                if (!grown) {
                    QString larger(used + (units - i) + loneSurrogatesFrom(i) + 1, Qt::Uninitialized);
                    adviseHugePages(larger.constData(), larger.size() * qsizetype(sizeof(QChar)));
                    std::memcpy(larger.data(), text.constData(), std::size_t(used) * sizeof(QChar));
                    text = std::move(larger);
                    grown = true;
                }
                auto* const to = reinterpret_cast<char16_t*>(text.data()) + used;
                to[0] = char16_t(kKeptByteBase + in[2 * i]);
                to[1] = char16_t(kKeptByteBase + in[2 * i + 1]);
                used += 2;
                kept = true;
                ++i;
                continue;
            }
            auto* const to = reinterpret_cast<char16_t*>(text.data()) + used;
            to[0] = unitAt(i);
            if (taken == 2)
                to[1] = unitAt(i + 1);
            used += taken;
            i += taken;
        }
    }
    if (bytes.size() % 2 != 0) {
        text[used++] = QChar(char16_t(kKeptByteBase + in[bytes.size() - 1]));
        kept = true;
    }
    text.truncate(used);
    if (cutAtEnd) {
        // A high surrogate last, and an odd byte after the last unit, begin a character the end
        // cuts off.
        const bool openPair = units > 0 && QChar::isHighSurrogate(unitAt(units - 1));
        *cutAtEnd = (openPair ? 2 : 0) + bytes.size() % 2;
    }
    if (keptAny)
        *keptAny = kept;
    return text;
}

QByteArray KeptByteCodec::encode(QStringView text, const CharacterForms& forms)
{
    if (forms.isEmpty())
        return encodeWithoutForms(text);
    // The text goes to the converter in stretches between the characters written in forms of
    // their own; a converter of single bytes or lead bytes keeps no state between them. A file
    // may write a few hundred characters so, each looked up for every character of a long text.
    QHash<char32_t, const QByteArray*> formOf;
    formOf.reserve(forms.size());
    for (const CharacterForm& form : forms)
        formOf.insert(form.character, &form.bytes);
    QByteArray bytes;
    qsizetype stretch = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const char32_t code = width == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        // Every form is of a character beyond ASCII, which most of a text is not.
        const QByteArray* const form = code < 0x80 ? nullptr : formOf.value(code, nullptr);
        if (form) {
            bytes += encodeWithoutForms(text.sliced(stretch, i - stretch));
            bytes += *form;
            stretch = i + width;
        }
        i += width;
    }
    bytes += encodeWithoutForms(text.sliced(stretch));
    return bytes;
}

QByteArray KeptByteCodec::encodeWithoutForms(QStringView text)
{
    UConverter* const converter = m_converter.get();
    ucnv_resetFromUnicode(converter);
    QString swappedText;
    if (!m_otherForms.empty()) {
        swappedText = text.toString();
        for (QChar& c : swappedText)
            c = QChar(converterForm(c.unicode()));
        text = swappedText;
    }
    QByteArray bytes(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter)), Qt::Uninitialized);
    qsizetype used = 0;
    const auto* in = reinterpret_cast<const UChar*>(text.data());
    const UChar* const end = in + text.size();
    for (;;) {
        char* out = bytes.data() + used;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter, &out, bytes.data() + bytes.size(), &in, end, nullptr, true, &status);
        used = out - bytes.data();
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        bytes.resize(bytes.size() + bytes.size() / 2 + 16);
    }
    bytes.truncate(used);
    return bytes;
}

bool KeptByteCodec::encodesBack(QStringView text, QByteArrayView bytes)
{
    UConverter* const converter = m_converter.get();
    ucnv_resetFromUnicode(converter);
    UChar swappedUnits[kEncodeChunkUnits];
    char out[kEncodeChunkBytes];
    qsizetype compared = 0;
    qsizetype pos = 0;
    do {
        const qsizetype count = std::min(kEncodeChunkUnits, text.size() - pos);
        const auto* in = reinterpret_cast<const UChar*>(text.utf16()) + pos;
        if (!m_otherForms.empty()) {
            for (qsizetype k = 0; k < count; ++k)
                swappedUnits[k] = converterForm(in[k]);
            in = swappedUnits;
        }
        const UChar* const inEnd = in + count;
        pos += count;
        // A surrogate pair cut by the end of a piece waits in the converter for the next one.
        const bool last = pos == text.size();
        for (;;) {
            char* written = out;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_fromUnicode(converter, &written, out + kEncodeChunkBytes, &in, inEnd, nullptr, last, &status);
            const qsizetype length = written - out;
            // Bytes of an empty input may have no data at all, which memcmp must not be handed.
            if (length > bytes.size() - compared
                || (length > 0 && std::memcmp(out, bytes.data() + compared, std::size_t(length)) != 0))
                return false;
            compared += length;
            if (status == U_BUFFER_OVERFLOW_ERROR)
                continue;
            if (U_FAILURE(status))
                return false;
            break;
        }
    } while (pos < text.size());
    return compared == bytes.size();
}

bool hasKeptByteCodec(const QString& codecName)
{
    return KeptByteCodec(codecName).isValid();
}
