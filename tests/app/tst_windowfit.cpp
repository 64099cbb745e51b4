// The window on a screen smaller than its usual 1280 x 800: it takes the screen's available area
// and no more, so the status bar stays on screen. The test runs on an offscreen screen of the
// size it is given.
#include "app/PallatornCompare.h"
#include "app/ToolKinds.h"
#include "core/SettingsStores.h"
#include "core/UiLanguage.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }
    void cleanup()
    {
        setCurrentUiLocale(QStringLiteral("en_US"));
        installUiTranslator(qApp);
    }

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
        QVERIFY(window.height() <= 800);
        // The user can still shrink the window there, and move it by its title bar.
        QVERIFY(window.minimumHeight() < area.height());
        // The status bar, where most feedback appears, lies inside the screen.
        const QRect status(window.statusBar()->mapToGlobal(QPoint(0, 0)), window.statusBar()->size());
        QVERIFY(window.statusBar()->isVisible());
        QVERIFY(area.contains(status));
    }

    // At the window's usual width every tool bar command of every tool lies inside the tab, or
    // the tool bar shows its overflow arrow for the ones that do not fit; in both languages.
    // A small dialog opens wide enough for its title and the program's name after it, which the
    // desktop would otherwise cut ("Go to ...elayne").
    void aDialogFitsItsTitle()
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Ombrelayne"));
        PallatornCompare window;
        QDialog dialog(&window);
        dialog.setWindowTitle(QStringLiteral("Go to line"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("1")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QFont bold = dialog.font();
        bold.setBold(true);
        QVERIFY(dialog.width() > QFontMetrics(bold).horizontalAdvance(QStringLiteral("Go to line \u2014 Ombrelayne")));
    }

    void everyToolBarCommandIsReachable_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"en_US", "zh_CN"}) {
            for (const ToolKind& kind : toolKinds())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind.keyword, locale)))
                    << QString::fromLatin1(kind.keyword) << QString::fromLatin1(locale);
        }
    }
    void everyToolBarCommandIsReachable()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, locale);
        setCurrentUiLocale(locale);
        installUiTranslator(qApp);
        PallatornCompare window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.width(), 1280);
        window.openNewTool(toolKindOf(keyword)->keyword);
        auto* tabs = window.findChild<QTabWidget*>();
        QWidget* tool = tabs->currentWidget();
        // Every command of the tool's bars, once its layout has settled: what lies outside the tab,
        // and a bar whose hidden commands have no overflow arrow in the tab.
        const auto unreachable = [&]() {
            QStringList outside;
            const QRect page(tabs->mapTo(&window, QPoint(0, 0)), tabs->size());
            for (QToolBar* bar : tool->findChildren<QToolBar*>()) {
                if (!bar->isVisible())
                    continue;
                bool overflows = false;
                for (QAction* action : bar->actions()) {
                    QWidget* button = bar->widgetForAction(action);
                    if (!button || action->isSeparator() || !action->isVisible())
                        continue;
                    if (!button->isVisible()) {
                        overflows = true;
                        continue;
                    }
                    const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
                    if (!page.contains(shown))
                        outside << QStringLiteral("%1 at %2..%3, the tab ends at %4")
                                       .arg(button->property("text").toString())
                                       .arg(shown.left())
                                       .arg(shown.right())
                                       .arg(page.right());
                }
                auto* arrow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
                if (overflows
                    && !(arrow && arrow->isVisible()
                         && page.contains(QRect(arrow->mapTo(&window, QPoint(0, 0)), arrow->size()))))
                    outside << QStringLiteral("the overflow arrow of %1").arg(bar->objectName());
            }
            return outside;
        };
        // The bars are laid out by the layout requests the new tab posted: handled now, not after
        // some time that a loaded machine may not give.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTRY_COMPARE(unreachable(), QStringList());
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
