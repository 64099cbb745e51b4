// The HTML folder report holds every row of the compare at every depth, whatever the view shows
// or has opened, and the status-bar totals count each file once: both on real temporary trees.

#include "folder/FolderFixture.h"
#include "foldercompare/FolderCompareProbe.h"
#include "HeadlessBrowser.h"
#include "core/FileSystemName.h"
#include "folder/FolderEngine.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <sys/stat.h>

namespace {

// The table rows of a report as "depth|name|row class", in page order.
QStringList reportRows(const QString& html)
{
    static const QRegularExpression row(
        QStringLiteral("<tr class=\"([a-z-]+)\"><td(?: style=\"padding-left: (\\d+)px\")?>(?:\U0001F4C4 | )(.*?)</td>"));
    QStringList rows;
    for (auto match = row.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const int padding = found.captured(2).isEmpty() ? 10 : found.captured(2).toInt();
        rows << QStringLiteral("%1|%2|%3").arg((padding - 10) / 20).arg(found.captured(3), found.captured(1));
    }
    return rows;
}

// Lists the pairs by a content basis, which leaves pairs of one size not compared until a content
// compare.
void listByContents(FolderCompareWidget& widget)
{
    FolderSessionSettings settings = widget.controller().settings();
    settings.compareBasis = int(CompareMethod::Crc);
    widget.controller().setSettings(settings);
}

} // namespace

class FolderReportTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    int serial = 0;

    // Waits for the run going, then starts the content compare and waits for it too.
    static bool compareContents(FolderCompareWidget& widget, CompareMethod method)
    {
        if (!QTest::qWaitFor([&] { return !widget.controller().isBusy(); }, 20000))
            return false;
        widget.startContentCompare(method);
        return QTest::qWaitFor([&] { return !widget.controller().isBusy(); }, 20000);
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Three levels, of which the view opens the first only: the report holds the deeper rows
    // still waiting for their folders to open, the rows the view filter hides, and the verdicts
    // of the content compare, folder before contents and indented by depth.
    void reportHoldsEveryRowAtEveryDepth_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("as loaded") << QStringLiteral("loaded");
        QTest::newRow("everything collapsed") << QStringLiteral("collapsed");
        QTest::newRow("everything expanded") << QStringLiteral("expanded");
        QTest::newRow("differences only") << QStringLiteral("differences");
        QTest::newRow("identical only") << QStringLiteral("identical");
    }
    void reportHoldsEveryRowAtEveryDepth()
    {
        QFETCH(QString, view);
        const QString base = dir.filePath(QString::number(++serial));
        const QString left = base + QStringLiteral("/left");
        const QString right = base + QStringLiteral("/right");
        QVERIFY(buildTree(left, {"a/b/c/deep.txt=same", "a/b/c/diff.txt=one", "a/b/lonely.txt=L", "a/top.txt=t",
                                 "z.txt=z"}));
        QVERIFY(buildTree(right, {"a/b/c/deep.txt=same", "a/b/c/diff.txt=three", "a/b/new.txt=N", "a/top.txt=t"}));
        FolderCompareWidget widget;
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        QVERIFY(compareContents(widget, CompareMethod::Rules));
        if (view == QLatin1String("collapsed"))
            FolderCompareProbe(widget).trees()->onCollapseAll();
        else if (view == QLatin1String("expanded"))
            widget.onExpandAll();
        else if (view == QLatin1String("differences"))
            widget.showViewMode(ShowMode::Differences);
        else if (view == QLatin1String("identical"))
            widget.showViewMode(ShowMode::Identical);
        QTRY_VERIFY(!FolderCompareProbe(widget).trees()->placingRows());

        const QStringList expected{
            "0|a|status-modified",          "1|b|status-modified",        "2|c|status-modified",
            "3|deep.txt|status-equal",      "3|diff.txt|status-modified", "2|lonely.txt|status-leftonly",
            "2|new.txt|status-rightonly",   "1|top.txt|status-equal",     "0|z.txt|status-leftonly",
        };
        const QString html = widget.buildHtmlReport();
        QCOMPARE(reportRows(html), expected);
        QVERIFY(html.contains(
            QStringLiteral("Total: 9 items | Same: 2 | Different: 4 | Left only: 2 | Right only: 1")));
        // The engine's own rows of the same compare, one for one.
        QCOMPARE(compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {}).size(), expected.size());
    }

    // A size is written one way in the view and the report: an empty file is "0" on each side it
    // is on, and only a side without the entry shows the mark of a missing side.
    void emptyFileSizeIsZeroNotMissing()
    {
        const QString base = dir.filePath(QString::number(++serial));
        const QString left = base + QStringLiteral("/left");
        const QString right = base + QStringLiteral("/right");
        const QString grouped = QStringLiteral("grouped.txt=") + QString(1321, QLatin1Char('g'));
        QVERIFY(buildTree(left, {"empty.txt=", "gone.txt=", grouped}));
        QVERIFY(buildTree(right, {"empty.txt=", grouped}));
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
        FolderCompareWidget widget;
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        QVERIFY(compareContents(widget, CompareMethod::Rules));
        QTRY_VERIFY(!FolderCompareProbe(widget).trees()->placingRows());
        const auto sizesShown = [&widget](const QString& name) {
            QStringList sizes;
            for (QTreeWidget* tree : {static_cast<QTreeWidget*>(FolderCompareProbe(widget).leftTree()),
                                      static_cast<QTreeWidget*>(FolderCompareProbe(widget).rightTree())}) {
                for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                    if ((*it)->data(0, FolderRole::RelativeName).toString() == name)
                        sizes << (*it)->text(1);
                }
            }
            return sizes;
        };
        QCOMPARE(sizesShown(QStringLiteral("empty.txt")), (QStringList{"0", "0"}));
        QCOMPARE(sizesShown(QStringLiteral("gone.txt")), (QStringList{"0", ""}));
        QCOMPARE(sizesShown(QStringLiteral("grouped.txt")), (QStringList{"1,321", "1,321"}));

        const QString html = widget.buildHtmlReport();
        const auto reportSizes = [&html](const QString& name) {
            const QRegularExpression cells(QRegularExpression::escape(name)
                                           + QStringLiteral("</td><td>.*?</td><td>([^<]*)</td><td>([^<]*)</td>"));
            const QRegularExpressionMatch found = cells.match(html);
            return QStringList{found.captured(1), found.captured(2)};
        };
        QCOMPARE(reportSizes(QStringLiteral("empty.txt")), (QStringList{"0", "0"}));
        QCOMPARE(reportSizes(QStringLiteral("gone.txt")), (QStringList{"0", "-"}));
        QCOMPARE(reportSizes(QStringLiteral("grouped.txt")), (QStringList{"1,321", "1,321"}));
    }

    // Names and roots that are not UTF-8 show their undecodable bytes as escapes, as the tree
    // does, where the page's UTF-8 would turn them into question marks like any other.
    void undecodableNamesShowAsEscapes()
    {
        const QString base = dir.filePath(QString::number(++serial));
        const QString right = base + QStringLiteral("/right");
        QVERIFY(buildTree(right, {"same.txt=s"}));
        const QByteArray left = QFile::encodeName(base) + "/left\xE9";
        QVERIFY(::mkdir(left.constData(), 0700) == 0);
        for (const char* name : {"/same.txt", "/lat\xE9n.txt"}) {
            std::FILE* file = std::fopen((left + name).constData(), "w");
            QVERIFY(file);
            std::fputc('s', file);
            std::fclose(file);
        }
        FolderCompareWidget widget;
        listByContents(widget);
        widget.pathEdit(Side::Left)->setText(fileSystemString(left));
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        QVERIFY(QTest::qWaitFor([&] { return !widget.controller().isBusy(); }, 20000));
        const QString html = widget.buildHtmlReport();
        QCOMPARE(reportRows(html), (QStringList{"0|lat\\xE9n.txt|status-leftonly", "0|same.txt|status-notcompared"}));
        QVERIFY2(html.contains(QStringLiteral("Left: %1/left\\xE9<br>").arg(base)), qPrintable(html));
    }

    // Control characters in names and roots show as the bytes they are, as in a log line: a line
    // feed would fold the cell into one with a space, others show as nothing or are not allowed
    // in a page at all.
    void controlCharactersInNamesShowAsEscapes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line feed") << QByteArray("a\nb.txt") << QStringLiteral("a\\x0Ab.txt");
        QTest::newRow("carriage return") << QByteArray("a\rb.txt") << QStringLiteral("a\\x0Db.txt");
        QTest::newRow("tab") << QByteArray("a\tb.txt") << QStringLiteral("a\\x09b.txt");
        QTest::newRow("escape sequence") << QByteArray("\x1b[31mred.txt") << QStringLiteral("\\x1B[31mred.txt");
    }
    void controlCharactersInNamesShowAsEscapes()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        const QString base = dir.filePath(QString::number(++serial));
        const QString right = base + QStringLiteral("/right");
        QVERIFY(buildTree(right, {"same.txt=s"}));
        const QByteArray left = QFile::encodeName(base) + "/left" + name;
        QVERIFY(::mkdir(left.constData(), 0700) == 0);
        std::FILE* file = std::fopen((left + '/' + name).constData(), "w");
        QVERIFY(file);
        std::fclose(file);
        FolderCompareWidget widget;
        widget.pathEdit(Side::Left)->setText(fileSystemString(left));
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        QVERIFY(QTest::qWaitFor([&] { return !widget.controller().isBusy(); }, 20000));
        const QString html = widget.buildHtmlReport();
        QVERIFY2(reportRows(html).contains(QStringLiteral("0|%1|status-leftonly").arg(shown)), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("Left: %1/left%2<br>").arg(base, shown)), qPrintable(html));
    }

    // Six pairs listed by a content basis without reading: the one whose sizes differ is Different
    // at once, the other five are not compared (four of them differ), and neither the view, its
    // filters, the status line nor the report calls them the same until a content compare has
    // decided them.
    void listedPairsAreNotCalledSame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("visible");
        const QStringList undecided{"a.txt", "b.txt", "c.txt", "e.txt", "f.txt"};
        QTest::newRow("all") << int(ShowMode::All) << (QStringList(undecided) << "d.txt");
        QTest::newRow("same shows none") << int(ShowMode::Identical) << QStringList();
        QTest::newRow("diff shows what may differ") << int(ShowMode::Differences) << (QStringList(undecided) << "d.txt");
        QTest::newRow("not compared") << int(ShowMode::NotCompared) << undecided;
    }
    void listedPairsAreNotCalledSame()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, visible);
        const QString base = dir.filePath(QString::number(++serial));
        const QString left = base + QStringLiteral("/left");
        const QString right = base + QStringLiteral("/right");
        QVERIFY(buildTree(left, {"a.txt=hello", "b.txt=one1", "c.txt=abc", "d.txt=12345", "e.txt=xy", "f.txt=1.2.3"}));
        QVERIFY(buildTree(right, {"a.txt=hello", "b.txt=one2", "c.txt=abd", "d.txt=1234567", "e.txt=yx", "f.txt=1.2.4"}));
        FolderCompareWidget widget;
        listByContents(widget);
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        QTRY_VERIFY(!widget.controller().isBusy());
        FolderCompareProbe probe(widget);
        QCOMPARE(probe.entries().size(), 6);
        for (const FolderTreeEntry& entry : probe.entries()) {
            const FolderItemStatus expected = entry.name == QLatin1String("d.txt") ? FolderItemStatus::Different
                                                                                    : FolderItemStatus::NotCompared;
            QCOMPARE(int(entry.status), int(expected));
            const QImage icon = entry.items[Side::Left]->icon(0).pixmap(16, 16).toImage();
            QVERIFY2(icon != probe.statusIcon(int(FolderItemStatus::Same), false, Side::Left).pixmap(16, 16).toImage(),
                     qPrintable(entry.name));
        }
        QVERIFY2(probe.statusLabel()->text().contains(QStringLiteral("5 not compared")),
                 qPrintable(probe.statusLabel()->text()));

        widget.showViewMode(ShowMode(mode));
        QStringList shown;
        for (const FolderTreeEntry& entry : probe.entries()) {
            if (!entry.items[Side::Left]->isHidden())
                shown << entry.name;
        }
        shown.sort();
        visible.sort();
        QCOMPARE(shown, visible);

        const QString html = widget.buildHtmlReport();
        QCOMPARE(reportRows(html), (QStringList{"0|a.txt|status-notcompared", "0|b.txt|status-notcompared",
                                                "0|c.txt|status-notcompared", "0|d.txt|status-modified",
                                                "0|e.txt|status-notcompared", "0|f.txt|status-notcompared"}));
        QVERIFY2(html.contains(QStringLiteral(
                     "Total: 6 items | Same: 0 | Different: 1 | Left only: 0 | Right only: 0 | Not compared: 5")),
                 qPrintable(html));

        // The content compare decides every pair.
        QVERIFY(compareContents(widget, CompareMethod::Binary));
        QVERIFY(widget.buildHtmlReport().contains(QStringLiteral(
            "Total: 6 items | Same: 1 | Different: 5 | Left only: 0 | Right only: 0 | Not compared: 0")));
        QVERIFY(!probe.statusLabel()->text().contains(QStringLiteral("not compared")));
    }

    // The page as a browser reads it: every row, the nested ones indented.
    void browserShowsEveryRow()
    {
        const QString base = dir.filePath(QString::number(++serial));
        const QString left = base + QStringLiteral("/left");
        const QString right = base + QStringLiteral("/right");
        QVERIFY(buildTree(left, {"one/two/three/x.txt=a", "one/two/y.txt=b"}));
        QVERIFY(buildTree(right, {"one/two/three/x.txt=abc", "one/two/y.txt=b"}));
        FolderCompareWidget widget;
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        QVERIFY(compareContents(widget, CompareMethod::Binary));
        const QString report = base + QStringLiteral("/report.html");
        QString reason;
        QVERIFY2(widget.writeHtmlReport(report, &reason), qPrintable(reason));
        if (HeadlessBrowser::program().isEmpty())
            QSKIP("No browser installed to open the report");
        const QString dom = HeadlessBrowser::render(report);
        QCOMPARE(dom.count(QStringLiteral("<tr class=")), 5);
        QCOMPARE(reportRows(dom), (QStringList{"0|one|status-modified", "1|two|status-modified",
                                               "2|three|status-modified", "3|x.txt|status-modified",
                                               "2|y.txt|status-equal"}));
        QVERIFY(dom.contains(QStringLiteral("Total: 5 items | Same: 1 | Different: 4")));
    }

    // The totals under the trees count each file once, however many names reach it, and a link
    // as the link it is (its own length), not the file it points to.
    void totalsCountEachFileOnce()
    {
        const QString base = dir.filePath(QString::number(++serial));
        const QString left = base + QStringLiteral("/left");
        const QString right = base + QStringLiteral("/right");
        const QByteArray kilobytes(3000, 'k');
        QVERIFY(buildTree(left, {"data/big.bin=" + QString::fromLatin1(kilobytes), "small.txt=s"}));
        QVERIFY(buildTree(right, {"small.txt=s"}));
        // Two more names of big.bin, a link to it whose own text is 12 bytes long, and a link to
        // its folder, which is an entry of its own: the compare never goes through it.
        QCOMPARE(::link(QFile::encodeName(left + "/data/big.bin").constData(),
                        QFile::encodeName(left + "/data/same.bin").constData()),
                 0);
        QCOMPARE(::link(QFile::encodeName(left + "/data/big.bin").constData(),
                        QFile::encodeName(left + "/again.bin").constData()),
                 0);
        QVERIFY(buildTree(left, {"pointer->data/big.bin", "view->data"}));
        FolderCompareWidget widget;
        listByContents(widget);
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        QTRY_VERIFY(!widget.controller().isBusy());
        // big.bin once (3000), small.txt (1) and the link (12): 3013 bytes, 3 KB rounded up.
        const QString expected = QStringLiteral("3 files, 3 KB          1 file, 1 KB");
        // small.txt is listed by a content basis, its contents not compared yet.
        QCOMPARE(FolderCompareProbe(widget).statusLabel()->text(), expected + QStringLiteral("          1 not compared"));
        QVERIFY(compareContents(widget, CompareMethod::Rules));
        // Compared, small.txt is the one entry of seven that is the same on both sides.
        QCOMPARE(FolderCompareProbe(widget).statusLabel()->text(), expected + QStringLiteral("          6 of 7 entries differ"));
    }
};

QTEST_MAIN(FolderReportTest)
#include "tst_folderreport.moc"
