/*
 * Drives a real TableCompareWidget through a probe that hands out its child widgets, and checks
 * what a user would see: status text, both grids, colours, tooltips, buttons and path edits. The
 * usual path is to write a pair of files, start a compare, wait for comparisonFinished, then read
 * the status label and the grids' models. Compares end asynchronously, so a signal spy is made
 * before the start and the results are read only after the wait. Each test builds its own widget,
 * and the application theme is the one shared state that a test here changes and has to put back.
 */
#include "ControllerRuns.h"
#include "TableCompareProbe.h"

#include "table/TableFixtures.h"
#include "kit/Theme.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

namespace {

// What a grid shows: each shown row as "<row number>:<cell>,<cell>".
QStringList shownRows(QTableView* grid)
{
    // Goes through the grid's own model, so a filtered-out row is missing from the list. The
    // vertical header gives the row's number in its file, where the header line is row 1 and the
    // first data row is therefore 2. The filler for a row the other side alone has comes out as
    // ":," in a two-column table: no number and two empty cells.
    QStringList rows;
    QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << model->headerData(r, Qt::Vertical).toString() + u':' + cells.join(u',');
    }
    return rows;
}

int selectedRow(QTableView* grid)
{
    // selectedRows() lists only rows selected across all columns. No selection and a selection of
    // several rows both give -1, so a row number from here means exactly one whole row.
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

QToolButton* button(TableCompareWidget& tool, const QString& text)
{
    // Matches the exact caption and returns the first hit. The compare button changes its caption
    // while a run is on, so tests look it up anew by the text they expect, and a null result means
    // that no button has that caption at the moment.
    for (QToolButton* candidate : tool.findChildren<QToolButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Compares the pair in the tool and gives the status it ends with; empty when it never ends.
QString statusAfterCompare(TableCompareWidget& tool, const TableFiles& files)
{
    // The spy has to exist before the start, or an early signal would be missed. It is local, so
    // it counts this run alone, even when the tool has compared before.
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    tool.setPathsAndCompare(files.left, files.right);
    // qWaitFor keeps the event loop turning, which delivery of the result relies on. After 30
    // seconds the empty return makes the caller's comparison with the expected status fail.
    if (!QTest::qWaitFor([&] { return finished.count() == 1; }, 30000))
        return QString();
    return TableCompareProbe(tool).statusLabel()->text();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot named like a test plus
// _data fills the table for that test, which then runs once for each row and reads the row's
// columns with QFETCH.
class TableCompareWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    void compareShowsSummaryGridsAndSignals();
    void headersShowEachFilesTitles_data();
    void headersShowEachFilesTitles();
    void keyColumnChosenAndComparedAgain();
    void filterStaysAcrossCompares();
    void navigationStopsAtBothEnds();
    void tsvSuffixPicksTheTab_data();
    void tsvSuffixPicksTheTab();
    void failuresKeepTheLastResult_data();
    void failuresKeepTheLastResult();
    void legacyEncodedCellsDiffer();
    void aBinaryFileIsWarnedOf();
    void encodingChosenPerSideAndComparedAgain();
    void keptBytesShowTheirEscapes_data();
    void keptBytesShowTheirEscapes();
    void multiLineCells_data();
    void multiLineCells();
    void aRunningCompareShowsItIsWorking();
    void drops_data();
    void drops();
    void sameAndFillerRowsFollowTheTheme_data();
    void sameAndFillerRowsFollowTheTheme();
};

void TableCompareWidgetTest::compareShowsSummaryGridsAndSignals()
{
    TableFiles files;
    TableCompareWidget tool;
    QSignalSpy titles(&tool, &TableCompareWidget::tabTitleChanged);
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    // The blanks around the left path are deliberate: the finished signal below must carry the
    // path without them.
    TableCompareProbe(tool).pathEdit(Side::Left)->setText("  " + files.left + " ");
    TableCompareProbe(tool).pathEdit(Side::Right)->setText(files.right);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(titles.value(0).value(0).toString(), QStringLiteral("left.csv <-> right.csv"));
    // The extra parentheses keep the commas inside the braces from being taken as further
    // arguments of the QCOMPARE macro.
    QCOMPARE(finished.value(0), (QVariantList{files.left, files.right}));
    auto* status = TableCompareProbe(tool).statusLabel();
    // By row order 1 and 4 anchor; in the gap 2 pairs with BOB by position and 3 is left over;
    // 5 comes after the last anchor.
    QCOMPARE(status->text(), summary(2, 1, 1, 1));
    auto* leftGrid = TableCompareProbe(tool).grid(Side::Left);
    auto* rightGrid = TableCompareProbe(tool).grid(Side::Right);
    // Both grids have five rows, so a row index means the same result row on either side. Row 3 of
    // the left file has no partner and faces a filler on the right, and row 5 of the right file
    // faces one on the left.
    QCOMPARE(shownRows(leftGrid), (QStringList{"2:1,ann", "3:2,bob", "4:3,cy", "5:4,dan", ":,"}));
    QCOMPARE(shownRows(rightGrid), (QStringList{"2:1,ann", "3:2,BOB", ":,", "4:4,dan", "5:5,eve"}));
    QCOMPARE(leftGrid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
    // Changed cells and one-sided rows carry their colours, the absent side grey.
    QCOMPARE(leftGrid->model()->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 220, 150));
    // A cell that is equal inside a changed row gets a paler yellow than the cell that differs: id
    // 2 is the same on both sides, while bob and BOB are not.
    QCOMPARE(leftGrid->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 200));
    QCOMPARE(leftGrid->model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 200, 200));
    QCOMPARE(rightGrid->model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(240, 240, 240));
    QCOMPARE(rightGrid->model()->index(4, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(200, 255, 200));
    // A same row keeps the view's own colours, the theme's.
    QVERIFY(!rightGrid->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!rightGrid->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
}

// Each grid is titled by its own file's header, a title the other lacks coloured as a changed
// cell, and the summary counts the header cells that differ.
void TableCompareWidgetTest::headersShowEachFilesTitles_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QStringList>("leftTitles");
    QTest::addColumn<QStringList>("rightTitles");
    QTest::addColumn<QString>("changed"); // one mark a column: x where the header cell is coloured
    QTest::addColumn<QString>("status");
    // Header differences are counted apart from the rows, so the one data row still counts as the
    // same in both cases.
    const QString sameRow = summary(1, 0, 0, 0);
    QTest::newRow("a renamed title") << QByteArray("id,name\n1,a\n") << QByteArray("id,title\n1,a\n")
                                     << QStringList{"id", "name"} << QStringList{"id", "title"} << "-x"
                                     << sameRow + QStringLiteral("  |  Modified header cells: 1");
    QTest::newRow("a title more on the right")
        << QByteArray("id,name\n1,a\n") << QByteArray("id,name,note\n1,a\n") << QStringList{"id", "name", "Col3"}
        << QStringList{"id", "name", "note"} << "--x" << sameRow + QStringLiteral("  |  Modified header cells: 1");
}

void TableCompareWidgetTest::headersShowEachFilesTitles()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QStringList, leftTitles);
    QFETCH(QStringList, rightTitles);
    QFETCH(QString, changed);
    QFETCH(QString, status);
    TableFiles files(left, right);
    TableCompareWidget tool;
    QCOMPARE(statusAfterCompare(tool, files), status);
    // The titles differ by side, but the marks do not: a differing header cell is coloured in both
    // grids, so one string of marks serves for both passes of the loop.
    const PerSide<QStringList> expected{{leftTitles, rightTitles}};
    for (const Side side : kBothSides) {
        QAbstractItemModel* model = TableCompareProbe(tool).grid(side)->model();
        QStringList titles;
        QString marks;
        for (int c = 0; c < model->columnCount(); ++c) {
            titles << model->headerData(c, Qt::Horizontal).toString();
            const QVariant background = model->headerData(c, Qt::Horizontal, Qt::BackgroundRole);
            // A header cell either has no background of its own or has the colour of a changed
            // cell; another colour fails here and is not merely counted as a mark.
            QVERIFY(!background.isValid() || background.value<QBrush>().color() == QColor(255, 220, 150));
            marks += background.isValid() ? u'x' : u'-';
        }
        QCOMPARE(titles, expected[side]);
        QCOMPARE(marks, changed);
    }
}

