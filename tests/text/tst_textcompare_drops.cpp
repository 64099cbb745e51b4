// Files dropped on the text compare tab: where they go, when the compare starts, and what a drop
// of folders says.

#include "TextCompareProbe.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

// Each data row drops files on a fresh widget, then checks both path fields, the status text and
// how many comparisons finished. The files on disk are made once and shared by the rows.
class TestTextCompareDrops : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }

private slots:
    // Each file holds its own name and a newline, so any two of them differ in content.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            QVERIFY(writeFileContent(at(QString::fromLatin1(name)), QByteArray(name) + "\n"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    }

    // File names are relative to the temporary directory, and an empty one stands for an empty
    // path field. A status that is not empty also marks the row as one whose drag must be refused.
    void dropsPlaceFiles_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("onLeftHalf");
        QTest::addColumn<QString>("rightBefore");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("compares");
        QTest::addColumn<QString>("status");
        QTest::newRow("one file on the left half") << QStringList{"a.txt"} << true << QString() << "a.txt"
                                                   << QString() << false << QString();
        QTest::newRow("one file on the right half")
            << QStringList{"b.txt"} << false << QString() << QString() << "b.txt" << false << QString();
        QTest::newRow("one file beside a path on the other side")
            << QStringList{"a.txt"} << true << "b.txt" << "a.txt" << "b.txt" << true << QString();
        // Dropped on the right half, yet the first file goes left: with two files their order
        // decides, not the half.
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << false << QString() << "a.txt" << "b.txt"
                                   << true << QString();
        QTest::newRow("three files, the third ignored")
            << QStringList{"c.txt", "a.txt", "b.txt"} << true << QString() << "c.txt" << "a.txt" << true
            << QString();
        QTest::newRow("a folder") << QStringList{"folder"} << true << QString() << QString() << QString() << false
                                  << "Drop files only. Open Folder compare for folders.";
    }
    void dropsPlaceFiles()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, onLeftHalf);
        QFETCH(QString, rightBefore);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, compares);
        QFETCH(QString, status);
        // An empty name must stay empty, since `at` would turn it into a path within the
        // directory.
        const auto path = [this](const QString& name) { return name.isEmpty() ? QString() : at(name); };

        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        w.resize(800, 600);
        w.pathEdit(Side::Right)->setText(path(rightBefore));
        // Watching starts before the drop, so a comparison that finishes at once is counted too.
        QSignalSpy finished(&w, &TextCompareWidget::comparisonFinished);
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& name : dropped)
            urls << QUrl::fromLocalFile(at(name));
        data.setUrls(urls);
        // The widget is 800 wide, so its middle is at 400: x = 100 falls on the left half and x =
        // 700 on the right.
        const QPointF point(onLeftHalf ? 100 : 700, 300);

        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        // Entering with files is accepted; entering with a folder is refused and already shows a
        // message of its own, different from the one after the drop.
        QCOMPARE(enter.isAccepted(), status.isEmpty());
        if (!status.isEmpty())
            QCOMPARE(probe.status(), QStringLiteral("Folders are not supported here — use the Folder compare tab."));

        // The drop is delivered even where the drag was refused, so the folder row also checks
        // that both fields stay empty.
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        probe.drop(&drop);
        QCOMPARE(w.pathEdit(Side::Left)->text(), path(left));
        QCOMPARE(w.pathEdit(Side::Right)->text(), path(right));
        if (!status.isEmpty())
            QCOMPARE(probe.status(), status);
        // The count is read only after waiting for the widget to be idle; read earlier, it could
        // miss a comparison still running, and a row expecting none could pass wrongly.
        QVERIFY(probe.waitIdle());
        QCOMPARE(finished.count(), compares ? 1 : 0);
    }
};

QTEST_MAIN(TestTextCompareDrops)
#include "tst_textcompare_drops.moc"
