/*
 * Drives Mp3CompareWidget as a user would, by filling its path fields, scrolling, opening the
 * context menu and dropping files, and reads the outcome from its trees, summary label and
 * signals. Mp3CompareProbe gives access to the widget's inner parts. The compare helper enters two
 * paths and waits for the tab title to change, after which rowsOf turns a tree into strings that
 * can be checked in one go. The directory and the first file are made once, while the widget is
 * new for every test run.
 */
#include "Mp3CompareProbe.h"
#include "ContextMenus.h"
#include "FileDrops.h"
#include "Mp3Builder.h"
#include "TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Must equal the background the widget gives differing rows, or rowsOf marks nothing with a star.
const QColor kTint(255, 224, 224);

// Without the tag the title is ignored and the bare 16000 audio bytes come back; the tag for
// "Song" adds 42.
QByteArray song(const QByteArray& title, bool withTag = true)
{
    const QByteArray audio = mp3::audioHeader().leftJustified(16000, '\0');
    if (!withTag)
        return audio;
    return mp3::id3v2(3, {{"TIT2", mp3::text(title)}, {"TPE1", mp3::text("Artist")}}) + audio;
}

// The rows of a tree as "name: value", tinted ones marked with a star.
QStringList rowsOf(const QTreeWidget* tree)
{
    // Top-level items are all there is to read: a group heading is an item of its own, with its
    // rows after it on the same level.
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        // Both columns have to be tinted; a row coloured in just one gets no star and so fails the
        // comparison.
        const bool tinted = item->background(0).color() == kTint && item->background(1).color() == kTint;
        rows << QStringLiteral("%1%2: %3").arg(tinted ? "*" : "", item->text(0), item->text(1));
    }
    return rows;
}

} // namespace