void TableCompareWidgetTest::sameAndFillerRowsFollowTheTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("same");
    QTest::addColumn<QColor>("filler");
    // The third colour is the filler, which has to follow the theme too: 240 grey beside white, 53
    // grey beside a base of 35.
    QTest::newRow("light") << false << QColor(255, 255, 255) << QColor(240, 240, 240);
    QTest::newRow("dark") << true << QColor(35, 35, 35) << QColor(53, 53, 53);
}

// As painted: a same row on the theme's base, the filler of the absent side a shade off it, in
// the light theme as in the dark one, whichever the grid was first shown in.
void TableCompareWidgetTest::sameAndFillerRowsFollowTheTheme()
{
    QFETCH(bool, dark);
    QFETCH(QColor, same);
    QFETCH(QColor, filler);
    // Starts in the opposite theme and switches only after the grid has been shown and filled.
    // Colours kept from the first theme would then turn up in the picture.
    applyTheme(qApp, !dark);
    // A failing QVERIFY or QCOMPARE returns from the function at once, so the light theme is
    // restored by a guard; otherwise later tests could run in the dark one.
    const auto restoreLight = qScopeGuard([] { applyTheme(qApp, false); });
    TableFiles files;
    TableCompareWidget tool;
    tool.resize(900, 500);
    tool.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    applyTheme(qApp, dark);
    auto* grid = TableCompareProbe(tool).grid(Side::Right);
    // Reads painted pixels because a same row gives no background through the model, so its colour
    // can be seen only once the view has drawn it. Grabbing the viewport leaves out the headers,
    // which matches the viewport positions used below.
    const QImage image = grid->viewport()->grab().toImage();
    // Right of the last column's text, clear of the grid lines.
    const int x = grid->columnViewportPosition(1) + grid->columnWidth(1) - 6;
    const auto at = [&](int row) { return QColor(image.pixel(x, grid->rowViewportPosition(row) + 4)); };
    QCOMPARE(at(0), same);
    // Row 2 is the filler on the right, since id 3 is in the left file only.
    QCOMPARE(at(2), filler);
    QVERIFY(!grid->model()->index(2, 0).data(Qt::ForegroundRole).isValid());
}

