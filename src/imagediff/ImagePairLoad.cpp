#include "imagediff/ImagePairLoad.h"

#include "core/Concurrently.h"
#include "core/FileSystemName.h"
#include "core/RegularFile.h"
#include "core/SystemError.h"
#include "core/RunProgress.h"
#include "core/Translate.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

// What the two decoders' reads add up to, told to one progress from both threads.
class SharedReadProgress
{
public:
    SharedReadProgress(RunProgress* progress, qint64 total)
        : m_progress(progress)
        , m_total(total)
    {
    }

    void add(qint64 bytes)
    {
        if (!m_progress || bytes <= 0)
            return;
        const qint64 done = m_done.fetch_add(bytes) + bytes;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_progress->report(done, m_total);
    }

private:
    RunProgress* const m_progress;
    const qint64 m_total;
    std::atomic<qint64> m_done{0};
    std::mutex m_mutex;
};

// A file whose reads count towards the progress and fail once the run is cancelled: the decoder
// then gives up as on a damaged file.
class WatchedFile : public QFile
{
public:
    WatchedFile(const QString& path, const CancelFlag* cancel, SharedReadProgress* progress)
        : QFile(path)
        , m_cancel(cancel)
        , m_progress(progress)
    {
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (isCancelled(m_cancel))
            return -1;
        const qint64 read = QFile::readData(data, maxSize);
        m_progress->add(read);
        return read;
    }

private:
    const CancelFlag* const m_cancel;
    SharedReadProgress* const m_progress;
};

struct PendingImage
{
    QString path;
    bool regular = false; // a regular file: a device or a named pipe could block the reader for ever
    bool wide = false;    // decodes to more than 32 bits a pixel
    qint64 pixels = 0;
    qint64 bytes = 0;
};

bool isWide(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

PendingImage inspect(const QString& path)
{
    PendingImage pending{path};
    const QFileInfo info(path);
    pending.regular = info.isFile();
    if (!pending.regular)
        return pending;
    pending.bytes = info.size();
    QImageReader reader(path);
    const QSize size = reader.size();
    pending.pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    pending.wide = isWide(reader.imageFormat());
    return pending;
}

QImage loadImage(const PendingImage& pending, const CancelFlag* cancel, SharedReadProgress* progress)
{
    if (!pending.regular)
        return QImage();
    WatchedFile file(pending.path, cancel, progress);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file);
    QImage image = reader.read();
    if (isCancelled(cancel))
        return QImage();
    if (image.isNull() || image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// QImageReader's bound is one value for the whole program; it is raised for these two reads only.
class AllocationLimitRaise
{
public:
    AllocationLimitRaise()
        : m_previous(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(kImageAllocationLimitMiB);
    }
    ~AllocationLimitRaise() { QImageReader::setAllocationLimit(m_previous); }
    AllocationLimitRaise(const AllocationLimitRaise&) = delete;
    AllocationLimitRaise& operator=(const AllocationLimitRaise&) = delete;

private:
    const int m_previous;
};

bool largeAndWide(const PendingImage& pending)
{
    return pending.wide && pending.pixels > kParallelWideDecodePixels;
}

} // namespace

std::pair<QImage, QImage> loadImagePair(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel,
                                        RunProgress* progress)
{
    const AllocationLimitRaise raise;
    const PendingImage left = inspect(leftPath);
    const PendingImage right = inspect(rightPath);
    SharedReadProgress reads(progress, left.bytes + right.bytes);
    std::pair<QImage, QImage> images;
    runConcurrently(
        !largeAndWide(left) && !largeAndWide(right), [&] { images.first = loadImage(left, cancel, &reads); },
        [&] { images.second = loadImage(right, cancel, &reads); });
    return images;
}

QString imageLoadFailure(Side side, const QString& path)
{
    QString reason = nonRegularFileRefusal(path);
    if (reason.isEmpty()) {
        QFile file;
        if (!openForReading(file, path)) {
            reason = systemErrorText(errno);
        } else {
            QImageReader reader(&file);
            reason = reader.read().isNull() ? reader.errorString() : QString();
        }
    }
    if (reason.isEmpty())
        reason = trText("The picture changed or was too large to load");
    return side == Side::Left ? trText("Cannot load left image: %1 (%2)").arg(path, reason)
                              : trText("Cannot load right image: %1 (%2)").arg(path, reason);
}
