/*
 * Runs ExternalOpener against small shell scripts placed first on PATH, so that a launch leaves
 * its arguments in a log file and opens nothing. initTestCase builds the scripts and the
 * environment once, and init removes the two shared logs before each test. The launched program
 * writes its log in its own time, so the tests poll for the expected text. Environment and script
 * folder are shared by the slots, so a test that changes them has to put them back.
 */
#include "platform/widgets/ExternalOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A stand-in program that writes its arguments, one a line, to `log`: harmless, and it shows
// what reached it.
bool writeRecorder(const QString& path, const QString& log)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The script writes to a .part file and then renames it, so a polling reader finds either no
    // log or a complete one.
    file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(log).toUtf8());
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A missing log reads as empty text, which lets QTRY_COMPARE keep polling until the script has
// renamed its file into place.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class ExternalOpenerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString openerLog;
    QString editorLog;

private slots:
    void initTestCase()
    {
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        openerLog = dir.filePath(QStringLiteral("opener.log"));
        editorLog = dir.filePath(QStringLiteral("editor.log"));
        QVERIFY(writeRecorder(bin + QStringLiteral("/xdg-open"), openerLog));
        QVERIFY(writeRecorder(bin + QStringLiteral("/fake-editor"), editorLog));
        // The script folder goes in front of the inherited PATH: the fake xdg-open is found first,
        // and the scripts can still find mv.
        qputenv("PATH", (bin + QLatin1Char(':') + qEnvironmentVariable("PATH")).toLocal8Bit());
        // No session bus: the file manager is reached through the opener of folders.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ombrelayne-test-bus");
        qunsetenv("VISUAL");
        qputenv("EDITOR", (bin + QStringLiteral("/fake-editor")).toLocal8Bit());
    }

    void init()
    {
        // A log left by an earlier test could satisfy the next one's comparison before its own
        // program has run.
        QFile::remove(openerLog);
        QFile::remove(editorLog);
    }

    void defaultApplicationGetsThePath()
    {
        ExternalOpener opener;
        // A shell would split this name at the blanks and the semicolon and expand $(blanks). One
        // unchanged line in the log shows that it arrived as a single argument.
        const QString path = dir.filePath(QStringLiteral("a file; with $(blanks).txt"));
        opener.openWithDefault(path);
        QTRY_COMPARE(readAll(openerLog), path + QLatin1Char('\n'));
    }

    void fileManagerShowsTheFolder()
    {
        ExternalOpener opener;
        // The test creates neither sub nor x.txt, so the expected folder follows from the path
        // alone.
        opener.showInFileManager(dir.filePath(QStringLiteral("sub/x.txt")));
        QTRY_COMPARE(readAll(openerLog), dir.filePath(QStringLiteral("sub")) + QLatin1Char('\n'));
    }

    void editorsAreTheUsersEditor()
    {
        ExternalOpener opener;
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        opener.openInTextEditor(path);
        QTRY_COMPARE(readAll(editorLog), path + QLatin1Char('\n'));
        // Both calls expect the same text, so without this the second comparison would pass on the
        // first call's log.
        QFile::remove(editorLog);
        opener.openInRichTextEditor(path);
        QTRY_COMPARE(readAll(editorLog), path + QLatin1Char('\n'));
    }

    // A terminal editor would have nothing to show in started alone: the desktop's terminal
    // runs it, with the file.
    void aTerminalEditorRunsInTheTerminal()
    {
        const QString bin = dir.filePath(QStringLiteral("bin"));
        const QString terminalLog = dir.filePath(QStringLiteral("terminal.log"));
        QVERIFY(writeRecorder(bin + QStringLiteral("/x-terminal-emulator"), terminalLog));
        // The fake terminal records its arguments without running them, so this script needs to be
        // found but is not expected to write its log.
        QVERIFY(writeRecorder(bin + QStringLiteral("/vim"), editorLog));
        const QByteArray editor = qgetenv("EDITOR");
        qputenv("EDITOR", "vim");
        ExternalOpener opener;
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        opener.openInTextEditor(path);
        // Put back before the comparison, which leaves the slot on failure and would otherwise
        // keep vim set for later tests.
        qputenv("EDITOR", editor);
        // EDITOR held the bare name vim, yet the terminal must receive the full path found on
        // PATH, after -e and before the file.
        QTRY_COMPARE(readAll(terminalLog), QStringLiteral("-e\n%1/vim\n%2\n").arg(bin, path));
        // Left in place, the fake terminal would be found by tests that run later.
        QVERIFY(QFile::remove(bin + QStringLiteral("/x-terminal-emulator")));
    }

    void runnableFiles()
    {
        const QString script = dir.filePath(QStringLiteral("bin/xdg-open"));
        QVERIFY(ExternalOpener::defaultOpenRunsFile(script));
        const QString text = dir.filePath(QStringLiteral("plain.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!ExternalOpener::defaultOpenRunsFile(text));
        // A folder normally carries execute permission too, but must not count as a file that
        // would be run.
        QVERIFY(!ExternalOpener::defaultOpenRunsFile(dir.path()));
        const QString entry = dir.filePath(QStringLiteral("launcher.desktop"));
        // The copy is as empty and non-executable as plain.txt, so the .desktop suffix alone makes
        // the answer differ.
        QVERIFY(QFile::copy(text, entry));
        QVERIFY(ExternalOpener::defaultOpenRunsFile(entry));
    }
};

QTEST_GUILESS_MAIN(ExternalOpenerTest)
#include "tst_externalopener.moc"
