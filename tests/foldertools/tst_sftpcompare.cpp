/*
 * Tests a comparison of a local folder with a remote one over SSH, both in its separate functions
 * and as a whole tool. Parsing, destination checks and row order are tested on literal data
 * without a connection. The other tests run the widget against a server on the loopback address,
 * for which initTestCase writes a local and a remote tree once. If that server cannot start, its
 * reason is kept and the tests that need it are skipped, while the others still run. The server
 * and both trees are shared, so a test that changes them has to restore them.
 */
#include "foldertools/SftpCompareWidget.h"
#include "foldertools/SftpRemote.h"
#include "LoopbackSshd.h"
#include "TestFiles.h"
#include "TreeRows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Finds the label by its object name; if the widget renames it, this returns null and the callers,
// which do not check, would crash. The same goes for treeOf().
QLabel* statusOf(const SftpCompareWidget& tool)
{
    return tool.findChild<QLabel*>(QStringLiteral("statusLabel"));
}

QTreeWidget* treeOf(const SftpCompareWidget& tool)
{
    return tool.findChild<QTreeWidget*>(QStringLiteral("resultTree"));
}

// The rows as "status | path | local size | remote size".
QStringList rowsOf(const SftpCompareWidget& tool)
{
    return rowTexts(treeOf(tool));
}

// Searches column 1, which holds the path. The caller verifies that a row was found before using
// it.
QTreeWidgetItem* rowFor(const SftpCompareWidget& tool, const QString& path)
{
    return rowWithData(treeOf(tool), 1, path);
}

// Turns a listing into sorted "path=size" strings, so the expected lists do not depend on the
// order in which the container yields its entries.
QStringList listed(const RemoteListing& listing)
{
    QStringList entries;
    for (auto it = listing.files.cbegin(); it != listing.files.cend(); ++it)
        entries << it.key() + '=' + QString::number(it.value());
    entries.sort();
    return entries;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in declaration order, calling a test once for
// each row of its _data function.
class SftpCompareTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setPathsFillsWhatTheSpecNames_data();
    void setPathsFillsWhatTheSpecNames();
    void remoteListingIsReadSafely_data();
    void remoteListingIsReadSafely();
    void destinationsNeverBecomeOptions_data();
    void destinationsNeverBecomeOptions();
    void rowsSortWithoutRegardToCase();
    void comparesOverLoopback();
    void fetchesTheRemoteCopyAndRunsNothing_data();
    void fetchesTheRemoteCopyAndRunsNothing();
    void anUnknownHostKeyFails();
    void aMissingRemoteFolderFails();
    void checksBeforeConnecting();

private:
    // Kept out of the slots section so that Qt Test does not take it for a test.
    void compare(SftpCompareWidget* tool, const QString& remoteDir);

    LoopbackSshd sshd;
    // Empty while the server is usable; otherwise the reason, which the loopback tests pass to
    // QSKIP.
    QString sshdProblem;
    QTemporaryDir local;
    // Absolute path of the compared remote folder, used to write and check files directly on disk.
    // The widget is given only the part below the login folder.
    QString remote;
};

