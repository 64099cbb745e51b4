// The SFTP tab's state without its widgets: what a remote spec names, what a compare needs before
// it connects, and the compares and fetches it runs against a real sshd on loopback.

#include "ControllerRuns.h"
#include "LoopbackSshd.h"
#include "TestFiles.h"
#include "sources/engine/SftpCompareController.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The one modification time of the fixtures on both sides.
constexpr qint64 kFixtureSeconds = 1700000000;

// The rows as "path status", in the order shown.
QStringList rowsOf(const SftpCompareController& sftp)
{
    // Statuses are written as their enum numbers, so a mismatch prints as two plain lists. rowText
    // must build the expected lines in the same format.
    QStringList rows;
    for (const SftpCompareRow& row : sftp.rows())
        rows << row.relativePath + ' ' + QString::number(int(row.status));
    return rows;
}

// Finds a row by its path, so that a test can open it without counting on the sort order; -1 when
// no row has that path.
int rowOf(const SftpCompareController& sftp, const QString& path)
{
    for (int row = 0; row < sftp.rows().size(); ++row) {
        if (sftp.rows().at(row).relativePath == path)
            return row;
    }
    return -1;
}

QString rowText(const QString& path, SftpCompareRow::Status status)
{
    return path + ' ' + QString::number(int(status));
}

} // namespace

class SftpCompareControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(local.isValid());
        for (const auto& [name, bytes] : QList<std::pair<QString, QByteArray>>{
                 {"diff.txt", "local\n"}, {"same.txt", "same\n"}, {"local-only.txt", "l\n"}})
            QVERIFY(writeFileContent(local.filePath(name), bytes));
        // The link's target does not exist and need not: only the text it holds is compared, and
        // it differs from the remote link's.
        QVERIFY(QFile::link("local-target", local.filePath("ln")));
        // An empty string means the server runs. Otherwise the remote fixtures are not made, but
        // the local ones stand, so the tests that need no login still run and the others skip with
        // this text.
        sshdProblem = sshd.start();
        if (!sshdProblem.isEmpty())
            return;
        // The tests name this folder as plain "remote", which the login resolves from its home
        // folder.
        remote = sshd.home + "/remote";
        QVERIFY(QDir().mkpath(remote));
        for (const auto& [name, bytes] : QList<std::pair<QString, QByteArray>>{
                 {"diff.txt", "remote version\n"}, {"same.txt", "same\n"}, {"remote-only.txt", "r\n"}})
            QVERIFY(writeFileContent(remote + '/' + name, bytes));
        QVERIFY(QFile::link("remote-target", remote + "/ln"));
        // Comparing with a folder that holds nothing turns each local entry into a LocalOnly row.
        QVERIFY(QDir().mkpath(sshd.home + "/empty"));
        // Both sides of a pair carry one time, whatever the seconds the login took between them.
        for (const QString& folder : {local.path(), remote}) {
            // QDir::System is needed for the two links: they dangle, and QDir::Files alone leaves
            // dangling links out.
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System))
                QVERIFY(setModifiedSeconds(QFile::encodeName(folder + '/' + name), kFixtureSeconds));
        }
    }

    void remoteSpecNamesUserHostAndFolder_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("target"); // user, host, remote folder

        QTest::newRow("user, host and folder") << "alice@example.org:/srv/www" << true
                                               << QStringList{"alice", "example.org", "/srv/www"};
        // Without a colon the folder already in the target stays, here "/r"; with a colon and
        // nothing after it, as in the next row, the folder becomes empty.
        QTest::newRow("user and host keep the folder") << "bob@host" << true << QStringList{"bob", "host", "/r"};
        QTest::newRow("an empty folder") << "c@h:" << true << QStringList{"c", "h", ""};
        // A refused spec changes nothing, so the target still reads as the test preset it: u, h
        // and /r.
        QTest::newRow("no user before the at sign") << "@host:/x" << false << QStringList{"u", "h", "/r"};
        QTest::newRow("no at sign") << "host:/x" << false << QStringList{"u", "h", "/r"};
    }

    void remoteSpecNamesUserHostAndFolder()
    {
        QFETCH(QString, spec);
        QFETCH(bool, named);
        QFETCH(QStringList, target);
        // Each field starts with a value of its own, which shows what readRemoteSpec leaves alone.
        // Port and local folder are no part of a spec and must survive good and bad input alike.
        SftpTarget read{"h", 2222, "u", "/r", "/local"};
        QCOMPARE(SftpCompareController::readRemoteSpec(spec, &read), named);
        QCOMPARE((QStringList{read.user, read.host, read.remoteDir}), target);
        QCOMPARE(read.port, 2222);
        QCOMPARE(read.localDir, "/local");
        // A spec without a colon took its folder from the target, so writing it back need not give
        // the same text; only specs that name a folder must round-trip.
        if (named && spec.contains(':'))
            QCOMPARE(SftpCompareController::remoteSpec(read), spec);
    }

    void aCompareNeedsItsInputsBeforeConnecting_data()
    {
        QTest::addColumn<QStringList>("target"); // host, user, local folder
        QTest::addColumn<QString>("status");

        QTest::newRow("nothing") << QStringList{"", "", ""} << "Enter host, user, and local folder";
        QTest::newRow("no user") << QStringList{"h", "", "."} << "Enter host, user, and local folder";
        QTest::newRow("no local folder") << QStringList{"h", "u", ""} << "Enter host, user, and local folder";
        QTest::newRow("a local file") << QStringList{"h", "u", "same.txt"} << "Local path is not a folder";
        QTest::newRow("a missing local folder") << QStringList{"h", "u", "gone"} << "Local path is not a folder";
    }

    // The refusal comes within startCompare itself: the status is there on return, and busyChanged
    // has not fired even for a moment.
    void aCompareNeedsItsInputsBeforeConnecting()
    {
        QFETCH(QStringList, target);
        QFETCH(QString, status);
        SftpCompareController sftp;
        QSignalSpy busy(&sftp, &SftpCompareController::busyChanged);
        // "." stands for the fixture folder and other names are looked up inside it. An empty name
        // is handled apart, since filePath would turn it into the folder itself.
        const QString localDir = target.at(2) == "." ? local.path()
                                 : target.at(2).isEmpty() ? QString()
                                                          : local.filePath(target.at(2));
        sftp.startCompare({target.at(0), 22, target.at(1), "/", localDir});
        QCOMPARE(sftp.statusText(), status);
        QVERIFY(!sftp.isBusy());
        QCOMPARE(busy.count(), 0);
    }

    // A cancel raised before ssh ends makes its outcome a cancel, whether or not anything listens.
    void cancelSaysSoAndShowsNothing()
    {
        SftpCompareController sftp;
        QSignalSpy finished(&sftp, &SftpCompareController::comparisonFinished);
        QSignalSpy rowsChanged(&sftp, &SftpCompareController::rowsChanged);
        sftp.startCompare({"127.0.0.1", sshdProblem.isEmpty() ? sshd.port : 1, "nobody", "/", local.path()});
        sftp.cancel();
        // A cancel only asks the run to stop. The controller stays busy until the run has ended,
        // and only then reads "Cancelled".
        QVERIFY(sftp.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!sftp.isBusy(), 60000);
        QCOMPARE(sftp.statusText(), "Cancelled");
        // Counts cannot be negative, so a sum of 0 means that neither signal fired.
        QCOMPARE(finished.count() + rowsChanged.count(), 0);
    }

    // One controller goes through a good compare, a failed one, a fetch, a pair of links and a
    // refused row. The order matters: the later steps open rows listed by the first compare and
    // count signals from the start.
    void comparesAndFetchesFromWhereItListed()
    {
        if (!sshdProblem.isEmpty())
            QSKIP(qPrintable(sshdProblem));
        SftpCompareController sftp;
        QSignalSpy titles(&sftp, &SftpCompareController::tabTitleChanged);
        QSignalSpy finished(&sftp, &SftpCompareController::comparisonFinished);
        QSignalSpy opened(&sftp, &SftpCompareController::openTextCompare);
        sftp.startCompare(target("remote"));
        QVERIFY(sftp.isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!sftp.isBusy(), 60000);
        using Status = SftpCompareRow::Status;
        // diff.txt has 6 bytes here and 15 there, so size alone tells the two apart. same.txt is
        // Same because bytes and modification times both agree.
        QCOMPARE(rowsOf(sftp), (QStringList{rowText("diff.txt", Status::DifferentSize),
                                            rowText("ln", Status::DifferentTarget),
                                            rowText("local-only.txt", Status::LocalOnly),
                                            rowText("remote-only.txt", Status::RemoteOnly),
                                            rowText("same.txt", Status::Same)}));
        // Links count as files, which makes 4 on each side. Three names are shared, so 4 + 4 - 3
        // gives the five rows above.
        QVERIFY(sftp.statusText().startsWith("Compare finished — 4 local file(s), 4 remote file(s)."));
        QCOMPARE(titles.last().first().toString(), "SFTP 127.0.0.1");
        QCOMPARE(finished.last(), (QVariantList{local.path(), sshd.user + "@127.0.0.1:remote"}));

        // A failed compare leaves the rows, and where a fetch goes, as they were.
        sftp.startCompare(target("no such folder"));
        QTRY_VERIFY_WITH_TIMEOUT(!sftp.isBusy(), 60000);
        QCOMPARE(sftp.statusText(), "Remote folder not found: no such folder");
        QCOMPARE(sftp.rows().size(), 5);
        // The failed compare asked for another folder, yet the listed target still names the one
        // the rows came from. The fetch below depends on that.
        QCOMPARE(sftp.listedTarget().remoteDir, "remote");
        QCOMPARE(finished.count(), 1);

        // The fetch runs in the background: the status names the remote file at once, and
        // openTextCompare follows when the run is over.
        sftp.openRow(rowOf(sftp, "diff.txt"));
        QCOMPARE(sftp.statusText(), "Fetching remote/diff.txt…");
        QTRY_VERIFY_WITH_TIMEOUT(!sftp.isBusy(), 60000);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.last().at(0).toString(), local.filePath("diff.txt"));
        // The second argument is the path of the fetched copy, so its content is checked, not its
        // name.
        QCOMPARE(readTestFile(opened.last().at(1).toString()), QByteArray("remote version\n"));
        QVERIFY(sftp.statusText().isEmpty());

        // Links on both sides open as their target texts, and nothing is fetched.
        sftp.openRow(rowOf(sftp, "ln"));
        QVERIFY(!sftp.isBusy());
        QCOMPARE(opened.count(), 2);
        QCOMPARE(readTestFile(opened.last().at(0).toString()), QByteArray("local-target"));
        QCOMPARE(readTestFile(opened.last().at(1).toString()), QByteArray("remote-target"));

        // With no local file to set against it, the row is refused before any fetch starts, and
        // the count of opened compares stays at 2.
        sftp.openRow(rowOf(sftp, "remote-only.txt"));
        QVERIFY(!sftp.isBusy());
        QCOMPARE(sftp.statusText(), "Local file missing; cannot run text compare");
        QCOMPARE(opened.count(), 2);
    }

    // The second start comes while the first run is still busy, so two runs overlap and only the
    // later one may report.
    void aNewerCompareDropsTheStaleOne()
    {
        if (!sshdProblem.isEmpty())
            QSKIP(qPrintable(sshdProblem));
        SftpCompareController sftp;
        QSignalSpy finished(&sftp, &SftpCompareController::comparisonFinished);
        sftp.startCompare(target("remote"));
        sftp.startCompare(target("empty"));
        QTRY_VERIFY_WITH_TIMEOUT(!sftp.isBusy(), 60000);
        // The first compare's answer, were it delivered late, would be in by the end of its thread.
        QVERIFY(waitForEveryRunToEnd());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(1).toString(), sshd.user + "@127.0.0.1:empty");
        // The "remote" folder would have given five rows of mixed status; four LocalOnly rows can
        // only come from "empty".
        QCOMPARE(sftp.rows().size(), 4);
        for (const SftpCompareRow& row : sftp.rows())
            QCOMPARE(row.status, SftpCompareRow::Status::LocalOnly);
    }

private:
    // A target on the loopback server with the local fixture folder; remoteDir is relative to the
    // login's home.
    SftpTarget target(const QString& remoteDir) const
    {
        return {"127.0.0.1", sshd.port, sshd.user, remoteDir, local.path()};
    }

    LoopbackSshd sshd;
    // Empty while the server runs, else the reason it does not, shown when a test skips.
    QString sshdProblem;
    QTemporaryDir local;
    QString remote;
};

// The class uses Q_OBJECT in a source file, so its moc output has to be included below.
QTEST_MAIN(SftpCompareControllerTest)
#include "tst_sftpcomparecontroller.moc"
