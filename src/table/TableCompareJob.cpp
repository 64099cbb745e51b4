#include "table/TableCompareJob.h"

#include "core/Concurrently.h"
#include "core/RegularFile.h"
#include "core/RunProgress.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "diff/BinarySniff.h"
#include "diff/TextCompareWorker.h"
#include "diff/TextEncoding.h"
#include "diff/Utf8Lines.h"
#include "table/CellBytes.h"
#include "table/CsvParse.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Large files are read and decoded in pieces of about this many bytes, so that a cancelled run
// stops between them.
constexpr qsizetype kDecodePieceBytes = 4 << 20;

// The bytes of a table file; false, with a message naming the side, the file and the system's
// reason, when it is not a regular file or cannot be read. A raised `cancel` may leave them cut
// short.
bool readTableBytes(Side side, const QString& path, QByteArray* bytes, QString* error, const CancelFlag* cancel)
{
    const QString refusal = nonRegularFileRefusal(path);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = sideReadFailure(side, path, file.errorString());
        return false;
    }
    // Read in pieces, like the decoding, so that a cancelled run does not wait for the whole file.
    bytes->reserve(file.size() + kDecodePieceBytes);
    for (;;) {
        if (isCancelled(cancel))
            return true;
        const qsizetype at = bytes->size();
        bytes->resize(at + kDecodePieceBytes);
        const qint64 got = file.read(bytes->data() + at, kDecodePieceBytes);
        bytes->resize(at + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
    }
    if (file.error() != QFileDevice::NoError) {
        *error = sideReadFailure(side, path, file.errorString());
        return false;
    }
    return true;
}

// A file's text takes at most three bytes of the records for each of its bytes (a single-byte
// legacy encoding's character, or a kept byte), so the records of any file read stay in reach of
// their offsets.
static_assert(3 * kTableFileLimitBytes + 1 <= TableRecords::kMaxBytes);

bool isTooLarge(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > kTableFileLimitBytes;
}

// One side read, decoded and parsed.
struct TableSide {
    QString error; // set when the file could not be read
    bool empty = true;
    bool binary = false;
    TableRecords records;
};

TableSide readTableSide(Side which, const QString& path, const QString& encodingId, QChar delimiter,
                        const CancelFlag* cancel, RunProgress* progress)
{
    TableSide side;
    QByteArray bytes;
    if (!readTableBytes(which, path, &bytes, &side.error, cancel) || isCancelled(cancel))
        return side;
    side.empty = bytes.isEmpty();
    side.binary = looksLikeBinary(bytes.first(std::min<qsizetype>(bytes.size(), kBinarySniffBytes)));
    // Valid UTF-8, and ASCII (which detection reads as Latin-1), are already the bytes the cells
    // are kept in: they are parsed where they lie, without a decoded copy of the whole text.
    const QString codec = usableCodecName(resolveCodecName(encodingId, bytes));
    const qsizetype mark = byteOrderMarkLength(codec, bytes);
    const QByteArrayView content = QByteArrayView(bytes).sliced(mark);
    if (codec == QLatin1String("UTF-8") ? isValidUtf8(content)
                                        : codec == QLatin1String("ISO-8859-1") && isPlainAscii(content)) {
        bytes.remove(0, mark);
        side.records = parseCsvTable(std::move(bytes), delimiter, cancel, progress);
        return side;
    }
    QString text = decodeTableText(bytes, codec, cancel);
    bytes.clear();
    if (isCancelled(cancel))
        return side;
    bytes = cellBytes(text);
    text.clear();
    side.records = parseCsvTable(std::move(bytes), delimiter, cancel, progress);
    return side;
}

} // namespace

// A piece ends after a line feed byte: in UTF-8 that byte is always a line feed of its own, so no
// character spans two pieces and each piece decodes alone as it would inside the whole. Only the
// first piece may start with a byte order mark that is dropped.
QString decodeTableText(const QByteArray& bytes, const QString& codec, const CancelFlag* cancel)
{
    if (codec != QLatin1String("UTF-8") || bytes.size() <= kDecodePieceBytes)
        return decodeText(bytes, codec);
    // Each byte gives at most one UTF-16 unit (the converter asks one more of a buffer, for a
    // character begun in an earlier call); the pieces decode in place.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    QChar* out = text.data();
    qsizetype start = 0;
    while (start < bytes.size()) {
        if (isCancelled(cancel))
            return QString();
        const qsizetype feed = bytes.indexOf('\n', std::min(bytes.size(), start + kDecodePieceBytes) - 1);
        const qsizetype end = feed < 0 ? bytes.size() : feed + 1;
        QStringConverter::Flags flags = QStringConverter::Flag::Stateless;
        if (start > 0)
            flags |= QStringConverter::Flag::ConvertInitialBom;
        QStringDecoder decoder(QStringConverter::Utf8, flags);
        out = decoder.appendToBuffer(out, QByteArrayView(bytes).sliced(start, end - start));
        // Bytes that are no UTF-8 are kept as decodeText keeps them, which it does over the whole.
        if (decoder.hasError())
            return decodeText(bytes, codec);
        start = end;
    }
    text.truncate(out - text.constData());
    return text;
}

TableCompareOutcome runTableCompare(const TableCompareJob& job, const CancelFlag* cancel, RunProgress* progress)
{
    TableCompareOutcome outcome;
    if (isTooLarge(job.paths[Side::Left]) || isTooLarge(job.paths[Side::Right])) {
        outcome.error = trText("File too large (limit %1 MB)").arg(kTableFileLimitMb);
        return outcome;
    }
    // The two sides share nothing until they are compared. They are parsed at one pace, so the
    // side parsed on this thread speaks for both.
    TableSide left;
    TableSide right;
    RunProgress parsing = progressStretch(progress, 0, kTableParsePercent);
    runConcurrently(
        true,
        [&] {
            left = readTableSide(Side::Left, job.paths[Side::Left], job.encodings[Side::Left], job.delimiter, cancel,
                                 nullptr);
        },
        [&] {
            right = readTableSide(Side::Right, job.paths[Side::Right], job.encodings[Side::Right], job.delimiter,
                                  cancel, &parsing);
        });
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
    outcome.binary = {{left.binary, right.binary}};

    if (job.hasHeader) {
        outcome.keyTitles = !left.records.isEmpty()
                                ? left.records.record(0)
                                : (!right.records.isEmpty() ? right.records.record(0) : QStringList());
    }
    if (job.keyColumn >= 0 && job.keyColumn < outcome.keyTitles.size())
        outcome.keyColumn = job.keyColumn;
    RunProgress comparing = progressStretch(progress, kTableParsePercent, 100);
    TableCompareResult result = compareTableRecords(left.records, right.records, outcome.keyColumn, job.hasHeader,
                                                    cancel, &comparing);
    if (isCancelled(cancel)) {
        outcome.cancelled = true;
        return outcome;
    }
    outcome.result = std::make_shared<const TableCompareResult>(std::move(result));
    return outcome;
}