void SftpCompareTest::initTestCase()
{
    QVERIFY(local.isValid());
    // A server that does not start is no failure. Returning here leaves both trees unwritten, so
    // only tests that skip themselves may depend on their contents.
    sshdProblem = sshd.start();
    if (!sshdProblem.isEmpty())
        return;
    // The remote folder is relative to the login folder, starts with "-" and holds a quote.
    remote = sshd.home + "/-it's";
    const QList<std::pair<QString, QByteArray>> remoteFiles{
        {"same.txt", "same\n"},
        {"diff.txt", "remote version\n"},
        {"remote-only.txt", "r\n"},
        {" spaced name .txt", "s\n"},
        {QString::fromUtf8("ü名.txt"), "u\n"},
        {"semi;$(touch PWNED).txt", "remote semi\n"},
        {"glob[1]*.txt", "remote glob\n"},
        {"sub/a b.txt", "ab\n"},
        // A folder name with a newline injects a line that would name a file a folder up.
        {"evil\n../victim\t1", "evil\n"}};
    // Parent folders are created first because names may contain a slash. In the last entry the
    // folder is called "evil", newline, two dots, and the file in it "victim", tab, 1; nothing is
    // written outside the remote folder.
    for (const auto& [name, bytes] : remoteFiles) {
        QDir().mkpath(QFileInfo(remote + '/' + name).absolutePath());
        QVERIFY(writeFileContent(remote + '/' + name, bytes));
    }
    // Statuses come from sizes: same.txt differs in content but has 5 bytes on both sides and is
    // expected as "Same", while diff.txt has 6 bytes here and 15 remotely.
    const QList<std::pair<QString, QByteArray>> localFiles{
        {"same.txt", "SAME\n"},
        {"diff.txt", "local\n"},
        {"local-only.txt", "l\n"},
        {" spaced name .txt", "s\n"},
        {QString::fromUtf8("ü名.txt"), "u\n"},
        {"semi;$(touch PWNED).txt", "local semi\n"},
        {"glob[1]*.txt", "local glob\n"},
        {"sub/a b.txt", "ab\n"}};
    for (const auto& [name, bytes] : localFiles) {
        QDir().mkpath(QFileInfo(local.filePath(name)).absolutePath());
        QVERIFY(writeFileContent(local.filePath(name), bytes));
    }
}

void SftpCompareTest::setPathsFillsWhatTheSpecNames_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("fields"); // local, user, host, remote folder, port

    // The port is 2222 in each row because the spec has no part for it, so the value set
    // beforehand must survive.
    QTest::newRow("user, host and folder") << "alice@example.org:/srv/www"
                                           << QStringList{"/local", "alice", "example.org", "/srv/www", "2222"};
    QTest::newRow("user and host keep the folder") << "bob@host" << QStringList{"/local", "bob", "host", "/r", "2222"};
    // A colon with nothing after it empties the folder, whereas the row above, without a colon,
    // keeps "/r".
    QTest::newRow("an empty folder") << "c@h:" << QStringList{"/local", "c", "h", "", "2222"};
    QTest::newRow("no user before the at sign changes only the local folder")
        << "@host:/x" << QStringList{"/local", "u", "h", "/r", "2222"};
    QTest::newRow("no at sign changes only the local folder") << "host:/x"
                                                              << QStringList{"/local", "u", "h", "/r", "2222"};
}

void SftpCompareTest::setPathsFillsWhatTheSpecNames()
{
    QFETCH(QString, spec);
    QFETCH(QStringList, fields);
    SftpCompareWidget tool;
    // The defaults are checked before they are overwritten. The values set next differ from them,
    // so a field that setPaths leaves alone can be told from one it resets.
    QCOMPARE(tool.portSpin->value(), 22);
    QCOMPARE(tool.remoteDirEdit->text(), QString("/"));
    tool.userEdit->setText("u");
    tool.hostEdit->setText("h");
    tool.remoteDirEdit->setText("/r");
    tool.portSpin->setValue(2222);
    QSignalSpy finished(&tool, &SftpCompareWidget::comparisonFinished);
    tool.setPaths("/local", spec);
    QCOMPARE((QStringList{tool.localDirEdit->text(), tool.userEdit->text(), tool.hostEdit->text(),
                          tool.remoteDirEdit->text(), QString::number(tool.portSpin->value())}),
             fields);
    // Filling the fields must not start a comparison.
    QVERIFY(!tool.isBusy());
    QCOMPARE(finished.count(), 0);
}

