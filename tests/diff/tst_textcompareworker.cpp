#include "diff/TextCompareWorker.h"
#include "OtherAccount.h"
#include "diff/TextEncoding.h"
#include "diff/TextPipeline.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <sys/stat.h>

namespace {

// An outcome as lines of text, so that a comparison shows what differs.
QStringList describe(const TextCompareOutcome& outcome)
{
    if (!outcome.failure.isEmpty())
        return {QStringLiteral("failed: %1").arg(outcome.failure)};
    QStringList rows;
    for (const DiffLine& row : outcome.rows)
        rows << QStringLiteral("%1:%2|%3").arg(int(row.kind)).arg(row.text[Side::Left], row.text[Side::Right]);
    return {outcome.header, rows.join(QLatin1Char(' ')),
            QStringLiteral("%1 %2").arg(QFileInfo(outcome.paths[Side::Left]).fileName(),
                                        QFileInfo(outcome.paths[Side::Right]).fileName()),
            QStringLiteral("suffixes %1 %2").arg(outcome.suffixes[Side::Left], outcome.suffixes[Side::Right]),
            QStringLiteral("bytes %1 %2, marks %3 %4, replaced %5 %6")
                .arg(outcome.bytes[Side::Left].size)
                .arg(outcome.bytes[Side::Right].size)
                .arg(outcome.bytes[Side::Left].byteOrderMark)
                .arg(outcome.bytes[Side::Right].byteOrderMark)
                .arg(outcome.bytes[Side::Left].decodeReport.bytesReplaced)
                .arg(outcome.bytes[Side::Right].decodeReport.bytesReplaced),
            QStringLiteral("cancelled %1").arg(outcome.cancelled)};
}

} // namespace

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

    // A job on two present files holding these texts.
    TextCompareJob jobOn(const QString& name, const QByteArray& left, const QByteArray& right)
    {
        TextCompareJob job;
        job.paths[Side::Left] = sidePath(name + QStringLiteral("-left.txt"), left, Present);
        job.paths[Side::Right] = sidePath(name + QStringLiteral("-right.txt"), right, Present);
        job.present = {{true, true}};
        return job;
    }

    static TextSessionSettings mixedWidthSettings(const QString& options)
    {
        TextSessionSettings settings;
        if (options == QLatin1String("strict")) {
            settings.ignoreWhitespace = false;
            settings.applyIgnoreFlags();
        } else if (options == QLatin1String("case")) {
            settings.ignoreCase = true;
            settings.applyIgnoreFlags();
        } else if (options == QLatin1String("loose")) {
            settings.importantEverythingElse = false;
            settings.ignoreBlankLines = true;
            settings.ignoreLineEndings = true;
            settings.applyIgnoreFlags();
        } else if (options == QLatin1String("rules")) {
            settings.unimportantText = QStringList{QStringLiteral("^// \\d+ inserted"), QStringLiteral("INSERTED")};
        } else if (options == QLatin1String("unaligned")) {
            settings.alignAlgorithm = 3;
        }
        return settings;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // With line endings counted, a line whose break differs is a changed line; without, files
    // that differ in their breaks only are equal. A missing final break is no line ending.
    void lineEndingsCount_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<bool>("loose");    // case and trailing whitespace unimportant
        QTest::addColumn<QString>("kinds"); // each row's kind

        const QByteArray crlf("one\r\ntwo\r\nthree\r\n");
        const QByteArray lf("one\ntwo\nthree\n");
        QTest::newRow("CR LF against LF, counted") << crlf << lf << true << false << "333";
        QTest::newRow("CR LF against LF, not counted") << crlf << lf << false << false << "000";
        QTest::newRow("CR against CR LF, counted") << QByteArray("one\rtwo\rthree\r") << crlf << true << false << "333";
        QTest::newRow("one CR LF line among LF lines") << QByteArray("one\ntwo\r\nthree\n") << lf << true << false << "030";
        QTest::newRow("the same breaks on both sides") << crlf << crlf << true << false << "000";
        QTest::newRow("a missing final break") << QByteArray("one\r\ntwo\r\nthree") << crlf << true << false << "000";
        QTest::newRow("CR LF against LF, whitespace and case ignored")
            << QByteArray("One \r\ntwo\r\n") << QByteArray("one\ntwo\n") << true << true << "33";
    }

    void lineEndingsCount()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(bool, counted);
        QFETCH(bool, loose);
        QFETCH(QString, kinds);
        TextCompareJob job = jobOn(QStringLiteral("endings"), left, right);
        job.settings.compareLineEndings = counted;
        if (loose) {
            job.settings.importantCharacterCase = false;
            job.settings.importantTrailingWhitespace = false;
        }
        const CancelFlag cancel(false);
        const TextCompareOutcome outcome = textCompareWorker(job, &cancel);
        QString found;
        for (const DiffLine& row : outcome.rows)
            found += QString::number(int(row.kind));
        QCOMPARE(found, kinds);
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("leftContent");
        QTest::addColumn<int>("leftMode");
        QTest::addColumn<QByteArray>("rightContent");
        QTest::addColumn<int>("rightMode");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("left side missing")
            << QByteArray() << int(NotPresent) << QByteArray("one\ntwo\n") << int(Present)
            << QStringList{"Left: Missing [-] | Right: ASCII [LF]", "1:|one 1:|two", " right.TXT", "suffixes  TXT",
                           "bytes 0 8, marks 0 0, replaced 0 0", "cancelled 0"};
        QTest::newRow("empty right file")
            << QByteArray("a\n") << int(Present) << QByteArray() << int(Present)
            << QStringList{"Left: ASCII [LF] | Right: ASCII [N/A]", "2:a|", "left.c right.TXT", "suffixes c TXT",
                           "bytes 2 0, marks 0 0, replaced 0 0", "cancelled 0"};
        // The rules shape what is compared; the rows hold the user's text.
        QTest::newRow("decoded, rewritten by the rules and compared")
            << QByteArray("x ab\r\n\xE4\xB8\xAD\r\n") << int(Present) << QByteArray("x cc\r\n\xE4\xB8\xAD\n")
            << int(Present)
            << QStringList{"Left: UTF-8 [CRLF] | Right: UTF-8 [Mixed]", QStringLiteral("0:x ab|x cc 3:中|中"),
                           "left.c right.TXT", "suffixes c TXT", "bytes 11 10, marks 0 0, replaced 0 0", "cancelled 0"};
        // What a save needs of the bytes is kept, not the bytes.
        QTest::newRow("a byte order mark, and bytes that do not decode")
            << QByteArray("\xEF\xBB\xBF" "a\n") << int(Present) << QByteArray("\xD6\xD0\xCE\xC4\n\x94\x39") << int(Present)
            << QStringList{"Left: UTF-8 BOM [LF] | Right: ANSI (detected, not sure) [LF]",
                           QStringLiteral("2:a| 1:|\u4E2D\u6587 1:|") + QChar(char16_t(0xDC94)) + "9",
                           "left.c right.TXT", "suffixes c TXT", "bytes 5 7, marks 1 0, replaced 0 0", "cancelled 0"};
        // A stray DEL among the characters of a two-byte run: the rest of the run still reads.
        QTest::newRow("ISO-2022-JP with a stray byte")
            << QByteArray("a\n") << int(Present) << QByteArray("\x1B$BF|\x7FK\\\x1B(B\n") << int(Present)
            << QStringList{"Left: ASCII [LF] | Right: ISO-2022-JP (detected, not sure) [LF]",
                           QStringLiteral("2:a| 1:|\u65E5") + QChar(char16_t(0xDC7F)) + QStringLiteral("\u672C"),
                           "left.c right.TXT", "suffixes c TXT", "bytes 2 12, marks 0 0, replaced 0 0", "cancelled 0"};
        QTest::newRow("left file cannot be opened")
            << QByteArray() << int(Unreadable) << QByteArray("b") << int(Present)
            << QStringList{"failed: Cannot open left file: LEFT (No such file or directory)"};
        QTest::newRow("right file cannot be opened")
            << QByteArray("a") << int(Present) << QByteArray() << int(Unreadable)
            << QStringList{"failed: Cannot open right file: RIGHT (No such file or directory)"};
    }

    // Two files whose bytes differ are never shown equal, though they read as the same text: a
    // character in another form of the converter's table, or escapes that switch character sets
    // otherwise, mark their line changed. Read in different encodings, the sides compare by text.
    void bytesThatDifferNeverCompareEqual_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QString>("leftEncoding");
        QTest::addColumn<QString>("rightEncoding");
        QTest::addColumn<QString>("kinds"); // of the rows, in order
        const auto tail = QByteArray("one\ntwo\n");
        // 私は髙橋, 髙 written where NEC put it (EEE0) and where IBM did (FBFC), which Windows writes.
        QTest::newRow("Shift-JIS: NEC's form of a character beside the converter's")
            << tail + QByteArray::fromHex("8e8482cdeee08bb40a") << tail + QByteArray::fromHex("8e8482cdfbfc8bb40a")
            << "Shift-JIS" << "Shift-JIS" << "0 0 3";
        QTest::newRow("Shift-JIS: NEC's form on both sides")
            << tail + QByteArray::fromHex("8e8482cdeee08bb40a") << tail + QByteArray::fromHex("8e8482cdeee08bb40a")
            << "Shift-JIS" << "Shift-JIS" << "0 0 0";
        QTest::newRow("Shift-JIS beside UTF-8, by text")
            << tail + QByteArray::fromHex("eee00a") << tail + QStringLiteral("\u9AD9\n").toUtf8() << "Shift-JIS"
            << "UTF-8" << "0 0 0";
        // ESC ( J switches to JIS X 0201 Roman, where these letters are the same as in ASCII.
        QTest::newRow("ISO-2022-JP: ESC ( J beside ESC ( B")
            << QByteArray("\x1B$BF|\x1B(Jabc\none\n") << QByteArray("\x1B$BF|\x1B(Babc\none\n") << "ISO-2022-JP"
            << "ISO-2022-JP" << "3 0";
        QTest::newRow("ISO-2022-JP: ESC ( J on both sides")
            << QByteArray("\x1B$BF|\x1B(Jabc\none\n") << QByteArray("\x1B$BF|\x1B(Jabc\none\n") << "ISO-2022-JP"
            << "ISO-2022-JP" << "0 0";
        QTest::newRow("ISO-2022-JP detected: ESC ( J on the second line")
            << QByteArray("\x1B$BF|\x1B(Babc\n\x1B$BF|\x1B(Jabc\n")
            << QByteArray("\x1B$BF|\x1B(Babc\n\x1B$BF|\x1B(Babc\n") << "auto" << "auto" << "0 3";
    }

    void bytesThatDifferNeverCompareEqual()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QString, leftEncoding);
        QFETCH(QString, rightEncoding);
        QFETCH(QString, kinds);
        TextCompareJob job = jobOn(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')),
                                   left, right);
        job.encodingIds = {{leftEncoding, rightEncoding}};
        const TextCompareOutcome outcome = textCompareWorker(job, nullptr);
        QVERIFY2(outcome.failure.isEmpty(), qPrintable(outcome.failure));
        QStringList seen;
        for (const DiffLine& row : outcome.rows)
            seen << QString::number(int(row.kind));
        QCOMPARE(seen.join(QLatin1Char(' ')), kinds);
        // The rows hold the texts as read: alike where only the bytes differ.
        for (const DiffLine& row : outcome.rows) {
            if (row.kind == DiffLineKind::Modified)
                QCOMPARE(row.text[Side::Left], row.text[Side::Right]);
        }
    }

    // A file the account may not read is named with the side and the system's reason.
    void anUnreadableFileNamesTheSystemsReason()
    {
        const OtherAccount other;
        QVERIFY(other.isValid());
        const QString seen = other.run([root = other.folder()] {
            TextCompareJob job;
            job.paths = {{root + QStringLiteral("/left.txt"), root + QStringLiteral("/right.txt")}};
            job.present = {{true, true}};
            for (const QString& path : job.paths) {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write("a\n") != 2)
                    return QStringLiteral("<no fixture>");
            }
            QFile::setPermissions(job.paths[Side::Right], QFileDevice::WriteOwner);
            return textCompareWorker(job, nullptr).failure;
        });
        QCOMPARE(seen, QStringLiteral("Cannot open right file: %1/right.txt (Permission denied)").arg(other.folder()));
    }

    void outcomes()
    {
        QFETCH(QByteArray, leftContent);
        QFETCH(int, leftMode);
        QFETCH(QByteArray, rightContent);
        QFETCH(int, rightMode);
        QFETCH(QStringList, expected);

        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        QDir(m_dir.path()).mkpath(row);
        TextCompareJob job;
        job.paths[Side::Left] = sidePath(row + QStringLiteral("/left.c"), leftContent, SideMode(leftMode));
        job.paths[Side::Right] = sidePath(row + QStringLiteral("/right.TXT"), rightContent, SideMode(rightMode));
        job.present = {{leftMode != NotPresent, rightMode != NotPresent}};
        job.find[Side::Left] = QStringList{"a", "", "b"};
        job.with[Side::Left] = QStringList{"b", "z", "c"};
        const CancelFlag cancel(false);
        const TextCompareOutcome outcome = textCompareWorker(job, &cancel);

        for (QString& line : expected)
            line.replace(QLatin1String("LEFT"), job.paths[Side::Left]).replace(QLatin1String("RIGHT"), job.paths[Side::Right]);
        QCOMPARE(describe(outcome), expected);
        QCOMPARE(describe(textCompareWorker(job, nullptr)), expected);
    }

    // A flag raised before the run starts or while the files are read ends it without rows.
    void cancelBeforeThePipeline_data()
    {
        QTest::addColumn<bool>("raisedAtStart");
        QTest::newRow("raised before the start, nothing is read") << true;
        QTest::newRow("raised while the files are read") << false;
    }

    void cancelBeforeThePipeline()
    {
        QFETCH(bool, raisedAtStart);
        if (raisedAtStart) {
            CancelFlag cancel(true);
            TextCompareJob job;
            job.paths[Side::Left] = sidePath(QStringLiteral("cancel-left.txt"), "a\n", Present);
            job.paths[Side::Right] = sidePath(QStringLiteral("cancel-unreadable.txt"), {}, Unreadable);
            job.present = {{true, true}};
            QCOMPARE(describe(textCompareWorker(job, &cancel)), QStringList{"failed: Compare cancelled"});
            return;
        }
        // The flag goes up from another thread as the run starts; reading two files of 32 MiB takes
        // far longer than that, so the run sees it at its look after the reading. A run that saw
        // it only later (a very slow scheduler) is tried again.
        const QByteArray content(32 * 1024 * 1024, 'a');
        const TextCompareJob job = jobOn(QStringLiteral("cancel-read"), content, content);
        bool endedBeforeThePipeline = false;
        for (int attempt = 0; attempt < 5 && !endedBeforeThePipeline; ++attempt) {
            CancelFlag cancel(false);
            std::unique_ptr<QThread> raiser(QThread::create([&cancel] { cancel.store(true); }));
            raiser->start();
            const TextCompareOutcome outcome = textCompareWorker(job, &cancel);
            raiser->wait();
            endedBeforeThePipeline = outcome.failure == QLatin1String("Compare cancelled");
        }
        QVERIFY(endedBeforeThePipeline);
    }

    // A flag raised while the lines are compared ends the run at the pipeline's next step: the
    // outcome is marked cancelled and holds no rows. The flag goes up a little after the start,
    // when the run has read both files; many rules that never match keep the run in its
    // replacing far longer than that. A run that saw the flag before it had read both files (a
    // reading slowed by a busy machine) is tried again with the flag raised later.
    void cancelWhileComparingEndsWithoutRows()
    {
        QByteArray content;
        for (int k = 0; k < 50000; ++k)
            content += "line " + QByteArray::number(k) + " of the text that is compared\n";
        QStringList rules;
        for (int k = 0; k < 100; ++k)
            rules << QStringLiteral("never-%1").arg(k);
        unsigned long raiseAfterStartMs = 20;

        TextCompareJob job = jobOn(QStringLiteral("pipeline"), content, content);
        job.find = {{rules, rules}};
        bool markedCancelled = false;
        for (int attempt = 0; attempt < 5 && !markedCancelled; ++attempt, raiseAfterStartMs *= 2) {
            CancelFlag cancel(false);
            std::unique_ptr<QThread> raiser(QThread::create([&cancel, raiseAfterStartMs] {
                QThread::msleep(raiseAfterStartMs);
                cancel.store(true);
            }));
            raiser->start();
            const TextCompareOutcome outcome = textCompareWorker(job, &cancel);
            raiser->wait();
            if (outcome.failure == QLatin1String("Compare cancelled"))
                continue;
            QCOMPARE(outcome.failure, QString());
            QVERIFY(outcome.cancelled);
            QVERIFY(outcome.rows.isEmpty());
            QCOMPARE(outcome.bytes[Side::Right].size, content.size());
            markedCancelled = true;
        }
        QVERIFY(markedCancelled);
    }

    // Only regular files are read: a device would never end and the open of a pipe without a
    // writer would block the run where no cancel reaches it. Whether the side was counted present
    // or not, the run refuses it by name instead of calling it missing.
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("onTheLeft");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("failure");

        const QString special =
            QStringLiteral("failed: Not a regular file (a device, pipe or socket), so it is not opened: ");
        QTest::newRow("a named pipe on the left") << "FIFO" << true << true << special + "FIFO";
        QTest::newRow("a named pipe not counted present") << "FIFO" << false << false << special + "FIFO";
        QTest::newRow("an endless device") << "/dev/zero" << false << true << special + "/dev/zero";
        QTest::newRow("a folder") << "FOLDER" << true << false << "failed: Not a file but a folder: FOLDER";
    }

    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, onTheLeft);
        QFETCH(bool, present);
        QFETCH(QString, failure);

        const QString fifo = m_dir.filePath(QStringLiteral("refused-fifo"));
        if (!QFileInfo::exists(fifo) && mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            QSKIP("this file system cannot hold named pipes");
        if (!QFileInfo::exists(QStringLiteral("/dev/zero")))
            QSKIP("this system has no /dev/zero");
        path.replace(QLatin1String("FIFO"), fifo).replace(QLatin1String("FOLDER"), m_dir.path());
        failure.replace(QLatin1String("FIFO"), fifo).replace(QLatin1String("FOLDER"), m_dir.path());
        TextCompareJob job = jobOn(QStringLiteral("refused"), "a\n", "b\n");
        const Side side = onTheLeft ? Side::Left : Side::Right;
        job.paths[side] = path;
        job.present[side] = present;
        const CancelFlag cancel(false);
        QCOMPARE(describe(textCompareWorker(job, &cancel)), QStringList{failure});
    }

    // Large sides are decoded on two threads at once; each must still get its own encoding,
    // line endings and rules, and the rows the user's lines as read. The right side is read as ASCII though it looks like UTF-8.
    void largeSidesKeepTheirOwnSettings()
    {
        QByteArray leftContent;
        QByteArray rightContent;
        for (int k = 0; k < 40000; ++k) {
            leftContent += QByteArray("line ") + QByteArray::number(k % 997) + " ab \xE4\xB8\xAD\r\n";
            rightContent += QByteArray("line ") + QByteArray::number(k % 991) + " ab \xC3\xA9\n";
            if (k % 100 == 0)
                rightContent += "// note " + QByteArray::number(k) + "\n";
        }
        TextCompareJob job = jobOn(QStringLiteral("large"), leftContent, rightContent);
        job.encodingIds[Side::Right] = QStringLiteral("ASCII");
        job.find = {{QStringList{"ab"}, QStringList{"line 1"}}};
        job.with[Side::Left] = QStringList{"cd"};
        // Orphans the rule covers become equal rows, shown with the user's lines all the same.
        job.settings.unimportantText = QStringList{"^// note \\d+$"};
        job.settings.compareLineEndings = false;
        const CancelFlag cancel(false);
        const TextCompareOutcome outcome = textCompareWorker(job, &cancel);

        const QStringList leftLines = decodeLines(leftContent, QStringLiteral("auto"));
        const QStringList rightLines = decodeLines(rightContent, QStringLiteral("ASCII"));
        QStringList leftCompared = leftLines;
        QStringList rightCompared = rightLines;
        applyReplacementRules(&leftCompared, job.find[Side::Left], job.with[Side::Left]);
        applyReplacementRules(&rightCompared, job.find[Side::Right], job.with[Side::Right]);
        TextCompareOutcome expected;
        // The header names the encoding the user chose for a side.
        expected.header = QStringLiteral("Left: UTF-8 [CRLF] | Right: ASCII [LF]");
        // Compared as rewritten, shown as read.
        QList<DiffLine> expectedRows = computeTextDiff(leftCompared, rightCompared, job.settings);
        for (DiffLine& row : expectedRows) {
            row.text[Side::Left] = row.line[Side::Left] >= 1 ? leftLines[row.line[Side::Left] - 1] : QString();
            row.text[Side::Right] = row.line[Side::Right] >= 1 ? rightLines[row.line[Side::Right] - 1] : QString();
        }
        expected.rows = expectedRows;
        expected.paths = job.paths;
        expected.suffixes = {{QStringLiteral("txt"), QStringLiteral("txt")}};
        expected.bytes[Side::Left].size = leftContent.size();
        expected.bytes[Side::Right].size = rightContent.size();
        QCOMPARE(describe(outcome), describe(expected));
    }

    void latin1SidesStayInEightBits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("latin1");
        QTest::addColumn<QString>("label"); // empty: as detection says
        QTest::addColumn<QString>("codec");
        const QByteArray ascii("int a;\r\n\tb = 0;\n\nend");
        QTest::newRow("ASCII, detected") << ascii << "auto" << true << "ASCII" << "ISO-8859-1";
        QTest::newRow("ASCII read as UTF-8") << ascii << "UTF-8" << true << "ASCII" << "UTF-8";
        QTest::newRow("ASCII read as ASCII") << ascii << "ASCII" << true << "ASCII" << "ISO-8859-1";
        QTest::newRow("ASCII with a zero byte, detected") << QByteArray("a\0b\n", 4) << "auto" << true << "ASCII" << "ISO-8859-1";
        QTest::newRow("Latin-1 bytes read as ASCII") << QByteArray("caf\xE9\n\xFF\n") << "ASCII" << true << "" << "ISO-8859-1";
        QTest::newRow("UTF-8 with a mark read as ASCII") << QByteArray("\xEF\xBB\xBF" "a\n") << "ASCII" << true << "UTF-8 BOM" << "ISO-8859-1";
        QTest::newRow("CJK in UTF-8, detected") << QByteArray("a\n\xE4\xB8\xAD\n") << "auto" << true << "UTF-8" << "UTF-8";
        QTest::newRow("e acute in UTF-8, detected") << QByteArray("caf\xC3\xA9\n") << "auto" << true << "UTF-8" << "UTF-8";
        QTest::newRow("e acute in UTF-8 read as UTF-8") << QByteArray("caf\xC3\xA9\n") << "UTF-8" << true << "UTF-8" << "UTF-8";
        QTest::newRow("UTF-8 with a mark, detected") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\n") << "auto" << true << "UTF-8 BOM" << "UTF-8";
        QTest::newRow("overlong UTF-8, detected") << QByteArray("a\n\xC0\xAF\n") << "auto" << false << "UTF-8" << "UTF-8";
        QTest::newRow("Latin-1 bytes, detected") << QByteArray("caf\xE9\n") << "auto" << false << "Windows-1252"
                                                 << "Windows-1252";
        // Past the first 8 KiB, where detection takes a text for ASCII: read as ISO-8859-1.
        QTest::newRow("Latin-1 byte late, detected")
            << QByteArray("ab\n").repeated(3000) + "caf\xE9\n" << "auto" << true << "ASCII" << "ISO-8859-1";
        QTest::newRow("bytes that are not UTF-8 read as UTF-8") << QByteArray("a\xFF\n") << "UTF-8" << false << "" << "UTF-8";
        QTest::newRow("ASCII read as UTF-16") << QByteArray("ab\ncd\n") << "UTF-16LE" << false << "ASCII" << "UTF-16LE";
        QTest::newRow("ASCII read as Shift-JIS") << QByteArray("a\\b\n") << "Shift-JIS" << false << "ASCII" << "Shift-JIS";
        QTest::newRow("ASCII read as GBK") << ascii << "GBK" << false << "ASCII" << "GB18030";
    }

    // A side kept in 8 bits has the lines, the breaks and the facts of the bytes decoded into
    // UTF-16 as every other side is.
    void latin1SidesStayInEightBits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(bool, latin1);
        QFETCH(QString, label);
        QFETCH(QString, codec);
        const DecodedSource side = decodeSource(bytes, encoding);
        QCOMPARE(side.file.text.lines.holdsLatin1(), latin1);

        SourceBytesFacts facts;
        QString text;
        QString codecName;
        facts.detectedLabel = detectEncoding(bytes);
        codecName = usableCodecName(encoding == QLatin1String("auto") ? codecNameForLabel(facts.detectedLabel)
                                                                      : resolveCodecName(encoding, bytes));
        text = decodeText(bytes, codecName, &facts.decodeReport);
        QCOMPARE(side.bytes.detectedLabel, label.isEmpty() ? facts.detectedLabel : label);
        QCOMPARE(side.bytes.detectedLabel, facts.detectedLabel);
        QCOMPARE(side.file.codecName, codec);
        QCOMPARE(side.file.codecName, codecName);
        QCOMPARE(side.bytes.decodeReport.codecName, facts.decodeReport.codecName);
        QCOMPARE(side.bytes.decodeReport.bytesReplaced, facts.decodeReport.bytesReplaced);
        // A mark is one only in the encoding read: in Latin-1 its bytes are characters of the text.
        QCOMPARE(side.bytes.byteOrderMark, byteOrderMarkLength(codecName, bytes) > 0);
        QCOMPARE(side.bytes.size, qint64(bytes.size()));
        QCOMPARE(side.bytes.lineEndings, summarizeLineEndings(bytes));
        const TextLines expected = splitTextLines(text);
        QCOMPARE(side.file.text.lines.toStringList(), expected.lines.toStringList());
        QVERIFY(side.file.text.endings == expected.endings);
    }

    void mixedWidthsGiveTheRowsOfWideLines_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("default") << "default";
        QTest::newRow("every difference important") << "strict";
        QTest::newRow("ignore case") << "case";
        QTest::newRow("collapsed, blank lines and line endings ignored") << "loose";
        QTest::newRow("unimportant text") << "rules";
        QTest::newRow("unaligned") << "unaligned";
    }

    // One side plain ASCII (kept in 8 bits), the other with CJK characters: in UTF-8, with those
    // lines in UTF-16 among 8-bit ones, or in UTF-16 throughout. The rows are those of the same
    // lines all in UTF-16, matched, paired and demoted alike.
    void mixedWidthsGiveTheRowsOfWideLines()
    {
        QFETCH(QString, options);
        QByteArray left;
        QByteArray right;
        for (int k = 0; k < 300; ++k) {
            const QByteArray line = "  value_" + QByteArray::number(k % 37) + " = compute(" + QByteArray::number(k) + ");";
            left += line + (k % 3 == 0 ? "\r\n" : "\n");
            if (k % 23 == 0)
                right += "\xE4\xB8\xAD " + line + "\n"; // changed, similar
            else if (k % 29 == 0)
                right += "// " + QByteArray::number(k) + " INSERTED   \n" + line + "\n";
            else if (k % 31 != 0)
                right += (k % 7 == 0 ? QByteArray(line).toUpper() + "\t" : line) + "\n";
        }
        const QString rightText = QString::fromUtf8(right);
        QByteArray rightUtf16("\xFF\xFE");
        rightUtf16.append(reinterpret_cast<const char*>(rightText.utf16()), rightText.size() * 2);
        const TextSessionSettings settings = mixedWidthSettings(options);
        for (const QByteArray& rightBytes : {right, rightUtf16}) {
            TextCompareJob job = jobOn(QStringLiteral("mixed-") + options, left, rightBytes);
            job.settings = settings;
            const TextCompareOutcome outcome = textCompareWorker(job, nullptr);
            QVERIFY(outcome.files[Side::Left].text.lines.holdsLatin1());
            QCOMPARE(outcome.files[Side::Right].text.lines.holdsLatin1(), rightBytes == right);

            const LineList wideLeft = outcome.files[Side::Left].text.lines.toStringList();
            const LineList wideRight = outcome.files[Side::Right].text.lines.toStringList();
            TextCompareOutcome expected = outcome;
            expected.rows = compareUserLines(
                {{wideLeft, wideRight}}, settings, {}, {}, nullptr, {},
                {{&outcome.files[Side::Left].text.endings, &outcome.files[Side::Right].text.endings}});
            QCOMPARE(describe(outcome), describe(expected));
            QVERIFY(outcome.rows.size() > 300);
        }
    }

    // Large files are read, decoded and split in pieces on several threads: every byte and every
    // line comes back in its place, the header as for any file.
    void largeFilesComeBackWhole()
    {
        QByteArray leftContent;
        QByteArray rightContent;
        QStringList leftLines;
        QStringList rightLines;
        for (int k = 0; leftContent.size() < 9 * 1024 * 1024 + 77; ++k) {
            leftContent += "line " + QByteArray::number(k) + "\n";
            leftLines << QStringLiteral("line %1").arg(k);
            rightContent += "\xC3\xA9 " + QByteArray::number(k) + "\r\n";
            rightLines << QStringLiteral("\u00E9 %1").arg(k);
        }
        leftContent += "no break";
        leftLines << QStringLiteral("no break");
        const TextCompareJob job = jobOn(QStringLiteral("pieces"), leftContent, rightContent);
        const TextCompareInput input = readCompareInput(job, nullptr);
        QCOMPARE(input.failure, QString());
        QCOMPARE(input.header, QStringLiteral("Left: ASCII [LF] | Right: UTF-8 [CRLF]"));
        QCOMPARE(input.bytes[Side::Left].size, leftContent.size());
        QCOMPARE(input.bytes[Side::Right].size, rightContent.size());
        QByteArray read;
        QVERIFY(readSideBytes(job.paths[Side::Left], &read));
        QVERIFY(read == leftContent);
        QVERIFY(readSideBytes(job.paths[Side::Right], &read));
        QVERIFY(read == rightContent);
        QVERIFY(input.files[Side::Left].text.lines == leftLines);
        QVERIFY(input.files[Side::Right].text.lines == rightLines);
        QCOMPARE(input.files[Side::Left].text.endings.count(LineEnding::Lf), leftLines.size() - 1);
        QCOMPARE(input.files[Side::Left].text.endings.constLast(), LineEnding::None);
        QCOMPARE(input.files[Side::Right].text.endings.count(LineEnding::CrLf), rightLines.size());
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
        // A carriage return inside a line of a text with line feeds is text, not a break.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\n") << "CRLF";
        QTest::newRow("LF with a lone CR inside a line") << QByteArray("a\rb\nc\n") << "LF";
        QTest::newRow("UTF-16 LE with CR LF") << QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8) << "CRLF";
        QTest::newRow("UTF-16 BE with LF") << QByteArray("\xFE\xFF\0a\0\n", 6) << "LF";
        QTest::newRow("UTF-32 LE with CR LF") << QByteArray("\xFF\xFE\0\0" "a\0\0\0\r\0\0\0\n\0\0\0", 16) << "CRLF";
        QTest::newRow("UTF-32 BE with LF") << QByteArray("\0\0\xFE\xFF\0\0\0a\0\0\0\n", 12) << "LF";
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
