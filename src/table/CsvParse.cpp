#include "table/CsvParse.h"

#include "core/RunProgress.h"
#include "table/CellBytes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kQuote = '"';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

// A field is found by the separators before it in its record; where records hold more fields
// than this on average, a grid showing their last columns would walk past thousands of fields for
// each cell it paints, and the start of every field is kept instead. A field holding the
// separator itself asks for them too.
constexpr qsizetype kWalkedFields = 64;

// The parse looks at its cancel flag once per this many bytes.
constexpr qsizetype kCancelCheckBytes = 1 << 20;

} // namespace

QList<QStringList> parseCsvRecords(const QString& text, QChar delimiter)
{
    return parseCsvTable(text, delimiter).toList();
}

TableRecords parseCsvTable(QStringView text, QChar delimiter, const CancelFlag* cancel, RunProgress* progress)
{
    return parseCsvTable(cellBytes(text), delimiter, cancel, progress);
}

// Every character the rules name is ASCII, and in UTF-8 an ASCII byte is always a character of its
// own: the bytes are parsed as they are. Each byte read gives at most one byte of the fields
// (quotes, carriage returns and the second of a doubled quote give none; a delimiter or line feed
// becomes the separator), so the fields are written behind the reading, over the same bytes; only
// the last field may gain a separator past the end.
TableRecords parseCsvTable(QByteArray bytes, QChar delimiter, const CancelFlag* cancel, RunProgress* progress)
{
    const char separator = char(delimiter.unicode());
    const qsizetype size = bytes.size();
    // Every record but the last ends at a line feed, every field but the last at one or at a
    // delimiter. Reserving it all at once spares the copies of growing tables of millions of
    // entries.
    const qsizetype lineFeeds = std::count(bytes.cbegin(), bytes.cend(), kLineFeed);
    QList<quint32> recordStart;
    recordStart.reserve(lineFeeds + 2);
    recordStart.append(0);
    QList<quint32> recordFirstField;
    recordFirstField.reserve(lineFeeds + 2);
    recordFirstField.append(0);
    const qsizetype delimiters = std::count(bytes.cbegin(), bytes.cend(), separator);
    const bool keepFieldStarts = bytes.contains(TableRecords::kFieldSeparator)
                                 || delimiters > kWalkedFields * (lineFeeds + 1);
    QList<quint32> fieldStart;
    if (keepFieldStarts) {
        fieldStart.reserve(lineFeeds + delimiters + 2);
        fieldStart.append(0);
    }
    qsizetype fields = 0;
    bytes.resize(size + 1);
    char* const data = bytes.data();

    qsizetype written = 0;
    // Plain bytes are moved in runs rather than one by one, and not at all while nothing was dropped
    // before them: most fields hold no quote, and a 50 MB file is a single pass.
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart && written != runStart)
            std::memmove(data + written, data + runStart, std::size_t(end - runStart));
        written += std::max<qsizetype>(0, end - runStart);
    };
    const auto endField = [&] {
        data[written++] = TableRecords::kFieldSeparator;
        ++fields;
        if (keepFieldStarts)
            fieldStart.append(quint32(written));
    };
    const auto endRecord = [&] {
        recordStart.append(quint32(written));
        recordFirstField.append(quint32(fields));
    };

    bool inQuotes = false;
    qsizetype i = 0;
    while (i < size) {
        if (isCancelled(cancel))
            return TableRecords();
        reportProgress(progress, i, size);
        const qsizetype blockEnd = std::min(size, i + kCancelCheckBytes);
        for (; i < blockEnd; ++i) {
            const char c = data[i];
            if (inQuotes) {
                if (c != kQuote)
                    continue;
                flushRun(i);
                if (i + 1 < size && data[i + 1] == kQuote) {
                    data[written++] = kQuote;
                    ++i;
                } else {
                    inQuotes = false;
                }
                runStart = i + 1;
                continue;
            }
            // Every byte the rules below name lies at or below the quote, but the delimiter.
            if (uchar(c) > uchar(kQuote) && c != separator)
                continue;
            if (c == kQuote) {
                flushRun(i);
                inQuotes = true;
            } else if (c == separator) {
                flushRun(i);
                endField();
            } else if (c == kLineFeed) {
                flushRun(i);
                endField();
                endRecord();
            } else if (c == kCarriageReturn) {
                flushRun(i);
            } else {
                continue;
            }
            runStart = i + 1;
        }
    }
    flushRun(size);
    if (written != qsizetype(recordStart.last())) {
        endField();
        endRecord();
    }
    bytes.truncate(written);
    return TableRecords(std::move(bytes), std::move(recordStart), std::move(recordFirstField), std::move(fieldStart));
}
