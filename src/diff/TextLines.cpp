#include "diff/TextLines.h"

#include "core/MemoryAdvice.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Shown in place of a character at which QTextDocument would start a new block, so that a row
// never becomes two blocks.
constexpr QChar kBlockBreakStandIn(QChar::ReplacementCharacter);

// Where each shown character of a line comes from in the line, and one more entry for the end
// of the last shown character: carriage returns after it stay with the line's end.
std::vector<qsizetype> shownPositions(const QString& original)
{
    std::vector<qsizetype> positions;
    positions.reserve(std::size_t(original.size()) + 1);
    qsizetype end = 0;
    for (qsizetype i = 0; i < original.size(); ++i) {
        if (original[i] == QLatin1Char('\r'))
            continue;
        positions.push_back(i);
        end = i + 1;
    }
    positions.push_back(end);
    return positions;
}

// A line whose text lies in `text` from `start` on; the character after it must be a 0, which
// QString promises after its text. The line is a QString like any other: it holds a reference to
// the whole text, and one that is changed while the text is shared gets a copy of its own first.
QString lineOf(const QString& text, qsizetype start, qsizetype length)
{
    QString::DataPointer line = text.data_ptr();
    line.ptr += start;
    line.size = length;
    return QString(std::move(line));
}

} // namespace

TextLines splitTextLines(QString text)
{
    TextLines result;
    if (text.isEmpty())
        return result;
    // The lines share the text instead of each holding a copy: no allocation per line, and no
    // copy of the text. Each break (its carriage return, for a CR LF) becomes the 0 that ends
    // the line before it.
    QChar* const characters = text.data();
    const QStringView view(text);
    const QChar separator = view.contains(QLatin1Char('\n')) ? QLatin1Char('\n') : QLatin1Char('\r');
    const bool lineFeeds = separator == QLatin1Char('\n');
    qsizetype count = view.count(separator);
    // A break at the very end ends the last line; it starts none.
    if (view.back() != separator)
        ++count;
    result.lines.reserve(count);
    adviseHugePages(result.lines.constData(), count * qsizetype(sizeof(QString)));
    result.endings.reserve(count);
    for (qsizetype start = 0; start < view.size();) {
        const qsizetype at = view.indexOf(separator, start);
        const bool broken = at >= 0;
        const qsizetype lineEnd = broken ? at : view.size();
        qsizetype length = lineEnd - start;
        LineEnding ending = !broken ? LineEnding::None : lineFeeds ? LineEnding::Lf : LineEnding::Cr;
        if (broken && lineFeeds && length > 0 && view[lineEnd - 1] == QLatin1Char('\r')) {
            --length;
            ending = LineEnding::CrLf;
        }
        characters[start + length] = QChar(0);
        result.lines.append(lineOf(text, start, length));
        result.endings.append(ending);
        start = lineEnd + 1;
    }
    return result;
}

QString lineEndingText(LineEnding ending)
{
    switch (ending) {
    case LineEnding::Lf:
        return QStringLiteral("\n");
    case LineEnding::CrLf:
        return QStringLiteral("\r\n");
    case LineEnding::Cr:
        return QStringLiteral("\r");
    case LineEnding::None:
        break;
    }
    return QString();
}

LineEnding usualLineEnding(const TextLines& text)
{
    std::array<qsizetype, 4> counts{};
    for (const LineEnding ending : text.endings)
        ++counts[std::size_t(ending)];
    counts[std::size_t(LineEnding::None)] = 0;
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return *most == 0 ? LineEnding::None : LineEnding(most - counts.cbegin());
}

QString joinTextLines(const TextLines& text, LineEnding fallback, bool finalBreak)
{
    const qsizetype count = text.lines.size();
    // The break each line takes from its neighbours when it has none: the nearest one before
    // it, else the first one after it.
    QList<LineEnding> endings = text.endings;
    endings.resize(count, LineEnding::None);
    LineEnding previous = LineEnding::None;
    for (LineEnding& ending : endings) {
        if (ending == LineEnding::None)
            ending = previous;
        else
            previous = ending;
    }
    LineEnding next = fallback;
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (endings[i] == LineEnding::None)
            endings[i] = next;
        else
            next = endings[i];
    }
    qsizetype size = 2 * count;
    for (const QString& line : text.lines)
        size += line.size();
    QString joined;
    joined.reserve(size);
    for (qsizetype i = 0; i < count; ++i) {
        joined += text.lines[i];
        if (i + 1 < count || finalBreak)
            joined += lineEndingText(endings[i]);
    }
    return joined;
}

QString shownLineText(QString text, bool keepLineFeeds)
{
    // Nearly every line holds none of these: one look at each character decides.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator
            || c == QChar(0xFDD0) || c == QChar(0xFDD1);
    });
    if (plain)
        return text;
    if (text.contains(QLatin1Char('\r')))
        text.remove(QLatin1Char('\r'));
    if (!keepLineFeeds && text.contains(QLatin1Char('\n')))
        text.replace(QLatin1Char('\n'), kBlockBreakStandIn);
    for (const QChar separator : {QChar(QChar::ParagraphSeparator), QChar(0xFDD0), QChar(0xFDD1)}) {
        if (text.contains(separator))
            text.replace(separator, kBlockBreakStandIn);
    }
    return text;
}

QString restoreEditedLine(const QString& original, const QString& shown)
{
    const QString before = shownLineText(original);
    const qsizetype limit = std::min(before.size(), shown.size());
    qsizetype prefix = 0;
    while (prefix < limit && before[prefix] == shown[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix
           && before[before.size() - 1 - suffix] == shown[shown.size() - 1 - suffix])
        ++suffix;
    if (prefix == 0 && suffix == 0)
        return shown;
    const std::vector<qsizetype> at = shownPositions(original);
    const qsizetype keptStart = at[std::size_t(prefix)];
    const qsizetype keptEnd = at[std::size_t(before.size() - suffix)];
    // A pure insertion puts its text after the carriage returns that lay before the next shown
    // character, where the caret was.
    return original.first(keptStart) + shown.sliced(prefix, shown.size() - prefix - suffix)
        + original.sliced(std::max(keptStart, keptEnd));
}

TextLines recoverPaneLines(const TextLines& before, const QStringList& shown)
{
    QStringList oldShown;
    oldShown.reserve(before.lines.size());
    for (const QString& line : before.lines)
        oldShown.append(shownLineText(line));
    return recoverPaneLines(before, oldShown, shown);
}

TextLines recoverPaneLines(const TextLines& before, const QStringList& oldShown, const QStringList& shown)
{
    const qsizetype oldCount = before.lines.size();
    const qsizetype newCount = shown.size();
    const qsizetype limit = std::min(oldCount, newCount);
    qsizetype prefix = 0;
    while (prefix < limit && oldShown[prefix] == shown[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && oldShown[oldCount - 1 - suffix] == shown[newCount - 1 - suffix])
        ++suffix;

    TextLines now;
    now.lines.reserve(newCount);
    now.endings.reserve(newCount);
    for (qsizetype i = 0; i < newCount; ++i) {
        const qsizetype old = i < prefix ? i
            : i >= newCount - suffix     ? oldCount - (newCount - i)
            : i < oldCount - suffix      ? i
                                         : -1;
        if (old < 0) {
            now.lines.append(shown[i]);
            now.endings.append(LineEnding::None);
        } else {
            now.lines.append(oldShown[old] == shown[i] ? before.lines[old]
                                                       : restoreEditedLine(before.lines[old], shown[i]));
            now.endings.append(before.endings.value(old, LineEnding::None));
        }
    }
    return now;
}
