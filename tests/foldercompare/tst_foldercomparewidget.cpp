#include "folder/FolderFixture.h"
#include "foldercompare/FolderCompareProbe.h"
#include "ModalAnswers.h"
#include "foldercompare/FolderCompareSidePane.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderStatusBar.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QUrl>

#include <optional>

#include <dirent.h>

namespace {

// Rows of one tree as "name:status", depth first, only the items made so far.
QStringList describeItems(QTreeWidget* tree, bool visibleOnly)
{
    QStringList out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* item = parent->child(i);
            if (visibleOnly && item->isHidden())
                continue;
            out << QStringLiteral("%1:%2").arg(item->data(0, FolderRole::RelativeName).toString())
                       .arg(item->data(0, FolderRole::Status).toInt());
            walk(item);
        }
    };
    walk(tree->invisibleRootItem());
    return out;
}

// Counts the queued calls that reach the application object: a background run hands its outcome
// back through one, used or dropped, so a grown count says that a run's outcome has arrived.
class ApplicationCalls : public QObject
{
public:
    ApplicationCalls() { QCoreApplication::instance()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

// How long a test waits for a run to be shown whole before it fails: a wide top level built
// under the sanitizers on a loaded machine takes seconds, more than QTRY's five.
constexpr int kRunShownMs = 60000;

// The last run has ended and its tree is whole: the top level opens its folders a slice at a time,
// and on a busy machine the last ones open in later turns of the event loop, after the run's
// result is shown. A test reads the tree only once that is done.
bool runShownWhole(FolderCompareWidget& widget)
{
    return !widget.controller().isBusy() && !FolderCompareProbe(widget).trees()->placingRows();
}

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& relative)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, FolderRole::RelativeName).toString() == relative)
            return *it;
    }
    return nullptr;
}

// Every item of `tree`, depth first.
QList<QTreeWidgetItem*> treeItems(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items << *it;
    return items;
}

} // namespace

class FolderCompareWidgetTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString left;
    QString right;

    // left:  docs/ (a.txt same, b.txt differs by content, old.txt left only), img10.png, img2.png,
    //        only-left/ (x.txt)
    // right: docs/ (a.txt, b.txt, new.txt right only), img10.png, img2.png (differs by size)
    void makeTrees()
    {
        left = dir.filePath(QStringLiteral("left"));
        right = dir.filePath(QStringLiteral("right"));
        QVERIFY(buildTree(left, {"docs/a.txt=same", "docs/b.txt=one", "docs/old.txt", "img10.png=p",
                                 "img2.png=p", "only-left/x.txt"}));
        QVERIFY(buildTree(right, {"docs/a.txt=same", "docs/b.txt=two", "docs/new.txt", "img10.png=p",
                                  "img2.png=pp"}));
    }

    void load(FolderCompareWidget& widget) { loadPair(widget, left, right); }

    // Actions > Comparison preset > Binary content compare, as the user picks it.
    static void pickBinaryPreset(FolderCompareWidget& widget)
    {
        for (QAction* action : widget.findChildren<QAction*>()) {
            if (action->text() == QLatin1String("Binary content compare")) {
                action->trigger();
                return;
            }
        }
        QFAIL("no Binary content compare entry");
    }

    static void loadPair(FolderCompareWidget& widget, const QString& a, const QString& b)
    {
        widget.pathEdit(Side::Left)->setText(a);
        widget.pathEdit(Side::Right)->setText(b);
        QVERIFY(widget.applyPathsAndLoad());
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        makeTrees();
    }

    // Closing the tab while a walk goes on stops the walk: its thread, and every thread it
    // started, ends without the tab waiting for the walk to finish. The content compare reads two
    // files of a terabyte of holes, which it would take many minutes to finish: only the stop
    // ends it.
    void closingDuringAWalkStopsIt_data()
    {
        QTest::addColumn<bool>("contentCompare");
        QTest::newRow("listing a large folder") << false;
        QTest::newRow("reading files without end") << true;
    }
    void closingDuringAWalkStopsIt()
    {
        QFETCH(bool, contentCompare);
        const QString base = dir.filePath(contentCompare ? QStringLiteral("endless") : QStringLiteral("large"));
        for (const QString& side : {base + "/l", base + "/r"}) {
            QVERIFY(QDir().mkpath(side));
            if (contentCompare) {
                QFile huge(side + "/huge.bin");
                QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 40));
                continue;
            }
            for (int i = 0; i < 10000; ++i)
                QVERIFY(writeFileContent(side + QStringLiteral("/e%1.txt").arg(i), ""));
        }
        auto* widget = new FolderCompareWidget;
        widget->pathEdit(Side::Left)->setText(base + "/l");
        widget->pathEdit(Side::Right)->setText(base + "/r");
        QVERIFY(widget->applyPathsAndLoad());
        if (contentCompare) {
            QTRY_VERIFY(!widget->controller().isBusy());
            widget->startContentCompare(CompareMethod::Binary);
        }
        QVERIFY(widget->controller().isBusy());
        const QPointer<QThread> walk = widget->controller().runThread();
        QVERIFY(walk);
        delete widget;
        QTRY_VERIFY_WITH_TIMEOUT(!walk, 20000);
    }

    void listingShowsPairsInTreeOrder()
    {
        FolderCompareWidget widget;
        QSignalSpy started(&widget, &FolderCompareWidget::comparisonStarted);
        QSignalSpy finished(&widget, &FolderCompareWidget::comparisonFinished);
        load(widget);
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), left);
        // Folders first, natural order, top level opened; by the default basis a listing decides
        // pairs by their sizes and times: those of one size and time are the same.
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false),
                 QStringList({"docs:3", "docs/a.txt:0", "docs/b.txt:0", "docs/new.txt:2", "docs/old.txt:1",
                              "only-left:1", "only-left/x.txt:1", "img2.png:3", "img10.png:0"}));
        QCOMPARE(describeItems(FolderCompareProbe(widget).rightTree(), false), describeItems(FolderCompareProbe(widget).leftTree(), false));
        // A one-sided row keeps an empty item on the other side, in the right colour on its own.
        QTreeWidgetItem* onlyLeft = findItem(FolderCompareProbe(widget).leftTree(), "docs/old.txt");
        QCOMPARE(onlyLeft->text(0), QStringLiteral("old.txt"));
        QCOMPARE(partnerItem(onlyLeft)->text(0), QString());
        QCOMPARE(onlyLeft->foreground(0).color(), QColor(140, 80, 180));
        QCOMPARE(findItem(FolderCompareProbe(widget).leftTree(), "img2.png")->text(1), QStringLiteral("1"));
        QCOMPARE(findItem(FolderCompareProbe(widget).rightTree(), "img2.png")->text(1), QStringLiteral("2"));
        // Every pair is decided, none waits for a content compare.
        QCOMPARE(FolderCompareProbe(widget).statusLabel()->text(), QStringLiteral("6 files, 1 KB          5 files, 1 KB"));
        // Pressing Enter again on the same pair starts nothing.
        QVERIFY(!widget.applyPathsAndLoad());
        QCOMPARE(started.size(), 1);
    }

    // A level of many thousand files costs its items and no copies: what an item shows of its
    // row (names, sizes, times, icon, tool tips and roles) is read from the controller's row when
    // asked, and none of it is kept on the item.
    void itemsKeepNoCopyOfTheirRows()
    {
        FolderCompareWidget widget;
        load(widget);
        widget.onExpandAll();
        QTRY_VERIFY_WITH_TIMEOUT(!FolderCompareProbe(widget).trees()->placingRows(), kRunShownMs);
        const QList<int> rowRoles{Qt::DisplayRole,       Qt::DecorationRole,     Qt::ToolTipRole,
                                  FolderRole::LeftPath,  FolderRole::RightPath,  FolderRole::IsDir,
                                  FolderRole::Status,    FolderRole::RelativeName, FolderRole::Compared,
                                  FolderRole::Unreadable, FolderRole::Partner};
        int items = 0;
        for (QTreeWidget* tree : {static_cast<QTreeWidget*>(FolderCompareProbe(widget).leftTree()),
                                  static_cast<QTreeWidget*>(FolderCompareProbe(widget).rightTree())}) {
            for (QTreeWidgetItem* item : treeItems(tree)) {
                ++items;
                for (int column = 0; column < tree->columnCount(); ++column) {
                    for (int role : rowRoles) {
                        QVERIFY2(!item->QTreeWidgetItem::data(column, role).isValid(),
                                 qPrintable(QStringLiteral("%1, column %2, role %3")
                                                .arg(item->data(0, FolderRole::RelativeName).toString())
                                                .arg(column)
                                                .arg(role)));
                    }
                }
            }
        }
        QCOMPARE(items, 2 * 9);
        // What they show is their row's.
        QTreeWidgetItem* differs = findItem(FolderCompareProbe(widget).rightTree(), "img2.png");
        QCOMPARE(differs->text(0), QStringLiteral("img2.png"));
        QCOMPARE(differs->text(1), QStringLiteral("2"));
        QCOMPARE(differs->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::Different));
        QCOMPARE(differs->data(0, FolderRole::RightPath).toString(), right + QStringLiteral("/img2.png"));
        QVERIFY(!differs->text(2).isEmpty());
    }

    void contentCompareDecidesEveryPair()
    {
        FolderCompareWidget widget;
        load(widget);
        QSignalSpy finished(&widget, &FolderCompareWidget::comparisonFinished);
        widget.startContentCompare(CompareMethod::Binary);
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false),
                 QStringList({"docs:3", "docs/a.txt:0", "docs/b.txt:3", "docs/new.txt:2", "docs/old.txt:1",
                              "only-left:1", "only-left/x.txt:1", "img2.png:3", "img10.png:0"}));
        QTreeWidgetItem* differs = findItem(FolderCompareProbe(widget).rightTree(), "docs/b.txt");
        QCOMPARE(differs->foreground(0).color(), QColor(200, 0, 0));
        QCOMPARE(partnerItem(differs)->foreground(0).color(), QColor(0, 0, 0));
        QVERIFY(differs->data(0, FolderRole::Compared).toBool());
        QVERIFY(FolderCompareProbe(widget).statusBar()->contentCompared());

        // Refresh keeps what the content compare found: it runs it again, with the same method.
        const QStringList verdicts = describeItems(FolderCompareProbe(widget).leftTree(), false);
        widget.onRefresh();
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QCOMPARE(finished.size(), 2);
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false), verdicts);
        QVERIFY(FolderCompareProbe(widget).statusBar()->contentCompared());
        QCOMPARE(widget.controller().contentMethod(), CompareMethod::Binary);
    }

    // An override pairs docs/old.txt with docs/new.txt: each pane shows its own side's name.
    void alignedPairShowsEachSidesName()
    {
        FolderCompareWidget widget;
        load(widget);
        // Applied to a shown pair, the override takes effect at once.
        QJsonObject options;
        options.insert(QStringLiteral("alignOverrides"),
                       QJsonArray{QJsonObject{{QStringLiteral("left"), QStringLiteral("old.txt")},
                                              {QStringLiteral("right"), QStringLiteral("new.txt")}}});
        widget.applySessionJson(options);
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        widget.onExpandAll();
        QTRY_VERIFY(!FolderCompareProbe(widget).trees()->placingRows());
        QTreeWidgetItem* leftItem = findItem(FolderCompareProbe(widget).leftTree(), "docs/old.txt");
        QVERIFY(leftItem);
        QTreeWidgetItem* rightItem = partnerItem(leftItem);
        QCOMPARE(leftItem->text(0), QStringLiteral("old.txt"));
        QCOMPARE(rightItem->text(0), QStringLiteral("new.txt"));
    }

    void presetWithAnotherMethodOffersToRunIt_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("compared");
        QTest::newRow("run it now") << int(QMessageBox::Yes) << true;
        QTest::newRow("not now") << int(QMessageBox::No) << false;
    }

    void presetWithAnotherMethodOffersToRunIt()
    {
        QFETCH(int, answer);
        QFETCH(bool, compared);
        FolderCompareWidget widget;
        load(widget);
        QVERIFY(!FolderCompareProbe(widget).statusBar()->contentCompared());
        ModalAnswers answers({ModalAnswers::click(QMessageBox::StandardButton(answer))});
        pickBinaryPreset(widget);
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Comparison preset")});
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QCOMPARE(FolderCompareProbe(widget).statusBar()->contentCompared(), compared);
        if (compared)
            QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false).filter("docs/b.txt").value(0), QStringLiteral("docs/b.txt:3"));
        else
            QVERIFY(FolderCompareProbe(widget).statusLabel()->text().contains(QStringLiteral("Compare contents")));
        // The same method again has nothing new to offer.
        pickBinaryPreset(widget);
        QCOMPARE(answers.answered(), 1);
    }

    void viewModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("all") << 0 << QStringList({"docs:3", "docs/a.txt:0", "docs/b.txt:3", "docs/new.txt:2",
                                                  "docs/old.txt:1", "only-left:1", "only-left/x.txt:1",
                                                  "img2.png:3", "img10.png:0"});
        QTest::newRow("differences keep folders")
            << 1 << QStringList({"docs:3", "docs/b.txt:3", "docs/new.txt:2", "docs/old.txt:1", "only-left:1",
                                 "only-left/x.txt:1", "img2.png:3"});
        QTest::newRow("identical keeps the ancestors") << 2 << QStringList({"docs:3", "docs/a.txt:0", "img10.png:0"});
    }

    void viewModes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, visible);
        FolderCompareWidget widget;
        load(widget);
        widget.startContentCompare(CompareMethod::Binary);
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QToolButton* buttons[] = {FolderCompareProbe(widget).showAllButton(), FolderCompareProbe(widget).showDiffButton(), FolderCompareProbe(widget).showSameButton()};
        buttons[mode]->click();
        QCOMPARE(int(widget.controller().viewMode()), mode);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(buttons[i]->isChecked(), i == mode);
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), true), visible);
        QCOMPARE(describeItems(FolderCompareProbe(widget).rightTree(), true), visible);
    }

    void nestedLevelsAreMadeWhenOpened()
    {
        QTemporaryDir deep;
        const QString a = deep.filePath("a");
        const QString b = deep.filePath("b");
        QVERIFY(buildTree(a, {"top/mid/inner/f1.txt", "top/mid/inner/f2.txt", "top/g.txt"}));
        QVERIFY(buildTree(b, {"top/mid/inner/f1.txt", "top/g.txt"}));
        FolderCompareWidget widget;
        loadPair(widget, a, b);
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false), QStringList({"top:3", "top/mid:3", "top/g.txt:0"}));
        QTreeWidgetItem* mid = findItem(FolderCompareProbe(widget).rightTree(), "top/mid");
        QCOMPARE(mid->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        mid->setExpanded(true);
        QVERIFY(partnerItem(mid)->isExpanded());
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false),
                 QStringList({"top:3", "top/mid:3", "top/mid/inner:3", "top/g.txt:0"}));
        widget.onExpandAll();
        QTRY_VERIFY(!FolderCompareProbe(widget).trees()->placingRows());
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false),
                 QStringList({"top:3", "top/mid:3", "top/mid/inner:3", "top/mid/inner/f1.txt:0",
                              "top/mid/inner/f2.txt:1", "top/g.txt:0"}));
        QCOMPARE(describeItems(FolderCompareProbe(widget).rightTree(), false), describeItems(FolderCompareProbe(widget).leftTree(), false));
        QCOMPARE(FolderCompareProbe(widget).entries().size(), 6);
        FolderCompareProbe(widget).trees()->onCollapseAll();
        QVERIFY(!findItem(FolderCompareProbe(widget).leftTree(), "top")->isExpanded());
        QVERIFY(!findItem(FolderCompareProbe(widget).rightTree(), "top")->isExpanded());
    }

    // A wide top level opens in slices: every folder ends up open with its items, also after a
    // second run replaces the first tree.
    void wideTopLevelOpensCompletely()
    {
        QTemporaryDir temp;
        QStringList lines;
        for (int i = 0; i < 600; ++i)
            lines << QStringLiteral("f%1/x.txt").arg(i);
        QVERIFY(buildTree(temp.filePath("a"), lines));
        QVERIFY(buildTree(temp.filePath("b"), lines));
        FolderCompareWidget widget;
        loadPair(widget, temp.filePath("a"), temp.filePath("b"));
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(FolderCompareProbe(widget).leftTree()->topLevelItemCount(), 600);
            QTRY_COMPARE(FolderCompareProbe(widget).entries().size(), 1200);
            for (int i = 0; i < 600; ++i) {
                QVERIFY(FolderCompareProbe(widget).leftTree()->topLevelItem(i)->isExpanded());
                QVERIFY(FolderCompareProbe(widget).rightTree()->topLevelItem(i)->isExpanded());
                QCOMPARE(FolderCompareProbe(widget).rightTree()->topLevelItem(i)->childCount(), 1);
            }
            widget.onRefresh();
            QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        }
    }

    // The top level opens its folders and nothing else: a file taken for open is kept by its
    // view as an open index, which every later layout and removal of rows has to go through.
    void onlyTheTopLevelsFoldersOpen()
    {
        FolderCompareWidget widget;
        load(widget);
        for (QTreeWidget* tree : {static_cast<QTreeWidget*>(FolderCompareProbe(widget).leftTree()),
                                  static_cast<QTreeWidget*>(FolderCompareProbe(widget).rightTree())}) {
            QStringList open;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if ((*it)->isExpanded())
                    open << (*it)->data(0, FolderRole::RelativeName).toString();
            }
            QCOMPARE(open, QStringList({"docs", "only-left"}));
        }
    }

    void listingAFolderAgainReplacesItsChildren()
    {
        QTemporaryDir temp;
        const QString a = temp.filePath("a");
        const QString b = temp.filePath("b");
        QVERIFY(buildTree(a, {"empty/"}));
        QVERIFY(buildTree(b, {"empty/"}));
        FolderCompareWidget widget;
        loadPair(widget, a, b);
        QVERIFY(buildTree(a, {"empty/one.txt", "empty/two.txt"}));
        QTreeWidgetItem* folder = findItem(FolderCompareProbe(widget).leftTree(), "empty");
        widget.onItemDoubleClicked(folder, 0);
        QVERIFY(folder->data(0, FolderRole::Loaded).toBool());
        QCOMPARE(folder->childCount(), 2);
        FolderCompareProbe(widget).expandFolderLazily(folder, true);
        FolderCompareProbe(widget).expandFolderLazily(partnerItem(folder), true);
        QCOMPARE(folder->childCount(), 2);
        QCOMPARE(partnerItem(folder)->childCount(), 2);
        QCOMPARE(FolderCompareProbe(widget).entries().size(), 3);
        // A second double-click only folds the loaded folder.
        widget.onItemDoubleClicked(folder, 0);
        QVERIFY(!folder->isExpanded());
    }

    // A folder listed again after a listing (a refresh after a save or a copy) gives its pairs
    // what the listing gave them, by the session's basis and tolerance.
    void aFolderListedAgainKeepsTheListingsVerdicts_data()
    {
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("expected");
        const QString sixYearsLater = QStringLiteral("@%1").arg(qint64(6) * 365 * 24 * 3600 * 1000);
        struct Case {
            const char* name;
            int tolerance;
            QString right; // against d/f.txt=abc at the fixture time
            FolderItemStatus byRules;
            FolderItemStatus byContents;
        };
        const QList<Case> cases{
            {"same size, same time", 0, "d/f.txt=xyz", FolderItemStatus::Same, FolderItemStatus::NotCompared},
            {"same size and content, six years apart", 0, "d/f.txt=abc" + sixYearsLater,
             FolderItemStatus::Different, FolderItemStatus::NotCompared},
            {"different size", 0, "d/f.txt=abcd", FolderItemStatus::Different, FolderItemStatus::Different},
            {"same size, times within the tolerance", 2, "d/f.txt=xyz@2900", FolderItemStatus::Same,
             FolderItemStatus::NotCompared},
        };
        for (int basis : {0, 1, 2}) {
            for (const Case& c : cases) {
                QTest::addRow("basis %d: %s", basis, c.name)
                    << basis << c.tolerance << c.right << int(basis == 0 ? c.byRules : c.byContents);
            }
        }
    }
    void aFolderListedAgainKeepsTheListingsVerdicts()
    {
        QFETCH(int, basis);
        QFETCH(int, tolerance);
        QFETCH(QString, right);
        QFETCH(int, expected);
        QTemporaryDir temp;
        const QString a = temp.filePath("a");
        const QString b = temp.filePath("b");
        QVERIFY(buildTree(a, {"d/f.txt=abc"}));
        QVERIFY(buildTree(b, {right}));
        FolderCompareWidget widget;
        FolderSessionSettings settings = widget.controller().settings();
        settings.compareBasis = basis;
        settings.timeToleranceSec = tolerance;
        widget.controller().setSettings(settings);
        loadPair(widget, a, b);
        const QStringList listed{"d:" + QString::number(expected), "d/f.txt:" + QString::number(expected)};
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false), listed);
        FolderCompareProbe(widget).expandFolderLazily(findItem(FolderCompareProbe(widget).leftTree(), "d"), true);
        QCOMPARE(describeItems(FolderCompareProbe(widget).leftTree(), false), listed);
        QCOMPARE(describeItems(FolderCompareProbe(widget).rightTree(), false), listed);
    }

    void supersededAndStoppedRunsAreDropped()
    {
        const ApplicationCalls calls;
        FolderCompareWidget widget;
        QSignalSpy finished(&widget, &FolderCompareWidget::comparisonFinished);
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        // The listing is abandoned: only the content compare's rows arrive.
        widget.startContentCompare(CompareMethod::Crc);
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QCOMPARE(finished.size(), 1);
        QVERIFY(findItem(FolderCompareProbe(widget).leftTree(), "docs")->data(0, FolderRole::Compared).toBool());

        widget.onCancelCompare(); // idle: nothing to cancel
        widget.loadCurrentLevel();
        QVERIFY(FolderCompareProbe(widget).cancelButton()->isEnabled());
        QVERIFY(!FolderCompareProbe(widget).expandAllButton()->isEnabled());
        widget.onCancelCompare();
        QCOMPARE(FolderCompareProbe(widget).statusLabel()->text(), QStringLiteral("Cancelling..."));
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QVERIFY(!FolderCompareProbe(widget).cancelButton()->isEnabled());

        widget.loadCurrentLevel();
        FolderCompareProbe(widget).stopRunningJob();
        QVERIFY(!widget.controller().isBusy());
        QCOMPARE(FolderCompareProbe(widget).leftTree()->topLevelItemCount(), 0);
        const int before = int(finished.size());
        // The outcomes of all four runs arrive, the abandoned and the stopped ones too; none but
        // the content compare's finishes a comparison.
        QTRY_VERIFY(calls.count >= 4);
        QCOMPARE(finished.size(), before);
        QCOMPARE(FolderCompareProbe(widget).leftTree()->topLevelItemCount(), 0);
    }

    void doubleClickRechecksAndOpensTextCompare()
    {
        FolderCompareWidget widget;
        load(widget);
        QSignalSpy opened(&widget, &FolderCompareWidget::openTextCompare);
        // Same size and time: only a look at the bytes tells the pair apart.
        widget.controller().setContentMethod(CompareMethod::Binary);
        QTreeWidgetItem* differs = findItem(FolderCompareProbe(widget).leftTree(), "docs/b.txt");
        widget.onItemDoubleClicked(differs, 0);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), left + "/docs/b.txt");
        QCOMPARE(opened.at(0).at(1).toString(), right + "/docs/b.txt");
        QTRY_COMPARE(differs->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::Different));
        QCOMPARE(partnerItem(differs)->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::Different));

        // A left-only file opens against the same name under the right root.
        widget.onItemDoubleClicked(findItem(FolderCompareProbe(widget).rightTree(), "docs/old.txt"), 0);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(1).at(1).toString(), right + "/docs/old.txt");
    }

    void drops_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("dropFolder");
        QTest::addColumn<QString>("expectedLog");
        QTest::addColumn<bool>("twoFolders");
        QTest::newRow("folder on the left tree") << "leftTree" << true << "Wrote Left side path" << false;
        QTest::newRow("folder on the right path edit") << "rightEdit" << true << "Wrote Right side path" << false;
        // Children refuse drops, so a drop over one reaches the tab itself.
        QTest::newRow("file on a child") << "leftTree" << false << "dropEvent(root) ignored: not a folder path"
                                         << false;
        QTest::newRow("file on the tab") << "root" << false << "dropEvent(root) ignored: not a folder path" << false;
        QTest::newRow("two folders on the right tree fill both sides")
            << "rightTree" << true << "Both paths set; loading directories" << true;
    }

    void drops()
    {
        QFETCH(QString, target);
        QFETCH(bool, dropFolder);
        QFETCH(QString, expectedLog);
        QFETCH(bool, twoFolders);
        FolderCompareWidget widget;
        widget.resize(900, 500);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QWidget* receiver = target == "leftTree"    ? FolderCompareProbe(widget).leftTree()->viewport()
                            : target == "rightTree" ? FolderCompareProbe(widget).rightTree()->viewport()
                            : target == "rightEdit" ? static_cast<QWidget*>(widget.pathEdit(Side::Right))
                                                    : static_cast<QWidget*>(&widget);
        QMimeData mime;
        const QString path = dropFolder ? left + "/docs" : left + "/img2.png";
        mime.setUrls(twoFolders ? QList<QUrl>{QUrl::fromLocalFile(left), QUrl::fromLocalFile(right)}
                                : QList<QUrl>{QUrl::fromLocalFile(path)});
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(receiver, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(receiver, &drop);
        QCOMPARE(drop.isAccepted(), dropFolder);
        if (drop.isAccepted())
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QVERIFY2(FolderCompareProbe(widget).logPanel()->toPlainText().contains(expectedLog), qPrintable(FolderCompareProbe(widget).logPanel()->toPlainText()));
        if (twoFolders) {
            QCOMPARE(widget.pathEdit(Side::Left)->text(), QDir::toNativeSeparators(left));
            QCOMPARE(widget.pathEdit(Side::Right)->text(), QDir::toNativeSeparators(right));
            return;
        }
        const bool toLeft = target == "leftTree";
        QCOMPARE(widget.pathEdit(Side::Left)->text(), dropFolder && toLeft ? QDir::toNativeSeparators(path) : QString());
        QCOMPARE(widget.pathEdit(Side::Right)->text(), dropFolder && !toLeft ? QDir::toNativeSeparators(path) : QString());
        QVERIFY(FolderCompareProbe(widget).logPanel()->isVisible());
    }

    // A folder one side of which cannot be listed is, like a file pair one side of which cannot be
    // read, neither the same nor different: "Cannot read" with the side and the system's reason,
    // shown by the filters that show what differs, counted on the status line and in the report.
    // A path past what the system names fails for any account; a folder without permissions only
    // for one that is not root.
    void unreadableFolderCannotBeRead_data()
    {
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("a path too long") << true;
        QTest::newRow("no permission") << false;
    }
    void unreadableFolderCannotBeRead()
    {
        QFETCH(bool, tooLong);
        QTemporaryDir temp;
        std::optional<DeepChainPair> chains;
        QString left = temp.filePath("a");
        QString right = temp.filePath("b");
        QString folderName = QStringLiteral("d");
        if (tooLong) {
            chains.emplace(temp.path());
            QVERIFY(!chains->deepest.isEmpty());
            left = chains->left;
            right = chains->right;
            folderName = chains->deepest;
        } else {
            QVERIFY(buildTree(left, {"d/f.txt", "same.txt"}) && buildTree(right, {"d/f.txt", "same.txt"}));
            QVERIFY(QFile::setPermissions(right + "/d", QFileDevice::Permissions()));
            if (DIR* opened = ::opendir(QFile::encodeName(right + "/d").constData())) {
                ::closedir(opened);
                QFile::setPermissions(right + "/d", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("This account reads a folder without permissions");
            }
        }
        FolderCompareWidget widget;
        loadPair(widget, left, right);
        widget.onExpandAll();
        QTRY_VERIFY(!FolderCompareProbe(widget).trees()->placingRows());
        FolderCompareProbe probe(widget);
        QTreeWidgetItem* folder = findItem(probe.rightTree(), folderName);
        if (!tooLong)
            QFile::setPermissions(right + "/d", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(folder);
        QCOMPARE(folder->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::CannotRead));
        QCOMPARE(partnerItem(folder)->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::CannotRead));
        QCOMPARE(folder->text(1), QStringLiteral("Cannot be read"));
        const QString reason = tooLong ? QStringLiteral("File name too long") : QStringLiteral("Permission denied");
        QCOMPARE(folder->toolTip(0), QStringLiteral("This folder cannot be listed: ") + reason);
        QCOMPARE(partnerItem(folder)->text(1), QString());
        QVERIFY(!findItem(probe.leftTree(), folderName + "/" + (tooLong ? "leaf.txt" : "f.txt")));

        probe.showDiffButton()->click();
        QVERIFY(!folder->isHidden());
        probe.showSameButton()->click();
        QVERIFY(folder->isHidden());
        probe.showAllButton()->click();

        QVERIFY2(probe.statusLabel()->text().endsWith(QStringLiteral("1 cannot be read")), qPrintable(probe.statusLabel()->text()));
        const QString html = widget.buildHtmlReport();
        QVERIFY2(html.contains(QStringLiteral("<span class=\"tag tag-cannotread\">Cannot read</span> Right: ") + reason
                               + QStringLiteral("</td>")),
                 qPrintable(html.right(2000)));
        QVERIFY(html.contains(QStringLiteral("| Cannot read: 1")));
    }

    // A pair one side of which cannot be read is neither the same nor different, whatever the
    // method: its own status, picture, colour and reason in the view, shown by the filters that
    // show pairs still undecided, counted on the status line and in the report. Our own memory
    // read from address 0 opens fine and then fails, for any account.
    void unreadableFilePairHasItsOwnStatus_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("rules") << int(CompareMethod::Rules);
        QTest::newRow("CRC") << int(CompareMethod::Crc);
        QTest::newRow("binary") << int(CompareMethod::Binary);
    }
    void unreadableFilePairHasItsOwnStatus()
    {
        QFETCH(int, method);
        QTemporaryDir temp;
        QVERIFY(buildTree(temp.filePath("a"), {"same.txt=x", "mem.bin="}));
        QVERIFY(buildTree(temp.filePath("b"), {"same.txt=x", "mem.bin->/proc/self/mem"}));
        FolderCompareWidget widget;
        loadPair(widget, temp.filePath("a"), temp.filePath("b"));
        widget.startContentCompare(CompareMethod(method));
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        FolderCompareProbe probe(widget);
        QTreeWidgetItem* unreadable = findItem(probe.rightTree(), "mem.bin");
        QVERIFY(unreadable);
        QCOMPARE(unreadable->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::CannotRead));
        QCOMPARE(unreadable->text(1), QStringLiteral("Cannot be read"));
        QCOMPARE(unreadable->toolTip(0), QStringLiteral("Cannot read the right file: Input/output error"));
        // The left file is empty: its size is 0, not the blank of a missing side.
        QCOMPARE(partnerItem(unreadable)->text(1), QStringLiteral("0"));
        QCOMPARE(unreadable->icon(0).pixmap(16, 16).toImage(),
                 QIcon(QStringLiteral(":/icons/file_unreadable.png")).pixmap(16, 16).toImage());
        QCOMPARE(unreadable->foreground(0).color(), QColor(150, 90, 0));
        QCOMPARE(findItem(probe.leftTree(), "same.txt")->data(0, FolderRole::Status).toInt(),
                 int(FolderItemStatus::Same));

        probe.showDiffButton()->click();
        QVERIFY(!unreadable->isHidden());
        probe.showSameButton()->click();
        QVERIFY(unreadable->isHidden());
        probe.showAllButton()->click();

        QVERIFY2(probe.statusLabel()->text().endsWith(QStringLiteral("0 of 2 entries differ          1 cannot be read")),
                 qPrintable(probe.statusLabel()->text()));
        const QString html = widget.buildHtmlReport();
        QVERIFY(html.contains(QStringLiteral("<span class=\"tag tag-cannotread\">Cannot read</span> Right: Input/output error</td>")));
        QVERIFY(html.contains(QStringLiteral("| Cannot read: 1")));
        QVERIFY(probe.logPanel()->toPlainText().contains(QStringLiteral("content compare done: 0 of 2 entries differ, 1 cannot be read")));

        // Opened again on its own, the pair keeps its status and reason.
        widget.onItemDoubleClicked(partnerItem(unreadable), 0);
        QTRY_VERIFY(unreadable->data(0, FolderRole::Compared).toBool());
        QCOMPARE(unreadable->data(0, FolderRole::Status).toInt(), int(FolderItemStatus::CannotRead));
        QCOMPARE(unreadable->toolTip(0), QStringLiteral("Cannot read the right file: Input/output error"));
    }

    // The end of a content compare says how many entries differ, each count in its own number.
    void contentCompareEndSaysWhatDiffers_data()
    {
        QTest::addColumn<QStringList>("leftFiles");
        QTest::addColumn<QStringList>("rightFiles");
        QTest::addColumn<QString>("status");
        QTest::newRow("one entry, one differs")
            << QStringList{"a.txt=1"} << QStringList{"a.txt=2"} << "1 file, 1 KB          1 file, 1 KB          1 of 1 entry differs";
        QTest::newRow("three entries, two differ")
            << QStringList{"a.txt=1", "b.txt=1", "c.txt=1"} << QStringList{"a.txt=2", "b.txt=2", "c.txt=1"}
            << "3 files, 1 KB          3 files, 1 KB          2 of 3 entries differ";
        QTest::newRow("a folder pair is no entry of its own")
            << QStringList{"d/a.txt=1", "d/b.txt=1"} << QStringList{"d/a.txt=1", "d/b.txt=1"}
            << "2 files, 1 KB          2 files, 1 KB          0 of 2 entries differ";
    }
    void contentCompareEndSaysWhatDiffers()
    {
        QFETCH(QStringList, leftFiles);
        QFETCH(QStringList, rightFiles);
        QFETCH(QString, status);
        QTemporaryDir temp;
        QVERIFY(buildTree(temp.filePath("a"), leftFiles));
        QVERIFY(buildTree(temp.filePath("b"), rightFiles));
        FolderCompareWidget widget;
        loadPair(widget, temp.filePath("a"), temp.filePath("b"));
        widget.startContentCompare(CompareMethod::Binary);
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QCOMPARE(FolderCompareProbe(widget).statusLabel()->text(), status);
    }

    // Expand all opens every listed folder once and lists nothing through a link to a folder:
    // a link back up and a second link to the same folder once made it endless.
    void expandAllVisitsEachFolderOnce()
    {
        QTemporaryDir temp;
        for (const char* side : {"a", "b"})
            QVERIFY(buildTree(temp.filePath(side), {"links/realdir/f.txt", "links/realdir/up->..", "links/dirlink->realdir"}));
        FolderCompareWidget widget;
        loadPair(widget, temp.filePath("a"), temp.filePath("b"));
        widget.onExpandAll();
        QTRY_VERIFY(!FolderCompareProbe(widget).trees()->placingRows());
        QStringList names;
        for (QTreeWidgetItemIterator it(FolderCompareProbe(widget).leftTree()); *it; ++it) {
            names << (*it)->data(0, FolderRole::RelativeName).toString();
            if ((*it)->data(0, FolderRole::IsDir).toBool())
                QVERIFY2((*it)->isExpanded(), qPrintable(names.constLast()));
        }
        QCOMPARE(names, QStringList({"links", "links/dirlink", "links/realdir", "links/realdir/up", "links/realdir/f.txt"}));
    }

    // A level too wide for one slice of the window's time is placed over several turns of the
    // event loop: the report and the counts take every row from the start, and the trees end
    // whole, in order, with the filters applied.
    void aWideLevelIsPlacedWhole()
    {
        constexpr int kFiles = 4000;
        QTemporaryDir temp;
        QStringList leftFiles;
        QStringList rightFiles;
        for (int i = 0; i < kFiles; ++i) {
            // Two empty files are the same without a read; every tenth pair differs in size.
            leftFiles << QStringLiteral("f%1.txt=").arg(i);
            rightFiles << QStringLiteral("f%1.txt=%2").arg(i).arg(i % 10 == 0 ? "y" : "");
        }
        QVERIFY(buildTree(temp.filePath("a"), leftFiles));
        QVERIFY(buildTree(temp.filePath("b"), rightFiles));
        FolderCompareWidget widget;
        FolderCompareProbe probe(widget);
        probe.showDiffButton()->click();
        QSignalSpy finished(&widget, &FolderCompareWidget::comparisonFinished);
        widget.pathEdit(Side::Left)->setText(temp.filePath("a"));
        widget.pathEdit(Side::Right)->setText(temp.filePath("b"));
        QVERIFY(widget.applyPathsAndLoad());
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 1, kRunShownMs);
        // However far the placing has come, the report lists every row.
        QVERIFY(widget.buildHtmlReport().contains(QStringLiteral("Total: %1 items").arg(kFiles)));
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        for (QTreeWidget* tree : {static_cast<QTreeWidget*>(probe.leftTree()), static_cast<QTreeWidget*>(probe.rightTree())}) {
            QCOMPARE(tree->topLevelItemCount(), kFiles);
            int shown = 0;
            for (int i = 0; i < kFiles; ++i) {
                QTreeWidgetItem* item = tree->topLevelItem(i);
                QCOMPARE(item->data(0, FolderRole::RelativeName).toString(), QStringLiteral("f%1.txt").arg(i));
                shown += item->isHidden() ? 0 : 1;
            }
            QCOMPARE(shown, kFiles / 10);
        }

        // Each view lays out the rows that show, whatever was placed or filtered meanwhile: after
        // the placing, after a filter pass, and after a listing started in the middle of one.
        const auto laidOutRows = [&probe] {
            PerSide<int> rows{};
            for (const Side side : kBothSides) {
                QTreeView* view = side == Side::Left ? static_cast<QTreeView*>(probe.leftTree())
                                                     : static_cast<QTreeView*>(probe.rightTree());
                for (QModelIndex row = view->model()->index(0, 0); row.isValid(); row = view->indexBelow(row))
                    ++rows[side];
            }
            return rows;
        };
        QCOMPARE(laidOutRows(), (PerSide<int>{kFiles / 10, kFiles / 10}));
        widget.showViewMode(ShowMode::All);
        QTRY_VERIFY_WITH_TIMEOUT(!probe.trees()->placingRows(), kRunShownMs);
        QCOMPARE(laidOutRows(), (PerSide<int>{kFiles, kFiles}));
        widget.showViewMode(ShowMode::Differences);
        widget.loadCurrentLevel();
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QCOMPARE(laidOutRows(), (PerSide<int>{kFiles / 10, kFiles / 10}));
    }

    // Expand all on a tree too large for one slice hands the window back at once and opens the
    // rest in later turns; a view mode chosen meanwhile holds for every row, those made after it
    // too; a new listing started meanwhile drops the expansion with the old items.
    void expandAllOfALargeTreeGoesOnBesideTheWindow()
    {
        // Far more rows than one slice makes, however fast the machine makes them.
        constexpr int kFolders = 4000;
        constexpr int kFilesEach = 3;
        QTemporaryDir temp;
        QStringList leftFiles;
        QStringList rightFiles;
        for (int folder = 0; folder < kFolders; ++folder) {
            for (int file = 0; file < kFilesEach; ++file) {
                const QString name = QStringLiteral("top/d%1/f%2.txt").arg(folder).arg(file);
                leftFiles << name + QStringLiteral("=");
                // One pair of every seven differs in size.
                rightFiles << name + ((folder * kFilesEach + file) % 7 == 0 ? QStringLiteral("=y") : QStringLiteral("="));
            }
        }
        QVERIFY(buildTree(temp.filePath("a"), leftFiles));
        QVERIFY(buildTree(temp.filePath("b"), rightFiles));
        FolderCompareWidget widget;
        FolderCompareProbe probe(widget);
        loadPair(widget, temp.filePath("a"), temp.filePath("b"));
        QSignalSpy expanded(probe.trees(), &FolderTreePair::subtreeExpanded);

        widget.onExpandAll();
        QVERIFY(probe.trees()->placingRows());
        QCOMPARE(expanded.size(), 0);
        widget.showViewMode(ShowMode::Differences);
        QTRY_VERIFY_WITH_TIMEOUT(!probe.trees()->placingRows(), kRunShownMs);
        QCOMPARE(expanded.size(), 1);
        const int rows = 1 + kFolders * (1 + kFilesEach);
        QCOMPARE(probe.entries().size(), rows);
        int shownFiles = 0;
        for (QTreeWidget* tree : {static_cast<QTreeWidget*>(probe.leftTree()), static_cast<QTreeWidget*>(probe.rightTree())}) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QTreeWidgetItem* item = *it;
                const bool differs = FolderItemStatus(item->data(0, FolderRole::Status).toInt()) != FolderItemStatus::Same;
                // The Diff view keeps every folder.
                QCOMPARE(item->isHidden(), !differs && !item->data(0, FolderRole::IsDir).toBool());
                if (item->data(0, FolderRole::IsDir).toBool()) {
                    QVERIFY2(item->isExpanded(), qPrintable(item->data(0, FolderRole::RelativeName).toString()));
                    QCOMPARE(item->childCount(), item->data(0, FolderRole::RelativeName).toString() == "top" ? kFolders : kFilesEach);
                } else if (differs) {
                    ++shownFiles;
                }
            }
        }
        QCOMPARE(shownFiles, 2 * ((kFolders * kFilesEach + 6) / 7));

        widget.showViewMode(ShowMode::All);
        // Folders listed already open at once; those of a new listing are listed on the way down.
        widget.loadCurrentLevel();
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        widget.onExpandAll();
        QVERIFY(probe.trees()->placingRows());
        QCOMPARE(expanded.size(), 1);
        widget.loadCurrentLevel();
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QCOMPARE(expanded.size(), 1);
        QCOMPARE(probe.entries().size(), 1 + kFolders);
        QVERIFY(probe.leftTree()->topLevelItem(0)->isExpanded());
    }

    void logEscapesNamesAndTellsTheAccount()
    {
        QTemporaryDir temp;
        const QString a = temp.filePath("<b>bold</b>");
        const QString b = temp.filePath("b");
        QVERIFY(buildTree(a, {"f"}));
        QVERIFY(buildTree(b, {"f"}));
        FolderCompareWidget widget;
        QVERIFY(FolderCompareProbe(widget).logPanel()->toPlainText().contains(QStringLiteral(" user: ")));
        QVERIFY(!FolderCompareProbe(widget).logPanel()->toPlainText().contains(QStringLiteral(" user: \n")));
        widget.pathEdit(Side::Left)->setText(a);
        widget.pathEdit(Side::Right)->setText(b);
        QVERIFY(widget.applyPathsAndLoad());
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        QVERIFY(FolderCompareProbe(widget).logPanel()->toPlainText().contains(QStringLiteral("<b>bold</b> <-> ")));
    }

    void themeSwitchRecoloursLinesAndItems()
    {
        FolderCompareWidget widget;
        load(widget);
        widget.startContentCompare(CompareMethod::Binary);
        QTRY_VERIFY_WITH_TIMEOUT(runShownWhole(widget), kRunShownMs);
        qApp->setProperty("appDarkTheme", true);
        widget.refreshTheme();
        QCOMPARE(FolderCompareProbe(widget).leftTree()->lineColor(), QColor(85, 85, 85));
        QCOMPARE(findItem(FolderCompareProbe(widget).rightTree(), "docs/b.txt")->foreground(0).color(), QColor(255, 112, 112));
        QCOMPARE(findItem(FolderCompareProbe(widget).leftTree(), "docs/old.txt")->background(0).color(), QColor(18, 26, 40));
        qApp->setProperty("appDarkTheme", false);
        widget.refreshTheme();
        QCOMPARE(FolderCompareProbe(widget).rightTree()->lineColor(), QColor(143, 143, 143));
        QCOMPARE(findItem(FolderCompareProbe(widget).rightTree(), "docs/b.txt")->foreground(0).color(), QColor(200, 0, 0));
        QVERIFY(!FolderCompareProbe(widget).showAllButton()->icon().isNull());
    }

    // Items carry the picture of their status and side; a status outside the known ones gets the
    // painted grey shape, never a missing icon.
    void statusIcons_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<bool>("isLeft");
        QTest::addColumn<QString>("resource");
        QTest::newRow("different folder, left") << 3 << true << true << ":/icons/folder_left_mixed.png";
        QTest::newRow("different folder, right") << 3 << true << false << ":/icons/folder_right_mixed.png";
        QTest::newRow("same folder, right") << 0 << true << false << ":/icons/folder_right_same.png";
        QTest::newRow("right-only file") << 2 << false << true << ":/icons/file_unique.png";
        QTest::newRow("different file") << 3 << false << false << ":/icons/file_modified.png";
        QTest::newRow("unreadable file") << 5 << false << false << ":/icons/file_unreadable.png";
        QTest::newRow("unknown status") << 9 << false << true << QString();
    }

    void statusIcons()
    {
        QFETCH(int, status);
        QFETCH(bool, isDir);
        QFETCH(bool, isLeft);
        QFETCH(QString, resource);
        FolderCompareWidget widget;
        const QImage shown = FolderCompareProbe(widget).statusIcon(status, isDir, isLeft ? Side::Left : Side::Right).pixmap(16, 16).toImage();
        QVERIFY(!shown.isNull());
        if (!resource.isEmpty())
            QCOMPARE(shown, QIcon(resource).pixmap(16, 16).toImage());
        else
            QCOMPARE(shown.pixelColor(8, 8), QColor(128, 128, 128));
    }

    void shortcutsToggleAndInvert()
    {
        FolderCompareWidget widget;
        load(widget);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        FolderCompareProbe(widget).leftTree()->setFocus();
        QTest::keyClick(FolderCompareProbe(widget).leftTree(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(int(widget.controller().viewMode()), 1);
        QVERIFY(FolderCompareProbe(widget).showDiffButton()->isChecked() && !FolderCompareProbe(widget).showAllButton()->isChecked());
        QTest::keyClick(FolderCompareProbe(widget).leftTree(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(int(widget.controller().viewMode()), 0);
        QVERIFY(FolderCompareProbe(widget).showAllButton()->isChecked());
    }
};

QTEST_MAIN(FolderCompareWidgetTest)
#include "tst_foldercomparewidget.moc"
