#include "table/CsvParse.h"

#include <algorithm>

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kLineFeed = u'\n';
constexpr QChar kCarriageReturn = u'\r';

// The parse looks at its cancel flag once per this many characters.
constexpr qsizetype kCancelCheckCharacters = 1 << 20;

} // namespace

QList<QStringList> parseCsvRecords(const QString& text, QChar delimiter)
{
    return parseCsvTable(text, delimiter).toList();
}

TableRecords parseCsvTable(QStringView text, QChar delimiter, const CancelFlag* cancel)
{
    TableRecords records;
    // Fields take no more room than the text: quotes, delimiters and line breaks become at most one
    // separator each, and the last field gains one. Every field but the last ends at a delimiter
    // or a line feed, every record but the last at a line feed. Reserving it all at once spares
    // the copies of growing tables of millions of entries.
    qsizetype lineFeeds = 0;
    qsizetype delimiters = 0;
    for (const QChar c : text) {
        lineFeeds += c == kLineFeed;
        delimiters += c == delimiter;
    }
    records.reserve(text.size() + 1, lineFeeds + delimiters + 1, lineFeeds + 1);
    bool inQuotes = false;
    const QChar* const begin = text.data();
    const qsizetype size = text.size();
    // Plain characters are copied in runs rather than one by one: most fields hold no quote, and
    // a 50 MB file is a single pass.
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            records.appendToField(QStringView(begin + runStart, end - runStart));
    };

    qsizetype i = 0;
    while (i < size) {
        if (isCancelled(cancel))
            return records;
        const qsizetype blockEnd = std::min(size, i + kCancelCheckCharacters);
        for (; i < blockEnd; ++i) {
            const QChar c = begin[i];
            if (inQuotes) {
                if (c != kQuote)
                    continue;
                flushRun(i);
                if (i + 1 < size && begin[i + 1] == kQuote) {
                    records.appendToField(kQuote);
                    ++i;
                } else {
                    inQuotes = false;
                }
                runStart = i + 1;
                continue;
            }
            // Every character the rules below name lies at or below the quote, but the delimiter.
            if (c.unicode() > kQuote.unicode() && c != delimiter)
                continue;
            if (c == kQuote) {
                flushRun(i);
                inQuotes = true;
            } else if (c == delimiter) {
                flushRun(i);
                records.endField();
            } else if (c == kLineFeed) {
                flushRun(i);
                records.endField();
                records.endRecord();
            } else if (c == kCarriageReturn) {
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
