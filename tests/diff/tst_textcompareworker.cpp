#include "diff/TextCompareWorker.h"
#include "diff/TextEncoding.h"
#include "diff/TextPipeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

// A stand-in for the text compare tool: it records what reaches it into a log that outlives it.
class FakeTool : public QObject, public TextCompareReceiver
{
    Q_OBJECT
public:
    explicit FakeTool(std::shared_ptr<QStringList> log) : m_log(std::move(log)) {}

    int generation = 1;

    int textCompareGeneration() const override { return generation; }

    void onTextCompareFinished(int runGeneration, QList<DiffLine> diff, QString leftPath, QString rightPath,
                               QString encodingLabel, QString leftSuffix, QString rightSuffix, bool cancelled,
                               QByteArray leftRaw, QByteArray rightRaw) override
    {
        QStringList rows;
        for (const DiffLine& row : diff)
            rows << QStringLiteral("%1:%2|%3").arg(row.kind).arg(row.leftText, row.rightText);
        *m_log << QStringLiteral("finished %1").arg(runGeneration) << encodingLabel << rows.join(QLatin1Char(' '))
               << QStringLiteral("%1 %2").arg(QFileInfo(leftPath).fileName(), QFileInfo(rightPath).fileName())
               << QStringLiteral("suffixes %1 %2").arg(leftSuffix, rightSuffix)
               << QStringLiteral("raw %1 %2").arg(leftRaw.size()).arg(rightRaw.size())
               << QStringLiteral("cancelled %1").arg(cancelled);
    }

    void onTextCompareFailed(int runGeneration, const QString& message) override
    {
        *m_log << QStringLiteral("failed %1: %2").arg(runGeneration).arg(message);
    }

private:
    std::shared_ptr<QStringList> m_log;
};

// How a side is given to the run.
enum SideMode { Present, NotPresent, Unreadable };

