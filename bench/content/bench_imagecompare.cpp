// The image compare on a large pair: decoding both pictures, the difference map, a tolerance
// change, and painting the views and a magnifier. Run by hand, through image_compare_bench.sh,
// which also runs ImageMagick's compare on the same pair:
//   bench_imagecompare generate DIR         writes DIR/photo.png and DIR/edited.png (8000 x 8000)
//   bench_imagecompare measure DIR TOL      the engine's steps, one by one, and the views' paints
//   bench_imagecompare tool DIR TOL         the tool as a user drives it: compare, tolerance changes,
//                                           zoom 0.4 and a tolerance change there, with the longest
//                                           stall of the window's event loop and the peak resident
//                                           size after each stage beside the two decoded pictures
#include "LoopWatch.h"
#include "ProcessStatus.h"
#include "content/ImageCompareProbe.h"
#include "content/ImageLabel.h"
#include "content/PixelGrid.h"
#include "imagediff/ImageDiffMap.h"
#include "imagediff/ImagePairLoad.h"
#include "imagediff/ImageReduce.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kSide = 8000;

// Smooth light and colour with some texture and grain, so that it compresses like a photo.
QImage photoLike()
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = double(y) / kSide;
        for (int x = 0; x < kSide; ++x) {
            const double u = double(x) / kSide;
            const double wave = std::sin(u * 23.0 + std::sin(v * 7.0) * 3.0) * std::cos(v * 17.0 - u * 5.0);
            const int grain = int(random.bounded(9)) - 4;
            const int r = int(120 + 90 * u + 40 * wave) + grain;
            const int g = int(90 + 110 * v - 30 * wave) + grain;
            const int b = int(160 - 70 * u * v + 50 * std::sin(u * v * 40.0)) + grain;
            row[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

// The same picture after an edit and a lossy re-encode: 200 scattered patches and light noise.
QImage edited(const QImage& photo)
{
    QImage image = photo.copy();
    QRandomGenerator random(12);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const int shift = int(random.bounded(7)) - 3;
            const QRgb p = row[x];
            row[x] = qRgb(qBound(0, qRed(p) + shift, 255), qBound(0, qGreen(p) - shift, 255), qBlue(p));
        }
    }
    for (int patch = 0; patch < 200; ++patch) {
        const int x0 = int(random.bounded(kSide - 200));
        const int y0 = int(random.bounded(kSide - 200));
        const QRgb colour = qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)));
        for (int y = y0; y < y0 + 40 + int(random.bounded(160)); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = x0; x < x0 + 120; ++x)
                row[x] = colour;
        }
    }
    return image;
}

double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

int generate(const QString& dir)
{
    QDir().mkpath(dir);
    const QImage photo = photoLike();
    if (!photo.save(QDir(dir).filePath("photo.png")) || !edited(photo).save(QDir(dir).filePath("edited.png"))) {
        std::fprintf(stderr, "cannot write the pair into %s\n", qPrintable(dir));
        return 1;
    }
    std::printf("wrote %s/photo.png and edited.png (%d x %d)\n", qPrintable(dir), kSide, kSide);
    return 0;
}

// One paint of the scroll area's viewport, as the screen would get it.
double paintViewport(QScrollArea& scroll)
{
    QElapsedTimer timer;
    timer.start();
    const QPixmap shown = scroll.viewport()->grab();
    return shown.isNull() ? -1 : ms(timer);
}

