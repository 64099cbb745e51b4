// The archive tools as the main window drives them: opened from the command line, a member pair
// opened in a text compare tab, the full extract shown as a folder tree, and every run recorded.
#include "../archive/ArchiveFixtures.h"
#include "app/PallatornCompare.h"
#include "archive/ArchiveCompareProbe.h"
#include "core/SettingsStores.h"
#include "foldercompare/FolderCompareWidget.h"
#include "session/SessionTabEntry.h"
#include "text/TextCompareWidget.h"

#include <QComboBox>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

class TestArchiveTabs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so settings stored through one test's window do not reach
    // the next one.
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    // Runs once, before init. The two trees differ in a.txt alone, 6 bytes on the left and 12 on
    // the right, so its size is enough to tell the versions apart. When a check here fails, Qt
    // Test runs none of the test functions, which all need these archives.
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(writeTree(root.filePath("l"), {{"a.txt", "alpha\n"}, {"same.txt", "s\n"}}));
        QVERIFY(writeTree(root.filePath("r"), {{"a.txt", "alpha grown\n"}, {"same.txt", "s\n"}}));
        leftArchive = root.filePath("a.zip");
        rightArchive = root.filePath("b.7z");
        browsed = root.filePath("c.tar.gz");
        QVERIFY(packWith7Zip(root.filePath("l"), leftArchive, {"a.txt", "same.txt"}));
        QVERIFY(packWith7Zip(root.filePath("r"), rightArchive, {"a.txt", "same.txt"}));
        QVERIFY(packWithTar(root.filePath("r"), browsed, {"a.txt", "same.txt"}));
    }

    void archiveCompareFromTheCommandLine()
    {
        PallatornCompare window;
        window.show();
        // The first word stands for the program's name, as in the list an application gets from
        // Qt; the mode and the paths follow it.
        window.handleArguments({QStringLiteral("ombrelayne"), QStringLiteral("--archive"), leftArchive, rightArchive});
        auto* tool = window.findChild<ArchiveCompareWidget*>();
        QVERIFY(tool);
        const ArchiveCompareProbe probe(*tool);
        // The history entry is waited for before the list is read, since the rows come from a run
        // that need not be over when handleArguments returns.
        QTRY_COMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(window.sessionHistoryEntries().last().type, QStringLiteral("archive"));
        QTreeView* list = probe.manifestTree();
        QCOMPARE(list->model()->rowCount(), 2);
        const QModelIndex grown = list->model()->index(0, 0);
        QCOMPARE(grown.data().toString(), QStringLiteral("Different size"));

        // A double-click on the grown member opens both versions side by side.
        const QPoint at = list->visualRect(grown).center();
        // An item view reports a double-click only on the index that was pressed before it, so a
        // plain click on the same spot has to go first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(window.findChild<TextCompareWidget*>());
        QTabWidget* tabs = window.findChild<QTabWidget*>();
        QTRY_COMPARE(tabs->count(), 3);

        // The full mode shows the extracted trees in the embedded folder compare.
        probe.modeCombo()->setCurrentIndex(probe.modeCombo()->findData(QStringLiteral("full")));
        tool->onCompare();
        QTRY_COMPARE(probe.resultStack()->currentWidget(), probe.folderCompare());
        // The embedded folder compare works on after it is shown; its root and rows are read only
        // once it is idle.
        QTRY_VERIFY(!probe.folderCompare()->controller().isBusy());
        QCOMPARE(probe.folderCompare()->controller().root(Side::Left), tool->controller().extractFolder(Side::Left));
        QVERIFY(!probe.folderCompare()->controller().rows().isEmpty());
        // The history held 1 entry after the first compare and has to reach 3 after the opened
        // pair and the full run.
        QTRY_COMPARE(window.sessionHistoryEntries().size(), 3);
    }

    void archiveBrowseFromTheCommandLine()
    {
        PallatornCompare window;
        window.show();
        window.handleArguments({QStringLiteral("ombrelayne"), QStringLiteral("--browse"), browsed});
        auto* tool = window.findChild<ArchiveBrowseWidget*>();
        QVERIFY(tool);
        const ArchiveBrowseProbe probe(*tool);
        QTRY_COMPARE(probe.memberTree()->model()->rowCount(), 2);
        QCOMPARE(probe.memberTree()->model()->index(0, 0).data().toString(), QStringLiteral("a.txt"));
        QTRY_COMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(window.sessionHistoryEntries().last().type, QStringLiteral("archivebrowse"));
        // The tool's tab is at index 1, behind one that is there before it, and its title carries
        // the file name without the folder.
        QCOMPARE(window.findChild<QTabWidget*>()->tabText(1), QStringLiteral("Browse: c.tar.gz"));
    }

private:
    // Owns the folder that all the archives lie in and removes it together with the test object.
    // The paths below are set in initTestCase and only read afterwards.
    QTemporaryDir root;
    QString leftArchive;
    QString rightArchive;
    QString browsed;
};

QTEST_MAIN(TestArchiveTabs)
#include "tst_archivetabs.moc"