class TestTextCompareWorker : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString sidePath(const QString& name, const QByteArray& content, SideMode mode)
    {
        const QString path = m_dir.filePath(name);
        if (mode == Present) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write the fixture %s", qPrintable(path));
        }
        return mode == NotPresent ? QString() : path;
    }

    // Runs the job on its own thread, waits for it, then lets queued deliveries arrive.
    static void runToEnd(const TextCompareJob& job)
    {
        QPointer<QThread> thread = startTextCompareThread(job);
        QVERIFY(thread);
        QVERIFY(thread->wait(20000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void reports_data()
    {
        QTest::addColumn<QByteArray>("leftContent");
        QTest::addColumn<int>("leftMode");
        QTest::addColumn<QByteArray>("rightContent");
        QTest::addColumn<int>("rightMode");
        QTest::addColumn<bool>("cancelFirst");
        QTest::addColumn<int>("toolGeneration");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("left side missing")
            << QByteArray() << int(NotPresent) << QByteArray("one\ntwo\n") << int(Present) << false << 7
            << QStringList{"finished 7", "Left: Missing [-] | Right: ASCII [LF]", "1:|one 1:|two", " right.TXT",
                           "suffixes  TXT", "raw 0 8", "cancelled 0"};
        QTest::newRow("empty right file")
            << QByteArray("a\n") << int(Present) << QByteArray() << int(Present) << false << 7
            << QStringList{"finished 7", "Left: ASCII [LF] | Right: ASCII [N/A]", "2:c|", "left.c right.TXT",
                           "suffixes c TXT", "raw 2 0", "cancelled 0"};
        QTest::newRow("decoded, rewritten by the rules and compared")
            << QByteArray("x ab\r\n\xE4\xB8\xAD\r\n") << int(Present) << QByteArray("x cc\n\xE4\xB8\xAD\r\n")
            << int(Present) << false << 7
            << QStringList{"finished 7", "Left: UTF-8 [CRLF] | Right: UTF-8 [Mixed]",
                           QStringLiteral("0:x cc|x cc 0:中|中"), "left.c right.TXT", "suffixes c TXT", "raw 11 10",
                           "cancelled 0"};
        QTest::newRow("cancelled before it starts")
            << QByteArray("a") << int(Present) << QByteArray("b") << int(Present) << true << 7
            << QStringList{"failed 7: Compare cancelled"};
        QTest::newRow("left file cannot be opened")
            << QByteArray() << int(Unreadable) << QByteArray("b") << int(Present) << false << 7
            << QStringList{"failed 7: Cannot open left file: LEFT"};
        QTest::newRow("right file cannot be opened")
            << QByteArray("a") << int(Present) << QByteArray() << int(Unreadable) << false << 7
            << QStringList{"failed 7: Cannot open right file: RIGHT"};
        QTest::newRow("stale result") << QByteArray("a") << int(Present) << QByteArray("b") << int(Present) << false
                                      << 8 << QStringList();
        QTest::newRow("stale error") << QByteArray("a") << int(Present) << QByteArray("b") << int(Present) << true
                                     << 8 << QStringList();
    }

    void reports()
    {
        QFETCH(QByteArray, leftContent);
        QFETCH(int, leftMode);
        QFETCH(QByteArray, rightContent);
        QFETCH(int, rightMode);
        QFETCH(bool, cancelFirst);
        QFETCH(int, toolGeneration);
        QFETCH(QStringList, expected);

        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        QDir(m_dir.path()).mkpath(row);
        auto log = std::make_shared<QStringList>();
        FakeTool tool(log);
        tool.generation = toolGeneration;

        TextCompareJob job;
        job.widget = &tool;
        job.leftPath = sidePath(row + QStringLiteral("/left.c"), leftContent, SideMode(leftMode));
        job.rightPath = sidePath(row + QStringLiteral("/right.TXT"), rightContent, SideMode(rightMode));
        job.leftPresent = leftMode != NotPresent;
        job.rightPresent = rightMode != NotPresent;
        job.leftFind = QStringList{"a", "", "b"};
        job.leftWith = QStringList{"b", "z", "c"};
        job.cancel = std::make_shared<CancelFlag>(cancelFirst);
        job.generation = 7;
        runToEnd(job);

        for (QString& line : expected)
            line.replace(QLatin1String("LEFT"), job.leftPath).replace(QLatin1String("RIGHT"), job.rightPath);
        QCOMPARE(*log, expected);
    }

    // Large sides are decoded on two threads at once; each must still get its own encoding,
    // line endings and rules. The right side is read as ASCII though it looks like UTF-8.
    void largeSidesKeepTheirOwnSettings()
    {
        QByteArray leftContent;
        QByteArray rightContent;
        for (int k = 0; k < 40000; ++k) {
            leftContent += QByteArray("line ") + QByteArray::number(k % 997) + " ab \xE4\xB8\xAD\r\n";
            rightContent += QByteArray("line ") + QByteArray::number(k % 991) + " ab \xC3\xA9\n";
        }
        auto log = std::make_shared<QStringList>();
        FakeTool tool(log);
        TextCompareJob job;
        job.widget = &tool;
        job.leftPath = sidePath(QStringLiteral("large-left.txt"), leftContent, Present);
        job.rightPath = sidePath(QStringLiteral("large-right.txt"), rightContent, Present);
        job.leftPresent = job.rightPresent = true;
        job.rightEncodingId = QStringLiteral("ASCII");
        job.leftFind = QStringList{"ab"};
        job.leftWith = QStringList{"cd"};
        job.rightFind = QStringList{"line 1"};
        job.cancel = std::make_shared<CancelFlag>(false);
        job.generation = 1;
        runToEnd(job);

        QStringList leftLines = decodeCompareLines(leftContent, QStringLiteral("auto"));
        QStringList rightLines = decodeCompareLines(rightContent, QStringLiteral("ASCII"));
        applyReplacementRules(&leftLines, job.leftFind, job.leftWith);
        applyReplacementRules(&rightLines, job.rightFind, job.rightWith);
        QStringList expectedLog;
        FakeTool reference(std::shared_ptr<QStringList>(&expectedLog, [](QStringList*) {}));
        reference.onTextCompareFinished(1, computeTextDiff(leftLines, rightLines, job.settings), job.leftPath,
                                        job.rightPath, QStringLiteral("Left: UTF-8 [CRLF] | Right: UTF-8 [LF]"),
                                        QStringLiteral("txt"), QStringLiteral("txt"), false, leftContent, rightContent);
        QCOMPARE(*log, expectedLog);
    }

    // Closing the tool while its run goes on: the run finishes and nothing reaches the tool.
    void destroyedToolGetsNothing()
    {
        auto log = std::make_shared<QStringList>();
        auto* tool = new FakeTool(log);
        TextCompareJob job;
        job.widget = tool;
        job.rightPath = sidePath(QStringLiteral("gone.txt"), QByteArray("a\nb\n"), Present);
        job.rightPresent = true;
        job.cancel = std::make_shared<CancelFlag>(false);
        job.generation = 1;
        QPointer<QThread> thread = startTextCompareThread(job);
        delete tool;
        QVERIFY(thread->wait(20000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(log->isEmpty());
    }

    void lineEndings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("summary");
        QTest::newRow("empty") << QByteArray() << "N/A";
        QTest::newRow("one line, no ending") << QByteArray("a") << "N/A";
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "CRLF";
        QTest::newRow("LF") << QByteArray("a\nb") << "LF";
        QTest::newRow("CR, also at the very end") << QByteArray("a\rb\r") << "CR";
        QTest::newRow("CR LF and one lone LF") << QByteArray("a\r\nb\r\nc\n") << "Mixed";
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\n") << "Mixed";
        QTest::newRow("UTF-16 LE with CR LF") << QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8) << "CRLF";
        QTest::newRow("UTF-16 BE with LF") << QByteArray("\xFE\xFF\0a\0\n", 6) << "LF";
    }

    void lineEndings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, summary);
        QCOMPARE(summarizeLineEndings(bytes), summary);
    }

    void replacementRules_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("find");
        QTest::addColumn<QStringList>("with");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("later rules see earlier results")
            << QStringList{"ab", "b"} << QStringList{"a", "b"} << QStringList{"b", "c"} << QStringList{"cc", "c"};
        QTest::newRow("empty find skipped") << QStringList{"ab"} << QStringList{"", "a"} << QStringList{"x", "y"}
                                            << QStringList{"yb"};
        QTest::newRow("missing replacement deletes") << QStringList{"a-b-c"} << QStringList{"-"} << QStringList()
                                                     << QStringList{"abc"};
        QTest::newRow("case-sensitive plain text") << QStringList{"A.a.a"} << QStringList{"a."}
                                                   << QStringList{"[.]"} << QStringList{"A.[.]a"};
        QTest::newRow("line feed stays inside its line")
            << QStringList{"a;b", "c"} << QStringList{";"} << QStringList{"\n"} << QStringList{"a\nb", "c"};
        QTest::newRow("no rules") << QStringList{"a"} << QStringList() << QStringList{"x"} << QStringList{"a"};
    }

    void replacementRules()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, find);
        QFETCH(QStringList, with);
        QFETCH(QStringList, expected);
        applyReplacementRules(&lines, find, with);
        QCOMPARE(lines, expected);
        applyReplacementRules(nullptr, find, with);
    }
};

QTEST_GUILESS_MAIN(TestTextCompareWorker)
#include "tst_textcompareworker.moc"