int measure(const QString& dir, int tolerance)
{
    const QString left = QDir(dir).filePath("photo.png");
    const QString right = QDir(dir).filePath("edited.png");
    QElapsedTimer timer;
    timer.start();
    auto [leftImage, rightImage] = loadImagePair(left, right);
    const double loadMs = ms(timer);
    if (leftImage.isNull() || rightImage.isNull()) {
        std::fprintf(stderr, "cannot load the pair from %s\n", qPrintable(dir));
        return 1;
    }
    timer.restart();
    ImageDiff diff = computeImageDiff(leftImage, rightImage, tolerance);
    const double mapMs = ms(timer);
    const qint64 red = diff.differingPixels;
    QImage map = std::move(diff.map);
    const qint64 peakAfterMap = statusKiB("VmHWM");
    timer.restart();
    map = computeImageDiff(leftImage, rightImage, tolerance + 2, std::move(map)).map;
    const double retoleranceMs = ms(timer);

    std::printf("decode both         %8.0f ms\n", loadMs);
    std::printf("difference map      %8.0f ms  (%lld pixels differ beyond %d)\n", mapMs, red, tolerance);
    std::printf("load + map          %8.0f ms\n", loadMs + mapMs);
    std::printf("tolerance change    %8.0f ms\n", retoleranceMs);
    std::printf("peak after the map  %8lld MiB (one 32-bit copy is %lld MiB)\n", peakAfterMap / 1024,
                qint64(leftImage.sizeInBytes()) >> 20);
    timer.restart();
    const QImage eighth = reducedByPowerOfTwo(map, 3);
    std::printf("map reduced by 8    %8.0f ms (%d x %d)\n", ms(timer), eighth.width(), eighth.height());

    // The views: a first paint at the fitting zoom (which reduces the image once), a repaint, a
    // paint far into the picture at zoom 10, and a magnifier.
    auto* label = new ImageLabel;
    label->setImage(map);
    label->rescale();
    QScrollArea scroll;
    scroll.setWidget(label);
    scroll.resize(900, 700);
    scroll.show();
    label->setZoom(std::min(896.0 / kSide, 696.0 / kSide));
    std::printf("view at fit, first  %8.1f ms (zoom %.3f)\n", paintViewport(scroll), label->zoom());
    std::printf("view at fit, again  %8.1f ms\n", paintViewport(scroll));
    label->setZoom(1.0);
    scroll.horizontalScrollBar()->setValue(4000);
    std::printf("view at zoom 1      %8.1f ms\n", paintViewport(scroll));
    label->setZoom(10);
    scroll.horizontalScrollBar()->setValue(40000);
    scroll.verticalScrollBar()->setValue(40000);
    std::printf("view at zoom 10     %8.1f ms\n", paintViewport(scroll));
    scroll.verticalScrollBar()->setValue(40100);
    std::printf("scrolled at zoom 10 %8.1f ms\n", paintViewport(scroll));

    PixelGrid grid(QStringLiteral("L"), nullptr);
    grid.setImage(&leftImage);
    grid.setHoveredPixel(4000, 4000);
    grid.resize(300, 300);
    QImage target(300, 300, QImage::Format_ARGB32);
    timer.restart();
    constexpr int kRepaints = 100;
    for (int i = 0; i < kRepaints; ++i) {
        grid.setHoveredPixel(4000 + i, 4000);
        grid.render(&target);
    }
    std::printf("magnifier repaint   %8.2f ms\n", ms(timer) / kRepaints);
    std::printf("peak at the end     %8lld MiB\n", statusKiB("VmHWM") / 1024);
    return 0;
}

