// The tool tabs of the real main window: New commands and their numbering, titles that tools ask
// for, the history entries of finished runs, the tabs other tools ask for, reopened sessions, and
// closing, which never loses unsaved edits without asking.

#include "app/PallatornCompare.h"
#include "content/BinaryCompareWidget.h"
#include "core/SettingsStores.h"
#include "foldertools/ChecksumWidget.h"
#include "foldertools/DropLineEdit.h"
#include "text/TextCompareProbe.h"

#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QTabWidget* tabsOf(PallatornCompare& window)
{
    return window.findChild<QTabWidget*>();
}

QStringList tabTitles(PallatornCompare& window)
{
    QStringList titles;
    QTabWidget* tabs = tabsOf(window);
    for (int i = 1; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

QWidget* currentTool(PallatornCompare& window)
{
    return tabsOf(window)->currentWidget();
}

// The four session properties of a tab: type, left, right, base.
QStringList tagsOf(const QWidget* tool)
{
    QStringList tags;
    for (const char* name : {"sq_session_type", "sq_left", "sq_right", "sq_base"})
        tags << tool->property(name).toString();
    return tags;
}

// The two path fields of a tool.
QPair<QLineEdit*, QLineEdit*> pathEditsOf(QWidget* tool)
{
    if (auto* text = qobject_cast<TextCompareWidget*>(tool))
        return {text->leftPathEdit, text->rightPathEdit};
    if (auto* binary = qobject_cast<BinaryCompareWidget*>(tool))
        return {binary->leftPathEdit, binary->rightPathEdit};
    if (auto* checksum = qobject_cast<ChecksumWidget*>(tool))
        return {checksum->leftPathEdit, checksum->rightPathEdit};
    return {nullptr, nullptr};
}

QStringList pathsShown(QWidget* tool)
{
    const auto edits = pathEditsOf(tool);
    return {edits.first->text(), edits.second->text()};
}

// Name, type and the three paths of a history entry.
QStringList fieldsOf(const SessionTabEntry& entry)
{
    return {entry.name, entry.type, entry.leftPath, entry.rightPath, entry.basePath};
}

// Whether the tool's compare runs; the checksum tool computes at once.
bool isBusy(QWidget* tool)
{
    if (auto* text = qobject_cast<TextCompareWidget*>(tool))
        return text->isComparing();
    if (auto* binary = qobject_cast<BinaryCompareWidget*>(tool))
        return binary->isComparing();
    return false;
}

bool waitUntilIdle(QWidget* tool)
{
    return QTest::qWaitFor([tool] { return !isBusy(tool); }, 20000);
}

} // namespace

class TestToolTabs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings(kShellStoreName, kShellStoreName).clear();
        QVERIFY(dir.isValid());
        left = writeTestFile(dir, QStringLiteral("left.txt"), "one\ntwo\nthree\n");
        right = writeTestFile(dir, QStringLiteral("right.txt"), "one\n2\nthree\n");
    }

    void newTabsShareOneCounter()
    {
        PallatornCompare window;
        window.onNewTextCompare();
        window.onNewBinaryCompare();
        // Tabs opened for a request or a session take no number.
        window.onOpenTextCompare(left, right);
        window.openSessionRecord({QStringLiteral("kept"), QStringLiteral("checksum"), left, {}, {}, {}, {}});
        window.onNewChecksumTool();
        window.onNewTextCompare();
        QTRY_VERIFY(!qobject_cast<TextCompareWidget*>(tabsOf(window)->widget(3))->isComparing());
        QCOMPARE(tabTitles(window),
                 (QStringList{QStringLiteral("Text compare 1"), QStringLiteral("Binary compare 2"),
                              QStringLiteral("left.txt <-> right.txt"), QStringLiteral("left.txt"),
                              QStringLiteral("Checksum 3"), QStringLiteral("Text compare 4")}));
        QCOMPARE(tabsOf(window)->currentIndex(), 6);
        QVERIFY(tabsOf(window)->tabIcon(6).isNull());
        QCOMPARE(tagsOf(currentTool(window)), (QStringList{QStringLiteral("text"), {}, {}, {}}));
    }

    void titleRequestsFollowAMovedTab()
    {
        PallatornCompare window;
        window.onNewTextCompare();
        window.onNewBinaryCompare();
        auto* text = qobject_cast<TextCompareWidget*>(tabsOf(window)->widget(1));
        tabsOf(window)->tabBar()->moveTab(1, 2);
        emit text->tabTitleChanged(QStringLiteral("asked for"));
        QCOMPARE(tabTitles(window), (QStringList{QStringLiteral("Binary compare 2"), QStringLiteral("asked for")}));
    }

    void finishedRunsAreRecorded_data()
    {
        QTest::addColumn<QString>("newSlot");
        QTest::addColumn<QString>("registeredAs");
        QTest::addColumn<QStringList>("arguments");
        // Name, type, left, right and base of the entry; empty when none is recorded.
        QTest::addColumn<QStringList>("entry");
        const QString a = QStringLiteral("/data/one/x.txt");
        const QString b = QStringLiteral("/data/two/y.txt");
        QTest::newRow("text") << "onNewTextCompare" << QString() << QStringList{a, b}
                              << QStringList{QStringLiteral("x.txt <-> y.txt"), QStringLiteral("text"), a, b, {}};
        QTest::newRow("hex") << "onNewBinaryCompare" << QString() << QStringList{a, b}
                             << QStringList{QStringLiteral("x.txt <-> y.txt"), QStringLiteral("binary"), a, b, {}};
        QTest::newRow("checksum") << "onNewChecksumTool" << QString() << QStringList{a, b}
                                  << QStringList{QStringLiteral("x.txt <-> y.txt"), QStringLiteral("checksum"), a, b, {}};
        QTest::newRow("path ending in a separator") << "onNewTextCompare" << QString()
                                                    << QStringList{QStringLiteral("/data/one/"), b}
                                                    << QStringList{QStringLiteral(" <-> y.txt"), QStringLiteral("text"),
                                                                   QStringLiteral("/data/one/"), b, {}};
        // A tab registered under another tool's type is tagged but records nothing.
        QTest::newRow("hex registered as text") << "onNewBinaryCompare" << QStringLiteral("text")
                                                << QStringList{a, b} << QStringList();
    }
    void finishedRunsAreRecorded()
    {
        QFETCH(QString, newSlot);
        QFETCH(QString, registeredAs);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, entry);
        PallatornCompare window;
        QWidget* tool = nullptr;
        if (registeredAs.isEmpty()) {
            QVERIFY(QMetaObject::invokeMethod(&window, newSlot.toLatin1().constData()));
            tool = currentTool(window);
        } else {
            tool = new BinaryCompareWidget;
            tabsOf(window)->addTab(tool, QStringLiteral("alien"));
            window.registerTab(tool, registeredAs);
        }
        QCOMPARE(tagsOf(tool).first(), registeredAs.isEmpty() ? entry.at(1) : registeredAs);

        QVERIFY(QMetaObject::invokeMethod(tool, "comparisonFinished", Q_ARG(QString, arguments.at(0)),
                                          Q_ARG(QString, arguments.at(1))));
        if (entry.isEmpty()) {
            QVERIFY(window.sessionHistoryEntries().isEmpty());
            return;
        }
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(fieldsOf(window.sessionHistoryEntries().last()), entry);
        QVERIFY(window.sessionHistoryEntries().last().timestamp.isValid());
        QCOMPARE(tagsOf(tool), entry.mid(1));
    }

    void requestedTabsNameTheirSides_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<QString>("rightName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fieldsFilled");
        QTest::newRow("text, both present") << false << "left.txt" << "right.txt" << "left.txt <-> right.txt"
                                            << QStringList{"left.txt", "right.txt"};
        QTest::newRow("text, left deleted") << false << "gone.txt" << "right.txt"
                                            << "gone.txt (missing) <-> right.txt"
                                            << QStringList{"gone.txt", "right.txt"};
        QTest::newRow("text, right empty") << false << "left.txt" << "" << "left.txt <-> (none)"
                                           << QStringList{"left.txt", ""};
        QTest::newRow("text, both empty") << false << "" << "" << "(none) <-> (none)" << QStringList{"", ""};
        QTest::newRow("hex, both present") << true << "left.txt" << "right.txt" << "left.txt"
                                           << QStringList{"left.txt", "right.txt"};
        QTest::newRow("hex, right empty compares the left with itself")
            << true << "left.txt" << "" << "left.txt" << QStringList{"left.txt", "left.txt"};
        QTest::newRow("hex, left empty") << true << "" << "right.txt" << "" << QStringList{"", "right.txt"};
    }
    void requestedTabsNameTheirSides()
    {
        QFETCH(bool, hex);
        QFETCH(QString, leftName);
        QFETCH(QString, rightName);
        QFETCH(QString, title);
        QFETCH(QStringList, fieldsFilled);
        const auto inDir = [this](const QString& name) { return name.isEmpty() ? name : dir.filePath(name); };
        PallatornCompare window;
        window.onNewChecksumTool();
        if (hex)
            window.onOpenBinaryCompare(inDir(leftName), inDir(rightName));
        else
            window.onOpenTextCompare(inDir(leftName), inDir(rightName));
        QWidget* tool = currentTool(window);
        QCOMPARE(tabsOf(window)->tabText(2), title);
        QCOMPARE(tagsOf(tool).first(), hex ? QStringLiteral("binary") : QStringLiteral("text"));
        QCOMPARE(pathsShown(tool), (QStringList{inDir(fieldsFilled.at(0)), inDir(fieldsFilled.at(1))}));
        QVERIFY(waitUntilIdle(tool));
        // The request leaves the numbering of the New commands alone.
        window.onNewTextCompare();
        QCOMPARE(tabsOf(window)->tabText(3), QStringLiteral("Text compare 2"));
    }

    void aRequestedCompareIsStartedAndRecorded()
    {
        PallatornCompare window;
        window.onOpenTextCompare(left, right);
        QTRY_COMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(fieldsOf(window.sessionHistoryEntries().last()),
                 (QStringList{QStringLiteral("left.txt <-> right.txt"), QStringLiteral("text"), left, right, {}}));
        // Two identical requests open two tabs.
        window.onOpenTextCompare(left, right);
        QCOMPARE(tabsOf(window)->count(), 3);
        QVERIFY(waitUntilIdle(currentTool(window)));
    }

    void sessionRecordsReopen_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<QString>("rightName");
        // The tab's title right after opening and its fields; no title when no tab opens.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fieldsFilled");
        QTest::newRow("text") << "text" << "kept" << "left.txt" << "right.txt" << "kept"
                              << QStringList{"left.txt", "right.txt"};
        QTest::newRow("text without a name") << "text" << "" << "left.txt" << "right.txt" << ""
                                             << QStringList{"left.txt", "right.txt"};
        QTest::newRow("text without a left path") << "text" << "kept" << "" << "right.txt" << QString()
                                                  << QStringList();
        QTest::newRow("hex") << "binary" << "kept" << "left.txt" << "right.txt" << "kept"
                             << QStringList{"left.txt", "right.txt"};
        // The checksum tool computes at once and names its tab after the file.
        QTest::newRow("checksum of one file") << "checksum" << "kept" << "left.txt" << "" << "left.txt"
                                              << QStringList{"left.txt", ""};
        QTest::newRow("type in another case") << "Text" << "kept" << "left.txt" << "right.txt" << QString()
                                              << QStringList();
        QTest::newRow("unknown type") << "diff" << "kept" << "left.txt" << "right.txt" << QString()
                                      << QStringList();
    }
    void sessionRecordsReopen()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, leftName);
        QFETCH(QString, rightName);
        QFETCH(QString, title);
        QFETCH(QStringList, fieldsFilled);
        const auto inDir = [this](const QString& file) { return file.isEmpty() ? file : dir.filePath(file); };
        PallatornCompare window;
        window.openSessionRecord({name, type, inDir(leftName), inDir(rightName), {}, {}, {}});
        if (title.isNull()) {
            QCOMPARE(tabsOf(window)->count(), 1);
            return;
        }
        QCOMPARE(tabsOf(window)->count(), 2);
        QCOMPARE(tabsOf(window)->tabText(1), title);
        QWidget* tool = currentTool(window);
        QCOMPARE(tagsOf(tool), (QStringList{type, {}, {}, {}}));
        QCOMPARE(pathsShown(tool), (QStringList{inDir(fieldsFilled.at(0)), inDir(fieldsFilled.at(1))}));
        // The tool was started: a run of two files is recorded.
        QVERIFY(waitUntilIdle(tool));
        QCOMPARE(window.sessionHistoryEntries().size(), rightName.isEmpty() ? 0 : 1);
    }

    void closingATabWhileItsCompareRuns_data()
    {
        QTest::addColumn<QString>("newSlot");
        QTest::newRow("text") << "onNewTextCompare";
        QTest::newRow("hex") << "onNewBinaryCompare";
    }
    void closingATabWhileItsCompareRuns()
    {
        QFETCH(QString, newSlot);
        QByteArray big;
        for (int i = 0; i < 200000; ++i)
            big += "line " + QByteArray::number(i) + '\n';
        const QString bigLeft = writeTestFile(dir, QStringLiteral("big-left.txt"), big);
        const QString bigRight = writeTestFile(dir, QStringLiteral("big-right.txt"), big + "tail\n");
        PallatornCompare window;
        QVERIFY(QMetaObject::invokeMethod(&window, newSlot.toLatin1().constData()));
        QPointer<QWidget> tool = currentTool(window);
        const auto edits = pathEditsOf(tool);
        edits.first->setText(bigLeft);
        edits.second->setText(bigRight);
        QVERIFY(QMetaObject::invokeMethod(tool, "onCompare"));
        QVERIFY(isBusy(tool));
        window.onCloseTab(1);
        QVERIFY(!tool);
        QCOMPARE(tabsOf(window)->count(), 1);
        // Whatever the stopped run had got to, nothing of it arrives any more.
        QCoreApplication::processEvents();
        QVERIFY(window.sessionHistoryEntries().isEmpty());
    }

    void closingKeepsTheHomeTabAndItsIndex()
    {
        PallatornCompare window;
        window.onNewTextCompare();
        window.onNewBinaryCompare();
        tabsOf(window)->tabBar()->moveTab(0, 2);
        window.onCloseTab(0);
        QCOMPARE(tabsOf(window)->widget(1)->objectName(), QStringLiteral("homePage"));
        tabsOf(window)->setCurrentIndex(1);
        window.onCloseCurrentTab();
        window.onCloseTab(7);
        QCOMPARE(tabsOf(window)->count(), 2);
    }

    void unsavedEditsAreAskedAboutOnClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("tabKept");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::newRow("save") << int(QMessageBox::Save) << false << QByteArray("edited one\ntwo\nthree\n");
        QTest::newRow("discard") << int(QMessageBox::Discard) << false << QByteArray("one\ntwo\nthree\n");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << true << QByteArray("one\ntwo\nthree\n");
    }
    void unsavedEditsAreAskedAboutOnClose()
    {
        QFETCH(int, answer);
        QFETCH(bool, tabKept);
        QFETCH(QByteArray, fileAfter);
        PallatornCompare window;
        auto* text = editedTextTab(window);
        QVERIFY(text);
        window.onNewChecksumTool(); // the question shows the tab it is about

        ModalAnswers answers({ModalAnswers::click(QMessageBox::StandardButton(answer))});
        UnexpectedDialogs unexpected;
        QPointer<QWidget> watch(text);
        window.onCloseTab(1);
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Unsaved changes")});
        QVERIFY(answers.texts.first().contains(QStringLiteral("left.txt <-> right.txt")));
        QCOMPARE(bool(watch), tabKept);
        QCOMPARE(readTestFile(left), fileAfter);
        QVERIFY(unexpected.titles.isEmpty());
        if (tabKept)
            QCOMPARE(tabsOf(window)->currentWidget(), text);
    }

    void closingTheWindowAsksForEachEditedTab()
    {
        PallatornCompare window;
        window.show();
        QVERIFY(editedTextTab(window));
        window.onNewBinaryCompare();
        QVERIFY(editedTextTab(window));
        {
            ModalAnswers answers({ModalAnswers::click(QMessageBox::Discard), ModalAnswers::click(QMessageBox::Cancel)});
            QVERIFY(!window.close());
            QCOMPARE(answers.answered(), 2);
            QVERIFY(window.isVisible());
            QCOMPARE(tabsOf(window)->count(), 4);
        }
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Discard), ModalAnswers::click(QMessageBox::Discard)});
        QVERIFY(window.close());
        QCOMPARE(answers.answered(), 2);
        QCOMPARE(readTestFile(left), QByteArray("one\ntwo\nthree\n"));
    }

    void newToolComparesEndToEnd_data()
    {
        QTest::addColumn<QString>("newSlot");
        QTest::addColumn<QString>("startSlot");
        QTest::addColumn<QString>("type");
        QTest::newRow("text compare") << "onNewTextCompare" << "onCompare" << "text";
        QTest::newRow("hex compare") << "onNewBinaryCompare" << "onCompare" << "binary";
        QTest::newRow("checksum") << "onNewChecksumTool" << "onCompute" << "checksum";
    }
    void newToolComparesEndToEnd()
    {
        QFETCH(QString, newSlot);
        QFETCH(QString, startSlot);
        QFETCH(QString, type);
        PallatornCompare window;
        window.show();
        QVERIFY(QMetaObject::invokeMethod(&window, newSlot.toLatin1().constData()));
        QWidget* tool = currentTool(window);
        const auto edits = pathEditsOf(tool);
        edits.first->setText(left);
        edits.second->setText(right);
        QVERIFY(QMetaObject::invokeMethod(tool, startSlot.toLatin1().constData()));
        QTRY_COMPARE(window.sessionHistoryEntries().size(), 1);

        QCOMPARE(fieldsOf(window.sessionHistoryEntries().last()),
                 (QStringList{QStringLiteral("left.txt <-> right.txt"), type, left, right, {}}));
        QCOMPARE(tabsOf(window)->tabText(1), QStringLiteral("left.txt <-> right.txt"));
        QCOMPARE(tagsOf(tool), (QStringList{type, left, right, {}}));
        QVERIFY(showsDifference(tool));
    }

