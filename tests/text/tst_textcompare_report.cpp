// The HTML report of the text compare tab: its exact fragments and escaping, the Export button's
// questions, a write that fails, and the page as a real browser shows it.

#include "../HeadlessBrowser.h"
#include "TextCompareProbe.h"
#include "core/FileSystemName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A line number of -1 marks a side that has no line in this row; the report leaves its number cell
// empty and puts a filler in the text cell.
DiffLine row(DiffLineKind kind, const QString& left, const QString& right, int leftLine, int rightLine)
{
    return DiffLine{kind, {left, right}, {leftLine, rightLine}};
}

// Three equal rows, one added, two removed and one modified, with texts that need escaping.
QList<DiffLine> mixedRows()
{
    // The line numbers run separately for each side: a row advances only the side that has a line,
    // so the left ends at 6 and the right at 5. Tests below rely on the exact texts and numbers.
    return {row(DiffLineKind::Equal, QStringLiteral("same"), QStringLiteral("same"), 1, 1),
            row(DiffLineKind::Added, QString(), QStringLiteral("<b>new</b> & \"quoted\""), -1, 2),
            row(DiffLineKind::Equal, QString(), QString(), 2, 3),
            row(DiffLineKind::Removed, QStringLiteral("gone %1 %2"), QString(), 3, -1),
            row(DiffLineKind::Removed, QStringLiteral("<script>document.body.setAttribute('data-ran','yes')</script>"),
                QString(), 4, -1),
            // With a byte each kept from files that are not quite UTF-8.
            row(DiffLineKind::Modified, QStringLiteral("x < y ") + fileSystemString("\xE9"),
                QStringLiteral("x > y ") + fileSystemString("\xE8"), 5, 4),
            row(DiffLineKind::Equal, QStringLiteral("end"), QStringLiteral("end"), 6, 5)};
}

// If this path reached the page unescaped, the image would fail to load and its handler would
// change the title. The quotes and angle brackets therefore all have to be escaped.
const QString kScriptPath = QStringLiteral("/tmp/<img src=x onerror=\"document.title='ran'\">.txt");

} // namespace