// Qt Test calls init and cleanup around each test and each data row, so no paths or results carry
// over from one to the next.
class Mp3CompareWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Fixes the comma in sizes such as "16,042 bytes", which the tests compare as text.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        first = writeTestFile(dir, QStringLiteral("a.mp3"), song("Song"));
        QVERIFY(!first.isEmpty());
    }

    void init() { tool = std::make_unique<Mp3CompareWidget>(); }
    // Destroys the widget while the application object still exists, also after a failed test.
    void cleanup() { tool.reset(); }

    void startsEmpty()
    {
        QCOMPARE(Mp3CompareProbe(*tool).leftTree()->topLevelItemCount(), 0);
        QCOMPARE(Mp3CompareProbe(*tool).rightTree()->topLevelItemCount(), 0);
        QVERIFY(Mp3CompareProbe(*tool).summaryLabel()->text().isEmpty());
        QVERIFY(!Mp3CompareProbe(*tool).syncingScroll());
    }

    void theSameFileTwiceDiffersNowhere()
    {
        // These spies must exist before compare() runs, as that returns only after the title
        // signal has been sent.
        QSignalSpy titles(tool.get(), &Mp3CompareWidget::tabTitleChanged);
        QSignalSpy finished(tool.get(), &Mp3CompareWidget::comparisonFinished);
        // The left path starts with a blank. The finished signal is expected to carry the plain
        // path, so the widget has to trim what was typed.
        compare(QStringLiteral(" ") + first, first);
        const QByteArray audio = mp3::audioHeader().leftJustified(16000, '\0');
        const QString audioText = QStringLiteral("16,000 bytes, SHA-256 ")
                                  + QString::fromLatin1(QCryptographicHash::hash(audio, QCryptographicHash::Sha256).toHex());
        // 27 entries: 5 group headings, whose value is empty, and the 22 compared properties.
        // Other tests address rows by their position in this list, such as 3 for the ID3v2 title.
        const QStringList rows{"File: ",           "File size: 16,042 bytes", "ID3v2 tags: ",   "Title: Song",
                               "Artist: Artist",     "Album: ",             "Year: ",             "Genre: ",
                               "Track number: ",     "Comment: ",           "ID3v1 tags: ",       "Title: ",
                               "Artist: ",           "Album: ",             "Year: ",             "Genre: ",
                               "Track number: ",     "Comment: ",           "MPEG audio: ",       "Bitrate: 128 kbps",
                               "Sample rate: 44100 Hz", "Duration: 0:00:01", "Audio data: " + audioText, "Tag blocks: ",
                               "ID3v2 tag: ✔ Yes", "ID3v1 tag: ✖ No", "APE tag: ✖ No"};
        QCOMPARE(rowsOf(Mp3CompareProbe(*tool).leftTree()), rows);
        QCOMPARE(rowsOf(Mp3CompareProbe(*tool).rightTree()), rows);
        // A heading has no value, so its name may run across both columns.
        QVERIFY(Mp3CompareProbe(*tool).leftTree()->topLevelItem(0)->isFirstColumnSpanned());
        // The groups show icons of our own, which every system can draw.
        for (const int section : {0, 2, 10, 18, 23}) {
            // The headings follow from the group sizes 1, 7, 7 and 4: 0, then 0 + 2, 2 + 8, 10 + 8
            // and 18 + 5.
            QVERIFY(!Mp3CompareProbe(*tool).leftTree()->topLevelItem(section)->icon(0).isNull());
            QVERIFY(!Mp3CompareProbe(*tool).rightTree()->topLevelItem(section)->icon(0).isNull());
        }
        // Item 1 is the file size, a value row, and these carry no icon.
        QVERIFY(Mp3CompareProbe(*tool).leftTree()->topLevelItem(1)->icon(0).isNull());
        QCOMPARE(Mp3CompareProbe(*tool).summaryLabel()->text(),
                 QStringLiteral("Compared 22 properties; <span style='color:#d0392e;font-weight:600'>0</span> "
                                "differences  |  Left: <b>a.mp3</b>  |  Right: <b>a.mp3</b>"));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.first().first().toString(), QStringLiteral("a.mp3 <-> a.mp3"));
        QCOMPARE(finished.count(), 1);
        // The inner parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(finished.first(), (QVariantList{first, first}));
    }

    void differencesAreTintedInBothTrees_data()
    {
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QStringList>("tinted"); // in the right tree
        // "Other" has one letter more than "Song", so the size changes along with the title.
        QTest::newRow("the title, one byte longer")
            << song("Other") << QStringList{"*File size: 16,043 bytes", "*Title: Other"};
        // Dropping the 42-byte tag changes four rows. Audio data is not among them, since its
        // digest leaves the tag out.
        QTest::newRow("a file without tags")
            << song({}, false)
            << QStringList{"*File size: 16,000 bytes", "*Title: ", "*Artist: ", "*ID3v2 tag: ✖ No"};
    }

    void differencesAreTintedInBothTrees()
    {
        QFETCH(QByteArray, right);
        QFETCH(QStringList, tinted);
        compare(first, writeTestFile(dir, QStringLiteral("b.mp3"), right));
        QStringList shown;
        for (const QString& row : rowsOf(Mp3CompareProbe(*tool).rightTree())) {
            if (row.startsWith(QLatin1Char('*')))
                shown << row;
        }
        QCOMPARE(shown, tinted);
        // filter looks for the star as a plain substring, not as a wildcard. The left tree must
        // have as many tinted rows as the right one, although its values differ.
        QCOMPARE(rowsOf(Mp3CompareProbe(*tool).leftTree()).filter(QStringLiteral("*")).size(), tinted.size());
        QVERIFY(Mp3CompareProbe(*tool).summaryLabel()->text().contains(
            QStringLiteral("<span style='color:#d0392e;font-weight:600'>%1</span>").arg(tinted.size())));
    }

    void aFileThatCannotBeReadShowsEmptyValues()
    {
        const QString gone = writeTestFile(dir, QStringLiteral("gone.mp3"), song("Song"));
        Mp3CompareProbe(*tool).pathEdit(Side::Left)->setText(first);
        Mp3CompareProbe(*tool).pathEdit(Side::Right)->setText(gone);
        // The file goes after its path has been entered and before the compare starts, so it is
        // the compare that finds it missing.
        QVERIFY(QFile::remove(gone));
        QSignalSpy titles(tool.get(), &Mp3CompareWidget::tabTitleChanged);
        tool->onCompare();
        QTRY_COMPARE(titles.count(), 1);
        const QStringList rows = rowsOf(Mp3CompareProbe(*tool).rightTree());
        QCOMPARE(rows.at(1), QStringLiteral("*File size: "));
        // Row 25 has no star: the left file has no ID3v1 tag either, and No equals No.
        QCOMPARE(rows.at(25), QStringLiteral("ID3v1 tag: ✖ No"));
        // Size, title, artist, the three audio values, the audio data and the ID3v2 block.
        QCOMPARE(rows.filter(QStringLiteral("*")).size(), 8);
    }

    // A file name is shown in the summary as text, never as markup.
    void fileNamesInTheSummaryAreEscaped()
    {
        // The contents are the same as in a.mp3, so the name is all that is special here.
        // Unescaped, the label would read "<i>" as italics and lose it from the name.
        const QString marked = writeTestFile(dir, QStringLiteral("<i>x&y.mp3"), song("Song"));
        compare(first, marked);
        QVERIFY(Mp3CompareProbe(*tool).summaryLabel()->text().contains(QStringLiteral("Right: <b>&lt;i&gt;x&amp;y.mp3</b>")));
    }

    void scrollBarsMoveTogether()
    {
        // Narrow and short, so that both trees scroll both ways.
        tool->resize(200, 200);
        tool->show();
        QVERIFY(QTest::qWaitForWindowExposed(tool.get()));
        compare(first, first);
        QScrollBar* leftBar = Mp3CompareProbe(*tool).leftTree()->verticalScrollBar();
        QScrollBar* rightBar = Mp3CompareProbe(*tool).rightTree()->verticalScrollBar();
        // The scroll range is known only after the layout, so the test waits for it. It must
        // exceed 10, or the bar would clamp the value set next.
        QTRY_VERIFY(leftBar->maximum() > 10);
        leftBar->setValue(10);
        QCOMPARE(rightBar->value(), 10);
        // The other direction: moving the right bar must pull the left one along too.
        rightBar->setValue(3);
        QCOMPARE(leftBar->value(), 3);
        QScrollBar* leftAcross = Mp3CompareProbe(*tool).leftTree()->horizontalScrollBar();
        QScrollBar* rightAcross = Mp3CompareProbe(*tool).rightTree()->horizontalScrollBar();
        QTRY_VERIFY(rightAcross->maximum() > 0 && leftAcross->maximum() > 0);
        // The trees may have different ranges across; the smaller maximum is a position both bars
        // can reach.
        const int across = qMin(leftAcross->maximum(), rightAcross->maximum());
        rightAcross->setValue(across);
        QCOMPARE(leftAcross->value(), across);
        // The flag must be down again once the bars have followed each other.
        QVERIFY(!Mp3CompareProbe(*tool).syncingScroll());
    }

    void theContextMenu()
    {
        tool->resize(800, 600);
        tool->show();
        // Row positions are taken from the laid-out tree, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(tool.get()));
        compare(first, first);
        QTreeWidget* tree = Mp3CompareProbe(*tool).leftTree();
        const QStringList before = rowsOf(tree);
        const QPoint section = tree->visualItemRect(tree->topLevelItem(0)).center();
        // Puts a known text on the clipboard. Copying from a heading must replace it with an empty
        // one, which would go unnoticed had the clipboard been empty before.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QCOMPARE(chooseFromContextMenu(tree, section, QStringLiteral("Copy value")),
                 (QStringList{"Copy value", "Expand all", "Collapse to top level"}));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString());
        // Item 3 is the ID3v2 title; the copy holds the value "Song" without the name.
        chooseFromContextMenu(tree, tree->visualItemRect(tree->topLevelItem(3)).center(), QStringLiteral("Copy value"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Song"));
        chooseFromContextMenu(tree, section, QStringLiteral("Collapse to top level"));
        // Headings and rows share one level, so collapsing and expanding leave the list as it was.
        QCOMPARE(rowsOf(tree), before);
        chooseFromContextMenu(tree, section, QStringLiteral("Expand all"));
        QCOMPARE(rowsOf(tree), before);
        // Two pixels above the lower edge of the view no menu may open, which shows as an empty
        // list of entries.
        QCOMPARE(chooseFromContextMenu(tree, QPoint(5, tree->viewport()->height() - 2), QString()), QStringList());
    }

    void drops_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("x");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("compared");
        // Two or more files fill left and right in the order dropped, wherever they land: at x =
        // 10 the second still goes to the right.
        QTest::newRow("three files: the first two, and the compare starts")
            << QStringList{"a.mp3", "c.mp3", "d.mp3"} << 10 << QStringList{"a.mp3", "c.mp3"} << true;
        QTest::newRow("any file name is taken")
            << QStringList{"a.mp3", "notes.txt"} << 10 << QStringList{"a.mp3", "notes.txt"} << true;
        // "." is the test directory itself. It is not taken as a file, so both fields stay empty
        // and no compare starts.
        QTest::newRow("a folder alone changes nothing") << QStringList{"."} << 10 << QStringList{"", ""} << false;
        // The widget is 800 wide, so 600 lies in the right half and 100 in the left. One file
        // fills one side, which is not enough to compare.
        QTest::newRow("one file on the right half") << QStringList{"c.mp3"} << 600 << QStringList{"", "c.mp3"}
                                                    << false;
        QTest::newRow("one file on the left half") << QStringList{"c.mp3"} << 100 << QStringList{"c.mp3", ""}
                                                   << false;
    }

    void drops()
    {
        QFETCH(QStringList, dropped);
        QFETCH(int, x);
        QFETCH(QStringList, paths);
        QFETCH(bool, compared);
        // Written for each row, next to a.mp3 from initTestCase. notes.txt holds the same MP3
        // data, as only its name is meant to differ.
        for (const char* name : {"c.mp3", "d.mp3", "notes.txt"})
            QVERIFY(!writeTestFile(dir, QString::fromLatin1(name), song("x")).isEmpty());
        tool->resize(800, 600);
        QSignalSpy finished(tool.get(), &Mp3CompareWidget::comparisonFinished);
        QStringList files;
        for (const QString& name : dropped)
            files << dir.filePath(name);
        const FileDropOutcome outcome = dropFiles(tool.get(), files, QPoint(x, 10));
        QVERIFY(outcome.entered);
        // The drag may enter in every case, but the drop counts as accepted only if it fills at
        // least one field.
        QCOMPARE(outcome.accepted, paths != QStringList({"", ""}));

        // Reduces a full path to its file name; an empty field gives an empty name.
        const auto nameIn = [](const QLineEdit* edit) { return QFileInfo(edit->text()).fileName(); };
        QCOMPARE((QStringList{nameIn(Mp3CompareProbe(*tool).pathEdit(Side::Left)), nameIn(Mp3CompareProbe(*tool).pathEdit(Side::Right))}), paths);
        if (compared)
            QTRY_COMPARE(finished.count(), 1);
        else
            QCOMPARE(finished.count(), 0);
    }

private:
    // A failed check in here ends just this helper: the test is marked as failed, but the calling
    // function goes on.
    void compare(const QString& left, const QString& right)
    {
        QSignalSpy titles(tool.get(), &Mp3CompareWidget::tabTitleChanged);
        Mp3CompareProbe(*tool).pathEdit(Side::Left)->setText(left);
        Mp3CompareProbe(*tool).pathEdit(Side::Right)->setText(right);
        tool->tryCompare();
        // The title signal marks the end of the compare, so callers can read the trees right after
        // this returns.
        QTRY_COMPARE(titles.count(), 1);
    }

    QTemporaryDir dir;
    QString first;
    std::unique_ptr<Mp3CompareWidget> tool;
};

// Widgets and the clipboard need a full QApplication, which this macro creates before the tests
// run.
QTEST_MAIN(Mp3CompareWidgetTest)
#include "tst_mp3comparewidget.moc"