void TableCompareWidgetTest::keyColumnChosenAndComparedAgain()
{
    TableFiles files;
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    auto* keys = TableCompareProbe(tool).keyColumnCombo();
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    // The list is filled from the header of the compared files, hence the wait first: the
    // row-order choice at index 0, then id and name.
    QCOMPARE(keys->count(), 3);
    QCOMPARE(keys->itemText(1), QStringLiteral("id"));
    // Choosing a key is followed by an explicit compare here, unlike the encoding choosers, where
    // the choice itself starts one.
    keys->setCurrentIndex(1);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 2);
    // The second compare must not throw the choice back to row order.
    QCOMPARE(keys->currentIndex(), 1);
    // By id the outcome equals the one by row order: 1 and 4 match in full, 2 differs in its name,
    // and 3 and 5 have no partner.
    QCOMPARE(TableCompareProbe(tool).statusLabel()->text(), summary(2, 1, 1, 1));
    QCOMPARE(shownRows(TableCompareProbe(tool).grid(Side::Right)),
             (QStringList{"2:1,ann", "3:2,BOB", ":,", "4:4,dan", "5:5,eve"}));

    // Without a header the key list holds only the row-order choice.
    TableCompareProbe(tool).headerCheck()->setChecked(false);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 3);
    QCOMPARE(keys->count(), 1);
    // The row-order choice carries -1 as its data, a value that cannot be a column index.
    QCOMPARE(keys->currentData().toInt(), -1);
}

void TableCompareWidgetTest::filterStaysAcrossCompares()
{
    TableFiles files;
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    auto* leftGrid = TableCompareProbe(tool).grid(Side::Left);
    auto* rightGrid = TableCompareProbe(tool).grid(Side::Right);
    button(tool, "Diff")->click();
    // Filtering takes rows out of the models of both grids together, so they stay aligned. The row
    // numbers remain those of the files: the first row shown is still number 3 on the left.
    QCOMPARE(shownRows(leftGrid), (QStringList{"3:2,bob", "4:3,cy", ":,"}));
    QCOMPARE(shownRows(rightGrid), (QStringList{"3:2,BOB", ":,", "5:5,eve"}));
    QVERIFY(button(tool, "Diff")->isChecked());
    QVERIFY(!button(tool, "All")->isChecked());
    // Nothing is clicked between this compare and the next check, so the fresh result has to
    // arrive already filtered.
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(shownRows(leftGrid), (QStringList{"3:2,bob", "4:3,cy", ":,"}));
    button(tool, "Same")->click();
    QCOMPARE(shownRows(rightGrid), (QStringList{"2:1,ann", "4:4,dan"}));
    QVERIFY(!button(tool, "Diff")->isChecked());
    button(tool, "All")->click();
    QCOMPARE(shownRows(rightGrid).size(), 5);
}

