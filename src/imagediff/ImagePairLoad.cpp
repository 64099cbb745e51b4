#include "imagediff/ImagePairLoad.h"

#include "core/Concurrently.h"
#include "core/RunProgress.h"
#include "core/Translate.h"
#include "imagediff/DecoderWarnings.h"
#include "imagediff/ImageFileLayout.h"
#include "imagediff/TiffStoredAlpha.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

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
// then gives up as on a damaged file. The 16-bit values at `cleared` read as 0 (see
// TiffStoredAlpha.h).
class WatchedFile : public QFile
{
public:
    WatchedFile(const QString& path, const CancelFlag* cancel, SharedReadProgress* progress,
                QList<qint64> cleared)
        : QFile(path)
        , m_cancel(cancel)
        , m_progress(progress)
        , m_cleared(std::move(cleared))
    {
    }

    bool openForReading()
    {
        // Unbuffered, each read comes here from where pos() says, so the cleared bytes are found.
        return QFile::open(m_cleared.isEmpty() ? QIODevice::ReadOnly : QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (isCancelled(m_cancel))
            return -1;
        const qint64 from = pos();
        const qint64 read = QFile::readData(data, maxSize);
        m_progress->add(read);
        for (const qint64 at : m_cleared) {
            for (qint64 byte = at; byte < at + 2; ++byte) {
                if (byte >= from && byte < from + read)
                    data[byte - from] = 0;
            }
        }
        return read;
    }

private:
    const CancelFlag* const m_cancel;
    SharedReadProgress* const m_progress;
    const QList<qint64> m_cleared;
};

struct PendingImage
{
    QString path;
    bool regular = false; // a regular file: a device or a named pipe could block the reader for ever
    bool wide = false;    // decodes to more than 32 bits a pixel
    qint64 pixels = 0;
    qint64 bytes = 0;
    int images = 1; // frames of an animation, pages, icon entries
    ImageSeries series = ImageSeries::Frames;
    QString cutShort; // why the file's structure says it is cut short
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

// The image in one of the few layouts the views and the map read: 32-bit (A)RGB, or 64-bit RGBA
// for a picture of more than 8 bits a channel, so that its depth is compared too; premultiplied
// when decoded so.
QImage inComparedLayout(QImage image)
{
    if (image.isNull())
        return image;
    const bool alpha = image.hasAlphaChannel();
    // Colours decoded premultiplied stay so: turned back, those under a low alpha would be coarser
    // still.
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    QImage::Format format = QImage::Format_RGB32;
    if (isWide(image.format()) || image.format() == QImage::Format_Grayscale16)
        format = !alpha ? QImage::Format_RGBX64
                        : (premultiplied ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64);
    else if (alpha)
        format = premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32;
    if (image.format() == format)
        return image;
    return image.convertToFormat(format);
}

PendingImage inspect(const QString& path)
{
    PendingImage pending;
    pending.path = path;
    const QFileInfo info(path);
    pending.regular = info.isFile();
    if (!pending.regular)
        return pending;
    pending.bytes = info.size();
    // Qt 6.4's TIFF reader counts one page once asked for the size first: the count is asked of a
    // reader of its own.
    const int readable = std::max(1, QImageReader(path).imageCount());
    QImageReader reader(path);
    const QSize size = reader.size();
    pending.pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    pending.wide = isWide(reader.imageFormat());
    // The file's own structure tells of images a reader cannot give, and of a file cut short.
    const ImageFileLayout layout = readImageFileLayout(path);
    pending.images = std::max(readable, layout.images);
    pending.series = layout.series == ImageSeries::UnreadFrames && readable >= layout.images ? ImageSeries::Frames
                                                                                             : layout.series;
    pending.cutShort = layout.cutShort;
    return pending;
}

// One file's images, read one after the other.
class ImageSource
{
public:
    ImageSource(const PendingImage& pending, const CancelFlag* cancel, SharedReadProgress* progress)
        : m_pending(pending)
        , m_cancel(cancel)
        , m_file(pending.path, cancel, progress,
                 pending.regular ? unassociatedAlphaMarks(pending.path) : QList<qint64>())
    {
        if (!QFileInfo::exists(pending.path))
            m_failure = trText("no such file");
        else if (!pending.regular)
            m_failure = trText("not a regular file");
        else if (!m_file.openForReading())
            m_failure = m_file.errorString();
        if (!m_failure.isEmpty())
            return;
        m_reader.setDevice(&m_file);
        m_reader.setAutoTransform(true);
    }

