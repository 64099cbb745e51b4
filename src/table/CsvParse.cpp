#include "table/CsvParse.h"

#include "core/RunProgress.h"

#include <algorithm>
#include <type_traits>

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kLineFeed = u'\n';
constexpr QChar kCarriageReturn = u'\r';

// The parse looks at its cancel flag once per this many characters.
constexpr qsizetype kCancelCheckCharacters = 1 << 20;

char16_t unitOf(QChar c)
{
    return c.unicode();
}

char16_t unitOf(char c)
{
    return uchar(c);
}

template <typename View>
TableRecords parseTable(View text, QChar delimiter, const CancelFlag* cancel, RunProgress* progress)
{
    using Char = std::remove_cv_t<std::remove_pointer_t<decltype(text.data())>>;
    const char16_t quote = kQuote.unicode();
    const char16_t lineFeed = kLineFeed.unicode();
    const char16_t carriageReturn = kCarriageReturn.unicode();
    const char16_t separator = delimiter.unicode();
    TableRecords records;
    // Fields take no more room than the text: quotes, delimiters and line breaks become at most one
    // separator each, and the last field gains one. Every field but the last ends at a delimiter
    // or a line feed, every record but the last at a line feed. Reserving it all at once spares
    // the copies of growing tables of millions of entries.
    qsizetype lineFeeds = 0;
    qsizetype delimiters = 0;
    for (const Char c : text) {
        lineFeeds += unitOf(c) == lineFeed;
        delimiters += unitOf(c) == separator;
    }
    records.reserve(text.size() + 1, lineFeeds + delimiters + 1, lineFeeds + 1);
    bool inQuotes = false;
    const Char* const begin = text.data();
    const qsizetype size = text.size();
    // Plain characters are copied in runs rather than one by one: most fields hold no quote, and
    // a 50 MB file is a single pass.
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            records.appendToField(View(begin + runStart, end - runStart));
    };

    qsizetype i = 0;
    while (i < size) {
        if (isCancelled(cancel))
            return records;
        reportProgress(progress, i, size);
        const qsizetype blockEnd = std::min(size, i + kCancelCheckCharacters);
        for (; i < blockEnd; ++i) {
            const char16_t c = unitOf(begin[i]);
            if (inQuotes) {
                if (c != quote)
                    continue;
                flushRun(i);
                if (i + 1 < size && unitOf(begin[i + 1]) == quote) {
                    records.appendToField(kQuote);
                    ++i;
                } else {
                    inQuotes = false;
                }
                runStart = i + 1;
                continue;
            }
            // Every character the rules below name lies at or below the quote, but the delimiter.
            if (c > quote && c != separator)
                continue;
            if (c == quote) {
                flushRun(i);
                inQuotes = true;
            } else if (c == separator) {
                flushRun(i);
                records.endField();
            } else if (c == lineFeed) {
                flushRun(i);
                records.endField();
                records.endRecord();
            } else if (c == carriageReturn) {
                flushRun(i);
            } else {
                continue;
            }
            runStart = i + 1;
        }
    }
    flushRun(size);
    if (!records.openFieldIsEmpty() || !records.openRecordIsEmpty()) {
        records.endField();
        records.endRecord();
    }
    return records;
}

} // namespace

QList<QStringList> parseCsvRecords(const QString& text, QChar delimiter)
{
    return parseCsvTable(text, delimiter).toList();
}

TableRecords parseCsvTable(QStringView text, QChar delimiter, const CancelFlag* cancel, RunProgress* progress)
{
    return parseTable(text, delimiter, cancel, progress);
}

TableRecords parseCsvTable(QLatin1StringView text, QChar delimiter, const CancelFlag* cancel,
                           RunProgress* progress)
{
    return parseTable(text, delimiter, cancel, progress);
}