void SftpCompareTest::remoteListingIsReadSafely_data()
{
    // The first line names the form, P for paths relative to the start folder or S for paths that
    // include it. Each line after it is a path, a tab and a size.
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("find's own relative paths")
        << QByteArray("P\na.txt\t5\nsub/b c.txt\t0\n") << "/srv" << QStringList{"a.txt=5", "sub/b c.txt=0"};
    // In the P form "srv/x" is already relative, so stripping "srv" would wrongly leave "x".
    QTest::newRow("relative paths are not stripped of a look-alike start folder")
        << QByteArray("P\nsrv/x\t1\n") << "srv" << QStringList{"srv/x=1"};
    // With "." as the start folder, "./sub/f.txt" loses its "./" and "/srv/other" its leading
    // slash, so both end up relative.
    QTest::newRow("stat's paths lose the start folder")
        << QByteArray("S\n./sub/f.txt\t12\n/srv/other\t3\n") << "." << QStringList{"srv/other=3", "sub/f.txt=12"};
    QTest::newRow("stat's paths below the root folder")
        << QByteArray("S\n/etc/hosts\t7\n") << "/" << QStringList{"etc/hosts=7"};
    // A line that starts with a tab has an empty name.
    QTest::newRow("lines without a tab or starting with one are skipped")
        << QByteArray("P\nno tab\n\t4\nok\t1\n") << "." << QStringList{"ok=1"};
    QTest::newRow("a size that is no number counts as 0") << QByteArray("P\nx\tbig\n") << "." << QStringList{"x=0"};
    // The size follows the last tab, so the earlier tab and the blanks at both ends belong to the
    // name.
    QTest::newRow("names keep their spaces and tabs")
        << QByteArray("P\n a\tb \t9\n") << "." << QStringList{" a\tb =9"};
    // "evil" has no tab, and the next four lines are dropped for a "..", a leading slash, a "."
    // part and an empty part. Accepted paths are later joined to the local folder, so one leading
    // out would reach files outside it.
    QTest::newRow("injected lines leading out are dropped")
        << QByteArray("P\nevil\n../../victim\t1\n/etc/passwd\t1\na/./b\t1\na//b\t1\nfine\t2\n") << "."
        << QStringList{"fine=2"};
    // The only line stands where the form is expected, so it is not read as an entry.
    QTest::newRow("no form line, nothing listed") << QByteArray("a\t1\n") << "." << QStringList{};
}

void SftpCompareTest::remoteListingIsReadSafely()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, startFolder);
    QFETCH(QStringList, files);
    QCOMPARE(listed(parseRemoteListing(output, startFolder)), files);
}

void SftpCompareTest::destinationsNeverBecomeOptions_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a plain login") << "alice" << "example.org" << true;
    QTest::newRow("an IPv6 address") << "alice" << "::1" << true;
    // ssh reads an argument with a leading "-" as an option, and ProxyCommand would run a local
    // command.
    QTest::newRow("a host that reads as an option") << "alice" << "-oProxyCommand=touch x" << false;
    QTest::newRow("a user that reads as an option") << "-oProxyCommand=x" << "h" << false;
    QTest::newRow("a host with a space") << "alice" << "a b" << false;
    // The result would be "a@b@h", where it is no longer clear which part is the host.
    QTest::newRow("a user that splits the destination") << "a@b" << "h" << false;
    QTest::newRow("a user with a newline") << "a\nb" << "h" << false;

    // These checks need no rows and run once, before the first one. An empty folder means the
    // login folder, and "-dir" gets a "./" so that a remote command does not read it as an option.
    QCOMPARE(remoteStartFolder(""), QString("."));
    QCOMPARE(remoteStartFolder("-dir"), QString("./-dir"));
    QCOMPARE(remoteStartFolder("/srv"), QString("/srv"));
}

void SftpCompareTest::destinationsNeverBecomeOptions()
{
    QFETCH(QString, user);
    QFETCH(QString, host);
    QFETCH(bool, accepted);
    // An empty refusal means the destination is accepted; otherwise the string says why not.
    QCOMPARE(sshDestinationRefusal(user, host).isEmpty(), accepted);
}

