#pragma once

#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>

// One line's text as the matchers read it, in either width: Latin-1 (one byte a character, as a
// side that is all Latin-1 is kept) or UTF-16. Equal texts are equal, and hash alike, whatever
// their widths, so that the two sides of a compare, and a line beside a normalised form of it,
// need not share one. Borrows its characters: valid while what holds them lives.
class LineText
{
public:
    constexpr LineText() = default;
    // Implicit, so that every line a matcher reads, of any list, is one of these.
    LineText(QStringView text) : m_data(text.utf16()), m_sizeAndWidth(packed(text.size(), true)) {}
    LineText(QLatin1StringView text) : m_data(text.data()), m_sizeAndWidth(packed(text.size(), false)) {}
    LineText(const QString& text) : LineText(QStringView(text)) {}

    qsizetype size() const { return qsizetype(m_sizeAndWidth >> 1); }
    bool isEmpty() const { return size() == 0; }
    bool isLatin1() const { return !isWide(); }

    char16_t at(qsizetype i) const { return isWide() ? wide()[i] : char16_t(narrow()[i]); }
    char16_t front() const { return at(0); }
    char16_t back() const { return at(size() - 1); }

    LineText sliced(qsizetype position, qsizetype length) const { return LineText(unit(position), length, isWide()); }
    LineText sliced(qsizetype position) const { return sliced(position, size() - position); }
    LineText chopped(qsizetype length) const { return sliced(0, size() - length); }
    void chop(qsizetype length) { m_sizeAndWidth -= std::uint64_t(length) << 1; }

    // Without a final carriage return, which belongs to a CR LF break rather than to the line.
    LineText withoutFinalCarriageReturn() const
    {
        return !isEmpty() && back() == u'\r' ? chopped(1) : *this;
    }
    // Without whitespace at the start, at the end, or both.
    // Inline, with a loop for each width: the compared forms trim every line they read.
    LineText trimmedStart() const
    {
        qsizetype start = 0;
        if (isWide()) {
            while (start < size() && QChar::isSpace(wide()[start]))
                ++start;
        } else {
            while (start < size() && QChar::isSpace(narrow()[start]))
                ++start;
        }
        return sliced(start);
    }
    LineText trimmedEnd() const
    {
        qsizetype end = size();
        if (isWide()) {
            while (end > 0 && QChar::isSpace(wide()[end - 1]))
                --end;
        } else {
            while (end > 0 && QChar::isSpace(narrow()[end - 1]))
                --end;
        }
        return sliced(0, end);
    }
    LineText trimmed() const { return trimmedStart().trimmedEnd(); }

    // Where `piece`, a slice of this text, starts in it.
    qsizetype offsetOf(LineText piece) const
    {
        return (static_cast<const char*>(piece.m_data) - static_cast<const char*>(m_data)) / (isWide() ? 2 : 1);
    }

    // The characters in their own width. Only for a text of that width.
    QStringView utf16() const { return QStringView(wide(), size()); }
    QLatin1StringView latin1() const { return QLatin1StringView(static_cast<const char*>(m_data), size()); }

    // Calls `work` with the text as a QStringView or a QLatin1StringView, whichever it is, so
    // that a loop over the characters is made once for each width.
    template <typename Work>
    decltype(auto) visit(const Work& work) const
    {
        return isWide() ? work(utf16()) : work(latin1());
    }

    QString toString() const { return isWide() ? utf16().toString() : QString(latin1()); }

    friend bool operator==(LineText x, LineText y);
    friend bool operator!=(LineText x, LineText y) { return !(x == y); }

private:
    LineText(const void* data, qsizetype size, bool wide) : m_data(data), m_sizeAndWidth(packed(size, wide)) {}

    static constexpr std::uint64_t packed(qsizetype size, bool wide)
    {
        return std::uint64_t(size) << 1 | std::uint64_t(wide);
    }
    bool isWide() const { return (m_sizeAndWidth & 1) != 0; }

    const char16_t* wide() const { return static_cast<const char16_t*>(m_data); }
    const unsigned char* narrow() const { return static_cast<const unsigned char*>(m_data); }
    const void* unit(qsizetype i) const { return static_cast<const char*>(m_data) + i * (isWide() ? 2 : 1); }

    const void* m_data = nullptr;
    // The size and the width in one word: a text is then two words, which the compiler moves
    // whole, where a size and a flag apart were stored in pieces and read back as one.
    std::uint64_t m_sizeAndWidth = packed(0, true);
};

// A hash of the characters, the same for equal texts of either width, well mixed in all 64 bits.
std::uint64_t lineTextHash(LineText text);

// The same in 32 bits, as lines are first told apart when they are given ids.
inline std::uint32_t lineTextHash32(LineText text)
{
    const std::uint64_t hash = lineTextHash(text);
    return std::uint32_t(hash ^ (hash >> 32));
}
