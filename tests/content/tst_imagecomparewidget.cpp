/*
 * Drives the image compare widget through its own controls, with files written once to a temporary
 * folder, and reads back the texts, pictures and zooms it shows. Each test builds a fresh tool
 * around one widget and two signal spies, enters paths, sets off an action and waits on the event
 * loop until the widget is no longer comparing, then checks the result. Input events are sent
 * straight to a widget, so their effect can be read on the next line. The expected counts, colours
 * and areas follow from the few pixel values chosen when the files are made.
 */
#include "ImageCompareProbe.h"
#include "content/ImageLabel.h"
#include "content/PixelGrid.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

namespace {

// The pixel labels' text when no pixel is hovered at all. It is not the "-" of a side whose image
// has no pixel at a hovered place.
const QString kNoPixel = QStringLiteral("X:  Y:   RGB:  A:");

// RGB32 holds no transparency, so these pixels read back with alpha 255.
QImage uniform(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The suffix of the name picks the file format. A failed save gives an empty path, which the
// callers can test for.
QString savedImage(const QTemporaryDir& dir, const QString& name, const QImage& image)
{
    const QString path = dir.filePath(name);
    return image.save(path) ? path : QString();
}

// The tool and its parts as a user meets them.
struct Tool
{
    // Must stay declared before the spies: they connect to it as they are built, and members are
    // destroyed in reverse, so the spies go first.
    ImageCompareWidget widget;
    QSignalSpy titles{&widget, &ImageCompareWidget::tabTitleChanged};
    QSignalSpy finished{&widget, &ImageCompareWidget::comparisonFinished};

    ImageCompareProbe probe() const { return ImageCompareProbe(widget); }
    QLineEdit* pathEdit(Side side) const { return probe().pathEdit(side); }
    QString status() const { return probe().statusLabel()->text(); }

    // Takes the first button with this text. The visibility test skips hidden buttons in a widget
    // on screen, yet lets all of them match in one never shown, where no button is visible. QFAIL
    // leaves only this helper: the calling test is marked failed but runs on.
    void click(const QString& text)
    {
        for (QAbstractButton* button : widget.findChildren<QAbstractButton*>()) {
            if (button->text() == text && button->isVisible() == widget.isVisible()) {
                button->click();
                return;
            }
        }
        QFAIL(qPrintable("no button " + text));
    }

    // Starts a compare and waits for its end, as a user waits for the result.
    void compare(const QString& left, const QString& right)
    {
        pathEdit(Side::Left)->setText(left);
        pathEdit(Side::Right)->setText(right);
        // When the widget starts nothing, as with a blank path, the wait below ends at once. On a
        // timeout the macro returns from this helper only.
        widget.onCompare();
        QTRY_VERIFY(!widget.isComparing());
    }

    // A slider emits its change only for a new value, so setting the value it already has sets off
    // nothing. The wait covers the map being redone for the new tolerance.
    void setTolerance(int value)
    {
        probe().toleranceSlider()->setValue(value);
        QTRY_VERIFY(!widget.isComparing());
    }

    // In the order left, right, map. Tests rely on it when they take first() for the left view and
    // last() for the map.
    QList<double> zooms() const
    {
        return {probe().view(Side::Left)->zoom(), probe().view(Side::Right)->zoom(), probe().diffView()->zoom()};
    }
};

// The position is in the view's own coordinates. No button is held, so this is a plain move and
// not a drag.
void hover(QWidget* view, const QPointF& at)
{
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

// Sends the enter and then the drop, as a real drag does. Both events only point at the mime data,
// which therefore has to outlive the two sends.
void drop(QWidget* target, const QStringList& paths, const QPointF& at)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

} // namespace

// The test files are shared by all tests and only read after initTestCase; what a test adds has a
// name of its own. Nothing may be saved as missing.png, since one row of failedLoadClearsTheMap
// needs that path to lead nowhere.
class TestImageCompareWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Counts without group separators, whatever the machine's locale.
        QLocale::setDefault(QLocale::c());
        QVERIFY(dir.isValid());
        // Left and right differ by 3 in red everywhere except at (3, 4), where they differ by 1.
        // So 1200 pixels differ at tolerance 0, 1199 at 1 or 2, and none from 3 on.
        QImage left = uniform(40, 30, qRgb(100, 100, 100));
        left.setPixel(3, 4, qRgb(10, 20, 30));
        QImage right = uniform(40, 30, qRgb(103, 100, 100));
        right.setPixel(3, 4, qRgb(11, 20, 30));
        leftPath = savedImage(dir, "left.png", left);
        rightPath = savedImage(dir, "right.png", right);
        // The same grey as the left image, so in the 40x10 area they share only (3, 4) differs.
        widePath = savedImage(dir, "wide.png", uniform(60, 10, qRgb(100, 100, 100)));
        bigPath = savedImage(dir, "big.png", uniform(1000, 800, qRgb(1, 2, 3)));
        const QByteArray png = readTestFile(leftPath);
        // A fixed formula instead of random numbers, so that each run gets the same bytes.
        QByteArray noise(4000, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        // Begins as a real PNG and breaks off halfway, so a check of the first bytes alone would
        // not catch it.
        QVERIFY(!writeTestFile(dir, "cut.png", png.left(png.size() / 2)).isEmpty());
        QVERIFY(!writeTestFile(dir, "noise.jpg", noise).isEmpty());
        // Has the PNG signature but plain text where the first chunk belongs. The length is passed
        // because the array is to hold exactly these 17 bytes.
        brokenPath = writeTestFile(dir, "broken.png", QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
        QVERIFY(!leftPath.isEmpty() && !rightPath.isEmpty() && !widePath.isEmpty() && !brokenPath.isEmpty()
                && !bigPath.isEmpty());
    }

    void equalSizesAndTheTolerance()
    {
        Tool tool;
        // The blanks before the paths must be trimmed: the signal checked below carries the bare
        // paths.
        tool.compare(" " + leftPath, "  " + rightPath);
        QCOMPARE(tool.status(), QStringLiteral("1200 of 1200 pixels differ (100.00%), tolerance 0; changes within "
                                               "40x30 at 0,0"));
        QCOMPARE(tool.probe().infoLabel(Side::Left)->text(), QStringLiteral("Left: 40x30  left.png"));
        QCOMPARE(tool.probe().infoLabel(Side::Right)->text(), QStringLiteral("Right: 40x30  right.png"));
        QCOMPARE(tool.titles.count(), 1);
        QCOMPARE(tool.titles.first().first().toString(), QStringLiteral("left.png <-> right.png"));
        QCOMPARE(tool.finished.count(), 1);
        QCOMPARE(tool.finished.first(), (QList<QVariant>{leftPath, rightPath}));
        const ImageLabel* diff = tool.probe().diffView();
        QCOMPARE(diff->image().pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(diff->image().pixel(3, 4), qRgb(255, 0, 0));
        // Only the address is kept. A QImage copy would share the pixels and so be a second owner,
        // and writing to the map would then have to move to new memory. constBits() is used
        // because bits() could detach.
        const uchar* const mapMemory = diff->image().constBits();

        // The map follows the slider; the two pixels that differ by 1 and 3 turn grey in turn.
        tool.setTolerance(1);
        // It is written over the memory of the one it replaces: a large pair's map is never held twice.
        QCOMPARE(diff->image().constBits(), mapMemory);
        // These are qGray's weights over 32, halved to darken the picture: 580 / 64 is 9.06, cut
        // to 9. A grey of 100 becomes 50 in the same way.
        QCOMPARE(diff->image().pixel(3, 4), qRgb(9, 9, 9)); // (11 x 10 + 16 x 20 + 5 x 30) / 64
        QCOMPARE(diff->image().pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(tool.status(), QStringLiteral("1199 of 1200 pixels differ (99.92%), tolerance 1; changes within "
                                               "40x30 at 0,0"));
        tool.setTolerance(5);
        QCOMPARE(diff->image().pixel(0, 0), qRgb(50, 50, 50));
        QCOMPARE(tool.probe().toleranceValueLabel()->text(), QStringLiteral("5 "));
        // With no pixel left to locate, the text ends after the tolerance and names no area.
        QCOMPARE(tool.status(), QStringLiteral("0 of 1200 pixels differ (0.00%), tolerance 5"));
    }

    // The slider moved while the pair loads: the map shown is the one for where it ended.
    void theToleranceSetWhileComparingHolds()
    {
        Tool tool;
        tool.pathEdit(Side::Left)->setText(leftPath);
        tool.pathEdit(Side::Right)->setText(rightPath);
        tool.widget.onCompare();
        // The event loop has not run since onCompare(), so the slider moves while the result is
        // still pending. The wait inside setTolerance() then covers both the load and the map for
        // tolerance 1.
        tool.setTolerance(1);
        QCOMPARE(tool.status(), QStringLiteral("1199 of 1200 pixels differ (99.92%), tolerance 1; changes within "
                                               "40x30 at 0,0"));
        QCOMPARE(tool.probe().diffView()->image().pixel(3, 4), qRgb(9, 9, 9));
        // Redoing the map for another tolerance does not announce a second compare.
        QCOMPARE(tool.titles.count(), 1);
    }

    void differentSizesKeepTheSizeMessage()
    {
        Tool tool;
        tool.compare(leftPath, widePath);
        // Of the 400 pixels in both one differs; 800 are the left's alone and 200 the right's.
        QCOMPARE(tool.status(), QStringLiteral("Different sizes: 40x30 vs 60x10; 1001 of 1400 pixels differ "
                                               "(71.50%), tolerance 0; changes within 60x30 at 0,0"));
        // The map spans the larger width and the larger height, 60x30. That is 1800 places, of
        // which 400 belong to neither image, which leaves the 1400 counted.
        QCOMPARE(tool.probe().diffView()->image().size(), QSize(60, 30));
        // Column 50 is past the left image's width and row 20 past the right one's height, so
        // neither has a pixel here and the map stays black.
        QCOMPARE(tool.probe().diffView()->image().pixel(50, 20), qRgb(0, 0, 0));
        // The count must not move: the one differing shared pixel is off by 90 in red, and a pixel
        // found in one image only has nothing to be within tolerance of.
        tool.setTolerance(7);
        QCOMPARE(tool.status(), QStringLiteral("Different sizes: 40x30 vs 60x10; 1001 of 1400 pixels differ "
                                               "(71.50%), tolerance 7; changes within 60x30 at 0,0"));
        QCOMPARE(tool.probe().diffView()->image().pixel(0, 0), qRgb(50, 50, 50));
    }

    // The result comes back through the event loop; until then the tool says it is working and
    // Compare is Cancel.
    void aRunningCompareShowsItIsWorking()
    {
        Tool tool;
        tool.pathEdit(Side::Left)->setText(bigPath);
        tool.pathEdit(Side::Right)->setText(bigPath);
        tool.widget.onCompare();
        // Has to be read before the event loop runs again, because the result could replace this
        // text from then on.
        QCOMPARE(tool.status(), QStringLiteral("Comparing images..."));
        QVERIFY(tool.widget.isComparing());
        // Collects the texts anew at each call, as the same check is made during the compare and
        // after it.
        const auto buttonTexts = [&tool] {
            QStringList texts;
            for (QToolButton* button : tool.widget.findChildren<QToolButton*>())
                texts << button->text();
            return texts;
        };
        QVERIFY(buttonTexts().contains("Cancel"));
        QTRY_VERIFY(!tool.widget.isComparing());
        QCOMPARE(tool.status(), QStringLiteral("0 of 800000 pixels differ (0.00%), tolerance 0"));
        QVERIFY(buttonTexts().contains("Compare"));
        QVERIFY(!buttonTexts().contains("Cancel"));
    }

    // A change in transparency alone is a difference, counted and located.
    void anAlphaOnlyChangeCounts()
    {
        // ARGB32 and PNG both keep alpha, so the change survives the save and the load.
        QImage opaque(30, 20, QImage::Format_ARGB32);
        opaque.fill(qRgba(10, 120, 200, 255));
        QImage faded = opaque.copy();
        // Columns 4 to 8 of row 7, five pixels with the colour kept and alpha lowered from 255 to
        // 100. Five of 600 is 0.83%, and the area is 5x1 at 4,7.
        for (int x = 4; x < 9; ++x)
            faded.setPixel(x, 7, qRgba(10, 120, 200, 100));
        Tool tool;
        tool.compare(savedImage(dir, "opaque.png", opaque), savedImage(dir, "faded.png", faded));
        QCOMPARE(tool.status(), QStringLiteral("5 of 600 pixels differ (0.83%), tolerance 0; changes within 5x1 at 4,7"));
        QCOMPARE(tool.probe().diffView()->image().pixel(6, 7), qRgb(255, 0, 0));
        QCOMPARE(tool.probe().diffView()->markedArea(), QRect(4, 7, 5, 1));
    }

    void zoomStaysTogether()
    {
        Tool tool;
        // Works without any image loaded. Each click multiplies by 1.2 from a start of 1, and 1.2
        // cubed is 1.728.
        for (int i = 0; i < 3; ++i)
            tool.click("Zoom in");
        for (double zoom : tool.zooms())
            QVERIFY(qAbs(zoom - 1.728) < 1e-9);
        // More clicks than it takes to reach the lower limit, so all three views must stop at
        // exactly 0.01.
        for (int i = 0; i < 40; ++i)
            tool.click("Zoom out");
        QCOMPARE(tool.zooms(), (QList<double>{0.01, 0.01, 0.01}));

        // Control and the wheel over the map zoom all three views.
        ImageLabel* diff = tool.probe().diffView();
        const QPointF at(5, 5);
        // 120 is one notch of a usual wheel. The wheel's step is 1.1, smaller than the buttons'
        // 1.2, so 0.01 becomes 0.011.
        QWheelEvent wheel(at, diff->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(diff, &wheel);
        for (double zoom : tool.zooms())
            QVERIFY(qAbs(zoom - 0.011) < 1e-9);
    }

    void fitAndScrollTogether()
    {
        Tool tool;
        // The widget has to be on screen here: the viewport sizes and the ranges of the scroll
        // bars are only meaningful once the layout has been done.
        tool.widget.resize(900, 700);
        tool.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool.widget));
        tool.compare(bigPath, bigPath);
        const QList<QScrollArea*> areas = tool.widget.findChildren<QScrollArea*>();
        QCOMPARE(areas.size(), 3);
        // Fitted to the smallest view, the map's.
        QSize viewport = areas.at(0)->viewport()->size();
        for (QScrollArea* area : areas)
            viewport = viewport.boundedTo(area->viewport()->size());
        // Fit keeps 4 pixels of each viewport side free, and the expected zoom has to allow for
        // the same margin.
        viewport -= QSize(4, 4);
        const double fit = qMin(viewport.width() / 1000.0, viewport.height() / 800.0);
        QVERIFY(qAbs(tool.zooms().first() - qMin(fit, 10.0)) < 1e-9);
        // Five steps enlarge the fitted picture about 2.49 times, so it overflows the views and
        // the bars have a run to move along.
        for (int i = 0; i < 5; ++i)
            tool.click("Zoom in");
        // Each bar stands at the share of its own run that the moved one does.
        const auto inStep = [&areas](const QScrollBar* moved, QScrollBar* (QScrollArea::*barOf)() const) {
            // Needs a maximum above zero, which the zooming above provides. For example, a bar at
            // 90 of 300 has a share of 0.3, so one with a maximum of 200 must stand at 60.
            const double share = double(moved->value()) / moved->maximum();
            for (QScrollArea* area : areas) {
                // The getter is passed in as a member pointer, so one check serves both the
                // vertical and the horizontal bars.
                const QScrollBar* bar = (area->*barOf)();
                if (bar->value() != qRound(share * bar->maximum()))
                    return false;
            }
            return true;
        };
        areas.at(2)->verticalScrollBar()->setValue(90);
        areas.at(2)->horizontalScrollBar()->setValue(70);
        QVERIFY(areas.at(0)->verticalScrollBar()->value() > 0);
        QVERIFY(inStep(areas.at(2)->verticalScrollBar(), &QScrollArea::verticalScrollBar));
        QVERIFY(inStep(areas.at(2)->horizontalScrollBar(), &QScrollArea::horizontalScrollBar));
        // At the end of its run the map shows the pictures' edge, and so do the views.
        areas.at(2)->verticalScrollBar()->setValue(areas.at(2)->verticalScrollBar()->maximum());
        for (QScrollArea* area : areas)
            QCOMPARE(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
        // Moves the bars back from their end, as a turn of the wheel downwards would otherwise
        // have nowhere to go.
        areas.at(2)->verticalScrollBar()->setValue(90);
        // A plain wheel, which a view leaves to its scroll area, scrolls it, and the others follow.
        QWidget* leftViewport = tool.probe().view(Side::Left)->parentWidget();
        const QPointF at(20, 20);
        QWheelEvent wheel(at, leftViewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Goes to the viewport and not to the view, which stands for a wheel turn the view has
        // passed on to its parent.
        QApplication::sendEvent(leftViewport, &wheel);
        const int scrolled = areas.at(0)->verticalScrollBar()->value();
        QVERIFY(scrolled > 90);
        QVERIFY(inStep(areas.at(0)->verticalScrollBar(), &QScrollArea::verticalScrollBar));
        // The plain wheel must leave the zoom alone: it is still the fit times the five button
        // steps.
        QVERIFY(qAbs(tool.zooms().first() - qMin(fit, 10.0) * 1.2 * 1.2 * 1.2 * 1.2 * 1.2) < 1e-9);
        tool.click("Fit");
        QVERIFY(qAbs(tool.zooms().last() - qMin(fit, 10.0)) < 1e-9);
    }

    // A picture many times the size of the views, below the zoom that used to be the least, is
    // shown whole by Fit: no view scrolls, the map's neither.
    void fitShowsALargePictureWhole()
    {
        const QString large = savedImage(dir, "large.png", uniform(3000, 2400, qRgb(40, 50, 60)));
        Tool tool;
        tool.widget.resize(700, 500);
        tool.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool.widget));
        tool.compare(large, large);
        const auto nothingScrolls = [&tool] {
            for (QScrollArea* area : tool.widget.findChildren<QScrollArea*>()) {
                if (area->horizontalScrollBar()->maximum() > 0 || area->verticalScrollBar()->maximum() > 0)
                    return false;
            }
            return true;
        };
        // Shows that the fit really went below 0.1, where the picture would still measure 300x240.
        QVERIFY(tool.zooms().first() < 0.1);
        QVERIFY(nothingScrolls());
        // Makes at least one view overflow, so that the second Fit has something to undo.
        tool.click("Zoom in");
        tool.click("Zoom in");
        QVERIFY(!nothingScrolls());
        tool.click("Fit");
        QVERIFY(nothingScrolls());
    }

    void hoverReadsBothSides()
    {
        Tool tool;
        tool.compare(leftPath, widePath);
        ImageLabel* diff = tool.probe().diffView();
        // At zoom 1 a step of one in the view is one pixel of the image. The offsets are taken
        // from shownRect() because a label larger than its image centres it.
        diff->setZoom(1);
        const QPointF corner = diff->shownRect().topLeft();
        auto* leftGrid = tool.probe().grid(Side::Left);
        auto* rightGrid = tool.probe().grid(Side::Right);

        // Hovering the map reads both images at the same coordinates. The half pixels keep the
        // point well inside pixel (3, 4).
        hover(diff, corner + QPointF(3.5, 4.5));
        QCOMPARE(tool.probe().pixelLabel(Side::Left)->text(), QStringLiteral("X:3 Y:4  RGB:10,20,30  A:255"));
        QCOMPARE(tool.probe().pixelLabel(Side::Right)->text(), QStringLiteral("X:3 Y:4  RGB:100,100,100  A:255"));
        QCOMPARE(leftGrid->hoveredPixel(), QPoint(3, 4));
        QCOMPARE(rightGrid->hoveredPixel(), QPoint(3, 4));
        // Past the right image's height the right side has no pixel.
        hover(diff, corner + QPointF(5, 20));
        QCOMPARE(tool.probe().pixelLabel(Side::Right)->text(), QStringLiteral("-"));
        QCOMPARE(tool.probe().pixelLabel(Side::Left)->text(), QStringLiteral("X:5 Y:20  RGB:100,100,100  A:255"));

        // Leaving the map resets both sides, including the one that showed "-", and the grids go
        // back to -1 for no pixel.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(diff, &leave);
        QCOMPARE(tool.probe().pixelLabel(Side::Left)->text(), kNoPixel);
        QCOMPARE(tool.probe().pixelLabel(Side::Right)->text(), kNoPixel);
        QCOMPARE(leftGrid->hoveredPixel().x(), -1);

        tool.click("1:1");
        QCOMPARE(leftGrid->cellMode(), PixelGrid::CellMode::Fixed);
        QCOMPARE(rightGrid->cellMode(), PixelGrid::CellMode::Fixed);
        // The tool bar has a Fit of its own, and click() goes by text alone. Looking among the
        // push buttons finds the one that sets the grids' cell mode.
        const QList<QPushButton*> fits = tool.widget.findChildren<QPushButton*>();
        for (QPushButton* button : fits) {
            if (button->text() == "Fit")
                button->click();
        }
        QCOMPARE(leftGrid->cellMode(), PixelGrid::CellMode::Fit);
    }

    void swapBeforeAnyCompare()
    {
        Tool tool;
        tool.pathEdit(Side::Left)->setText("a.png");
        tool.pathEdit(Side::Right)->setText("b.png");
        tool.click("Swap");
        QCOMPARE(tool.pathEdit(Side::Left)->text(), QStringLiteral("b.png"));
        QCOMPARE(tool.pathEdit(Side::Right)->text(), QStringLiteral("a.png"));
        QCOMPARE(tool.probe().infoLabel(Side::Left)->text(), QStringLiteral("Left: (not loaded)"));
        QCOMPARE(tool.probe().infoLabel(Side::Right)->text(), QStringLiteral("Right: (not loaded)"));
        // Swapping paths that were never compared must load nothing, so there is no map and
        // neither signal is sent.
        QVERIFY(tool.probe().diffView()->image().isNull());
        QCOMPARE(tool.titles.count() + tool.finished.count(), 0);
    }

    void swapAfterACompareKeepsZoomAndStatus()
    {
        Tool tool;
        tool.compare(leftPath, widePath);
        const QString status = tool.status();
        const QList<double> zooms = tool.zooms();
        tool.click("Swap");
        // Swapping a loaded pair may set off work in the background, so the result is read only
        // after it ends.
        QTRY_VERIFY(!tool.widget.isComparing());
        QCOMPARE(tool.probe().view(Side::Left)->image().size(), QSize(60, 10));
        QCOMPARE(tool.probe().infoLabel(Side::Left)->text(), QStringLiteral("Left: 60x10  wide.png"));
        // Column 50 exists only in wide.png, which is now the left image, so this is a pixel
        // without a partner and not an ordinary red change.
        QCOMPARE(tool.probe().diffView()->image().pixel(50, 5), qRgb(255, 80, 80));
        // The sizes follow the sides; the figures stay.
        QCOMPARE(tool.status(), QString(status).replace("40x30 vs 60x10", "60x10 vs 40x30"));
        QCOMPARE(tool.zooms(), zooms);
        // Still the one title from the compare; the swap sends none.
        QCOMPARE(tool.titles.count(), 1);
    }

    void drops_data()
    {
        QTest::addColumn<QStringList>("names"); // in the fixture folder; "." is the folder itself
        QTest::addColumn<double>("x");          // as a share of the widget's width
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");

        // A single file goes to the side it is dropped on: 0.75 of the width is in the right half.
        QTest::newRow("one file on the right half") << QStringList{"left.png"} << 0.75 << "" << "left.png";
        QTest::newRow("one file on the left half") << QStringList{"wide.png"} << 0.25 << "wide.png" << "";
        // Two files fill left and then right in their given order, wherever they land; 0.9 would
        // otherwise point to the right side.
        QTest::newRow("two files fill both sides") << QStringList{"wide.png", "left.png"} << 0.9 << "wide.png"
                                                   << "left.png";
        QTest::newRow("a folder is ignored") << QStringList{"."} << 0.25 << "" << "";
        // Once the folder is skipped a single file remains, so the position decides again, and 0.1
        // means left.
        QTest::newRow("a folder is skipped among files") << QStringList{".", "right.png"} << 0.1 << "right.png"
                                                         << "";
    }

    void drops()
    {
        QFETCH(QStringList, names);
        QFETCH(double, x);
        QFETCH(QString, left);
        QFETCH(QString, right);

        Tool tool;
        // The width must match the 800 used for the drop point below, or the shares in the table
        // would fall on other places.
        tool.widget.resize(800, 600);
        QStringList paths;
        for (const QString& name : names)
            paths << dir.filePath(name);
        drop(&tool.widget, paths, QPointF(800 * x, 300));
        // An empty name is handled apart, because filePath() would turn it into the folder's own
        // path instead of an empty text.
        QCOMPARE(tool.pathEdit(Side::Left)->text(), left.isEmpty() ? QString() : dir.filePath(left));
        QCOMPARE(tool.pathEdit(Side::Right)->text(), right.isEmpty() ? QString() : dir.filePath(right));
        QCOMPARE(tool.titles.count(), 0); // a drop starts no compare
        // A QLineEdit takes drops by default and would insert the text itself. With that off, a
        // drop over the field reaches the widget's own handling.
        QVERIFY(!tool.pathEdit(Side::Left)->acceptDrops());
    }

    void failedLoadClearsTheMap_data()
    {
        QTest::addColumn<QString>("badName");
        QTest::newRow("damaged file") << "broken.png";
        QTest::newRow("truncated PNG") << "cut.png";
        QTest::newRow("noise named .jpg") << "noise.jpg";
        QTest::newRow("missing file") << "missing.png";
        QTest::newRow("a folder") << ".";
    }

    void failedLoadClearsTheMap()
    {
        QFETCH(QString, badName);
        Tool tool;
        // A good compare comes first so that there is a map, and one of each signal, for the
        // failed one to be measured against.
        tool.compare(leftPath, rightPath);
        QVERIFY(!tool.probe().diffView()->image().isNull());
        tool.compare(dir.filePath(badName), rightPath);
        const QString failure = tool.status();
        // Only the start is compared, since the reason in the brackets differs from one kind of
        // bad file to the next.
        QVERIFY2(failure.startsWith(QStringLiteral("Cannot load left image: %1 (").arg(dir.filePath(badName))),
                 qPrintable(failure));
        QVERIFY(tool.probe().diffView()->image().isNull());
        QCOMPARE(tool.probe().infoLabel(Side::Left)->text(), QStringLiteral("Left: (not loaded)"));
        // The sides load independently: the right image is kept and named although the left one
        // failed.
        QCOMPARE(tool.probe().infoLabel(Side::Right)->text(), QStringLiteral("Right: 40x30  right.png"));
        QCOMPARE(tool.titles.count(), 1);
        QCOMPARE(tool.finished.count(), 1);
        // Neither zooming nor a new tolerance may bring back the old map or write over the failure
        // message.
        tool.click("Zoom in");
        tool.setTolerance(3);
        QVERIFY(tool.probe().diffView()->image().isNull());
        QCOMPARE(tool.status(), failure);
    }

    void toolBarButtonsHaveTheirIcons()
    {
        Tool tool;
        // Loading each picture directly shows that it is in the program's resources and can be
        // decoded; the loop below then checks that the buttons carry an icon.
        for (const char* name : {"compare", "zoomin", "zoomout", "fit", "swap"})
            QVERIFY2(!QImage(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name))).isNull(), name);
        int buttons = 0;
        for (QToolButton* button : tool.widget.findChildren<QToolButton*>()) {
            // The bar's own overflow button has no text.
            if (button->parentWidget() != tool.widget.findChild<QToolBar*>() || button->text().isEmpty())
                continue;
            ++buttons;
            QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
        }
        // Guards the loop above, which would pass without checking anything if it skipped every
        // button.
        QCOMPARE(buttons, 5);
    }

    void emptyPathStartsNothing()
    {
        Tool tool;
        // A path of blanks counts as empty. One empty side is enough to stop the compare, so even
        // the valid left image is not loaded.
        tool.compare(leftPath, "   ");
        QCOMPARE(tool.status(), QString());
        QVERIFY(tool.probe().view(Side::Left)->image().isNull());
        QCOMPARE(tool.titles.count(), 0);
    }

private:
    // Deletes the folder and its files when destroyed, so it is a member and lasts as long as the
    // tests that read them.
    QTemporaryDir dir;
    QString leftPath;
    QString rightPath;
    QString widePath;
    QString brokenPath;
    QString bigPath;
};

// Supplies a main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestImageCompareWidget)
#include "tst_imagecomparewidget.moc"