    LoadedImage next()
    {
        LoadedImage loaded;
        if (!m_reader.device() || m_next >= m_pending.images) {
            loaded.failure = m_failure;
            return loaded;
        }
        // Icons and TIFF pages stay at the image read until told to move on; animations move on by
        // themselves and cannot be told. Qt 6.4's TIFF reader, told to move on after a read,
        // reads the first page again: each page gets a reader of its own, from the file's start.
        if (m_next > 0 && m_pending.series == ImageSeries::Pages) {
            const QByteArray format = m_reader.format();
            m_file.seek(0);
            m_reader.setDevice(&m_file);
            m_reader.setFormat(format);
        }
        if (m_next > 0)
            m_reader.jumpToImage(m_next);
        ++m_next;
        const DecoderWarnings warnings;
        QImage image = m_reader.read();
        if (isCancelled(m_cancel))
            return loaded;
        if (image.isNull()) {
            // The decoder's own words say more than the reader's summary of them.
            loaded.failure = warnings.last().isEmpty() ? m_reader.errorString() : warnings.last();
            return loaded;
        }
        loaded.damage = warnings.damage();
        loaded.turned = m_reader.transformation() != QImageIOHandler::TransformationNone;
        loaded.image = inComparedLayout(std::move(image));
        return loaded;
    }

private:
    const PendingImage m_pending;
    const CancelFlag* const m_cancel;
    WatchedFile m_file;
    QImageReader m_reader;
    int m_next = 0;
    QString m_failure;
};

// QImageReader's bound is one value for the whole program; it is raised while a pair is read only.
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

struct ImagePairReader::Sources
{
    Sources(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel, RunProgress* progress)
        : pending{{inspect(leftPath), inspect(rightPath)}}
        , reads(progress, pending[Side::Left].bytes + pending[Side::Right].bytes)
        , left(pending[Side::Left], cancel, &reads)
        , right(pending[Side::Right], cancel, &reads)
    {
    }

    const AllocationLimitRaise raise;
    const PerSide<PendingImage> pending;
    SharedReadProgress reads;
    ImageSource left;
    ImageSource right;
};

ImagePairReader::ImagePairReader(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel,
                                 RunProgress* progress)
    : m_sources(std::make_unique<Sources>(leftPath, rightPath, cancel, progress))
{
}

ImagePairReader::~ImagePairReader() = default;

int ImagePairReader::imageCount(Side side) const
{
    return m_sources->pending[side].images;
}

ImageSeries ImagePairReader::series(Side side) const
{
    return m_sources->pending[side].series;
}

QString ImagePairReader::cutShort(Side side) const
{
    return m_sources->pending[side].cutShort;
}

PerSide<LoadedImage> ImagePairReader::next()
{
    PerSide<LoadedImage> images;
    const PerSide<PendingImage>& pending = m_sources->pending;
    runConcurrently(
        !largeAndWide(pending[Side::Left]) && !largeAndWide(pending[Side::Right]),
        [&] { images[Side::Left] = m_sources->left.next(); }, [&] { images[Side::Right] = m_sources->right.next(); });
    return images;
}

std::pair<QImage, QImage> loadImagePair(const QString& leftPath, const QString& rightPath, const CancelFlag* cancel,
                                        RunProgress* progress)
{
    PerSide<LoadedImage> first = ImagePairReader(leftPath, rightPath, cancel, progress).next();
    return {std::move(first[Side::Left].image), std::move(first[Side::Right].image)};
}
