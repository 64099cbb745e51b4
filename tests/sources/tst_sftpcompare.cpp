/*
 * Exercises the folder comparison over SFTP at two levels: the listing parser, the destination
 * check and the row builder on values written out here, and the widget, listing and fetch against
 * an ssh server on the loopback address. initTestCase starts that server once and lays out a local
 * and a remote tree, which the later tests share and read. Tests that need the server skip
 * themselves with the start-up problem as the reason, so the others still run without it. Tests
 * that change the server's ssh settings or remote path put them back before they judge the result,
 * because a failed check leaves the function at once.
 */
#include "GitSftpProbes.h"
#include "LoopbackSshd.h"
#include "TestFiles.h"
#include "TreeRows.h"
#include "core/FileSystemName.h"
#include "sources/engine/SftpRemote.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one modification time of the fixtures on both sides, unless a file is given another.
constexpr qint64 kFixtureSeconds = 1700000000;

QLabel* statusOf(const SftpCompareWidget& tool)
{
    return SftpCompareProbe(tool).statusLabel();
}

QTreeWidget* treeOf(const SftpCompareWidget& tool)
{
    return SftpCompareProbe(tool).resultTree();
}

// The rows as "status | path | local size | remote size".
QStringList rowsOf(const SftpCompareWidget& tool)
{
    return rowTexts(treeOf(tool));
}

// Looks the row up by the plain path held as data, not by the visible text, which writes a line
// end or an undecodable byte as an escape such as \x0A.
QTreeWidgetItem* rowFor(const SftpCompareWidget& tool, const QString& path)
{
    return rowWithData(treeOf(tool), 1, path);
}

// "path=size" per entry, a link's as "path->target", sorted.
QStringList listed(const FileSizeMap& files)
{
    // A link's entry leaves out its size, so a wrong size for a link would not show here. Sorting
    // is on the finished strings, which fixes the order of the expected lists: "a\n9 ./b=1" comes
    // before "a=2" because a line end sorts before '='.
    QStringList entries;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        entries << it.key()
                       + (it.value().isLink ? "->" + fileSystemString(it.value().linkTarget)
                                            : '=' + QString::number(it.value().size));
    }
    entries.sort();
    return entries;
}

// The listing's bytes, with each '|' standing for a zero byte.
QByteArray zeros(const char* text)
{
    // A C string ends at its first zero byte, so the listings cannot be written as plain literals.
    // "fa.txt|5|" becomes an entry with two zero-ended fields. No sample can therefore hold a real
    // '|' in a name.
    return QByteArray(text).replace('|', '\0');
}


} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase, and calls a
// "_data" slot for the rows of the test it is named after. A new test that adds files below the
// shared remote folder would upset the row and file counts expected elsewhere, which is why the
// later tests build trees of their own beside it.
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
    void hostKeyIsCheckedWhateverTheUserConfig_data();
    void hostKeyIsCheckedWhateverTheUserConfig();
    void aMissingRemoteFolderFails();
    void checksBeforeConnecting();
    void namesAndLinksAsRsyncSeesThem();
    void listsAlikeWithAnyFindAndFolderSpelling_data();
    void listsAlikeWithAnyFindAndFolderSpelling();

private:
    // Not a slot, so Qt Test does not take it for a test.
    void compare(SftpCompareWidget* tool, const QString& remoteDir);

    LoopbackSshd sshd;
    // Empty when the server runs, otherwise the reason it does not, which becomes the skip
    // message.
    QString sshdProblem;
    QTemporaryDir local;
    // The remote folder's absolute path on this machine, used to write fixtures and look for stray
    // files. The widget is given the same folder relative to the login folder. It stays empty when
    // the server did not start.
    QString remote;
};

void SftpCompareTest::initTestCase()
{
    QVERIFY(local.isValid());
    sshdProblem = sshd.start();
    // Returning without a failure matters: a failed initTestCase would stop the tests that need no
    // server as well. The local folder is then left empty, so those tests may not count on its
    // files.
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
        // A folder name with a line end and dots: a line-based listing would read a file a
        // folder up; it is a file of its own, below a folder named so.
        {"evil\n../victim\t1", "evil\n"}};
    for (const auto& [name, bytes] : remoteFiles) {
        // Some names hold a sub-folder, so the parent is made first. For the last entry that
        // parent is a folder literally called "evil", line end, "..", which is a single path part
        // and does not lead upwards.
        QDir().mkpath(QFileInfo(remote + '/' + name).absolutePath());
        QVERIFY(writeFileContent(remote + '/' + name, bytes));
        // The same bytes a minute later: rsync would copy it, for its time.
        const qint64 later = name == " spaced name .txt" ? 60 : 0;
        // The time is set after the content, since writing the file would move it again. The
        // spaced file gets 1700000060 here against 1700000000 on the local side, which yields the
        // "Same size, different time" row.
        QVERIFY(setModifiedSeconds(QFile::encodeName(remote + '/' + name), kFixtureSeconds + later));
    }
    // Seven names exist on both sides, one only here and two only on the remote side, so a
    // comparison gives 7 + 1 + 2 = 10 rows. The contents differ between the sides wherever a fetch
    // has to prove which copy it brought, as in 6 bytes against 15 for diff.txt.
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
        QVERIFY(setModifiedSeconds(QFile::encodeName(local.filePath(name)), kFixtureSeconds));
    }
}

