#include "diff/ByteFormKeys.h"

#include "diff/KeptByteCodec.h"

#include <QHash>

#include <algorithm>

namespace {

// The form a side writes a character in; null for the converter's own.
const QByteArray* formOf(const CharacterForms& forms, char32_t character)
{
    const auto found = std::find_if(forms.cbegin(), forms.cend(),
                                    [&](const CharacterForm& form) { return form.character == character; });
    return found == forms.cend() ? nullptr : &found->bytes;
}

// The same, looked up for every character of the lines.
QHash<char32_t, const QByteArray*> formsByCharacter(const CharacterForms& forms)
{
    QHash<char32_t, const QByteArray*> index;
    index.reserve(forms.size());
    for (const CharacterForm& form : forms)
        index.insert(form.character, &form.bytes);
    return index;
}

bool sameForm(const QByteArray* one, const QByteArray* other)
{
    return one == other || (one && other && *one == *other);
}

// Whether every character one list names has the same form in the other.
bool formsWithin(const CharacterForms& forms, const CharacterForms& other)
{
    return std::all_of(forms.cbegin(), forms.cend(), [&](const CharacterForm& form) {
        return sameForm(&form.bytes, formOf(other, form.character));
    });
}

// Escape sequences as a key: each without its ESC, which every one begins with.
QString escapesKey(const QByteArray& escapes)
{
    QString key = QString::fromLatin1(escapes);
    key.remove(QChar(0x1B));
    return key;
}

// The key of a line's bytes (see withByteFormKeys); empty where they cannot differ from those of
// the same text on the other side. Both sides key a line alike, each from its own bytes, so that
// two lines whose bytes differ in one escape or one character differ in one key character or a
// few: they pair as a changed line.
class ByteFormKeyer
{
public:
    ByteFormKeyer(const TextDecodeReport& own, const TextDecodeReport& other)
        : m_own(own), m_ownForms(formsByCharacter(own.characterForms)),
          m_otherForms(formsByCharacter(other.characterForms)), m_codec(own.codecName),
          m_escapes(!own.lineEscapes.isEmpty() || !other.lineEscapes.isEmpty())
    {
    }

    QString keyOf(const QString& line)
    {
        QString key;
        if (m_escapes) {
            // The n-th line of a text takes the escapes of the n-th line the bytes had of it; one
            // added since has the converter's.
            const auto listed = m_own.lineEscapes.constFind(line);
            const qsizetype seen = listed == m_own.lineEscapes.cend() ? 0 : m_seen[line]++;
            key += escapesKey(listed != m_own.lineEscapes.cend() && seen < listed->size()
                                  ? listed->at(seen)
                                  : escapeSequencesOf(m_codec.encode(line)));
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c.unicode() < 0x80)
                continue;
            const bool pair = c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate();
            const char32_t character = pair ? QChar::surrogateToUcs4(c, line.at(i + 1)) : c.unicode();
            const QStringView written = QStringView(line).sliced(i, pair ? 2 : 1);
            i += pair ? 1 : 0;
            const QByteArray* const form = m_ownForms.value(character, nullptr);
            if (!sameForm(form, m_otherForms.value(character, nullptr)))
                key += QString::fromLatin1((form ? *form : m_codec.encode(written)).toHex());
        }
        return key.isEmpty() ? key : QChar(0xFFFF) + key;
    }

private:
    const TextDecodeReport& m_own;
    QHash<char32_t, const QByteArray*> m_ownForms;
    QHash<char32_t, const QByteArray*> m_otherForms;
    KeptByteCodec m_codec;
    bool m_escapes;
    QHash<QString, qsizetype> m_seen; // lines of each text of lineEscapes keyed so far
};

} // namespace

bool byteFormsDiffer(const TextDecodeReport& own, const TextDecodeReport& other)
{
    if (own.codecName != other.codecName || !hasKeptByteCodec(own.codecName))
        return false;
    return !own.lineEscapes.isEmpty() || !other.lineEscapes.isEmpty()
        || !formsWithin(own.characterForms, other.characterForms)
        || !formsWithin(other.characterForms, own.characterForms);
}

LineList withByteFormKeys(const LineList& compared, const LineList& lines, const TextDecodeReport& own,
                          const TextDecodeReport& other)
{
    ByteFormKeyer keyer(own, other);
    LineList keyed = compared;
    for (qsizetype k = 0; k < lines.size() && k < compared.size(); ++k) {
        const QString key = keyer.keyOf(lines.at(k));
        if (!key.isEmpty())
            keyed.replace(k, compared.at(k) + key);
    }
    return keyed;
}
