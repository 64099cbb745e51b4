// The session panel's tree of the real main window: the New items and the history grouped by
// day (the day is given, never read from the clock), and the edit command of the Home page.

#include "ModalAnswers.h"

#include "app/PallatornCompare.h"
#include "app/SessionHistoryPanel.h"
#include "app/SessionTreeDays.h"
#include "session/SessionHistory.h"
#include "text/TextCompareWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Fixed reference day for the labels and the stored entries, so the results do not change with the
// date of the run.
const QDate kToday(2026, 5, 10);

// Finds a top-level row by the key in its user data, not by its visible text. Gives nullptr when
// no row has the key, so callers check the result before using it.
QTreeWidgetItem* topItem(PallatornCompare& window, const QString& key)
{
    QTreeWidget* tree = window.findChild<QTreeWidget*>();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

// Builds a history entry whose two paths derive from its name: "e" gets /l/e and /r/e, the pair
// the tooltip check expects. The two fields before the time stay empty.
SessionTabEntry entry(const QString& name, const QString& type, const QDateTime& when)
{
    return {name, type, QStringLiteral("/l/") + name, QStringLiteral("/r/") + name, {}, {}, when};
}

} // namespace

// Apart from the label test, each test builds a real main window over the stored history. The
// store is filled before the window is constructed, and results are read back from the tree, the
// tabs or the window's entries.
class TestSessionTree : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no entries carry over;
    // newItemsStartTheirTools relies on the empty history.
    void init() { storeSessionHistory({}); }

    void dayLabels_data()
    {
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<QString>("label");
        QTest::newRow("today early") << QDateTime(kToday, QTime(0, 0)) << "Today";
        QTest::newRow("today late") << QDateTime(kToday, QTime(23, 59, 59)) << "Today";
        // One minute before midnight is already "Yesterday": calendar days count, not elapsed
        // hours.
        QTest::newRow("yesterday") << QDateTime(kToday.addDays(-1), QTime(23, 59)) << "Yesterday";
        QTest::newRow("before, no leading zeros") << QDateTime(QDate(2019, 3, 3), QTime(8, 0)) << "2019/3/3";
        QTest::newRow("across a year") << QDateTime(QDate(2025, 12, 31), QTime(8, 0)) << "2025/12/31";
        // An invalid time gives an empty label, which historyIsGroupedByDay meets again as a group
        // of its own.
        QTest::newRow("no time") << QDateTime() << "";
    }
    void dayLabels()
    {
        QFETCH(QDateTime, stamp);
        QFETCH(QString, label);
        QCOMPARE(sessionDayLabel(stamp, kToday), label);
    }

    // Newest first, one group per day even when the entries of a day are apart in the list.
    void historyIsGroupedByDay()
    {
        // The list runs from oldest to newest position, and the tree walks it from the end: e
        // opens Today, d the unlabelled group, c Yesterday, b joins Today again, and a opens
        // 2019/3/3.
        storeSessionHistory({entry(QStringLiteral("a"), QStringLiteral("text"), QDateTime(QDate(2019, 3, 3), QTime(9, 0))),
                             entry(QStringLiteral("b"), QStringLiteral("folder"), QDateTime(kToday, QTime(8, 0))),
                             entry(QStringLiteral("c"), QStringLiteral("merge"), QDateTime(kToday.addDays(-1), QTime(8, 0))),
                             entry(QStringLiteral("d"), QStringLiteral("nosuchtool"), QDateTime()),
                             entry(QStringLiteral("e"), QStringLiteral("binary"), QDateTime(kToday, QTime(9, 0)))});
        PallatornCompare window;
        window.sessionHistory().setToday(kToday);
        QTreeWidgetItem* autoSave = topItem(window, QStringLiteral("category_autosave"));
        QVERIFY(autoSave);
        QVERIFY(autoSave->isExpanded());
        QStringList groups;
        QStringList names;
        QList<int> indexes;
        for (int g = 0; g < autoSave->childCount(); ++g) {
            QTreeWidgetItem* group = autoSave->child(g);
            // The day groups share one key; only their text tells them apart.
            QCOMPARE(group->data(0, Qt::UserRole).toString(), QStringLiteral("category_date"));
            groups << group->text(0);
            QStringList inGroup;
            for (int i = 0; i < group->childCount(); ++i) {
                inGroup << group->child(i)->text(0);
                // This role holds the entry's position in the stored list, which differs from its
                // place in the tree.
                indexes << group->child(i)->data(0, Qt::UserRole + 4).toInt();
            }
            names << inGroup.join(QLatin1Char(','));
        }
        QCOMPARE(groups, (QStringList{"Today", "", "Yesterday", "2019/3/3"}));
        QCOMPARE(names, (QStringList{"e,b", "d", "c", "a"}));
        // Read group by group: e is 4 and b is 1 under Today, then d is 3, c is 2 and a is 0.
        QCOMPARE(indexes, (QList<int>{4, 1, 3, 2, 0}));
        QTreeWidgetItem* today = autoSave->child(0);
        QCOMPARE(today->child(0)->toolTip(0), QStringLiteral("/l/e\n/r/e"));
        QVERIFY(!today->child(0)->icon(0).isNull());
        QVERIFY(!autoSave->child(1)->child(0)->icon(0).isNull()); // unknown tool: the file icon

        // The Home row shows the newest entry of the list.
        auto* title = window.findChild<QWidget*>(QStringLiteral("recentSession"))->findChildren<QLabel*>().first();
        // The title has to stay the first label found in the row, since it is picked by order.
        QCOMPARE(title->text(), QStringLiteral("e"));
    }

    void newItemsStartTheirTools()
    {
        PallatornCompare window;
        QTreeWidgetItem* newItems = topItem(window, QStringLiteral("category_new"));
        QVERIFY(newItems);
        QCOMPARE(newItems->childCount(), 22);
        QCOMPARE(newItems->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("new_folder"));
        // Checking the count and both ends catches an item added or dropped; child 3 below also
        // depends on this order.
        QCOMPARE(newItems->child(21)->data(0, Qt::UserRole).toString(), QStringLiteral("new_startup"));
        QTreeWidgetItem* autoSave = topItem(window, QStringLiteral("category_autosave"));
        QCOMPARE(autoSave->childCount(), 0);
        // The window has not been shown yet, so isVisible() would be false in any case;
        // isVisibleTo tells whether the row itself is hidden.
        QVERIFY(!window.findChild<QWidget*>(QStringLiteral("recentSession"))->isVisibleTo(&window));

        QTreeWidget* tree = window.findChild<QTreeWidget*>();
        QTreeWidgetItem* text = newItems->child(3);
        QCOMPARE(text->text(0), QStringLiteral("Text compare"));
        // Emitting the signal reaches the connected handler without a shown window or a mouse
        // position.
        emit tree->itemDoubleClicked(text, 0);
        QVERIFY(qobject_cast<TextCompareWidget*>(window.findChild<QTabWidget*>()->currentWidget()));

        // The bare signal bypasses the tree view's own expanding on a double-click, so the
        // toggling seen here comes from the program's handler.
        emit tree->itemDoubleClicked(autoSave, 0);
        QVERIFY(!autoSave->isExpanded());
        emit tree->itemDoubleClicked(autoSave, 0);
        QVERIFY(autoSave->isExpanded());

        // Return on an entry opens it as a double-click does.
        QTabWidget* tabs = window.findChild<QTabWidget*>();
        // Counted after the double-click has opened its tab, so Return must add another one rather
        // than reuse it.
        const int before = tabs->count();
        window.show();
        window.activateWindow();
        // Keyboard focus takes effect only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The text compare opened above is the current tab and hides the tree, so the tab holding
        // the tree is brought back first.
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->widget(tab)->isAncestorOf(tree))
                tabs->setCurrentIndex(tab);
        }
        QVERIFY(tree->isVisible());
        tree->setFocus();
        tree->setCurrentItem(text);
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(tabs->count(), before + 1);
        QVERIFY(qobject_cast<TextCompareWidget*>(tabs->currentWidget()));
    }

    // The edit dialog has a Base row only for the two merge types.
    void editDialogShowsBaseOnlyForMerges_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("fields");
        QTest::newRow("text") << "text" << 3;
        QTest::newRow("merge") << "merge" << 4;
        QTest::newRow("folder merge") << "foldermerge" << 4;
    }
    void editDialogShowsBaseOnlyForMerges()
    {
        QFETCH(QString, type);
        QFETCH(int, fields);
        storeSessionHistory({entry(QStringLiteral("x"), type, QDateTime(kToday, QTime(8, 0)))});
        PallatornCompare window;
        // Stays -1 if no dialog is answered, which matches neither expected count.
        int shown = -1;
        ModalAnswers answers({[&shown](QDialog* dialog) {
            // Counts line edits at any depth, so a new one anywhere in the dialog changes the
            // expected 3 and 4.
            shown = int(dialog->findChildren<QLineEdit*>().size());
            dialog->reject();
        }});
        window.sessionHistory().editNewest();
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Edit session")});
        QCOMPARE(shown, fields);
        QCOMPARE(window.sessionHistoryEntries().first().name, QStringLiteral("x")); // cancelled
    }

    // An edited entry keeps its place in the list.
    void anEditedEntryKeepsItsPlace()
    {
        storeSessionHistory({entry(QStringLiteral("old"), QStringLiteral("nosuchtool"), QDateTime(QDate(2019, 3, 3), QTime(9, 0))),
                             entry(QStringLiteral("new"), QStringLiteral("nosuchtool"), QDateTime(kToday, QTime(8, 0)))});
        PallatornCompare window;
        ModalAnswers answers({[](QDialog* dialog) {
            // The first line edit is the name; the spaces around it must be gone from the stored
            // entry.
            dialog->findChildren<QLineEdit*>().first()->setText(QStringLiteral("  renamed  "));
            dialog->accept();
        }});
        // The newest entry is the last in the list, so index 1 changes and index 0 stays "old".
        window.sessionHistory().editNewest();
        QCOMPARE(answers.answered(), 1);
        // Still two entries: the edit replaces the entry instead of appending a copy.
        QCOMPARE(window.sessionHistoryEntries().size(), 2);
        QCOMPARE(window.sessionHistoryEntries().at(0).name, QStringLiteral("old"));
        QCOMPARE(window.sessionHistoryEntries().at(1).name, QStringLiteral("renamed"));
    }
};

// Widgets need the QApplication this macro creates; the moc file is included because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestSessionTree)
#include "tst_sessiontree.moc"