void SftpCompareTest::setPathsFillsWhatTheSpecNames_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("fields"); // local, user, host, remote folder, port

    QTest::newRow("user, host and folder") << "alice@example.org:/srv/www"
                                           << QStringList{"/local", "alice", "example.org", "/srv/www", "2222"};
    QTest::newRow("user and host keep the folder") << "bob@host" << QStringList{"/local", "bob", "host", "/r", "2222"};
    // A colon with nothing after it empties the folder, while a spec without a colon, as in the
    // row above, leaves the earlier "/r" in place.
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
    QCOMPARE(SftpCompareProbe(tool).portSpin()->value(), 22);
    QCOMPARE(SftpCompareProbe(tool).remoteDirEdit()->text(), QString("/"));
    // The fields start from values that are neither the defaults nor those in the specs, so a
    // field that setPaths leaves alone can be told from one it resets. The port stays 2222 in each
    // row because no spec carries one.
    SftpCompareProbe(tool).userEdit()->setText("u");
    SftpCompareProbe(tool).hostEdit()->setText("h");
    SftpCompareProbe(tool).remoteDirEdit()->setText("/r");
    SftpCompareProbe(tool).portSpin()->setValue(2222);
    QSignalSpy finished(&tool, &SftpCompareWidget::comparisonFinished);
    tool.setPaths("/local", spec);
    QCOMPARE((QStringList{SftpCompareProbe(tool).localDirEdit()->text(), SftpCompareProbe(tool).userEdit()->text(), SftpCompareProbe(tool).hostEdit()->text(),
                          SftpCompareProbe(tool).remoteDirEdit()->text(), QString::number(SftpCompareProbe(tool).portSpin()->value())}),
             fields);
    // Filling in the paths must not start a comparison by itself.
    QVERIFY(!tool.isBusy());
    QCOMPARE(finished.count(), 0);
}