void TableCompareWidgetTest::navigationStopsAtBothEnds()
{
    TableFiles files;
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    auto* leftGrid = TableCompareProbe(tool).grid(Side::Left);
    auto* rightGrid = TableCompareProbe(tool).grid(Side::Right);
    // One pair of buttons moves both grids. These pointers can be kept because, unlike the compare
    // button, the two are looked up once and used by pointer from here on.
    QToolButton* next = button(tool, "Next");
    QToolButton* previous = button(tool, "Previous");
    // The differences are result rows 1, 2 and 4.
    previous->click();
    QCOMPARE(selectedRow(leftGrid), 1);
    // The last 4 is a click at the end: the selection stays on the last difference and does not
    // wrap round to row 1.
    for (const int expected : {2, 4, 4}) {
        next->click();
        QCOMPARE(selectedRow(leftGrid), expected);
        QCOMPARE(selectedRow(rightGrid), expected);
    }
    // Going back from 4 passes 2 and 1, and the third click stays on 1.
    for (const int expected : {2, 1, 1}) {
        previous->click();
        QCOMPARE(selectedRow(rightGrid), expected);
    }

    // Identical files have nothing to go to.
    TableFiles same(kLeft, kLeft);
    tool.setPathsAndCompare(same.left, same.right);
    QTRY_COMPARE(finished.count(), 2);
    // Cleared first so that the -1 below shows that neither click selected a row; a selection left
    // from before would hide that.
    leftGrid->clearSelection();
    next->click();
    previous->click();
    QCOMPARE(selectedRow(leftGrid), -1);
}

void TableCompareWidgetTest::tsvSuffixPicksTheTab_data()
{
    QTest::addColumn<QString>("suffix");
    // Both numbers are indexes into the delimiter list, where 1 is the tab and 2 the semicolon.
    QTest::addColumn<int>("chosenBefore");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QString>("summary");

    // Starts from index 0 and must end on 1, so the suffix is matched without regard to case and
    // overrides the earlier choice. The .csv row starts on 2 and must stay there.
    QTest::newRow(".TSV in capitals picks the tab") << ".TSV" << 0 << 1 << summary(1, 0, 0, 0);
    QTest::newRow(".csv keeps the chosen delimiter") << ".csv" << 2 << 2 << summary(1, 0, 0, 0);
}

void TableCompareWidgetTest::tsvSuffixPicksTheTab()
{
    QFETCH(QString, suffix);
    QFETCH(int, chosenBefore);
    QFETCH(int, delimiter);
    // This local hides the function summary() for the rest of the body, which is why the expected
    // text is built in the data function.
    QFETCH(QString, summary);
    const QByteArray text = delimiter == 1 ? "a\tb\n1\t2\n" : "a;b\n1;2\n";
    TableFiles files(text, text, suffix);
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    auto* delimiters = TableCompareProbe(tool).delimiterCombo();
    delimiters->setCurrentIndex(chosenBefore);
    tool.setPathsAndCompare(files.left, files.right);
    // Checked before waiting: the delimiter is already switched when setPathsAndCompare returns.
    QCOMPARE(delimiters->currentIndex(), delimiter);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(TableCompareProbe(tool).statusLabel()->text(), summary);
    // The column count proves the split. With a wrong delimiter each line would be one cell, and
    // the identical files would still count as one same row.
    QCOMPARE(TableCompareProbe(tool).grid(Side::Left)->model()->columnCount(), 2);
}

void TableCompareWidgetTest::failuresKeepTheLastResult_data()
{
    QTest::addColumn<QString>("rightName");
    QTest::addColumn<QString>("message");

    // %1 stands for the full path, filled in by the test because the temporary folder is known
    // only when it runs.
    QTest::newRow("a missing file is named") << "gone.csv"
                                             << "Cannot open right file: %1 (No such file or directory)";
    QTest::newRow("a folder is refused") << "." << "Not a file but a folder: %1";
}

