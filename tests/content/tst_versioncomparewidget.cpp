/*
 * Builds small PE files in memory, writes them to a temporary folder and has VersionCompareWidget
 * compare them, reading the outcome back through VersionCompareProbe. Helpers turn the result tree
 * into plain text, so that values, cell marks and row order can be checked against string lists.
 * The folder and one default file last for the whole run, while the widget is made anew for each
 * test run. A comparison finishes after the call that starts it has returned, so tests wait for
 * the tabTitleChanged signal before they read the tree.
 */
#include "VersionCompareProbe.h"
#include "ContextMenus.h"
#include "FileDrops.h"
#include "PeBuilder.h"
#include "TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using pe::PeSpec;
using pe::VersionSpec;

namespace {

// markOf() compares with this exact colour, so another shade in the widget shows up as "other" and
// the mark checks fail.
const QColor kRed(255, 220, 220);

// Each row of the tree as "group / name: left | right".
QStringList rowsOf(const QTreeWidget* tree)
{
    // Only two levels are walked, groups and their rows; a group without rows leaves no trace in
    // the list.
    QStringList rows;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int r = 0; r < group->childCount(); ++r) {
            const QTreeWidgetItem* row = group->child(r);
            rows << QStringLiteral("%1 / %2: %3 | %4").arg(group->text(0), row->text(0), row->text(1), row->text(2));
        }
    }
    return rows;
}

// How a value cell is marked: "red", "hatched" or "".
QString markOf(const QTreeWidgetItem* row, int column)
{
    // The pattern is tested before the colour, so a hatched cell counts as hatched whatever its
    // colour. Any brush that is neither of the two known marks gives "other", which keeps an
    // unexpected mark from passing as unmarked.
    const QBrush brush = row->background(column);
    if (brush.style() == Qt::BDiagPattern)
        return QStringLiteral("hatched");
    if (brush.style() == Qt::SolidPattern && brush.color() == kRed)
        return QStringLiteral("red");
    return brush.style() == Qt::NoBrush ? QString() : QStringLiteral("other");
}

// Finds the first match in tree order and returns null when there is none. Two keys that differ
// only in case share one label, so the second of such rows cannot be reached this way.
QTreeWidgetItem* rowNamed(const QTreeWidget* tree, const QString& group, const QString& name)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* groupItem = tree->topLevelItem(g);
        if (groupItem->text(0) != group)
            continue;
        for (int r = 0; r < groupItem->childCount(); ++r) {
            if (groupItem->child(r)->text(0) == name)
                return groupItem->child(r);
        }
    }
    return nullptr;
}