void SftpCompareTest::remoteListingIsReadSafely_data()
{
    // The first line of the output gives its form. After "Z" the paths are relative to the start
    // folder; after "S" they still carry it in front. Entries follow as 'f', path, zero, size,
    // zero for a file and 'l', path, zero, target, zero for a link.
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("startFolder");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("find's own relative paths")
        << zeros("Z\nfa.txt|5|fsub/b c.txt|0|") << "/srv" << QStringList{"a.txt=5", "sub/b c.txt=0"};
    // In the "Z" form nothing may be cut off: "srv/x" below "srv" is really srv/srv/x, and
    // stripping it would name another file.
    QTest::newRow("relative paths are not stripped of a look-alike start folder")
        << zeros("Z\nfsrv/x|1|") << "srv" << QStringList{"srv/x=1"};
    // The start folder "." takes "./" off the first path. The second shows that a leading slash
    // goes too, and that blanks before a size are allowed.
    QTest::newRow("the shell's paths lose the start folder")
        << zeros("S\nf./sub/f.txt|12|f/srv/other| 3|") << "." << QStringList{"srv/other=3", "sub/f.txt=12"};
    QTest::newRow("paths below the root folder") << zeros("S\nf/etc/hosts|7|") << "/"
                                                 << QStringList{"etc/hosts=7"};
    QTest::newRow("a line end or a tab in a name is part of it")
        << zeros("Z\nfzz\nsame.txt|9|fa\tb|1|") << "." << QStringList{"a\tb=1", "zz\nsame.txt=9"};
    QTest::newRow("links give their target, never followed")
        << zeros("Z\nllnk|../../etc/passwd|") << "." << QStringList{"lnk->../../etc/passwd"};
    QTest::newRow("bytes that are not UTF-8 are kept")
        << zeros("Z\nfcaf\xe9.txt|4|") << "." << QStringList{fileSystemString("caf\xe9.txt") + "=4"};
    QTest::newRow("a size that is no number counts as 0") << zeros("Z\nfx|big|") << "." << QStringList{"x=0"};
    // Paths that are absolute, climb with "..", or hold a "." or empty part are refused, since a
    // path is later joined to a local folder. "cut" has no size field after it, as when the
    // connection ends midway, and is not listed either.
    QTest::newRow("paths leading out are dropped, a cut entry too")
        << zeros("Z\nf../../victim|1|f/etc/passwd|1|fa/./b|1|fa//b|1|ffine|2|fcut|")
        << "." << QStringList{"fine=2"};
    // Without a form line it is unknown how to read the paths, so "a" is not listed even though
    // its entry is well formed.
    QTest::newRow("no form line, nothing listed") << zeros("fa|1|") << "." << QStringList{};
    // Where find has no -printf: batches of names, then wc -c's report on them.
    QTest::newRow("a batch sized by wc, with its total line")
        << zeros("S\nc2|d/a.txt|d/sub/b c.txt|  5 d/a.txt\n 12 d/sub/b c.txt\n 17 total\n|") << "d"
        << QStringList{"a.txt=5", "sub/b c.txt=12"};
    QTest::newRow("batches between links") << zeros("S\nc1|./x|3 ./x\n|l./l|t|c1|./y|4 ./y\n|") << "."
                                           << QStringList{"l->t", "x=3", "y=4"};
    // The report is matched against the names just sent, not split into lines. The first name
    // appears with its line end as it is; the second is in shell quoting, where './c'\'''$'\n''d'
    // stands for ./c', a line end and d. The third has bytes that are unprintable or not UTF-8 and
    // comes unquoted.
    QTest::newRow("a line end in a name, as BSD wc writes it or GNU wc quotes it")
        << zeros("S\nc3|./a\nb|./c'\nd|./e\x01\xe9|1 ./a\nb\n2 './c'\\'''$'\\n''d'\n"
                 "3 ./e\x01\xe9\n6 total\n|")
        << "." << QStringList{"a\nb=1", "c'\nd=2", fileSystemString("e\x01\xe9") + "=3"};
    // The second name is "./a", a line end, "9 ./b". Its report reads "1 ./a" and then "9 ./b",
    // which looks like a line for a file b of 9 bytes. Matching in the order of the names gives 2
    // to the first and 1 to the second, and no file b appears.
    QTest::newRow("a name made to look like another's line sizes only itself")
        << zeros("S\nc2|./a|./a\n9 ./b|2 ./a\n1 ./a\n9 ./b\n3 total\n|") << "." << QStringList{"a\n9 ./b=1", "a=2"};
    // \q is not an escape the reader knows, so that line yields no name and its file is left out.
    // Reading must then pick up again at "2 ./c" instead of giving up on the batch.
    QTest::newRow("a line that is no name's is passed over")
        << zeros("S\nc2|./a\nb|./c|1 './a'$'\\q''b'\n2 ./c\n3 total\n|") << "." << QStringList{"c=2"};
    // Three names were sent but only two are reported, so sizes cannot be handed out by position:
    // "gone" must not receive b's 2.
    QTest::newRow("a file wc could not read is left out, the others keep their sizes")
        << zeros("S\nc3|./gone|./b|./c|  2 ./b\n  3 ./c\n  5 total\n|") << "." << QStringList{"b=2", "c=3"};
    // One blank separates the number from the name, and further blanks belong to the name. In "  7
    // d/x" the name is " d/x", which matches the start folder " d".
    QTest::newRow("leading blanks in a name are its own")
        << zeros("S\nc2| d/x| d/y|  7  d/x\n 10  d/y\n 17 total\n|") << " d" << QStringList{"x=7", "y=10"};
    // The start folder already ends in a slash and the paths have another one after it, so both
    // have to go: "./sub//x" becomes "x", not "/x".
    QTest::newRow("a start folder ending in a slash, doubled by BSD find")
        << zeros("S\nc1|./sub//x|3 ./sub//x\n|l./sub//l|t|") << "./sub/" << QStringList{"l->t", "x=3"};
    // The second batch announces two names but ends after one, without a report. Its name has no
    // size and is not listed, while the complete batch before it still counts.
    QTest::newRow("a cut batch lists nothing of it") << zeros("S\nc1|./x|3 ./x\n|c2|./y|") << "."
                                                    << QStringList{"x=3"};
}

void SftpCompareTest::remoteListingIsReadSafely()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, startFolder);
    QFETCH(QStringList, files);
    QCOMPARE(listed(parseRemoteListing(output, startFolder).files), files);
}

void SftpCompareTest::destinationsNeverBecomeOptions_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a plain login") << "alice" << "example.org" << true;
    // Colons are allowed in a host, although one also separates host and folder in a spec.
    QTest::newRow("an IPv6 address") << "alice" << "::1" << true;
    QTest::newRow("a host that reads as an option") << "alice" << "-oProxyCommand=touch x" << false;
    QTest::newRow("a user that reads as an option") << "-oProxyCommand=x" << "h" << false;
    QTest::newRow("a host with a space") << "alice" << "a b" << false;
    // The login is written as user@host, so an at sign in the user would move the place where the
    // host begins.
    QTest::newRow("a user that splits the destination") << "a@b" << "h" << false;
    QTest::newRow("a user with a newline") << "a\nb" << "h" << false;

    // These three do not depend on a row, so they run once here. An empty folder becomes ".", the
    // login folder, and "-dir" gets "./" in front so that a command cannot read it as an option.
    // An absolute path needs neither.
    QCOMPARE(remoteStartFolder(""), QString("."));
    QCOMPARE(remoteStartFolder("-dir"), QString("./-dir"));
    QCOMPARE(remoteStartFolder("/srv"), QString("/srv"));
}

