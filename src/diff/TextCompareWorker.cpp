#include "diff/TextCompareWorker.h"

#include "app/Translate.h"
#include "diff/Concurrently.h"
#include "diff/TextEncoding.h"
#include "diff/TextPipeline.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include <utility>

namespace {

// Hands `report` to the tool on the GUI thread. The call goes to the application object, so
// the worker never touches the tool; the guard and the generation are checked where the tool
// lives and dies.
template <typename Report>
void postToTool(const TextCompareJob& job, Report report)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!job.widget || !application)
        return;
    QMetaObject::invokeMethod(
        application,
        [tool = job.widget, generation = job.generation, report = std::move(report)]() {
            auto* receiver = dynamic_cast<TextCompareReceiver*>(tool.data());
            if (!receiver || receiver->textCompareGeneration() != generation)
                return;
            report(receiver);
        },
        Qt::QueuedConnection);
}

// Reads a whole file as raw bytes; false when it cannot be opened or read.
bool readSide(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

struct LineEndingCounts {
    qsizetype crlf = 0;
    qsizetype cr = 0;
    qsizetype lf = 0;
};

template <typename Unit>
LineEndingCounts countLineEndings(qsizetype size, Unit unitAt)
{
    LineEndingCounts counts;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = unitAt(i);
        if (unit == u'\r') {
            if (i + 1 < size && unitAt(i + 1) == u'\n') {
                ++counts.crlf;
                ++i;
            } else {
                ++counts.cr;
            }
        } else if (unit == u'\n') {
            ++counts.lf;
        }
    }
    return counts;
}

// From this many bytes on both sides together, the sides are decoded on two threads.
constexpr qsizetype kConcurrentBytes = 1 << 20;

// One side's lines and what the header says of it.
struct DecodedSide {
    QString label;       // the detected encoding; empty for a side that is not present
    QString lineEndings; // their summary, or "-" for a side that is not present
    QStringList lines;
};

// Decodes a side and applies its replacement rules.
DecodedSide decodeSide(bool present, const QByteArray& raw, const QString& encodingId, const QStringList& find,
                       const QStringList& with)
{
    DecodedSide side;
    if (present) {
        side.label = detectEncoding(raw);
        side.lineEndings = summarizeLineEndings(raw);
        side.lines = decodeCompareLines(raw, encodingId);
    } else {
        side.lineEndings = QStringLiteral("-");
    }
    applyReplacementRules(&side.lines, find, with);
    return side;
}

} // namespace

void postCompareError(const TextCompareJob& job, const QString& message)
{
    postToTool(job, [generation = job.generation, message](TextCompareReceiver* receiver) {
        receiver->onTextCompareFailed(generation, message);
    });
}

void textCompareWorker(const TextCompareJob& job)
{
    const CancelFlag* cancel = job.cancel.get();
    if (isCancelled(cancel)) {
        postCompareError(job, trText("Compare cancelled"));
        return;
    }
    QByteArray leftRaw;
    QByteArray rightRaw;
    if (job.leftPresent && !readSide(job.leftPath, &leftRaw)) {
        postCompareError(job, trText("Cannot open left file: %1").arg(job.leftPath));
        return;
    }
    if (job.rightPresent && !readSide(job.rightPath, &rightRaw)) {
        postCompareError(job, trText("Cannot open right file: %1").arg(job.rightPath));
        return;
    }
    if (isCancelled(cancel)) {
        postCompareError(job, trText("Compare cancelled"));
        return;
    }

    const QString missing = trText("Missing");
    // The two sides are decoded at once when they are large.
    DecodedSide left;
    DecodedSide right;
    runConcurrently(
        leftRaw.size() + rightRaw.size() >= kConcurrentBytes,
        [&] { left = decodeSide(job.leftPresent, leftRaw, job.leftEncodingId, job.leftFind, job.leftWith); },
        [&] { right = decodeSide(job.rightPresent, rightRaw, job.rightEncodingId, job.rightFind, job.rightWith); });
    const QString header = trText("Left: %1 [%2] | Right: %3 [%4]")
                               .arg(job.leftPresent ? left.label : missing, left.lineEndings,
                                    job.rightPresent ? right.label : missing, right.lineEndings);
    QList<DiffLine> rows = computeTextDiff(left.lines, right.lines, job.settings);
    const bool cancelled = isCancelled(cancel);

    postToTool(job, [generation = job.generation, rows = std::move(rows), leftPath = job.leftPath,
                     rightPath = job.rightPath, header, leftSuffix = QFileInfo(job.leftPath).suffix(),
                     rightSuffix = QFileInfo(job.rightPath).suffix(), cancelled, leftRaw = std::move(leftRaw),
                     rightRaw = std::move(rightRaw)](TextCompareReceiver* receiver) {
        receiver->onTextCompareFinished(generation, rows, leftPath, rightPath, header, leftSuffix, rightSuffix,
                                        cancelled, leftRaw, rightRaw);
    });
}

QThread* startTextCompareThread(const TextCompareJob& job)
{
    QThread* thread = QThread::create(textCompareWorker, job);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

void applyReplacementRules(QStringList* lines, const QStringList& find, const QStringList& with)
{
    if (!lines || find.isEmpty())
        return;
    for (QString& line : *lines) {
        for (qsizetype i = 0; i < find.size(); ++i) {
            if (!find[i].isEmpty())
                line.replace(find[i], with.value(i));
        }
    }
}

QString summarizeLineEndings(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    LineEndingCounts counts;
    // A byte-wise count would see every UTF-16 line ending as a lone CR and a lone LF.
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        const int low = littleEndian ? 0 : 1;
        counts = countLineEndings(bytes.size() / 2, [&](qsizetype i) {
            return char16_t(data[2 * i + low] | (data[2 * i + 1 - low] << 8));
        });
    } else {
        counts = countLineEndings(bytes.size(), [&](qsizetype i) { return char16_t(data[i]); });
    }
    const int kinds = (counts.crlf > 0) + (counts.cr > 0) + (counts.lf > 0);
    if (kinds == 0)
        return QStringLiteral("N/A");
    if (kinds > 1)
        return QStringLiteral("Mixed");
    return counts.crlf > 0 ? QStringLiteral("CRLF") : counts.lf > 0 ? QStringLiteral("LF") : QStringLiteral("CR");
}
