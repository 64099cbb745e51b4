#include "diff/KeptByteCodec.h"

#include "core/FileSystemName.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t kKeptByteBase = 0xDC00;

// The most bytes ICU reports as one sequence that did not decode.
constexpr int kMaxInvalidBytes = 32;

// How IBM's Shift-JIS table reads the three control codes it swaps, and what they are.
constexpr char16_t kIbmControl[] = {0x001C, 0x007F, 0x001A}; // bytes 1A, 1C, 7F
constexpr char16_t kControl[] = {0x001A, 0x001C, 0x007F};

char16_t swapped(char16_t c, const char16_t (&from)[3], const char16_t (&to)[3])
{
    for (int k = 0; k < 3; ++k) {
        if (c == from[k])
            return to[k];
    }
    return c;
}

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
    // A question mark for what cannot be written, as in any byte encoding, rather than the
    // control code SUB that some tables name.
    if (!m_wideUnits)
        ucnv_setSubstChars(converter, "?", 1, &status);
    if (!m_wideUnits) {
        UChar read = 0;
        UErrorCode probe = U_ZERO_ERROR;
        ucnv_toUChars(converter, &read, 1, "\x7F", 1, &probe);
        ucnv_resetToUnicode(converter);
        m_swapsControls = U_SUCCESS(probe) && read == kIbmControl[2];
    }
}

KeptByteCodec::~KeptByteCodec() = default;

QString KeptByteCodec::decode(QByteArrayView bytes, bool* keptAny, qsizetype* cutAtEnd)
{
    if (cutAtEnd)
        *cutAtEnd = 0;
    UConverter* const converter = m_converter.get();
    ucnv_resetToUnicode(converter);
    bool kept = false;
    // One unit a byte is what most text takes; a text that needs more grows.
    QString text(bytes.size() + 16, Qt::Uninitialized);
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
        ucnv_resetToUnicode(converter);
        if (U_FAILURE(asked) || length <= 0) {
            // Not a sequence of the input (an error of the library itself): what is left is kept.
            length = 0;
        }
        const char* const first = in - length;
        if (cutAtEnd && status == U_TRUNCATED_CHAR_FOUND && in == end && *cutAtEnd == 0)
            *cutAtEnd = length;
        const qsizetype keep = length == 0 ? end - in : m_wideUnits ? length : 1;
        const char* const from = length == 0 ? in : first;
        makeRoom(text, used, keep);
        for (qsizetype k = 0; k < keep; ++k)
            text[used++] = QChar(char16_t(kKeptByteBase + uchar(from[k])));
        kept = true;
        in = from + keep;
    }
    text.truncate(used);
    if (m_swapsControls) {
        for (QChar& c : text)
            c = QChar(swapped(c.unicode(), kIbmControl, kControl));
    }
    if (keptAny)
        *keptAny = kept;
    return text;
}

QByteArray KeptByteCodec::encode(QStringView text)
{
    UConverter* const converter = m_converter.get();
    ucnv_resetFromUnicode(converter);
    QString swappedText;
    if (m_swapsControls) {
        swappedText = text.toString();
        for (QChar& c : swappedText)
            c = QChar(swapped(c.unicode(), kControl, kIbmControl));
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

bool hasKeptByteCodec(const QString& codecName)
{
    return KeptByteCodec(codecName).isValid();
}