void SftpCompareTest::destinationsNeverBecomeOptions()
{
    QFETCH(QString, user);
    QFETCH(QString, host);
    QFETCH(bool, accepted);
    // The refusal is a message, and an empty one means the destination is accepted.
    QCOMPARE(sshDestinationRefusal(user, host).isEmpty(), accepted);
}

void SftpCompareTest::rowsSortWithoutRegardToCase()
{
    // Two links whose targets differ but are as long as each other differ in target, not size.
    const FileSizeMap localFiles{{"b.txt", {1, false, {}}}, {"A.txt", {2, false, {}}}, {"same", {3, false, {}}},
                                 {"a.txt", {5, false, {}}}, {"ln", {4, true, "abcd"}}};
    // The values are size, whether it is a link, and the target. A link's size is the length of
    // its target, 4 for both "ln" entries, so only the targets tell them apart.
    const FileSizeMap remoteFiles{{"a.txt", {5, false, {}}}, {"C.txt", {4, false, {}}}, {"same", {4, false, {}}},
                                  {"ln", {4, true, "wxyz"}}};
    QTreeWidget tree;
    tree.setColumnCount(4);
    fillSftpCompare(&tree, sftpCompareRows(localFiles, remoteFiles));
    const QStringList rows = rowTexts(&tree);
    // Sorting by character code would put C.txt before a.txt and b.txt. Names that differ only in
    // case stay separate files: A.txt is "Local only" although a.txt is on both sides, and it
    // comes first of the two.
    QCOMPARE(rows, (QStringList{"Local only | A.txt | 2 | ", "Same size | a.txt | 5 | 5", "Local only | b.txt | 1 | ",
                                "Remote only | C.txt |  | 4", "Links to different targets | ln | 4 | 4",
                                "Different size | same | 3 | 4"}));
}

// Fills the widget's fields for the shared local folder and the given remote one, starts the
// comparison as the button would, and waits for it to end. It does not judge the outcome, so
// callers can use it for comparisons that are meant to fail.
void SftpCompareTest::compare(SftpCompareWidget* tool, const QString& remoteDir)
{
    SftpCompareProbe(*tool).hostEdit()->setText("127.0.0.1");
    SftpCompareProbe(*tool).portSpin()->setValue(sshd.port);
    SftpCompareProbe(*tool).userEdit()->setText(sshd.user);
    SftpCompareProbe(*tool).remoteDirEdit()->setText(remoteDir);
    SftpCompareProbe(*tool).localDirEdit()->setText(local.path());
    QMetaObject::invokeMethod(tool, "onCompare");
    // The wait runs the event loop, which the comparison needs to deliver its result. On a timeout
    // the macro records a failure but returns only from this helper; the calling test goes on.
    QTRY_VERIFY_WITH_TIMEOUT(!tool->isBusy(), 60000);
}

void SftpCompareTest::comparesOverLoopback()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    SftpCompareWidget tool;
    QSignalSpy titles(&tool, &SftpCompareWidget::tabTitleChanged);
    QSignalSpy finished(&tool, &SftpCompareWidget::comparisonFinished);
    compare(&tool, "-it's");
    // Checked before finished.last() is read further down, which needs at least one recorded
    // signal.
    QCOMPARE(finished.count(), 1);
    // Only sizes and times are compared: same.txt differs in letter case and is the same size.
    QCOMPARE(rowsOf(tool), (QStringList{"Same size, different time |  spaced name .txt | 2 | 2",
                                        "Different size | diff.txt | 6 | 15",
                                        "Remote only | evil\\x0A../victim\\x091 |  | 5",
                                        "Different size | glob[1]*.txt | 11 | 12", "Local only | local-only.txt | 2 | ",
                                        "Remote only | remote-only.txt |  | 2", "Same size | same.txt | 5 | 5",
                                        "Different size | semi;$(touch PWNED).txt | 11 | 12",
                                        "Same size | sub/a b.txt | 3 | 3", QString::fromUtf8("Same size | ü名.txt | 2 | 2")}));
    QVERIFY(statusOf(tool)->text().startsWith("Compare finished — 8 local file(s), 9 remote file(s)."));
    QCOMPARE(titles.last().at(0).toString(), QString("SFTP 127.0.0.1"));
    // The signal carries the folder as it was typed, not the "./-it's" form that remoteStartFolder
    // makes for commands.
    QCOMPARE(finished.last(), (QVariantList{local.path(), sshd.user + "@127.0.0.1:-it's"}));
}

