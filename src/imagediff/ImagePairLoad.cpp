#include "imagediff/ImagePairLoad.h"

#include "core/Concurrently.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

QImage loadImage(const QString& path)
{
    // A device or a named pipe could block the reader for ever.
    if (!QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    QImage image = reader.read();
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

} // namespace

std::pair<QImage, QImage> loadImagePair(const QString& leftPath, const QString& rightPath)
{
    const AllocationLimitRaise raise;
    std::pair<QImage, QImage> images;
    runConcurrently(
        true, [&] { images.first = loadImage(leftPath); }, [&] { images.second = loadImage(rightPath); });
    return images;
}
