// Reads jobs from standard input, one a line: "<svg file> <output file> <size>[,<size>...]".
// A .png output gets the first size; a .ico output gets one image per size. SVG goes through
// Qt's image plugin, so only the runtime SVG plugin is needed, not the SVG module's headers.

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QTextStream>

#include <cstdio>

namespace {

QImage render(const QString& svgPath, int size, QString* error)
{
    QImageReader reader(svgPath, "svg");
    reader.setScaledSize(QSize(size, size));
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("%1: %2").arg(svgPath, reader.errorString());
        return image;
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// One icon-directory entry per image, each image stored as PNG (32-bit with alpha): read by Qt and
// by Windows since Vista, and a fraction of the size of bitmap entries.
QByteArray icoFile(const QList<QImage>& images, QString* error)
{
    QList<QByteArray> bodies;
    for (const QImage& image : images) {
        QByteArray body;
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG", 9)) {
            *error = QStringLiteral("cannot encode a %1 px image").arg(image.width());
            return QByteArray();
        }
        bodies << body;
    }
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        const quint8 stored = side >= 256 ? 0 : quint8(side); // 0 stands for 256
        stream << stored << stored << quint8(0) << quint8(0) << quint16(1) << quint16(32)
               << quint32(bodies[i].size()) << offset;
        offset += bodies[i].size();
    }
    for (const QByteArray& body : bodies)
        out.append(body);
    return out;
}

bool runJob(const QString& line, QString* error)
{
    const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3) {
        *error = QStringLiteral("bad job: %1").arg(line);
        return false;
    }
    QList<QImage> images;
    for (const QString& size : parts[2].split(QLatin1Char(','))) {
        const QImage image = render(parts[0], size.toInt(), error);
        if (image.isNull())
            return false;
        images << image;
    }
    const QString output = parts[1];
    if (output.endsWith(QLatin1String(".png"))) {
        if (!images.first().save(output, "PNG", 9)) {
            *error = QStringLiteral("cannot write %1").arg(output);
            return false;
        }
        return true;
    }
    const QByteArray ico = icoFile(images, error);
    if (ico.isEmpty())
        return false;
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) < 0) {
        *error = QStringLiteral("cannot write %1").arg(output);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTextStream in(stdin);
    int failures = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        QString error;
        if (!runJob(line, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