void SftpCompareTest::fetchesTheRemoteCopyAndRunsNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("remoteContent");
    // The remote text differs from the local "local\n", so a copy taken from the wrong side would
    // show.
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
    SftpCompareProbe(tool).hostEdit()->setText("elsewhere.invalid");
    SftpCompareProbe(tool).remoteDirEdit()->setText("/nowhere");
    // Emitting the tree's own signal takes the place of the mouse, without having to show the
    // widget.
    emit treeOf(tool)->itemDoubleClicked(row, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!tool.isBusy(), 60000);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), local.filePath(path));
    const QString fetched = opened.at(0).at(1).toString();
    QVERIFY(QFileInfo(fetched).fileName().startsWith("ombrelayne-scp-"));
    QCOMPARE(readTestFile(fetched), remoteContent);
    // If a shell ran the $(...) in the file name, it would leave PWNED in its current folder,
    // which could be the login folder or the compared one. Both are looked at.
    QVERIFY(!QFileInfo::exists(sshd.home + "/PWNED"));
    QVERIFY(!QFileInfo::exists(remote + "/PWNED"));
}

// An unknown or changed host key is refused whatever the user's ssh config lets through, by the
// listing and by a fetch alike, nothing is written to the known hosts, and the message says what
// to do about that key.
void SftpCompareTest::hostKeyIsCheckedWhateverTheUserConfig_data()
{
    // Each row pairs a kind of bad key with one user setting. The advice depends on the key alone
    // and not on the setting.
    QTest::addColumn<bool>("changedKey");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("advice");
    const QString add = "is not in your known hosts";
    const QString remove = "has changed since it was accepted";
    QTest::newRow("unknown key, ssh's default") << false << QString() << add;
    QTest::newRow("unknown key, checking off") << false << "StrictHostKeyChecking no" << add;
    QTest::newRow("unknown key, new keys accepted") << false << "StrictHostKeyChecking accept-new" << add;
    QTest::newRow("changed key, ssh's default") << true << QString() << remove;
    QTest::newRow("changed key, checking off") << true << "StrictHostKeyChecking no" << remove;
    QTest::newRow("changed key, new keys accepted") << true << "StrictHostKeyChecking accept-new" << remove;
}

void SftpCompareTest::hostKeyIsCheckedWhateverTheUserConfig()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    QFETCH(bool, changedKey);
    QFETCH(QString, settings);
    QFETCH(QString, advice);
    // With no known hosts at all the server's key is unknown. For a changed key the file holds a
    // line for this host that does not fit the key the server shows.
    const QByteArray knownHosts = changedKey ? sshd.knownHostsLine(false) : QByteArray();
    SftpCompareWidget tool;
    QSignalSpy finished(&tool, &SftpCompareWidget::comparisonFinished);
    // Rows listed while the key was trusted go with the refusal.
    compare(&tool, "-it's");
    QCOMPARE(finished.count(), 1);
    sshd.useUserConfig(knownHosts, settings);
    compare(&tool, "-it's");
    QString fetchError;
    // Outside the compared folder, and new for each row.
    QTemporaryDir fetchFolder;
    QVERIFY(fetchFolder.isValid());
    const QString fetched = fetchFolder.filePath("fetched-with-bad-key");
    // The fetch is called directly because the refused comparison leaves no row to double-click.
    // It has to refuse the key by itself, without relying on the listing having done so.
    const bool fetchedAnyway = fetchRemoteFile("127.0.0.1", sshd.port, sshd.user, "-it's/same.txt", fetched, &fetchError);
    // The file is read before the server's key is accepted again, so that restoring it cannot hide
    // or cause a change. Restoring comes before the checks below because a failing one returns at
    // once and would leave later tests with the bad key.
    const QByteArray knownAfter = readTestFile(sshd.path("custom_known_hosts"));
    sshd.trustHostKey(true);
    const QString text = statusOf(tool)->text();
    QVERIFY2(text.contains("host key of 127.0.0.1 " + advice), qPrintable(text));
    if (changedKey)
        QVERIFY2(text.contains(QString("ssh-keygen -R [127.0.0.1]:%1").arg(sshd.port)), qPrintable(text));
    QVERIFY(!text.contains("connect once"));
    QCOMPARE(treeOf(tool)->topLevelItemCount(), 0);
    QCOMPARE(finished.count(), 1);
    QVERIFY2(!fetchedAnyway, qPrintable(fetchError));
    QVERIFY(fetchError.contains(advice));
    // An empty file is accepted, since the target may be created before the connection is refused.
    // What counts is that no content arrived.
    QVERIFY(!QFileInfo::exists(fetched) || QFileInfo(fetched).size() == 0);
    QCOMPARE(knownAfter, knownHosts);
}

void SftpCompareTest::aMissingRemoteFolderFails()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    SftpCompareWidget tool;
    QSignalSpy finished(&tool, &SftpCompareWidget::comparisonFinished);
    compare(&tool, "-it's");
    QCOMPARE(finished.count(), 1);
    // Unlike a refused host key, which empties the list, a folder that is not found leaves the
    // rows of the last good comparison, and no second finished signal is sent.
    compare(&tool, "no such folder");
    QCOMPARE(statusOf(tool)->text(), QString("Remote folder not found: no such folder"));
    // The earlier list stays, and so does what a double-click fetches from.
    QCOMPARE(treeOf(tool)->topLevelItemCount(), 10);
    QCOMPARE(finished.count(), 1);
}

