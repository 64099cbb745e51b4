/*
 * Builds the main window afresh in each test and checks what it is like before the user has done
 * anything: its frame and home tab, the theme taken from the store, and its first place on the
 * screen. The window reads the shell store while it is constructed, so a test that needs a stored
 * value writes it first and creates the window afterwards. That store outlives the windows, which
 * is why it is cleared before each test. Apart from the placement test, the windows are examined
 * without being shown.
 */
#include "app/PallatornCompare.h"
#include "core/SettingsStores.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so a theme left by one
    // row does not reach the next.
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    void frame()
    {
        PallatornCompare window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Ombrelayne 1.0.0"));
        // Made at the usual size; it can be shrunk below it on a screen with less room.
        QCOMPARE(window.minimumSize(), QSize(1280, 600));
        QCOMPARE(window.size(), QSize(1280, 800));
        QVERIFY(window.acceptDrops());
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));
        QVERIFY(!window.statusBar()->isSizeGripEnabled());

        auto* panel = window.findChild<QWidget*>(QStringLiteral("sessionPanel"));
        QVERIFY(panel);
        QCOMPARE(panel->minimumWidth(), 180);
        QCOMPARE(panel->maximumWidth(), 320);
        auto* header = window.findChild<QLabel*>(QStringLiteral("sessionHeader"));
        QVERIFY(header);
        QCOMPARE(header->text(), QStringLiteral("Sessions"));
        auto* tree = panel->findChild<QTreeWidget*>();
        QVERIFY(tree);
        QVERIFY(tree->isHeaderHidden());
        QCOMPARE(tree->indentation(), 20);

        auto* tabs = window.findChild<QTabWidget*>();
        QVERIFY(tabs);
        QVERIFY(tabs->tabsClosable());
        QVERIFY(tabs->isMovable());
        QVERIFY(tabs->documentMode());
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("homePage"));
        // The tabs are closable as a whole, but the home tab has had its button taken away.
        QVERIFY(!tabs->tabBar()->tabButton(0, QTabBar::RightSide));
        QVERIFY(tabs->widget(0)->isAncestorOf(panel));
        QCOMPARE(window.centralWidget()->objectName(), QStringLiteral("tabHost"));
    }

    void homeTabNeverCloses()
    {
        PallatornCompare window;
        auto* tabs = window.findChild<QTabWidget*>();
        auto* tool = new QWidget;
        tabs->addTab(tool, QStringLiteral("tool"));
        // A QPointer turns null when its object is deleted, so it can be asked about the tool
        // after the tab has gone.
        QPointer<QWidget> watch(tool);
        // The signal stands in for a click on a close button, which the home tab at index 0 does
        // not offer. The request must still be refused there.
        emit tabs->tabCloseRequested(0);
        QCOMPARE(tabs->count(), 2);
        emit tabs->tabCloseRequested(1);
        QCOMPARE(tabs->count(), 1);
        QVERIFY(!watch); // closing a tool tab deletes the tool
    }

    void storedThemeIsApplied_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("absent") << QVariant() << false << true;
        QTest::newRow("dark") << QVariant(1) << true << false;
        QTest::newRow("light") << QVariant(0) << false << false;
        // A number that names no theme gives the light one and is replaced by 0.
        QTest::newRow("other number") << QVariant(7) << false << true;
        QTest::newRow("not a number") << QVariant(QStringLiteral("dark")) << false << true;
    }
    // The theme stored is shown, and the store is written only where it does not name that theme.
    void storedThemeIsApplied()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, dark);
        QFETCH(bool, rewritten);
        QSettings store(kShellStoreName, kShellStoreName);
        store.remove(QStringLiteral("theme"));
        if (stored.isValid())
            store.setValue(QStringLiteral("theme"), stored);
        // Something else in it, so that the file is there whatever the row.
        store.setValue(QStringLiteral("themeTestMark"), 1);
        // The test's own write has to be on disk before the mark is taken, or it could be mistaken
        // for a write by the window.
        store.sync();
        // A save that replaces the file changes the inode and one that writes in place changes the
        // time, so the two together show either.
        const auto writeMark = [path = store.fileName()] {
            struct stat info {};
            if (::stat(QFile::encodeName(path).constData(), &info) != 0)
                return QStringLiteral("missing");
            return QStringLiteral("%1 %2.%3").arg(info.st_ino).arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
        };
        const QString before = writeMark();
        PallatornCompare window;
        QCOMPARE(isDarkTheme(), dark);
        // Comparing the values would not do: the light row holds 0 before and after, whether or
        // not it was written again.
        QCOMPARE(writeMark() != before, rewritten);
        QCOMPARE(QSettings(kShellStoreName, kShellStoreName).value(QStringLiteral("theme")).toInt(), dark ? 1 : 0);
        QCOMPARE(window.palette().color(QPalette::Window), dark ? QColor(53, 53, 53) : QApplication::style()->standardPalette().color(QPalette::Window));
    }

    void firstShowCentresOnTheScreen()
    {
        PallatornCompare window;
        window.show();
        // The frame's margins are known once the window is really on the screen, so nothing is
        // measured before.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect area = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        // The usual size where the screen holds it; on a smaller screen (the test's is one) the
        // window takes the available area, never more.
        const QSize margins = frame.size() - window.size();
        // The margins count against the area: one of 800 by 800 with margins of 0 by 20 leaves a
        // window of 800 by 780.
        QCOMPARE(window.size(), QSize(qMin(1280, area.width() - margins.width()),
                                      qMin(800, area.height() - margins.height())));
        QVERIFY(area.contains(frame));
        // QRect::center rounds to whole pixels, so an odd and an even width can differ by one when
        // truly centred.
        if (frame.width() <= area.width())
            QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
        else
            QCOMPARE(frame.left(), area.left());
        if (frame.height() <= area.height())
            QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
        else
            QCOMPARE(frame.top(), area.top());

        // A second show neither resizes nor moves.
        window.move(window.pos() + QPoint(5, 5));
        // The position is read back after the move, so the comparison is with what the platform
        // made of it.
        const QPoint moved = window.pos();
        window.hide();
        window.show();
        QCOMPARE(window.pos(), moved);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
