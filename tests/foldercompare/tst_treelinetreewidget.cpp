#include "foldercompare/TreeLineTreeWidget.h"

#include <QSignalSpy>
#include <QTest>

// The folder compare's tree holds back its layouts while a long pass changes its rows, goes on
// showing the rows as they were, and lays out what shows when the hold ends or rows go.
class TreeLineTreeWidgetTest : public QObject
{
    Q_OBJECT

    static constexpr int kRows = 100;

    static int laidOutRows(const QTreeView& view)
    {
        int first = 0;
        while (first < view.model()->rowCount() && view.isRowHidden(first, QModelIndex()))
            ++first;
        int rows = 0;
        for (QModelIndex row = view.model()->index(first, 0); row.isValid(); row = view.indexBelow(row))
            ++rows;
        return rows;
    }

    // A shown tree of kRows rows, laid out.
    static void fill(TreeLineTreeWidget& tree)
    {
        QList<QTreeWidgetItem*> items;
        for (int i = 0; i < kRows; ++i)
            items << new QTreeWidgetItem(QStringList{QStringLiteral("row %1").arg(i)});
        tree.appendItems(nullptr, items);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QCOMPARE(laidOutRows(tree), kRows);
    }

private slots:
    void aHeldLayoutWaitsForTheRelease_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("hidden");
        QTest::newRow("rows hidden") << 0 << 60;
        QTest::newRow("rows added at the end") << 25 << 0;
        QTest::newRow("rows added and hidden") << 25 << 60;
    }

    void aHeldLayoutWaitsForTheRelease()
    {
        QFETCH(int, added);
        QFETCH(int, hidden);
        TreeLineTreeWidget tree;
        fill(tree);
        QSignalSpy heldBack(&tree, &TreeLineTreeWidget::layoutHeldBack);
        tree.holdLayout();
        QList<QTreeWidgetItem*> more;
        for (int i = 0; i < added; ++i)
            more << new QTreeWidgetItem(QStringList{QStringLiteral("more %1").arg(i)});
        tree.appendItems(nullptr, more);
        for (int i = 0; i < hidden; ++i)
            tree.topLevelItem(i + 1)->setHidden(true);
        tree.viewport()->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(heldBack.size(), 1);
        QVERIFY(tree.layoutOwed());
        QCOMPARE(laidOutRows(tree), kRows);

        tree.layOutNow();
        QVERIFY(!tree.layoutOwed());
        QCOMPARE(laidOutRows(tree), kRows + added - hidden);
        // Released, the view lays out as any other.
        tree.topLevelItem(0)->setHidden(true);
        QCoreApplication::processEvents();
        QVERIFY(!tree.layoutOwed());
        QCOMPARE(laidOutRows(tree), kRows + added - hidden - 1);
    }

    // The user opens and closes a folder while a pass goes: the view works each in as it can,
    // and the release lays out the rows as they are.
    void aFolderOpenedDuringTheHoldEndsLaidOut()
    {
        TreeLineTreeWidget tree;
        fill(tree);
        QTreeWidgetItem* folder = tree.topLevelItem(70);
        const auto addChildren = [&tree, folder](int count) {
            QList<QTreeWidgetItem*> children;
            for (int i = 0; i < count; ++i)
                children << new QTreeWidgetItem(QStringList{QStringLiteral("child %1").arg(i)});
            tree.appendItems(folder, children);
        };
        addChildren(5);
        tree.holdLayout();
        for (int i = 1; i <= 60; ++i)
            tree.topLevelItem(i)->setHidden(true);
        tree.viewport()->repaint();
        QVERIFY(tree.layoutOwed());
        folder->setExpanded(true);
        tree.viewport()->repaint();
        addChildren(3);
        tree.viewport()->repaint();
        folder->setExpanded(false);
        tree.viewport()->repaint();
        folder->setExpanded(true);
        tree.viewport()->repaint();
        QCoreApplication::processEvents();

        tree.layOutNow();
        QCOMPARE(laidOutRows(tree), kRows - 60 + 8);
    }

    void rowsRemovedEndTheHold()
    {
        TreeLineTreeWidget tree;
        fill(tree);
        tree.holdLayout();
        for (int i = 0; i < 60; ++i)
            tree.topLevelItem(i)->setHidden(true);
        tree.viewport()->repaint();
        QVERIFY(tree.layoutOwed());
        delete tree.takeTopLevelItem(kRows - 1);
        QVERIFY(!tree.layoutOwed());
        tree.viewport()->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(laidOutRows(tree), kRows - 60 - 1);
        qDeleteAll(tree.invisibleRootItem()->takeChildren());
        QCOMPARE(laidOutRows(tree), 0);
    }

    // A tab closed in the middle of a pass.
    void aTreeGoesWithItsLayoutHeld()
    {
        auto* tree = new TreeLineTreeWidget;
        fill(*tree);
        tree->holdLayout();
        for (int i = 0; i < 60; ++i)
            tree->topLevelItem(i)->setHidden(true);
        tree->viewport()->repaint();
        QVERIFY(tree->layoutOwed());
        delete tree;
    }
};

QTEST_MAIN(TreeLineTreeWidgetTest)
#include "tst_treelinetreewidget.moc"
