#include "table/TableCompareJob.h"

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

TableCompareOutcome runTableCompare(const TableCompareJob& job)
{
    TableCompareOutcome outcome;
    if (isTooLarge(job.leftPath) || isTooLarge(job.rightPath)) {
        outcome.error = trText("File too large (limit %1 MB)").arg(kTableFileLimitMb);
        return outcome;
    }
    QString leftText;
    QString rightText;
    if (!readTableText(job.leftPath, &leftText, &outcome.error)
        || !readTableText(job.rightPath, &rightText, &outcome.error))
        return outcome;
    if (leftText.isEmpty() && rightText.isEmpty()) {
        outcome.error = trText("Cannot read file");
        return outcome;
    }
    QList<QStringList> left = parseCsvRecords(leftText, job.delimiter);
    leftText.clear();
    QList<QStringList> right = parseCsvRecords(rightText, job.delimiter);
    rightText.clear();

    if (job.hasHeader)
        outcome.keyTitles = !left.isEmpty() ? left.first() : (!right.isEmpty() ? right.first() : QStringList());
    if (job.keyColumn >= 0 && job.keyColumn < outcome.keyTitles.size())
        outcome.keyColumn = job.keyColumn;
    outcome.result = std::make_shared<const TableCompareResult>(
        compareTables(left, right, outcome.keyColumn, job.hasHeader));
    return outcome;
}