class TestTextCompareReport : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class and removed with it, so each test has to use file names of
    // its own.
    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Each row is a piece of the page that must occur literally, line feeds included, so a change
    // of the markup has to be made here too.
    void reportHoldsEveryRowEscaped_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::newRow("head") << QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Ombrelayne — diff report</title>\n<style>\nbody { font-family: 'Consolas', "
            "'Courier New', monospace; font-size: 12px; margin: 20px; }\n");
        QTest::newRow("end of head and heading") << QStringLiteral(
            ".summary { font-family: sans-serif; margin-top: 12px; font-size: 13px; color: #333; }\n"
            "</style>\n</head>\n<body>\n<h1>Ombrelayne diff report</h1>\n<div class=\"info\">Left: ");
        // In a path the undecodable byte shows as \xE9, whereas in a compared line it shows as
        // <E9>, as the "modified" row expects. Single quotes are left as they are.
        QTest::newRow("escaped paths") << QStringLiteral(
            "Left: /tmp/&lt;img src=x onerror=&quot;document.title='ran'&quot;&gt;.txt<br>"
            "Right: r&amp;d\\xE9.txt<br>Generated at: ");
        QTest::newRow("table head") << QStringLiteral(
            "<table>\n<tr><th class=\"ln\">#</th><th>Left side</th><th class=\"ln\">#</th>"
            "<th>Right side</th></tr>\n<tr><td class=\"ln\">1</td>");
        QTest::newRow("filler on the left, escaped text on the right") << QStringLiteral(
            "<tr><td class=\"ln\"></td><td class=\"add\">&nbsp;</td><td class=\"ln\">2</td>"
            "<td class=\"add\">&lt;b&gt;new&lt;/b&gt; &amp; &quot;quoted&quot;</td></tr>\n");
        // An empty line that exists keeps its line number, which is what tells it from a filler;
        // both have &nbsp; as text.
        QTest::newRow("empty lines") << QStringLiteral(
            "<tr><td class=\"ln\">2</td><td class=\"eq\">&nbsp;</td><td class=\"ln\">3</td>"
            "<td class=\"eq\">&nbsp;</td></tr>\n");
        // QString::arg() replaces the lowest placeholders it finds, so a text inserted by one call
        // could have its own %1 filled by the next. The markers must come out untouched.
        QTest::newRow("placeholders in a text stay as they are") << QStringLiteral(
            "<tr><td class=\"ln\">3</td><td class=\"del\">gone %1 %2</td><td class=\"ln\"></td>"
            "<td class=\"del\">&nbsp;</td></tr>\n");
        QTest::newRow("script is text") << QStringLiteral(
            "<td class=\"del\">&lt;script&gt;document.body.setAttribute('data-ran','yes')&lt;/script&gt;</td>");
        QTest::newRow("modified") << QStringLiteral(
            "<tr><td class=\"ln\">5</td><td class=\"mod\">x &lt; y &lt;E9&gt;</td><td class=\"ln\">4</td>"
            "<td class=\"mod\">x &gt; y &lt;E8&gt;</td></tr>\n");
        // The total counts differences and not rows: 1 added, 2 removed and 1 modified make 4 of
        // the 7 rows.
        QTest::newRow("summary and end") << QStringLiteral(
            "</table>\n<div class=\"summary\">Diff summary: 4 total (added 1, removed 2, modified 1)"
            "</div>\n</body>\n</html>\n");
    }
    void reportHoldsEveryRowEscaped()
    {
        QFETCH(QString, fragment);
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        // The byte 0xE9 alone is not valid UTF-8; fileSystemString() carries it inside the QString
        // so that the report can still show it.
        probe.deliver(mixedRows(), kScriptPath, QStringLiteral("r&d") + fileSystemString("\xE9") + QStringLiteral(".txt"));
        const QString html = w.controller().htmlReport();
        QVERIFY2(html.contains(fragment), qPrintable(html));
        QVERIFY(html.endsWith(QStringLiteral("</html>\n")));
        // The time changes with each run, so only its form is checked.
        QVERIFY(QRegularExpression(QStringLiteral("Generated at: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d</div>\n"))
                    .match(html)
                    .hasMatch());
    }

    // Control characters in the compared paths show as the bytes they are: a line feed never
    // reaches the page raw.
    void controlCharactersInPathsShowAsEscapes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line feed") << QByteArray("a\nb.txt") << QStringLiteral("a\\x0Ab.txt");
        QTest::newRow("tab") << QByteArray("a\tb.txt") << QStringLiteral("a\\x09b.txt");
        // The C++ escape ends at "[" because that is no hexadecimal digit, so the name starts with
        // the single byte 0x1B.
        QTest::newRow("escape sequence") << QByteArray("\x1b[31mred.txt") << QStringLiteral("\\x1B[31mred.txt");
    }
    void controlCharactersInPathsShowAsEscapes()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        probe.deliver(mixedRows(), QStringLiteral("/tmp/") + fileSystemString(name), QStringLiteral("/tmp/plain.txt"));
        const QString html = w.controller().htmlReport();
        QVERIFY2(html.contains(QStringLiteral("Left: /tmp/%1<br>Right: /tmp/plain.txt<br>").arg(shown)), qPrintable(html));
    }

    // What the Export button asks, and what it writes.
    void exportButtonAsksAndWrites()
    {
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        QStringList asked;
        QString answer;
        // Stands in for the file dialog and records what it was asked. It captures `answer` by
        // reference, so assigning a path later changes the reply without installing a new chooser.
        probe.setSaveFileChooser([&](const QString& title, const QString& proposed, const QString& filter) {
            asked << title << proposed << filter;
            return answer;
        });

        {
            // Without a result the button shows a message and never gets as far as the file
            // question. The block ends the life of this answerer before the later exports, which
            // expect no message.
            ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
            probe.exportButton()->click();
            QTRY_VERIFY(answers.allAnswered());
            QCOMPARE(answers.titles, QStringList{QStringLiteral("Export")});
            QCOMPARE(answers.texts, QStringList{QStringLiteral("No comparison result to export")});
            QVERIFY(asked.isEmpty());
        }

        probe.deliver(mixedRows());
        probe.exportButton()->click();
        QCOMPARE(asked, (QStringList{QStringLiteral("Export diff report"), QStringLiteral("diff_report.html"),
                                     QStringLiteral("HTML (*.html)")}));

        answer = dir.filePath(QStringLiteral("report.html"));
        // The old content must be replaced: were the report appended, the file would not start
        // with the doctype.
        QVERIFY(writeFileContent(answer, "old"));
        probe.exportButton()->click();
        const QByteArray written = readTestFile(answer);
        QVERIFY(written.startsWith("<!DOCTYPE html>\n"));
        // The page declares its encoding in a meta tag, and the file must not start with a UTF-8
        // byte order mark.
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
        QVERIFY(written.contains("<td class=\"mod\">x &lt; y &lt;E9&gt;</td>"));
        QVERIFY(written.contains(QStringLiteral("Ombrelayne — diff report").toUtf8()));
    }

    // A report that cannot be written says so and leaves nothing behind.
    void failedWriteIsReported()
    {
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        probe.deliver(mixedRows());
        // The folder "missing" is never created, so opening the file fails whatever rights the
        // test runs with.
        const QString path = dir.filePath(QStringLiteral("missing/report.html"));
        QString reason;
        // Writes directly first to learn the reason, which the message box shown by the button
        // must then repeat word for word.
        QVERIFY(!w.controller().writeHtmlReport(path, &reason));
        QVERIFY(!reason.isEmpty());

        probe.setSaveFileChooser([&](const QString&, const QString&, const QString&) { return path; });
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        probe.exportButton()->click();
        QTRY_VERIFY(answers.allAnswered());
        QCOMPARE(answers.titles.value(0), QStringLiteral("Save failed"));
        QCOMPARE(answers.texts.value(0), QStringLiteral("Cannot write file: %1\n%2").arg(path, reason));
        QVERIFY(!QFileInfo::exists(path));
        // Looks in the existing parent folder as well, in case a partly written file was left
        // there under a similar name.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("missing")).isEmpty());
    }

    // The report the command line asks for is written away from the window, the status saying
    // so meanwhile and what it said before once the file is there.
    void commandLineReportIsWrittenInTheBackground()
    {
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        const QString path = dir.filePath(QStringLiteral("background.html"));
        QList<bool> written;
        // Both the report's callback and the connection below are tied to this object, so neither
        // outlives the local variables it writes to.
        QObject context;
        // Asked for before there is a result; the writing starts when the compare finishes.
        QVERIFY(w.writeReportWhenDone(&context, path, [&](bool ok, const QString&) { written << ok; }));
        QString statusAtFinish;
        // Starts as true, so the check for a missing file passes only if the slot really ran.
        bool fileAtFinish = true;
        connect(&w, &TextCompareWidget::comparisonFinished, &context, [&] {
            statusAtFinish = probe.status();
            fileAtFinish = QFileInfo::exists(path);
        });
        probe.deliver(mixedRows());
        QCOMPARE(statusAtFinish, QStringLiteral("Writing the report..."));
        QVERIFY(!fileAtFinish);
        // Still empty after deliver() has returned: the callback comes later, through the event
        // loop that QTRY_COMPARE keeps running below.
        QVERIFY(written.isEmpty());

        QTRY_COMPARE(written, QList<bool>{true});
        QVERIFY(readTestFile(path).contains("<td class=\"mod\">x &lt; y &lt;E9&gt;</td>"));
        QVERIFY(probe.status() != QStringLiteral("Writing the report..."));
        QVERIFY(!probe.status().isEmpty());
    }

    void noResultWritesNothing()
    {
        TextCompareWidget w;
        const QString path = dir.filePath(QStringLiteral("empty.html"));
        // Having nothing to write counts as success, so a caller cannot take true to mean that the
        // file exists.
        QVERIFY(w.controller().writeHtmlReport(path));
        QVERIFY(!QFileInfo::exists(path));
    }

    // The page as a browser shows it: every row and the counts are there, and nothing from the
    // compared files runs.
    void browserShowsRowsAndRunsNothing()
    {
        // Skipped and not failed where no browser is found, since the other tests check the markup
        // without one.
        if (HeadlessBrowser::program().isEmpty())
            QSKIP("chromium is not installed: the report cannot be opened in a browser");
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        probe.deliver(mixedRows(), kScriptPath, QStringLiteral("r&d") + fileSystemString("\xE9") + QStringLiteral(".txt"));
        const QString page = dir.filePath(QStringLiteral("browser.html"));
        QVERIFY(w.controller().writeHtmlReport(page));

        const QString shot = dir.filePath(QStringLiteral("report.png"));
        const QString dom = HeadlessBrowser::render(page, shot);
        QVERIFY2(!dom.isEmpty(), "the browser rendered nothing");
        // One table row for each of the 7 result rows and one for the heading, so 8 in all.
        QCOMPARE(dom.count(QStringLiteral("<tr>")), mixedRows().size() + 1);
        QVERIFY(dom.contains(QStringLiteral("<title>Ombrelayne — diff report</title>")));
        QVERIFY(dom.contains(QStringLiteral("Diff summary: 4 total (added 1, removed 2, modified 1)")));
        QVERIFY(dom.contains(QStringLiteral("<td class=\"mod\">x &lt; y &lt;E9&gt;</td>")));
        // The script would set this attribute on the body. Its source text is also on the page,
        // but written with commas and single quotes, so it does not match this search.
        QVERIFY(!dom.contains(QStringLiteral("data-ran=\"yes\"")));
        // A serialised page writes a "<" inside text as &lt;, so this finds real elements only and
        // not the escaped lines or the path.
        QVERIFY(!dom.contains(QStringLiteral("<script")));
        QVERIFY(!dom.contains(QStringLiteral("<img")));
        QVERIFY(QFileInfo(shot).size() > 0);
    }
};

QTEST_MAIN(TestTextCompareReport)
#include "tst_textcompare_report.moc"
