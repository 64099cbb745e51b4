#pragma once

#include "diff/IndexedIterator.h"
#include "diff/LineText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// One side's lines, kept small for long files. A list split from a text holds that text once and
// where each line lies in it: 8 bytes a line, where a list of strings takes 24 for each line's
// QString besides. A line read from it is a QString that shares the text's storage, so nothing is
// copied. A text may be held in 8 bits, one byte a character, half of what UTF-16 takes, with the
// few lines that have a character beyond Latin-1 in UTF-16 beside it; a line read from it as a
// QString is then widened into one of its own. The first change in place, and a list made from
// a QStringList, hold the lines as a plain QStringList instead, with the same texts. Copies share
// whichever form they hold.
class LineList : public IndexedItems<LineList, QString>
{
public:
    // Where a line lies in the text, in its code units.
    struct Span {
        qint32 start = 0;
        qint32 length = 0;
    };

    LineList() = default;
    // Implicit, so that callers holding or building a QStringList pass it as it is.
    LineList(QStringList lines) : list(std::move(lines)) {}
    // The lines at `spans` of `text`. The text must not change while the list holds it.
    static LineList ofText(QString text, QList<Span> spans);
    // The same for a Latin-1 text, one character a byte. A line with a character beyond Latin-1
    // lies in `wide` instead, at -1 - its span's start: such lines are few in most texts.
    static LineList ofLatin1(QByteArray text, QList<Span> spans, QString wide = QString());

    qsizetype size() const { return form == Form::Strings ? list.size() : spans.size(); }
    bool isEmpty() const { return size() == 0; }

    QString at(qsizetype k) const;
    QString operator[](qsizetype k) const { return at(k); }
    QString value(qsizetype k, const QString& fallback = QString()) const
    {
        return k >= 0 && k < size() ? at(k) : fallback;
    }
    QString constLast() const { return at(size() - 1); }
    // Line k without making a QString, valid while the list lives. Inline: the matchers read
    // every line this way, several times.
    LineText view(qsizetype k) const
    {
        if (form == Form::Strings)
            return list[k];
        const Span span = spans[k];
        if (form == Form::Latin1 && span.start >= 0)
            return QLatin1StringView(latin1Text.constData() + span.start, span.length);
        return QStringView(text.constData() + wideStart(span), span.length);
    }

    QStringList toStringList() const;
    // The same lines in UTF-16, the text widened once: lines read from it as QStrings then share
    // it again. A list not held in 8 bits comes back as it is.
    LineList widened() const;
    // The list holds its lines as a plain QStringList (no copy of any text).
    bool holdsStrings() const { return form == Form::Strings; }
    // The list holds its lines in 8 bits (and any line beyond Latin-1 in UTF-16 beside them).
    bool holdsLatin1() const { return form == Form::Latin1; }

    // Changes in place: each turns a list split from a text into a QStringList of the same
    // lines first.
    void append(const QString& line) { strings().append(line); }
    void insert(qsizetype k, const QString& line) { strings().insert(k, line); }
    void replace(qsizetype k, const QString& line) { strings().replace(k, line); }
    void removeLast() { strings().removeLast(); }
    void reserve(qsizetype size) { strings().reserve(size); }
    // The lines as a QStringList to change in place.
    QStringList& strings();
    // Hands over the text and the spans of a list held in 8 bits with no line beyond Latin-1, for
    // a caller that makes more of its lines (decodes them further), and leaves the list empty.
    void takeLatin1(QByteArray* text, QList<Span>* spans);

    bool operator==(const LineList& other) const;

private:
    enum class Form : quint8 { Strings, Utf16, Latin1 };

    static LineList ofSpans(Form form, QList<Span> spans);
    // Where a line of `text` starts: a line beyond Latin-1 in a list held in 8 bits has its start
    // stored as -1 - start, apart from the starts in the 8-bit text.
    static qint32 wideStart(Span span) { return span.start >= 0 ? span.start : -1 - span.start; }

    QString text; // in 8 bits, the lines beyond Latin-1
    QByteArray latin1Text;
    QList<Span> spans;
    QStringList list;
    Form form = Form::Strings;
};

// The text of line k of a list, as the matchers read lines.
inline LineText lineView(const LineList& lines, qsizetype k)
{
    return lines.view(k);
}

// Lines [first, first + count) of a list, which the matchers read as a list of their own.
struct LineWindow {
    const LineList* lines = nullptr;
    qsizetype first = 0;
    qsizetype count = 0;

    qsizetype size() const { return count; }
};

inline LineText lineView(const LineWindow& window, qsizetype k)
{
    return window.lines->view(window.first + k);
}
