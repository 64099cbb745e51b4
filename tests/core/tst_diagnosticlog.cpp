/*
 * Checks the diagnostic log through the real file on disk: its place, who may read it, the session
 * banner, appends from several threads, and a path that cannot be written. The application name is
 * set once before the tests, since the path is derived from it. The log is removed before each
 * test and each data row, so line counts start from nothing. Tests write through the two logging
 * calls, then read back with logLines() or stat().
 */
#include "core/DiagnosticLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

#include <sys/stat.h>

class TestDiagnosticLog : public QObject
{
    Q_OBJECT

private:
    static QStringList logLines()
    {
        // A log that cannot be opened reads as no lines, so its absence shows as a wrong count in
        // the caller. Skipping empty parts keeps the newline at the end from counting as one more
        // line.
        QFile file(diagnosticLogFilePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Sorrelquintair")); }
    void init() { QFile::remove(diagnosticLogFilePath()); }

    void lives_below_the_local_data_folder()
    {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QCOMPARE(diagnosticLogFilePath(), base + QStringLiteral("/Ombrelayne/folder-drop.log"));
        QVERIFY(base.endsWith(QStringLiteral("Sorrelquintair")));
    }

    // The log names the files the user dropped: it and the folders made for it are readable by the
    // owner alone whatever the umask allows, and a log others could read is narrowed on its next line.
    void theLogIsTheOwnersAlone_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("made now") << false;
        QTest::newRow("left readable by all") << true;
    }
    void theLogIsTheOwnersAlone()
    {
        QFETCH(bool, existing);
        const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        // init() removes only the file; the folders must go too, or the modes checked below could
        // be those of folders an earlier test left.
        QDir(base).removeRecursively();
        // Under this umask a plain create gives at most 0644 for a file and 0755 for a folder, so
        // 0600 and 0700 below must come from the log code itself.
        const mode_t umaskBefore = ::umask(022);
        if (existing) {
            QVERIFY(QDir().mkpath(diagnosticLogDir()));
            QFile file(diagnosticLogFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(::chmod(QFile::encodeName(diagnosticLogFilePath()).constData(), 0644), 0);
        }
        appendDiagnosticLog(QStringLiteral("Session"), QStringLiteral("a line"));
        ::umask(umaskBefore);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(diagnosticLogFilePath()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        // In this row the test made the folders itself, so their modes tell nothing about the log.
        if (existing)
            return;
        for (const QString& folder : {base, diagnosticLogDir()}) {
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
        }
    }

    void sessionStartBanner()
    {
        logDiagnosticSessionStart(QStringLiteral("build x | Qt y | exe z"));
        appendDiagnosticLog(QStringLiteral("Session"),
                            QStringLiteral("Main window acceptDrops + app event filter enabled"));
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 4);
        // The stamp changes from run to run, so only its shape is checked; the capture keeps the
        // message after the tag for exact comparison.
        const QRegularExpression stamp(
            QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \| \[Session\] (.*)$)"));
        QStringList messages;
        for (const QString& line : lines) {
            const auto match = stamp.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            messages << match.captured(1);
        }
        QVERIFY(QRegularExpression(QStringLiteral(R"(^===== Ombrelayne 启动 \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d =====$)"))
                    .match(messages.at(0))
                    .hasMatch());
        QCOMPARE(messages.at(1), QStringLiteral("日志路径: ") + diagnosticLogFilePath());
        QCOMPARE(messages.at(2), QStringLiteral("build x | Qt y | exe z"));
        QCOMPARE(messages.at(3), QStringLiteral("Main window acceptDrops + app event filter enabled"));
    }

    void bannerWithoutExtra()
    {
        // An empty extra must add no line: a stamped line with no message would still be counted,
        // giving 3.
        logDiagnosticSessionStart(QString());
        QCOMPARE(logLines().size(), 2);
    }

    void concurrentAppendsGiveWholeLines()
    {
        constexpr int kThreads = 4;
        constexpr int kLinesEach = 1000;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value because the loop goes on changing t while the
            // threads run.
            threads.emplace_back(QThread::create([t] {
                for (int i = 0; i < kLinesEach; ++i)
                    appendDiagnosticLog(QStringLiteral("AppFilter"),
                                        QStringLiteral("thread %1 line %2 %3").arg(t).arg(i).arg(QString(40, QLatin1Char('x'))));
            }));
            threads.back()->start();
        }
        for (auto& thread : threads)
            QVERIFY(thread->wait(60000));
        const QStringList lines = logLines();
        // The count of 4000 shows that no line was lost; the pattern, anchored at both ends with
        // exactly 40 x's, shows that none was cut or mixed with another.
        QCOMPARE(lines.size(), kThreads * kLinesEach);
        const QRegularExpression whole(
            QStringLiteral(R"(^\S+ \S+ \| \[AppFilter\] thread \d line \d+ x{40}$)"));
        for (const QString& line : lines)
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
    }

    void unwritableLogIsSkippedSilently()
    {
        appendDiagnosticLog(QStringLiteral("Session"), QStringLiteral("first"));
        // A folder where the log file should be cannot be written even by root, whom file
        // permissions would not stop.
        const QString path = diagnosticLogFilePath();
        const QString keptAside = path + QStringLiteral(".aside");
        QVERIFY(QFile::rename(path, keptAside));
        QVERIFY(QDir().mkdir(path));
        appendDiagnosticLog(QStringLiteral("Session"), QStringLiteral("second"));
        // rmdir succeeds only on an empty folder, so this also shows that the failed append left
        // nothing inside.
        QVERIFY(QDir().rmdir(path));
        QVERIFY(QFile::rename(keptAside, path));
        QCOMPARE(logLines().size(), 1);
        QVERIFY(logLines().value(0).endsWith(QStringLiteral("first")));
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticLog)
#include "tst_diagnosticlog.moc"