private:
    // A text compare tab of the two files whose left side the user has edited.
    TextCompareWidget* editedTextTab(PallatornCompare& window)
    {
        window.onNewTextCompare();
        auto* text = qobject_cast<TextCompareWidget*>(currentTool(window));
        TextCompareWidgetTest probe(*text);
        if (!probe.compare(left, right))
            return nullptr;
        text->editButton->setChecked(true);
        text->leftPane->moveCursor(QTextCursor::Start);
        QTest::keyClicks(text->leftPane, QStringLiteral("edited "));
        return probe.leftDirty() ? text : nullptr;
    }

    // The tool shows that the second line differs.
    static bool showsDifference(QWidget* tool)
    {
        if (auto* text = qobject_cast<TextCompareWidget*>(tool)) {
            const QList<DiffLine> rows = TextCompareWidgetTest(*text).rows();
            return std::any_of(rows.begin(), rows.end(), [](const DiffLine& row) {
                return row.leftText == QLatin1String("two") && row.kind != DiffLineKind::Equal;
            });
        }
        if (auto* binary = qobject_cast<BinaryCompareWidget*>(tool)) {
            binary->onNextDiff();
            return binary->currentDiff() == 0;
        }
        for (const QLabel* label : tool->findChildren<QLabel*>()) {
            if (label->text() == QLatin1String("Checksums differ"))
                return true;
        }
        return false;
    }

    QTemporaryDir dir;
    QString left;
    QString right;
};

QTEST_MAIN(TestToolTabs)
#include "tst_tooltabs.moc"