void SftpCompareTest::rowsSortWithoutRegardToCase()
{
    // A.txt and a.txt differ only in case: they must remain two files and still sort next to each
    // other. A case-sensitive order would put C.txt ahead of a.txt.
    const FileSizeMap localFiles{{"b.txt", 1}, {"A.txt", 2}, {"same", 3}, {"a.txt", 5}};
    const FileSizeMap remoteFiles{{"a.txt", 5}, {"C.txt", 4}, {"same", 4}};
    QTreeWidget tree;
    tree.setColumnCount(4);
    fillSftpCompare(&tree, sftpCompareRows(localFiles, remoteFiles));
    const QStringList rows = rowTexts(&tree);
    QCOMPARE(rows, (QStringList{"Local only | A.txt | 2 | ", "Same | a.txt | 5 | 5", "Local only | b.txt | 1 | ",
                                "Remote only | C.txt |  | 4", "Different size | same | 3 | 4"}));
}

// Fills in the fields, starts the comparison and runs the event loop until the tool is idle. The
// tool must already be busy when onCompare returns, or the wait would end at once. The slot is
// invoked by name, so it need not be public. A timeout fails the test but returns only from this
// helper, so the caller carries on.
void SftpCompareTest::compare(SftpCompareWidget* tool, const QString& remoteDir)
{
    tool->hostEdit->setText("127.0.0.1");
    tool->portSpin->setValue(sshd.port);
    tool->userEdit->setText(sshd.user);
    tool->remoteDirEdit->setText(remoteDir);
    tool->localDirEdit->setText(local.path());
    QMetaObject::invokeMethod(tool, "onCompare");
    QTRY_VERIFY_WITH_TIMEOUT(!tool->isBusy(), 60000);
}

void SftpCompareTest::comparesOverLoopback()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    SftpCompareWidget tool;
    QSignalSpy titles(&tool, &SftpCompareWidget::tabTitleChanged);
    QSignalSpy finished(&tool, &SftpCompareWidget::comparisonFinished);
    // Relative to the login folder; its leading "-" and its quote must reach the server as part of
    // the name.
    compare(&tool, "-it's");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rowsOf(tool), (QStringList{"Same |  spaced name .txt | 2 | 2", "Different size | diff.txt | 6 | 15",
                                        "Different size | glob[1]*.txt | 11 | 12", "Local only | local-only.txt | 2 | ",
                                        "Remote only | remote-only.txt |  | 2", "Same | same.txt | 5 | 5",
                                        "Different size | semi;$(touch PWNED).txt | 11 | 12",
                                        "Same | sub/a b.txt | 3 | 3", QString::fromUtf8("Same | ü名.txt | 2 | 2")}));
    // Nine files were written remotely, but the one in the folder with a newline is dropped from
    // the listing, which leaves eight.
    QVERIFY(statusOf(tool)->text().startsWith("Compare finished — 8 local file(s), 8 remote file(s)."));
    QCOMPARE(titles.last().at(0).toString(), QString("SFTP 127.0.0.1"));
    // The second argument has the user@host:folder form that setPaths takes.
    QCOMPARE(finished.last(), (QVariantList{local.path(), sshd.user + "@127.0.0.1:-it's"}));
}

void SftpCompareTest::fetchesTheRemoteCopyAndRunsNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("remoteContent");
    // Where the two sides differ, this is the remote content, so opening the local file twice
    // would be noticed.
    QTest::newRow("a different size") << "diff.txt" << QByteArray("remote version\n");
    QTest::newRow("shell syntax in the name runs nothing")
        << "semi;$(touch PWNED).txt" << QByteArray("remote semi\n");
    QTest::newRow("glob characters name one file") << "glob[1]*.txt" << QByteArray("remote glob\n");
    QTest::newRow("a spaced name in a sub-folder") << "sub/a b.txt" << QByteArray("ab\n");
}

