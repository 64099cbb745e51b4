#include "table/CsvParse.h"

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kLineFeed = u'\n';
constexpr QChar kCarriageReturn = u'\r';

} // namespace

QList<QStringList> parseCsvRecords(const QString& text, QChar delimiter)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool inQuotes = false;
    const QChar* const begin = text.constData();
    const qsizetype size = text.size();
    // Plain characters are copied in runs rather than one by one: most fields hold no quote, and
    // a 50 MB file is a single pass.
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            field.append(begin + runStart, end - runStart);
    };
    auto endField = [&]() {
        record.append(field);
        field.clear();
    };

    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = begin[i];
        if (inQuotes) {
            if (c != kQuote)
                continue;
            flushRun(i);
            if (i + 1 < size && begin[i + 1] == kQuote) {
                field.append(kQuote);
                ++i;
            } else {
                inQuotes = false;
            }
            runStart = i + 1;
            continue;
        }
        if (c == kQuote) {
            flushRun(i);
            inQuotes = true;
        } else if (c == delimiter) {
            flushRun(i);
            endField();
        } else if (c == kLineFeed) {
            flushRun(i);
            endField();
            records.append(std::move(record));
            record = QStringList();
        } else if (c == kCarriageReturn) {
            flushRun(i);
        } else {
            continue;
        }
        runStart = i + 1;
    }
    flushRun(size);
    if (!field.isEmpty() || !record.isEmpty()) {
        record.append(field);
        records.append(std::move(record));
    }
    return records;
}