void SftpCompareTest::checksBeforeConnecting()
{
    SftpCompareWidget tool;
    QMetaObject::invokeMethod(&tool, "onCompare");
    QCOMPARE(statusOf(tool)->text(), QString("Enter host, user, and local folder"));
    SftpCompareProbe(tool).hostEdit()->setText("h");
    SftpCompareProbe(tool).userEdit()->setText("u");
    // This path is the fixture file when the server started, and does not exist when it did not.
    // It is no folder either way, so the test works without the server.
    SftpCompareProbe(tool).localDirEdit()->setText(local.filePath("same.txt"));
    QMetaObject::invokeMethod(&tool, "onCompare");
    QCOMPARE(statusOf(tool)->text(), QString("Local path is not a folder"));
    SftpCompareProbe(tool).localDirEdit()->setText(local.path());
    SftpCompareProbe(tool).hostEdit()->setText("-oProxyCommand=touch x");
    QMetaObject::invokeMethod(&tool, "onCompare");
    // The two earlier messages are expected as soon as onCompare returns, but this one only once
    // the widget is no longer busy.
    QTRY_VERIFY(!tool.isBusy());
    QVERIFY(statusOf(tool)->text().startsWith("Not a valid host name"));
}

// Both sides hold names with line ends, bytes that are not UTF-8, leading dots and links; the
// rows that differ are the entries "rsync -rln --delete --size-only" would change, and the
// rows that are Same the ones it leaves.
void SftpCompareTest::namesAndLinksAsRsyncSeesThem()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    const QString rsync = QStandardPaths::findExecutable("rsync");
    if (rsync.isEmpty())
        QSKIP("rsync is not installed");
    QTemporaryDir localTree;
    // The tree lies beside the shared remote folder, not in it, so the shared tree's counts hold.
    // Paths are kept as bytes because some names here are not valid UTF-8.
    const QByteArray remoteRoot = QFile::encodeName(sshd.home) + "/names";
    const QByteArray localRoot = QFile::encodeName(localTree.path());
    // The two texts are a file's content, or a link's target when the flag for that side is set.
    // Since an empty text means there is no entry on that side, an empty file cannot be described
    // here.
    struct Entry
    {
        QByteArray name;
        QByteArray local; // empty: none
        QByteArray remote;
        bool localLink;
        bool remoteLink;
    };
    // The sizes are picked so that one property decides each row. "file-or-link" has 8 bytes of
    // content on one side and an 8-byte target on the other, so only the kind differs.
    // "zz\nsame.txt" has 13 bytes and, split at its line end, would pass for a second same.txt.
    const QList<Entry> entries{
        {".hidden", "h\n", "h\n", false, false},
        {".dir/inner.txt", "in", "in!", false, false},
        {"caf\xe9.txt", "latin", "latin", false, false},
        {"new\nline.txt", "local", "remote!", false, false},
        {"same.txt", "12345", "12345", false, false},
        {"zz\nsame.txt", {}, "a bigger file", false, false},
        {"linked", "same.txt", "same.txt", true, true},
        {"link-moved", "a", "bb", true, true},
        {"file-or-link", "same.txt", "same.txt", false, true},
        {"local-only", "l", {}, false, false}};
    for (const Entry& entry : entries) {
        if (!entry.local.isEmpty()) {
            QVERIFY(writeByteNamedFile(localRoot + '/' + entry.name, entry.local, entry.localLink));
            QVERIFY(setModifiedSeconds(localRoot + '/' + entry.name, kFixtureSeconds));
        }
        if (!entry.remote.isEmpty()) {
            QVERIFY(writeByteNamedFile(remoteRoot + '/' + entry.name, entry.remote, entry.remoteLink));
            QVERIFY(setModifiedSeconds(remoteRoot + '/' + entry.name, kFixtureSeconds));
        }
    }

    SftpCompareWidget tool;
    QSignalSpy opened(&tool, &SftpCompareWidget::openTextCompare);
    // The fields are filled by hand because compare() uses the shared local folder.
    SftpCompareProbe(tool).hostEdit()->setText("127.0.0.1");
    SftpCompareProbe(tool).portSpin()->setValue(sshd.port);
    SftpCompareProbe(tool).userEdit()->setText(sshd.user);
    SftpCompareProbe(tool).remoteDirEdit()->setText("names");
    SftpCompareProbe(tool).localDirEdit()->setText(localTree.path());
    QMetaObject::invokeMethod(&tool, "onCompare");
    QTRY_VERIFY_WITH_TIMEOUT(!tool.isBusy(), 60000);
    QCOMPARE(rowsOf(tool),
             (QStringList{"Different size | .dir/inner.txt | 2 | 3", "Same size | .hidden | 2 | 2",
                          "Same size | caf\\xE9.txt | 5 | 5", "File on one side, link on the other | file-or-link | 8 | 8",
                          "Links to different targets | link-moved | 1 | 2", "Same | linked | 8 | 8", "Local only | local-only | 1 | ",
                          "Different size | new\\x0Aline.txt | 5 | 7", "Same size | same.txt | 5 | 5",
                          "Remote only | zz\\x0Asame.txt |  | 13"}));

    // rsync names each entry it would change; a line end in a name it writes as "\#012".
    QProcess process;
    // The direction is local to remote, so an entry found only on the remote side is reported as a
    // deletion. -n makes it a dry run, which leaves both trees as they are for the double-clicks
    // below. -i prints what differs for each entry, and -8 keeps bytes such as \xe9 as they are
    // instead of escaping them.
    process.start(rsync, {"-rln", "--delete", "--size-only", "-i", "-8", "-e",
                          QString("ssh -p %1").arg(sshd.port), localTree.path() + "/",
                          QString("%1@127.0.0.1:names/").arg(sshd.user)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QSet<QByteArray> changed;
    for (QByteArray line : process.readAllStandardOutput().split('\n')) {
        // A deletion line has no change flags: the name follows the 9 characters of "*deleting"
        // and some padding.
        if (line.startsWith("*deleting"))
            changed.insert(line.mid(9).trimmed());
        else if (line.size() > 12 && line.at(1) != 'd' && line.mid(2, 9) != ".........")
            changed.insert(line.mid(12).split(' ').first() == line.mid(12) ? line.mid(12)
                                                                             : line.mid(12).left(line.mid(12).indexOf(" -> ")));
    }
    changed.remove(QByteArray());
    QSet<QByteArray> differing;
    QTreeWidget* tree = treeOf(tool);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        // Row texts that start with "Same" cover equal sizes and equal links alike. The name comes
        // from the row's data, turned back into bytes, with the line end spelled as rsync spells
        // it. Only that character is converted, so a fixture with another control character would
        // need more here.
        if (!tree->topLevelItem(i)->text(0).startsWith("Same"))
            differing.insert(fileSystemBytes(tree->topLevelItem(i)->data(1, Qt::UserRole).toString()).replace("\n", "\\#012"));
    }
    QCOMPARE(differing, changed);

    // A link on both sides opens as its two target texts; a file by its bytes, fetched by them.
    emit tree->itemDoubleClicked(rowFor(tool, "link-moved"), 0);
    // The count is checked without waiting: the target texts are part of the listing, so nothing
    // has to be fetched first.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(readTestFile(opened.at(0).at(0).toString()), QByteArray("a"));
    QCOMPARE(readTestFile(opened.at(0).at(1).toString()), QByteArray("bb"));
    for (const QByteArray& name : {QByteArray("new\nline.txt"), QByteArray("caf\xe9.txt")}) {
        emit tree->itemDoubleClicked(rowFor(tool, fileSystemString(name)), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!tool.isBusy(), 60000);
        // The spy keeps adding up: the link was the first signal, "new\nline.txt" gives the second
        // and the file with the byte \xe9 the third.
        QTRY_COMPARE(opened.count(), name.startsWith("new") ? 2 : 3);
        const QList<QVariant> files = opened.last();
        QCOMPARE(readTestFile(files.at(0).toString()), name.startsWith("new") ? QByteArray("local") : QByteArray("latin"));
        QCOMPARE(readTestFile(files.at(1).toString()), name.startsWith("new") ? QByteArray("remote!") : QByteArray("latin"));
    }
    // Qt removes the folders by names it can spell, which these are not.
    QCOMPARE(::unlink((localRoot + "/caf\xe9.txt").constData()), 0);
    QCOMPARE(::unlink((remoteRoot + "/caf\xe9.txt").constData()), 0);
}

