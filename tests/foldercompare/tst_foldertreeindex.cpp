// The order the folder trees show a run's rows in, level by level.

#include "foldercompare/engine/FolderTreeIndex.h"

#include <QTest>

class TestFolderTreeIndex : public QObject
{
    Q_OBJECT

private slots:
    // Rows are given as the engine gives them ("name/" for a folder, each folder before what it
    // holds); each level comes out in display order.
    void levelsAreInDisplayOrder_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("folder"); // empty for the top level
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("folders before files") << QStringList{"b.txt", "a/", "c/"} << "" << QStringList{"a", "c", "b.txt"};
        QTest::newRow("numbers by value") << QStringList{"d/", "d/img10.png", "d/img2.png", "d/img02b.png", "d/img1.png"}
                                          << "d" << QStringList{"d/img1.png", "d/img2.png", "d/img02b.png", "d/img10.png"};
        QTest::newRow("letter case aside") << QStringList{"d/", "d/b", "d/A", "d/a2", "d/C"} << "d"
                                           << QStringList{"d/A", "d/a2", "d/b", "d/C"};
        QTest::newRow("a shared start, then the rest") << QStringList{"d/", "d/file_b", "d/file_a", "d/file_"} << "d"
                                                        << QStringList{"d/file_", "d/file_a", "d/file_b"};
        // On Linux a backslash is part of a name, never a separator.
        QTest::newRow("a backslash inside a name") << QStringList{"d/", "d/z\\a", "d/b"} << "d"
                                                   << QStringList{"d/b", "d/z\\a"};
        QTest::newRow("a folder deeper down") << QStringList{"d/", "d/e/", "d/e/y", "d/e/x/", "d/e/x/k"} << "d/e"
                                              << QStringList{"d/e/x", "d/e/y"};
    }
    void levelsAreInDisplayOrder()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, folder);
        QFETCH(QStringList, shown);
        QList<FolderDiffItem> items;
        for (const QString& row : rows) {
            FolderDiffItem item;
            item.isDir = row.endsWith(QLatin1Char('/'));
            item.name = item.isDir ? row.chopped(1) : row;
            items << item;
        }
        const FolderTreeIndex index = indexFolderRows(items);
        QStringList names;
        for (const int row : folder.isEmpty() ? index.topLevel : index.children.value(folder))
            names << index.rows.at(row).name;
        QCOMPARE(names, shown);
    }
};

QTEST_GUILESS_MAIN(TestFolderTreeIndex)
#include "tst_foldertreeindex.moc"
