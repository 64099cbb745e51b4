#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

struct UConverter;

// A character that a file writes in another byte form than the converter does: a vendor's table
// may give one character two codes (Windows' Shift-JIS has 纊 at ED40, where NEC put it, and at
// FA5C, where IBM did, and writes FA5C). The file's form is written back for it.
struct CharacterForm {
    char32_t character = 0;
    QByteArray bytes;
};
using CharacterForms = QList<CharacterForm>;

// One encoding's converter that loses no byte. A byte that the encoding cannot decode, and each
// byte of a character cut off by the end, becomes the kept-byte character of its value
// (core/FileSystemName), as UTF-8 keeps its stray bytes; encoding writes each such character
// back as its byte. So a text read and written unchanged gives back every byte, and two
// different byte strings never read as the same text. Where the encoding's units are single
// bytes or lead bytes, only the first byte of a sequence that does not decode is kept and
// decoding starts again at the next: the ASCII letter after a stray lead byte stays a letter.
// Where they are wider (UTF-16), the whole unit is kept, so that the units after it stay
// aligned. A byte order mark is an ordinary character here; the caller skips it.
// Not shared between threads: each thread makes its own.
class KeptByteCodec
{
public:
    // A character as the converter reads and writes it, and as it is shown and compared.
    struct OtherForm {
        char16_t converter;
        char16_t shown;
    };

    // `codecName` as the converter library knows it ("Shift-JIS", "UTF-16LE", "Windows-1252").
    explicit KeptByteCodec(const QString& codecName);
    ~KeptByteCodec();
    KeptByteCodec(const KeptByteCodec&) = delete;
    KeptByteCodec& operator=(const KeptByteCodec&) = delete;

    // Whether the library has a converter of the name; when not, nothing else may be called.
    bool isValid() const { return m_converter != nullptr; }

    // `keptAny`, when given, tells whether some byte was kept as its kept-byte character;
    // `cutAtEnd` how many bytes at the end begin a character that the end cuts off (0 for none).
    QString decode(QByteArrayView bytes, bool* keptAny = nullptr, qsizetype* cutAtEnd = nullptr);
    // The same as decode, but a character that would not encode back to the bytes it was read
    // from (a second byte form of it in a vendor's table) is kept as those bytes, as a byte that
    // does not decode is: two different byte strings never read as the same text. Given `forms`,
    // such a character is read as itself instead and its form listed there, the first form of
    // each character; a second one of the same character is kept as its bytes. Character by
    // character, for the few texts that need it; a stateful encoding decodes as decode does.
    QString decodeKeepingForms(QByteArrayView bytes, CharacterForms* forms = nullptr);
    // Characters the encoding cannot hold become its substitute (a question mark or the like);
    // kept-byte characters go back as their bytes. A character listed in `forms` is written in
    // its form there (an encoding of single bytes or lead bytes: forms are only made for those).
    QByteArray encode(QStringView text, const CharacterForms& forms = {});
    // Whether encode(text) gives `bytes`, found piece by piece without making the whole of it.
    bool encodesBack(QStringView text, QByteArrayView bytes);
    // Whether every text decode gives encodes back to its bytes by construction, so that
    // encodesBack need not be asked: UTF-16 reads each unit as its own character or as the
    // kept-byte characters of its two bytes, never two units as one form of another.
    bool decodesOneToOne() const { return m_utf16 != Utf16::None; }
    // Whether the encoding switches character sets by escape sequences (ISO-2022-JP), which a
    // file may write otherwise than the converter does.
    bool switchesByEscapes() const;

private:
    enum class Utf16 { None, LittleEndian, BigEndian };
    QString decodeUtf16(QByteArrayView bytes, bool* keptAny, qsizetype* cutAtEnd) const;
    void appendKeepingForms(QByteArrayView bytes, QString& text, CharacterForms* forms);
    QByteArray encodeWithoutForms(QStringView text);

    struct Close {
        void operator()(UConverter* converter) const;
    };
    std::unique_ptr<UConverter, Close> m_converter;
    bool m_wideUnits = false;
    // UTF-16 is decoded by hand: ICU's converter goes character by character through its
    // general machinery, several times slower than copying units that are nearly all plain.
    Utf16 m_utf16 = Utf16::None;
    char16_t shownForm(char16_t c) const;
    char16_t converterForm(char16_t c) const;

    // Characters the converter's table reads otherwise than every other reader of the encoding,
    // and are given as those read them: IBM's Shift-JIS table swaps three control codes (1A, 1C,
    // 7F) among themselves, and reads a few JIS symbols as their Microsoft forms.
    std::vector<OtherForm> m_otherForms;
};

// Whether the converter library knows the name.
bool hasKeptByteCodec(const QString& codecName);