// A host whose find has no -printf (BSD, busybox) lists what GNU find lists, hostile names, links
// and thousands of files alike, running wc for many files at once; a folder from the login
// folder may be written with "~".
void SftpCompareTest::listsAlikeWithAnyFindAndFolderSpelling_data()
{
    QTest::addColumn<bool>("withoutPrintf");
    QTest::addColumn<QString>("remoteDir");
    // Listing the whole login folder finds the other tests' files too. The prefix picks out this
    // tree's entries and is cut off again before they are compared.
    QTest::addColumn<QString>("prefix"); // of the tree's entries in the listing

    QTest::newRow("GNU find") << false << "hostile" << "";
    QTest::newRow("GNU find, below ~/") << false << "~/hostile/" << "";
    QTest::newRow("GNU find, ~ alone") << false << "~" << "hostile/";
    QTest::newRow("find without -printf") << true << "hostile" << "";
    QTest::newRow("find without -printf, below ~/") << true << "~/hostile" << "";
    QTest::newRow("find without -printf, the login folder as ~/") << true << "~/" << "hostile/";
}

void SftpCompareTest::listsAlikeWithAnyFindAndFolderSpelling()
{
    if (!sshdProblem.isEmpty())
        QSKIP(qPrintable(sshdProblem));
    QFETCH(bool, withoutPrintf);
    QFETCH(QString, remoteDir);
    QFETCH(QString, prefix);
    const QByteArray tree = QFile::encodeName(sshd.home) + "/hostile";
    constexpr int kManyFiles = 3000;
    // The first row builds the tree and the later ones reuse it, which saves writing thousands of
    // files for each row.
    if (!QFileInfo::exists(QFile::decodeName(tree))) {
        for (const QByteArray& name :
             {QByteArray("new\nline.txt"), QByteArray("tab\tname"), QByteArray("caf\xe9.txt"), QByteArray(" lead"),
              QByteArray("-dash"), QByteArray("quote'\"s"), QByteArray("$(touch PWNED)"), QByteArray("back\\slash"),
              QByteArray("ctrl\x01\x7f"), QByteArray("sub dir/x"), QByteArray(".hidden/.x"), QByteArray("evil\n../v\t1"),
              QByteArray("trail\n")})
            QVERIFY(writeByteNamedFile(tree + '/' + name, name + " content", false));
        QVERIFY(writeByteNamedFile(tree + "/lnk", "sub dir/x", true));
        QVERIFY(writeByteNamedFile(tree + "/dangling", "nowhere", true));
        QVERIFY(QDir().mkpath(QFile::decodeName(tree + "/empty")));
        // Neither the empty folder nor the pipe may be listed. The pipe must not be handed to wc
        // either, since opening it for reading would wait for a writer.
        QCOMPARE(::mkfifo((tree + "/pipe").constData(), 0600), 0);
        QVERIFY(QDir().mkpath(QFile::decodeName(tree + "/many")));
        // Sizes run from 0 to 96 bytes, so empty files are covered and a size given to the wrong
        // file is likely to show. The long names make the list of arguments big enough to need
        // thought about batches.
        for (int i = 0; i < kManyFiles; ++i)
            QVERIFY(writeFileContent(QString("%1/many/file-%2-with-a-name-long-enough-to-fill-batches.txt")
                                         .arg(QFile::decodeName(tree))
                                         .arg(i),
                                     QByteArray(i % 97, 'x')));
    }
    // A find that refuses -printf, as BSD's and busybox's do, and a wc that counts its runs.
    const QString bin = sshd.path("no-printf-bin");
    const QString wcRuns = sshd.path("wc-runs");
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(loopback::makeExecutable(bin + "/find", QString("#!/bin/sh\nfor a do [ \"$a\" = -printf ] && "
                                                            "{ echo \"find: unknown primary -printf\" >&2; exit 1; }; "
                                                            "done\nexec '%1' \"$@\"\n")
                                                        .arg(QStandardPaths::findExecutable("find"))
                                                        .toUtf8()));
    QVERIFY(loopback::makeExecutable(bin + "/wc", QString("#!/bin/sh\necho run >> '%1'\nexec '%2' \"$@\"\n")
                                                      .arg(wcRuns, QStandardPaths::findExecutable("wc"))
                                                      .toUtf8()));
    // The wc script appends a line per run, so the count of an earlier row has to go first.
    QFile::remove(wcRuns);
    sshd.putFirstOnRemotePath(withoutPrintf ? bin : QString());
    RemoteListing listing;
    QString error;
    const bool ok = listRemoteFiles("127.0.0.1", sshd.port, sshd.user, remoteDir, &listing, &error);
    // Put back before the first check, because a failure there would return and leave later tests
    // with the replaced commands.
    sshd.putFirstOnRemotePath(QString());
    QVERIFY2(ok, qPrintable(error));
    QVERIFY(!listing.incomplete);
    FileSizeMap ofTree;
    for (auto it = listing.files.cbegin(); it != listing.files.cend(); ++it) {
        if (it.key().startsWith(prefix))
            ofTree.insert(it.key().mid(prefix.size()), it.value());
    }
    // The local listing of the same tree is the reference, so both sides have to agree on hostile
    // names, links and what is left out.
    const FileSizeMap expected = listLocalFiles(QFile::decodeName(tree));
    // The 15 are 13 named files and 2 links, making 3015 with the numbered files. Checking the
    // number guards against both listings missing the same entry.
    QCOMPARE(expected.size(), kManyFiles + 15);
    QCOMPARE(listed(ofTree), listed(expected));
    QVERIFY(!QFileInfo::exists(sshd.home + "/PWNED"));
    if (withoutPrintf) {
        const qsizetype runs = readTestFile(wcRuns).count('\n');
        // At least one run shows that the replaced commands were really used. With 3000 files the
        // upper bound allows at most 29 runs, which one wc for each file would far exceed.
        QVERIFY2(runs > 0 && runs * 100 < kManyFiles, qPrintable(QString::number(runs)));
    }
}

// QTEST_MAIN creates a QApplication here, which the widgets need. The class is declared in this
// source file, so its moc output is included below it.
QTEST_MAIN(SftpCompareTest)
#include "tst_sftpcompare.moc"