void TableCompareWidgetTest::failuresKeepTheLastResult()
{
    QFETCH(QString, rightName);
    QFETCH(QString, message);
    TableFiles files;
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    auto* status = TableCompareProbe(tool).statusLabel();
    const QString bad = QDir(files.dir.path()).filePath(rightName);
    const QString expected = message.arg(bad);
    tool.setPathsAndCompare(files.left, bad);
    // A failed compare emits no comparisonFinished, so the wait is on the status text, and the
    // count must still be 1 afterwards.
    QTRY_COMPARE(status->text(), expected);
    QCOMPARE(finished.count(), 1);
    // The five rows of the first result are still in the grid after the failure.
    QCOMPARE(TableCompareProbe(tool).grid(Side::Left)->model()->rowCount(), 5);

    // One path only: nothing happens.
    status->clear();
    // A path of blanks counts as no path. The status was cleared beforehand, so anything written
    // by this call would show.
    tool.setPathsAndCompare(files.left, "  ");
    // Waits out background work before looking, since a message that came late would otherwise
    // slip past the check.
    QVERIFY(waitForEveryRunToEnd());
    QCOMPARE(status->text(), QString());
}

void TableCompareWidgetTest::legacyEncodedCellsDiffer()
{
    // Two different GBK characters that are both invalid as UTF-8.
    TableFiles files("k,v\n1,\xb0\xa1\n", "k,v\n1,\xb0\xa2\n");
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    // Decoding both as UTF-8 with replacement marks would make the two cells look equal; the
    // expected count of one modified row rules that out.
    QCOMPARE(TableCompareProbe(tool).statusLabel()->text(), summary(0, 1, 0, 0));
}

// Binary data read as a table is rows of garbage: the status says which side looks binary.
void TableCompareWidgetTest::aBinaryFileIsWarnedOf()
{
    // The length is given because the data holds zero bytes, at which a plain C string would end:
    // 8 bytes of table text and 8 of binary make 16.
    TableFiles files(QByteArray("k,v\n1,a\n\0\x01\x02\x03\0\0\x7f\x05", 16), "k,v\n1,a\n");
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    // Only the start is compared, up to the point where the counts begin, because the number of
    // rows that the binary bytes yield is not what is tested.
    QVERIFY2(TableCompareProbe(tool).statusLabel()->text().startsWith(
                 QStringLiteral("The left file looks like a binary file.  |  Same: ")),
             qPrintable(TableCompareProbe(tool).statusLabel()->text()));
}

// Each side has its own encoding chooser, detecting at first; a choice reads that side again.
void TableCompareWidgetTest::encodingChosenPerSideAndComparedAgain()
{
    // The same character in GBK on the left and in UTF-8 on the right.
    TableFiles files("k,v\n1,\xb0\xa1\n", "k,v\n1,\xe5\x95\x8a\n");
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    auto* left = TableCompareProbe(tool).encodingCombo(Side::Left);
    auto* right = TableCompareProbe(tool).encodingCombo(Side::Right);
    QVERIFY(left && right);
    QCOMPARE(left->currentData().toString(), QStringLiteral("auto"));
    QCOMPARE(right->currentData().toString(), QStringLiteral("auto"));
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    // Changing the chooser starts the second compare by itself, with no call to onCompare. Read as
    // GBK, the left bytes b0 a1 give the character that the right file holds as e5 95 8a, so the
    // row becomes the same.
    left->setCurrentIndex(left->findData(QStringLiteral("GBK")));
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(TableCompareProbe(tool).statusLabel()->text(), summary(1, 0, 0, 0));
    // The choice for the left leaves the right side on detection.
    QCOMPARE(right->currentData().toString(), QStringLiteral("auto"));
}

