// The git and SFTP compares in the main window: opened from the command line or the New menu,
// their finished runs recorded in the history, and a double-click opening a text compare tab.

#include "LoopbackSshd.h"
#include "TestFiles.h"
#include "TreeRows.h"
#include "app/PallatornCompare.h"
#include "core/FileSystemName.h"
#include "core/SettingsStores.h"
#include "sources/GitSftpProbes.h"
#include "sources/TestGit.h"
#include "text/TextCompareWidget.h"

#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

QTabWidget* tabsOf(PallatornCompare& window)
{
    return window.findChild<QTabWidget*>();
}

QTreeWidgetItem* rowFor(QWidget* tool, const QString& path)
{
    return rowWithData(tool->findChild<QTreeWidget*>(QStringLiteral("resultTree")), 1, path);
}

// The tool's double-click on a row, then the text compare tab it asks for.
// The history entry of the given type; a default one when there is none.
SessionTabEntry historyEntry(const PallatornCompare& window, const QString& type)
{
    for (const SessionTabEntry& entry : window.sessionHistoryEntries()) {
        if (entry.type == type)
            return entry;
    }
    return SessionTabEntry();
}

TextCompareWidget* openFromRow(PallatornCompare& window, QWidget* tool, const QString& path)
{
    QTreeWidgetItem* row = rowFor(tool, path);
    if (!row)
        return nullptr;
    const int tabsBefore = tabsOf(window)->count();
    emit row->treeWidget()->itemDoubleClicked(row, 0);
    if (!QTest::qWaitFor([&]() { return tabsOf(window)->count() > tabsBefore; }, 60000))
        return nullptr;
    return qobject_cast<TextCompareWidget*>(tabsOf(window)->currentWidget());
}

} // namespace

class GitSftpTabsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        isolateGit();
    }

    // Each test starts from an empty history.
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    void gitFromTheCommandLine_data()
    {
        // The repository's parent folder, as the bytes of its name.
        QTest::addColumn<QByteArray>("parent");
        QTest::newRow("a plain folder") << QByteArray("plain");
        QTest::newRow("under a folder whose name is not UTF-8") << QByteArray("par\xe9nt");
    }

    void gitFromTheCommandLine()
    {
        QFETCH(QByteArray, parent);
        // Made under a plain name, where git and Qt can name it, then renamed.
        const QString made = dir.filePath("made");
        const QString repo = made + "/repo";
        QVERIFY(QDir().mkpath(repo));
        QVERIFY(git(repo, {"init", "-q"}));
        QVERIFY(commitFiles(repo, {{"a.txt", "old\n"}}, "a"));
        QVERIFY(writeFileContent(repo + "/a.txt", "new\n"));
        const QByteArray parentPath = QFile::encodeName(dir.path()) + '/' + parent;
        QCOMPARE(::rename(QFile::encodeName(made).constData(), parentPath.constData()), 0);
        const QString opened = fileSystemString(parentPath + "/repo");

        PallatornCompare window;
        // As the command line gives a name: its bytes kept (core/FileSystemName.h).
        window.handleArguments({"ombrelayne", "--git", opened});
        auto* tool = qobject_cast<GitCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(tool);
        QCOMPARE(GitCompareProbe(*tool).repoPathEdit()->text(), opened);
        QTRY_VERIFY_WITH_TIMEOUT(!historyEntry(window, "git").type.isEmpty(), 60000);
        const SessionTabEntry entry = historyEntry(window, "git");
        QCOMPARE(entry.paths.path[Side::Left], opened);
        QCOMPARE(entry.paths.path[Side::Right], QString("HEAD|WORKTREE"));
        QCOMPARE(tabsOf(window)->tabText(tabsOf(window)->currentIndex()), QString("Git: repo"));

        TextCompareWidget* text = openFromRow(window, tool, "a.txt");
        QVERIFY(text);
        QCOMPARE(readTestFile(text->pathEdit(Side::Left)->text()), QByteArray("old\n"));
        // A working file the text compare cannot name comes as a copy of it.
        QCOMPARE(readTestFile(text->pathEdit(Side::Right)->text()), QByteArray("new\n"));
        QCOMPARE(text->pathEdit(Side::Right)->text() == opened + "/a.txt", !holdsKeptBytes(opened));
        // Qt removes the folders by names it can spell.
        QCOMPARE(::rename(parentPath.constData(), QFile::encodeName(made).constData()), 0);
        QVERIFY(QDir(made).removeRecursively());
    }

    void sftpFromTheNewMenu()
    {
        LoopbackSshd sshd;
        const QString problem = sshd.start();
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
        const QString local = dir.filePath("local");
        QVERIFY(QDir().mkpath(local));
        QVERIFY(QDir().mkpath(sshd.home + "/remote"));
        QVERIFY(writeFileContent(local + "/f.txt", "local\n"));
        QVERIFY(writeFileContent(sshd.home + "/remote/f.txt", "the remote one\n"));

        PallatornCompare window;
        window.openNewTool("sftp");
        auto* tool = qobject_cast<SftpCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(tool);
        const SftpCompareProbe probe(*tool);
        probe.hostEdit()->setText("127.0.0.1");
        probe.portSpin()->setValue(sshd.port);
        probe.userEdit()->setText(sshd.user);
        probe.remoteDirEdit()->setText("remote");
        probe.localDirEdit()->setText(local);
        QMetaObject::invokeMethod(tool, "onCompare");
        QTRY_VERIFY_WITH_TIMEOUT(!historyEntry(window, "sftp").type.isEmpty(), 60000);
        const SessionTabEntry entry = historyEntry(window, "sftp");
        QCOMPARE(entry.paths.path[Side::Left], local);
        QCOMPARE(entry.paths.path[Side::Right], sshd.user + "@127.0.0.1:remote");
        QCOMPARE(rowFor(tool, "f.txt")->text(0), QString("Different size"));

        TextCompareWidget* text = openFromRow(window, tool, "f.txt");
        QVERIFY(text);
        QCOMPARE(text->pathEdit(Side::Left)->text(), local + "/f.txt");
        QCOMPARE(readTestFile(text->pathEdit(Side::Right)->text()), QByteArray("the remote one\n"));
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(GitSftpTabsTest)
#include "tst_gitsftptabs.moc"