// The change runs after the default strings are set, so it can edit them by index or replace them.
// Without the resource the change still runs, but its result never reaches the file.
QByteArray peWith(const std::function<void(VersionSpec&)>& change, bool withResource = true)
{
    VersionSpec version;
    // The order matters to callers: strings[0] is the company and strings[1] the product in the
    // test rows below.
    version.strings = {{"CompanyName", "Example"}, {"ProductName", "Thing"}};
    change(version);
    PeSpec spec;
    if (withResource)
        spec.versionBlock = pe::versionBlock(version);
    // Both sides of a compare the same size, so that the size row never differs by accident.
    spec.minimumSize = 0x2000;
    return pe::peFile(spec);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The ordinary private method at the end is a helper and is not run on its own.
class VersionCompareWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The size row groups digits as the default locale does.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A failed check in initTestCase() stops the run before the other tests, which all need
        // the folder or the default file.
        QVERIFY(dir.isValid());
        // The unchanged default file is the left side of most comparisons and is also dropped by
        // name as a.exe. It is written only once, so no test may overwrite it.
        plain = writeTestFile(dir, QStringLiteral("a.exe"), peWith([](VersionSpec&) {}));
        QVERIFY(!plain.isEmpty());
    }

    // Called before each data row as well as each plain test, so paths and results of one
    // comparison cannot leak into the next.
    void init() { tool = std::make_unique<VersionCompareWidget>(); }
    void cleanup() { tool.reset(); }

    void startsEmpty()
    {
        QCOMPARE(VersionCompareProbe(*tool).summaryLabel()->text(), QStringLiteral("Important differences: 0"));
        QCOMPARE(VersionCompareProbe(*tool).loadTimeLabel()->text(), QStringLiteral("Load time: 0.00 s"));
        QCOMPARE(VersionCompareProbe(*tool).resultTree()->topLevelItemCount(), 0);
        QCOMPARE(VersionCompareProbe(*tool).swapButton()->text(), QStringLiteral("↔ Swap"));
    }

    void theSameFileTwiceDiffersNowhere()
    {
        // The empty string is there to tell a key held without a value from a key that is not held
        // at all.
        const QString withEmpty = writeTestFile(dir, QStringLiteral("empty value.dll"), peWith([](VersionSpec& v) {
                                                    v.strings << qMakePair(QStringLiteral("Comments"), QString());
                                                }));
        // With one path on both sides, any difference reported would come from the comparison and
        // not from the files.
        compare(withEmpty, withEmpty);
        QCOMPARE(VersionCompareProbe(*tool).summaryLabel()->text(), QStringLiteral("Important differences: 0"));
        QVERIFY(VersionCompareProbe(*tool).loadTimeLabel()->text().startsWith(QStringLiteral("Load time: ")));
        // The full list is compared, which fixes group order and row order too. The size is the
        // minimum of 0x2000 bytes that peWith() asks for, 8,192 in decimal. CompileDate has a row
        // although no string with that key was written.
        QCOMPARE(rowsOf(VersionCompareProbe(*tool).resultTree()),
                 (QStringList{"Code / Data: 8,192 bytes | 8,192 bytes",
                              "PE header / Operating system: Windows NT | Windows NT",
                              "PE header / Processor: AMD64 | AMD64",
                              "PE header / Flags: Executable image, Large address aware (>2 GB) | Executable image, "
                              "Large address aware (>2 GB)",
                              "PE header / User interface: Windows GUI | Windows GUI",
                              "PE header / DLL characteristics: High-entropy VA (HEVA), Dynamic base (ASLR), NX "
                              "compatible (DEP), Terminal Server aware | High-entropy VA (HEVA), Dynamic base "
                              "(ASLR), NX compatible (DEP), Terminal Server aware",
                              "Fixed / File version: 1.2.3.4 | 1.2.3.4",
                              "Fixed / Product version: 5.6.7.8 | 5.6.7.8",
                              "Fixed / Operating system: Windows NT, Windows 32-bit | Windows NT, Windows 32-bit",
                              "Fixed / File type: Application | Application",
                              "Translation / Language: English (United States), 1200 (Unicode UTF-16 LE) | "
                              "English (United States), 1200 (Unicode UTF-16 LE)",
                              "Translation / Translations: English (United States), 1200 (Unicode UTF-16 LE) | "
                              "English (United States), 1200 (Unicode UTF-16 LE)",
                              "Translation / String table: English (United States), 1200 (Unicode UTF-16 LE) | "
                              "English (United States), 1200 (Unicode UTF-16 LE)",
                              "Changes / Language: English (United States), 1200 (Unicode UTF-16 LE) | "
                              "English (United States), 1200 (Unicode UTF-16 LE)",
                              "Strings / Unknown (CompileDate): (not set) | (not set)",
                              "Strings / Comments:  | ",
                              "Strings / Company name: Example | Example",
                              "Strings / Product name: Thing | Thing"}));
        const QTreeWidgetItem* comments = rowNamed(VersionCompareProbe(*tool).resultTree(), "Strings", "Comments");
        QVERIFY(comments);
        // An empty value is hatched even where both sides agree; the count of 0 above shows that
        // such a mark alone is no difference.
        QCOMPARE((QStringList{markOf(comments, 1), markOf(comments, 2)}), (QStringList{"hatched", "hatched"}));
        const QTreeWidgetItem* company = rowNamed(VersionCompareProbe(*tool).resultTree(), "Strings", "Company name");
        // Column 0 holds the row's name and is checked as well, since equal rows must stay
        // unmarked throughout.
        QCOMPARE((QStringList{markOf(company, 0), markOf(company, 1), markOf(company, 2)}), (QStringList{"", "", ""}));
        QVERIFY(VersionCompareProbe(*tool).resultTree()->topLevelItem(0)->isExpanded());
        QVERIFY(VersionCompareProbe(*tool).resultTree()->topLevelItem(0)->font(0).bold());
    }

    // Each row supplies the right-hand file; the left one is the default file. The list of marks
    // need not be complete, as the count covers the rows it leaves out.
    void differencesAreCountedAndMarked_data()
    {
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("count");
        // Rows as "group / name" with the marks of their left and right cells.
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("lastRow");

        // Only the product name changes, so one row differs and both of its cells are red, because
        // both sides hold a value.
        QTest::newRow("one string")
            << peWith([](VersionSpec& v) { v.strings[1].second = QStringLiteral("Other"); }) << 1
            << QStringList{"Strings / Product name: red red"} << "Strings / Product name";
        // Four rows depend on the translation: its language in two groups, the list of
        // translations and the string table's own language. The table key is left unset here, and
        // the table's row is expected to change along with the translation.
        QTest::newRow("the translation counts twice")
            << peWith([](VersionSpec& v) { v.translations = {{0x0407, 1200}}; }) << 4
            << QStringList{"Translation / Language: red red", "Changes / Language: red red",
                           "Translation / Translations: red red",
                           "Translation / String table: red red"}
            << "Strings / Product name";
        QTest::newRow("strings held under another language than the translation's")
            << peWith([](VersionSpec& v) {
                   // The key is the language and the code page in hexadecimal: 0809 is English
                   // (United Kingdom) and 04b0 is 1200. The translation list stays as it was, so
                   // its rows agree and only the table row and the product name count, which makes
                   // 2.
                   v.tableKey = QStringLiteral("080904b0");
                   v.strings[1].second = QStringLiteral("Other");
               })
            << 2 << QStringList{"Translation / String table: red red", "Strings / Product name: red red"}
            << "Strings / Product name";
        QTest::newRow("a string table one side lacks shows on the other side")
            << peWith([](VersionSpec& v) {
                   // A further table forms a group of its own, titled with its language. Its table
                   // row and its one string both lack a left value, hence 2 differences and
                   // hatching on the left.
                   v.otherTables = {{QStringLiteral("080904b0"), {{"ProductName", "Thing (UK)"}}}};
               })
            << 2 << QStringList{"Strings: English (United Kingdom), 1200 (Unicode UTF-16 LE) / String table: hatched red",
                                "Strings: English (United Kingdom), 1200 (Unicode UTF-16 LE) / Product name: hatched red"}
            << "Strings: English (United Kingdom), 1200 (Unicode UTF-16 LE) / Product name";
        // The 11 rows are 4 under Fixed, 3 under Translation, 1 under Changes and 3 under Strings.
        // The size row does not join them, because both files are padded to the same minimum size.
        QTest::newRow("no version resource on one side")
            << peWith([](VersionSpec&) {}, false) << 11
            << QStringList{"Fixed / File version: red hatched", "Fixed / File type: red hatched",
                           "Translation / Language: red hatched", "Translation / Translations: red hatched", "Strings / Unknown (CompileDate): red hatched",
                           "Strings / Company name: red hatched", "Strings / Product name: red hatched"}
            << "Strings / Product name";
        // Keys are paired with their case, so neither spelling finds a partner and each row has
        // one hatched side. Both show the same label, and the row for the other spelling comes
        // after the product name.
        QTest::newRow("a key in another case is a row of its own")
            << peWith([](VersionSpec& v) { v.strings[0].first = QStringLiteral("companyName"); }) << 2
            << QStringList{"Strings / Company name: red hatched", "Strings / Company name: hatched red"}
            << "Strings / Company name";
        QTest::newRow("an unknown key comes after the known ones")
            << peWith([](VersionSpec& v) {
                   // Prepending puts the unknown key first in the file, so finding it in the last
                   // row shows that the display order does not simply follow the file.
                   v.strings.prepend(qMakePair(QStringLiteral("Build Number"), QStringLiteral("42")));
               })
            << 1 << QStringList{"Strings / Unknown (Build Number): hatched red"} << "Strings / Unknown (Build Number)";
    }

    void differencesAreCountedAndMarked()
    {
        QFETCH(QByteArray, right);
        QFETCH(int, count);
        QFETCH(QStringList, marked);
        QFETCH(QString, lastRow);
        // The same b.dll is overwritten for each data row, which is why it has to be written
        // before the comparison starts.
        compare(plain, writeTestFile(dir, QStringLiteral("b.dll"), right));
        // The exact count also catches differing rows that the list of expected marks does not
        // mention.
        QCOMPARE(VersionCompareProbe(*tool).summaryLabel()->text(), QStringLiteral("Important differences: %1").arg(count));

        QStringList shown;
        QStringList order;
        for (int g = 0; g < VersionCompareProbe(*tool).resultTree()->topLevelItemCount(); ++g) {
            const QTreeWidgetItem* group = VersionCompareProbe(*tool).resultTree()->topLevelItem(g);
            for (int r = 0; r < group->childCount(); ++r) {
                const QTreeWidgetItem* row = group->child(r);
                const QString name = QStringLiteral("%1 / %2").arg(group->text(0), row->text(0));
                order << name;
                // Trimming makes a fully unmarked row an empty text instead of a single blank. It
                // would also hide which side a lone mark is on, so expected entries name the marks
                // of both cells.
                const QString marks = QStringLiteral("%1 %2").arg(markOf(row, 1), markOf(row, 2)).trimmed();
                // Rows are matched by name and marks together. That keeps two rows of the same
                // name apart, as in "Company name: red hatched" and "Company name: hatched red".
                if (marked.contains(name + QStringLiteral(": ") + marks))
                    shown << name + QStringLiteral(": ") + marks;
            }
        }
        // On failure the message prints the row names in display order, which tells a missing row
        // from one that is merely marked differently.
        for (const QString& expected : marked)
            QVERIFY2(shown.contains(expected), qPrintable(expected + " in " + order.join(", ")));
        QCOMPARE(order.last(), lastRow);
    }

    // The expected list is complete and in display order here, so an extra, missing or misplaced
    // row fails the test.
    void stringTablesPairByLanguage_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        // Every row whose sides differ, as "group / name: left | right".
        QTest::addColumn<QStringList>("differing");

        const QString english = QStringLiteral("English (United States), 1200 (Unicode UTF-16 LE)");
        const QString german = QStringLiteral("German (Germany), 1200 (Unicode UTF-16 LE)");
        const QString french = QStringLiteral("French (France), 1200 (Unicode UTF-16 LE)");
        const QList<QPair<QString, QString>> germanStrings{{"CompanyName", "Acme GmbH"}, {"ProductName", "Ding"}};
        // The default strings go under firstTable and the German ones are always the additional
        // table. Only the order of the translations and the key of the first table vary between
        // the callers.
        const auto bilingual = [&](QList<QPair<quint16, quint16>> translations, const QString& firstTable) {
            return peWith([=](VersionSpec& v) {
                v.translations = translations;
                v.tableKey = firstTable;
                v.otherTables = {{QStringLiteral("040704b0"), germanStrings}};
            });
        };
        // With an empty key the default strings belong to the first translation, English here. The
        // file that lists German first has to spell out 040904b0 to keep them in the English
        // table.
        const QByteArray englishFirst = bilingual({{0x0409, 1200}, {0x0407, 1200}}, QString());

        // Both files hold the same two tables, so no string differs even though the first
        // translation does. Just the 3 rows that show the order of the translations are left.
        QTest::newRow("the same tables listed in another order")
            << englishFirst << bilingual({{0x0407, 1200}, {0x0409, 1200}}, QStringLiteral("040904b0"))
            << QStringList{QStringLiteral("Translation / Language: %1 | %2").arg(english, german),
                           QStringLiteral("Translation / Translations: %1; %2 | %2; %1").arg(english, german),
                           QStringLiteral("Changes / Language: %1 | %2").arg(english, german)};
        // The first translation stays the same, so the Language rows agree and a single row
        // differs. The German and French tables are empty and swap places too, which must not add
        // a difference.
        QTest::newRow("later translations listed in another order")
            << peWith([](VersionSpec& v) {
                   v.translations = {{0x0409, 1200}, {0x0407, 1200}, {0x040C, 1200}};
                   v.otherTables = {{QStringLiteral("040704b0"), {}}, {QStringLiteral("040c04b0"), {}}};
               })
            << peWith([](VersionSpec& v) {
                   v.translations = {{0x0409, 1200}, {0x040C, 1200}, {0x0407, 1200}};
                   v.otherTables = {{QStringLiteral("040c04b0"), {}}, {QStringLiteral("040704b0"), {}}};
               })
            << QStringList{QStringLiteral("Translation / Translations: %1; %2; %3 | %1; %3; %2").arg(english, german, french)};
        // The missing table costs 4 differences: the translation list, the table's own row and its
        // two strings.
        QTest::newRow("a table one side lacks")
            << englishFirst << peWith([](VersionSpec&) {})
            << QStringList{QStringLiteral("Translation / Translations: %1; %2 | %1").arg(english, german),
                           QStringLiteral("Strings: %1 / String table: %1 | ").arg(german),
                           QStringLiteral("Strings: %1 / Company name: Acme GmbH | ").arg(german),
                           QStringLiteral("Strings: %1 / Product name: Ding | ").arg(german)};
        // A table without strings still has its String table row, so its absence on the left is
        // seen. The translation list is untouched and adds nothing.
        QTest::newRow("an empty table one side lacks")
            << peWith([](VersionSpec&) {})
            << peWith([](VersionSpec& v) { v.otherTables = {{QStringLiteral("040704b0"), {}}}; })
            << QStringList{QStringLiteral("Strings: %1 / String table:  | %1").arg(german)};
    }

    void stringTablesPairByLanguage()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QStringList, differing);
        compare(writeTestFile(dir, QStringLiteral("left.dll"), left), writeTestFile(dir, QStringLiteral("right.dll"), right));
        QStringList shown;
        for (const QString& row : rowsOf(VersionCompareProbe(*tool).resultTree())) {
            // Group titles can hold ": " themselves, so the text after the last one is taken.
            // "Strings: X / Company name: Acme GmbH | " gives "Acme GmbH | ". Compared values must
            // therefore not contain that separator.
            const QString values = row.section(QStringLiteral(": "), -1);
            // The part before the first " | " is set against the rest: "Acme GmbH | " splits into
            // "Acme GmbH" and an empty text and is listed, while two empty values compare equal.
            if (values.section(QStringLiteral(" | "), 0, 0) != values.section(QStringLiteral(" | "), 1))
                shown << row;
        }
        QCOMPARE(shown, differing);
        // Ties the summary to the tree: each row whose sides differ counts exactly once.
        QCOMPARE(VersionCompareProbe(*tool).summaryLabel()->text(),
                 QStringLiteral("Important differences: %1").arg(differing.size()));
    }

    void theTitleNamesBothFiles()
    {
        const QString other = writeTestFile(dir, QStringLiteral("b.dll"), peWith([](VersionSpec&) {}));
        // The spy has to exist before the comparison starts, or the signal could pass unseen.
        QSignalSpy titles(tool.get(), &VersionCompareWidget::tabTitleChanged);
        // The leading blank must not keep the file from being found, and it must not appear in the
        // title either.
        tool->setPathsAndCompare(QStringLiteral(" ") + plain, other);
        QTRY_COMPARE(titles.count(), 1);
        QCOMPARE(titles.first().first().toString(), QStringLiteral("a.exe <-> b.dll"));

        // Swapping compares again by itself, so a second title arrives without another call to
        // setPathsAndCompare().
        tool->onSwap();
        QTRY_COMPARE(titles.count(), 2);
        QCOMPARE(titles.last().first().toString(), QStringLiteral("b.dll <-> a.exe"));
        QCOMPARE(VersionCompareProbe(*tool).pathEdit(Side::Left)->text(), other);
    }

    // Two valid paths and even the Return key must not start a comparison.
    void typingStartsNothing()
    {
        QSignalSpy titles(tool.get(), &VersionCompareWidget::tabTitleChanged);
        QTest::keyClicks(VersionCompareProbe(*tool).pathEdit(Side::Left), plain);
        QTest::keyClicks(VersionCompareProbe(*tool).pathEdit(Side::Right), plain);
        QTest::keyClick(VersionCompareProbe(*tool).pathEdit(Side::Right), Qt::Key_Return);
        QVERIFY(!tool->isComparing());
        // Gives a signal that is still waiting in the event queue the chance to arrive before the
        // count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(titles.count(), 0);
    }

    void aMissingFileStartsNothing()
    {
        QSignalSpy titles(tool.get(), &VersionCompareWidget::tabTitleChanged);
        tool->setPathsAndCompare(plain, dir.filePath(QStringLiteral("gone.exe")));
        QVERIFY(!tool->isComparing());
        // A folder exists but is no file, so it has to be refused just like the missing path
        // before it.
        tool->setPathsAndCompare(plain, dir.path());
        QVERIFY(!tool->isComparing());
        QCOMPARE(titles.count(), 0);
    }

    void theContextMenuCopiesAValue()
    {
        // The right file has no version resource, so the company name has a value on the left and
        // none on the right.
        compare(plain, writeTestFile(dir, QStringLiteral("bare.dll"), peWith([](VersionSpec&) {}, false)));
        tool->resize(800, 600);
        tool->show();
        // Item rectangles and menu positions need a laid-out, visible window, so the test waits
        // until it is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(tool.get()));
        QTreeWidget* tree = VersionCompareProbe(*tool).resultTree();
        // A group header is no value row, and its menu is expected to offer nothing.
        const QPoint group = tree->visualItemRect(tree->topLevelItem(0)).center();
        QCOMPARE(chooseFromContextMenu(tree, group, QString()), QStringList());

        QTreeWidgetItem* company = rowNamed(tree, "Strings", "Company name");
        // Scrolling has to come before the rectangle is read, because that is given in viewport
        // coordinates and moves with the scroll position.
        tree->scrollToItem(company);
        const QPoint row = tree->visualItemRect(company).center();
        // Filling the clipboard first makes the empty text below meaningful: it proves that the
        // empty right value was really copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QCOMPARE(chooseFromContextMenu(tree, row, QStringLiteral("Copy right value")),
                 (QStringList{"Copy left value", "Copy right value"}));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString());
        chooseFromContextMenu(tree, row, QStringLiteral("Copy left value"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Example"));
    }

    // The widget is 800 wide, so x 399 is the last column of the left half and 400 the first of
    // the right. In these rows a comparison starts only where two files are dropped together. The
    // name "." stands for the fixture folder itself.
    void drops_data()
    {
        QTest::addColumn<QStringList>("dropped"); // file names in the fixture folder
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("rightBefore");
        QTest::addColumn<QStringList>("paths");   // file names in both edits after the drop
        QTest::addColumn<bool>("compared");
        QTest::newRow("three files: the first two, and the compare starts")
            << QStringList{"a.exe", "c.dll", "d.dll"} << 10 << "" << QStringList{"a.exe", "c.dll"} << true;
        QTest::newRow("a folder alone changes nothing") << QStringList{"."} << 10 << "" << QStringList{"", ""} << false;
        QTest::newRow("a folder is skipped")
            << QStringList{".", "a.exe", "c.dll"} << 10 << "" << QStringList{"a.exe", "c.dll"} << true;
        QTest::newRow("one file on the left half") << QStringList{"a.exe"} << 399 << "" << QStringList{"a.exe", ""}
                                                   << false;
        QTest::newRow("one file on the right half with the right empty")
            << QStringList{"a.exe"} << 400 << "" << QStringList{"", "a.exe"} << false;
        QTest::newRow("one file on the right half replaces the right")
            << QStringList{"c.dll"} << 700 << "d.dll" << QStringList{"", "c.dll"} << false;
    }

    void drops()
    {
        QFETCH(QStringList, dropped);
        QFETCH(int, x);
        QFETCH(QString, rightBefore);
        QFETCH(QStringList, paths);
        QFETCH(bool, compared);
        // a.exe exists since initTestCase(); the other two names have to be real files before they
        // can be dropped.
        for (const char* name : {"c.dll", "d.dll"})
            QVERIFY(!writeTestFile(dir, QString::fromLatin1(name), peWith([](VersionSpec&) {})).isEmpty());
        tool->resize(800, 600);
        // An empty name is passed on as an empty text, since filePath() of an empty name would
        // give the folder's own path.
        VersionCompareProbe(*tool).pathEdit(Side::Right)->setText(rightBefore.isEmpty() ? QString() : dir.filePath(rightBefore));
        QSignalSpy titles(tool.get(), &VersionCompareWidget::tabTitleChanged);

        QStringList files;
        for (const QString& name : dropped)
            files << dir.filePath(name);
        const FileDropOutcome outcome = dropFiles(tool.get(), files, QPoint(x, 10));
        // Entering is expected to succeed in each row, even for the lone folder; only the drop
        // itself is turned down there.
        QVERIFY(outcome.entered);

        const auto nameIn = [](const QLineEdit* edit) { return QFileInfo(edit->text()).fileName(); };
        QCOMPARE((QStringList{nameIn(VersionCompareProbe(*tool).pathEdit(Side::Left)), nameIn(VersionCompareProbe(*tool).pathEdit(Side::Right))}), paths);
        // The drop counts as accepted exactly when at least one edit ends up with a path.
        QCOMPARE(outcome.accepted, paths != QStringList({"", ""}));
        if (compared)
            QTRY_COMPARE(titles.count(), 1);
        else
            QCOMPARE(titles.count(), 0);
    }

private:
    // Returns once the title signal has arrived, so callers can read the tree and the summary
    // right after it. The signal is expected once per comparison.
    void compare(const QString& left, const QString& right)
    {
        QSignalSpy titles(tool.get(), &VersionCompareWidget::tabTitleChanged);
        tool->setPathsAndCompare(left, right);
        QTRY_COMPARE(titles.count(), 1);
    }

    QTemporaryDir dir;
    QString plain;
    // Declared after the folder and so destroyed before it, should a widget still exist when the
    // test object goes away.
    std::unique_ptr<VersionCompareWidget> tool;
};

// Widgets and the clipboard need a full QApplication, which this macro sets up.
QTEST_MAIN(VersionCompareWidgetTest)
#include "tst_versioncomparewidget.moc"