// A table with a stray byte keeps it, so two different ones differ, and shows it as its escape in
// the cell and in its tooltip, never as a mark that two bytes share.
void TableCompareWidgetTest::keptBytesShowTheirEscapes_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QStringList>("shown"); // the left and the right cell
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("secondRight"); // the right cell of the second row, if any
    // The lone byte e9 is not valid UTF-8, yet the c3 a9 before it must still read as one
    // character: the cell shows the accented word and then <E9>. The second and third rows are
    // equal, which gives two same and one modified.
    QTest::newRow("UTF-8 around the byte")
        << QByteArray("k,v\n1,caf\xc3\xa9 \xe9\n2,na\xc3\xafve\n3,\xc3\xa0\n")
        << QByteArray("k,v\n1,caf\xc3\xa9 \xe8\n2,na\xc3\xafve\n3,\xc3\xa0\n")
        << QStringList{QStringLiteral("caf\u00e9 <E9>"), QStringLiteral("caf\u00e9 <E8>")} << summary(2, 1, 0, 0)
        << QStringLiteral("na\u00efve");
    // With no UTF-8 text around them, 81 and 8d are kept all the same, each under its own escape,
    // so the row counts as modified.
    QTest::newRow("bytes Windows-1252 leaves undefined")
        << QByteArray("k,v\n1,x\x81y\n") << QByteArray("k,v\n1,x\x8dy\n") << QStringList{"x<81>y", "x<8D>y"}
        << summary(0, 1, 0, 0) << QString();
}

void TableCompareWidgetTest::keptBytesShowTheirEscapes()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QStringList, shown);
    QFETCH(QString, status);
    QFETCH(QString, secondRight);
    TableFiles files(left, right);
    TableCompareWidget tool;
    QCOMPARE(statusAfterCompare(tool, files), status);
    QAbstractItemModel* leftGrid = TableCompareProbe(tool).grid(Side::Left)->model();
    QAbstractItemModel* rightGrid = TableCompareProbe(tool).grid(Side::Right)->model();
    QCOMPARE((QStringList{leftGrid->index(0, 1).data().toString(), rightGrid->index(0, 1).data().toString()}), shown);
    // The tooltip of a changed cell quotes both sides, so the left cell's tooltip shows the right
    // side's escape as well.
    QCOMPARE(leftGrid->index(0, 1).data(Qt::ToolTipRole).toString(),
             QStringLiteral("Left:\n%1\n\nRight:\n%2").arg(shown.at(0), shown.at(1)));
    // An empty value means the case has a single data row, and index(1, 1) would then have nothing
    // to show.
    if (!secondRight.isEmpty())
        QCOMPARE(rightGrid->index(1, 1).data().toString(), secondRight);
}

// A quoted cell of several lines differs wherever its lines do; the grid shows every line on the
// row, each break marked, and the tooltip the whole text of both sides.
void TableCompareWidgetTest::multiLineCells_data()
{
    QTest::addColumn<QByteArray>("rightCell");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("changed");

    // The mark for a line break is the character U+21B5 with a blank on each side.
    const QString arrow = QStringLiteral(" %1 ").arg(QChar(0x21B5));
    QTest::newRow("the same lines") << QByteArray("\"line one\nline two\nline three\"") << "line one" + arrow
        + "line two" + arrow + "line three" << false;
    QTest::newRow("a change on the second line") << QByteArray("\"line one\nline 2\nline three\"") << "line one"
        + arrow + "line 2" + arrow + "line three" << true;
    QTest::newRow("a change on the last line") << QByteArray("\"line one\nline two\nline 3\"") << "line one" + arrow
        + "line two" + arrow + "line 3" << true;
    // Shown just like the first case, with one mark for each break, but still counted as changed:
    // the carriage returns stay part of the cell's text and the left file has none.
    QTest::newRow("Windows line breaks are one break") << QByteArray("\"line one\r\nline two\r\nline three\"")
        << "line one" + arrow + "line two" + arrow + "line three" << true;
}

void TableCompareWidgetTest::multiLineCells()
{
    QFETCH(QByteArray, rightCell);
    QFETCH(QString, shown);
    QFETCH(bool, changed);
    TableFiles files("id,note\n1,\"line one\nline two\nline three\"\n", "id,note\n1," + rightCell + "\n");
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    tool.setPathsAndCompare(files.left, files.right);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(TableCompareProbe(tool).statusLabel()->text(), changed ? summary(0, 1, 0, 0) : summary(1, 0, 0, 0));
    QAbstractItemModel* right = TableCompareProbe(tool).grid(Side::Right)->model();
    QCOMPARE(right->index(0, 1).data().toString(), shown);
    const QColor background = right->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color();
    // An unchanged cell has no background value, and the default brush it converts to is black, so
    // the comparison is false as wanted.
    QCOMPARE(background == QColor(255, 220, 150), changed);
    const QString leftText = QStringLiteral("line one\nline two\nline three");
    // Cuts off the first and last byte, the quotes that belong to the file format and not to the
    // cell. Carriage returns are left in, so the tooltip is expected to hold them as well.
    const QString rightText = QString::fromUtf8(rightCell.mid(1, rightCell.size() - 2));
    QAbstractItemModel* left = TableCompareProbe(tool).grid(Side::Left)->model();
    // With equal cells the tooltip is the text alone, without the Left and Right headings.
    QCOMPARE(left->index(0, 1).data(Qt::ToolTipRole).toString(),
             changed ? QStringLiteral("Left:\n%1\n\nRight:\n%2").arg(leftText, rightText) : leftText);
}

