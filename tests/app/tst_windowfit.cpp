// The window on a screen smaller than its usual 1280 x 800: it takes the screen's available area
// and no more, so the status bar stays on screen. The test runs on an offscreen screen of the
// size it is given.
#include "app/PallatornCompare.h"
#include "core/SettingsStores.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    void fitsTheAvailableArea()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1366, 768));
        PallatornCompare window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect frame = window.frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        QCOMPARE(window.width(), 1280);
        QVERIFY(window.minimumHeight() <= area.height());
        // The status bar, where most feedback appears, lies inside the screen.
        const QRect status(window.statusBar()->mapToGlobal(QPoint(0, 0)), window.statusBar()->size());
        QVERIFY(window.statusBar()->isVisible());
        QVERIFY(area.contains(status));
    }
};

// The offscreen platform takes its screens from a file named on the platform's command.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1366, "height": 768,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication application(argc, argv);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