// Runs the event loop until `done` holds; false when the limit passes first (a loaded machine
// decodes slowly).
constexpr qint64 kWaitLimitMs = 600000;
// A zoom at which the views paint from copies reduced by 2 in each direction.
constexpr double kHalfReducedZoom = 0.4;
template <typename Done>
bool waitFor(const Done& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.hasExpired(kWaitLimitMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The whole tool on screen: Compare (decode, map, fit, first paint of the three views), then a
// tolerance change with its repaint, each while a watch on the event loop records how long the
// window was kept from answering.
int measureTool(const QString& dir, int tolerance)
{
    // Peaks are set beside what the two decoded pictures hold: the tool must stay within twice that.
    const qint64 pairKiB = 2 * qint64(kSide) * kSide * 4 / 1024;
    auto peakLine = [pairKiB](const char* stage) {
        const qint64 peak = statusKiB("VmHWM");
        std::printf("tool: peak %-19s %8lld MiB = %.2f x the two decoded images (load %s)\n", stage, peak / 1024,
                    double(peak) / pairKiB, qPrintable(loadAverage()));
    };
    peakLine("at start");
    ImageCompareWidget tool;
    tool.resize(1400, 1000);
    tool.show();
    const ImageCompareProbe probe(tool);
    probe.pathEdit(Side::Left)->setText(QDir(dir).filePath("photo.png"));
    probe.pathEdit(Side::Right)->setText(QDir(dir).filePath("edited.png"));
    QLabel* status = probe.statusLabel();
    ImageLabel* mapView = probe.diffView();
    QSlider* slider = probe.toleranceSlider();
    slider->setValue(tolerance);
    LoopWatch watch;
    QElapsedTimer timer;
    timer.start();
    watch.start();
    tool.onCompare();
    QCoreApplication::processEvents();
    std::printf("tool: status while loading    \"%s\"\n", qPrintable(status->text()));
    if (!waitFor([&] { return !tool.isComparing(); })) {
        std::fprintf(stderr, "the compare did not end\n");
        return 1;
    }
    std::printf("tool: compare shown           %8.0f ms, longest stall %6.0f ms\n", ms(timer), watch.longestMs());
    // The bench's own grabs paint the whole window at once, which the screen never asks for; they
    // are left out of the stalls.
    tool.grab();
    timer.restart();
    watch.start();
    waitFor([&] { return !mapView->isReducing(); });
    std::printf("tool: overview reduced        %8.0f ms, longest stall %6.0f ms\n", ms(timer), watch.longestMs());
    std::printf("tool: status                  \"%s\"\n", qPrintable(status->text()));
    peakLine("after the compare");
    // A tolerance change redoes the map on its thread and the reduced overview of it.
    QWidget* mapViewport = mapView->parentWidget();
    for (int step = 1; step < 4; ++step) {
        timer.restart();
        watch.start();
        slider->setValue(tolerance + step);
        waitFor([&] { return !tool.isComparing(); });
        const double mapMs = ms(timer);
        const double mapStall = watch.longestMs();
        mapViewport->grab();
        watch.start();
        waitFor([&] { return !mapView->isReducing(); });
        std::printf("tool: tolerance %2d, map %6.0f ms (stall %4.0f ms), overview +%6.0f ms (stall %4.0f ms)\n",
                    tolerance + step, mapMs, mapStall, ms(timer) - mapMs, watch.longestMs());
    }
    peakLine("after the re-maps");

    // Between zoom 0.25 and 0.5 each view paints from a copy reduced by 2: the largest copies the
    // views make. Then a tolerance change at that zoom.
    const QList<ImageLabel*> views = tool.findChildren<ImageLabel*>();
    const auto reducing = [&views] {
        return std::any_of(views.begin(), views.end(), [](const ImageLabel* view) { return view->isReducing(); });
    };
    views.first()->setZoom(kHalfReducedZoom);
    timer.restart();
    tool.grab();
    const double firstPaintMs = ms(timer);
    timer.restart();
    watch.start();
    waitFor([&] { return !reducing(); });
    std::printf("tool: zoom %.1f, reduced       %8.0f ms, longest stall %6.0f ms\n", kHalfReducedZoom, ms(timer),
                watch.longestMs());
    timer.restart();
    mapViewport->grab();
    std::printf("tool: zoom %.1f, paint all three %6.0f ms, the map view alone %4.0f ms\n", kHalfReducedZoom,
                firstPaintMs, ms(timer));
    peakLine("at zoom 0.4");
    timer.restart();
    watch.start();
    slider->setValue(tolerance);
    waitFor([&] { return !tool.isComparing(); });
    mapViewport->grab();
    waitFor([&] { return !reducing(); });
    std::printf("tool: tolerance %2d at zoom %.1f  %6.0f ms, longest stall %6.0f ms\n", tolerance, kHalfReducedZoom,
                ms(timer), watch.longestMs());
    peakLine("re-mapped at zoom 0.4");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == "generate")
        return generate(args.at(2));
    if (args.size() >= 4 && args.at(1) == "measure")
        return measure(args.at(2), args.at(3).toInt());
    if (args.size() >= 4 && args.at(1) == "tool")
        return measureTool(args.at(2), args.at(3).toInt());
    std::fprintf(stderr, "usage: %s generate DIR | measure DIR TOLERANCE | tool DIR TOLERANCE\n", argv[0]);
    return 2;
}