// While a compare runs the tab says so and the compare button cancels; the result then replaces it.
void TableCompareWidgetTest::aRunningCompareShowsItIsWorking()
{
    // The table is large so that the cancel further down has a run to interrupt.
    const QByteArray big = bigTable();
    TableFiles files(big, big);
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    auto* status = TableCompareProbe(tool).statusLabel();
    tool.setPathsAndCompare(files.left, files.right);
    // These checks follow the start with no event loop in between, so the status and the button's
    // caption must change within the call itself.
    QVERIFY(status->text().startsWith(QStringLiteral("Comparing tables...")));
    QVERIFY(button(tool, "Cancel"));
    QVERIFY(!button(tool, "Table compare"));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(status->text(), summary(kBigTableRows, 0, 0, 0));
    QVERIFY(button(tool, "Table compare"));

    // Cancelled before it could end: the earlier result stays.
    tool.setPathsAndCompare(files.left, files.right);
    button(tool, "Cancel")->click();
    // Cancelling is only a request: the status changes at once, and the button gets its old
    // caption back when the run has really ended.
    QCOMPARE(status->text(), QStringLiteral("Cancelling..."));
    QTRY_VERIFY(button(tool, "Table compare"));
    // The run may finish before the request takes effect, so a second finished signal is accepted
    // as well. Both runs compare the same files, so the row count below holds either way.
    QVERIFY(status->text() == QStringLiteral("Compare cancelled") || finished.count() == 2);
    QCOMPARE(TableCompareProbe(tool).grid(Side::Left)->model()->rowCount(), kBigTableRows);
}

void TableCompareWidgetTest::drops_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("expected");

    // The four cases turn on which edits are filled before the drop. The paths need not exist, as
    // the test looks only at the text of the edits.
    QTest::newRow("empty tool takes two") << "" << "" << QStringList{"/a", "/b"} << QStringList{"/a", "/b"};
    // The filled left edit is kept, and the one free place takes /a, so /b has nowhere to go.
    QTest::newRow("empty right takes the first, ignores the second")
        << "/l" << "" << QStringList{"/a", "/b"} << QStringList{"/l", "/a"};
    QTest::newRow("full tool: one drop replaces the left") << "/l" << "/r" << QStringList{"/a"}
                                                           << QStringList{"/a", "/r"};
    // With both edits full and several paths dropped, the first two replace the pair and /c is
    // ignored.
    QTest::newRow("full tool: two drops replace both") << "/l" << "/r" << QStringList{"/a", "/b", "/c"}
                                                       << QStringList{"/a", "/b"};
}

void TableCompareWidgetTest::drops()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, expected);
    TableCompareWidget tool;
    QSignalSpy finished(&tool, &TableCompareWidget::comparisonFinished);
    TableCompareProbe(tool).pathEdit(Side::Left)->setText(left);
    TableCompareProbe(tool).pathEdit(Side::Right)->setText(right);
    // Both events keep a pointer to this object, so it has to outlive them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : dropped)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // Events are sent straight to the widget, with no real drag. The enter event comes first and
    // must be accepted, because in a real drag Qt delivers the drop only to a widget that accepted
    // it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&tool, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&tool, &drop);
    const TableCompareProbe probe(tool);
    QCOMPARE((QStringList{probe.pathEdit(Side::Left)->text(), probe.pathEdit(Side::Right)->text()}), expected);
    // A drop is expected to fill the edits; no compare has reported its end by this point.
    QCOMPARE(finished.count(), 0);
}

// Provides the QApplication that the widgets and qApp need. The include after it brings in the moc
// output, required because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TableCompareWidgetTest)
#include "tst_tablecomparewidget.moc"