void SftpCompareTest::fetchesTheRemoteCopyAndRunsNothing()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    QFETCH(QString, path);
    QFETCH(QByteArray, remoteContent);
    SftpCompareWidget tool;
    QSignalSpy opened(&tool, &SftpCompareWidget::openTextCompare);
    compare(&tool, "-it's");
    QTreeWidgetItem* row = rowFor(tool, path);
    QVERIFY(row);
    // What a double-click fetches is what was listed, whatever the fields say since.
    tool.hostEdit->setText("elsewhere.invalid");
    tool.remoteDirEdit->setText("/nowhere");
    // Emits the tree's own signal in place of a mouse event, so the window need not be shown.
    emit treeOf(tool)->itemDoubleClicked(row, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!tool.isBusy(), 60000);
    QCOMPARE(opened.count(), 1);
    // The left side is the local file itself, the right side a fetched copy with a name of its own
    // instead of the remote one.
    QCOMPARE(opened.at(0).at(0).toString(), local.filePath(path));
    const QString fetched = opened.at(0).at(1).toString();
    QVERIFY(QFileInfo(fetched).fileName().startsWith("ombrelayne-scp-"));
    QCOMPARE(readTestFile(fetched), remoteContent);
    // If the name were run as shell code, "touch PWNED" would leave its file in the working
    // directory, so both the login folder and the compared folder are checked.
    QVERIFY(!QFileInfo::exists(sshd.home + "/PWNED"));
    QVERIFY(!QFileInfo::exists(remote + "/PWNED"));
}

void SftpCompareTest::anUnknownHostKeyFails()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    SftpCompareWidget tool;
    QSignalSpy finished(&tool, &SftpCompareWidget::comparisonFinished);
    sshd.trustHostKey(false);
    compare(&tool, "-it's");
    // Restored before the checks, because a failing one returns at once and would leave the shared
    // server untrusted for the tests that follow.
    sshd.trustHostKey(true);
    QVERIFY2(statusOf(tool)->text().contains("host key of 127.0.0.1 is unknown or has changed"),
             qPrintable(statusOf(tool)->text()));
    QCOMPARE(treeOf(tool)->topLevelItemCount(), 0);
    QCOMPARE(finished.count(), 0);
}

void SftpCompareTest::aMissingRemoteFolderFails()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    SftpCompareWidget tool;
    QSignalSpy finished(&tool, &SftpCompareWidget::comparisonFinished);
    compare(&tool, "-it's");
    QCOMPARE(finished.count(), 1);
    // The same tool is used again, so there is an earlier result that the failure could wrongly
    // clear.
    compare(&tool, "no such folder");
    QCOMPARE(statusOf(tool)->text(), QString("Remote folder not found: no such folder"));
    // The earlier list stays, and so does what a double-click fetches from.
    QCOMPARE(treeOf(tool)->topLevelItemCount(), 9);
    // Still the one signal from the first run; a failed comparison does not report itself as
    // finished.
    QCOMPARE(finished.count(), 1);
}

// Needs no server and so does not skip: each of the three attempts must be refused for its input
// alone.
void SftpCompareTest::checksBeforeConnecting()
{
    SftpCompareWidget tool;
    QMetaObject::invokeMethod(&tool, "onCompare");
    QCOMPARE(statusOf(tool)->text(), QString("Enter host, user, and local folder"));
    tool.hostEdit->setText("h");
    tool.userEdit->setText("u");
    // Names a file, or nothing at all if initTestCase returned early; it is not a folder in either
    // case.
    tool.localDirEdit->setText(local.filePath("same.txt"));
    QMetaObject::invokeMethod(&tool, "onCompare");
    QCOMPARE(statusOf(tool)->text(), QString("Local path is not a folder"));
    tool.localDirEdit->setText(local.path());
    tool.hostEdit->setText("-oProxyCommand=touch x");
    QMetaObject::invokeMethod(&tool, "onCompare");
    // The two messages above are expected as soon as the slot returns, but this refusal may come
    // while the tool is busy, so the test waits for it.
    QTRY_VERIFY(!tool.isBusy());
    QVERIFY(statusOf(tool)->text().startsWith("Not a valid host name"));
}

// Provides main() with the QApplication the widgets need; its event loop also drives the waits
// above.
QTEST_MAIN(SftpCompareTest)
#include "tst_sftpcompare.moc"
