#include "table/TableCompareJob.h"

#include "core/Concurrently.h"
#include "core/RegularFile.h"
#include "core/Translate.h"
#include "diff/TextEncoding.h"
#include "table/CsvParse.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isTooLarge(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > kTableFileLimitBytes;
}

// One side read, decoded and parsed.
struct TableSide {
    QString error; // set when the file could not be read
    bool empty = true;
    TableRecords records;
};

TableSide readTableSide(const QString& path, QChar delimiter, const CancelFlag* cancel)
{
    TableSide side;
    QString text;
    if (!readTableText(path, &text, &side.error))
        return side;
    side.empty = text.isEmpty();
    if (!isCancelled(cancel))
        side.records = parseCsvTable(text, delimiter, cancel);
    return side;
}

} // namespace

bool readTableText(const QString& path, QString* text, QString* error)
{
    const QString refusal = nonRegularFileRefusal(path);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = trText("Cannot read file: %1").arg(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = trText("Cannot read file: %1").arg(path);
        return false;
    }
    *text = decodeText(bytes, QStringLiteral("auto"));
    return true;
}

TableCompareOutcome runTableCompare(const TableCompareJob& job, const CancelFlag* cancel)
{
    TableCompareOutcome outcome;
    if (isTooLarge(job.leftPath) || isTooLarge(job.rightPath)) {
        outcome.error = trText("File too large (limit %1 MB)").arg(kTableFileLimitMb);
        return outcome;
    }
    // The two sides share nothing until they are compared.
    TableSide left;
    TableSide right;
    runConcurrently(
        true, [&] { left = readTableSide(job.leftPath, job.delimiter, cancel); },
        [&] { right = readTableSide(job.rightPath, job.delimiter, cancel); });
    if (isCancelled(cancel)) {
        outcome.cancelled = true;
        return outcome;
    }
    if (!left.error.isEmpty() || !right.error.isEmpty()) {
        outcome.error = !left.error.isEmpty() ? left.error : right.error;
        return outcome;
    }
    if (left.empty && right.empty) {
        outcome.error = trText("Cannot read file");
        return outcome;
    }

    if (job.hasHeader) {
        outcome.keyTitles = !left.records.isEmpty()
                                ? left.records.record(0)
                                : (!right.records.isEmpty() ? right.records.record(0) : QStringList());
    }
    if (job.keyColumn >= 0 && job.keyColumn < outcome.keyTitles.size())
        outcome.keyColumn = job.keyColumn;
    TableCompareResult result = compareTableRecords(left.records, right.records, outcome.keyColumn, job.hasHeader,
                                                    cancel);
    if (isCancelled(cancel)) {
        outcome.cancelled = true;
        return outcome;
    }
    outcome.result = std::make_shared<const TableCompareResult>(std::move(result));
    return outcome;
}
