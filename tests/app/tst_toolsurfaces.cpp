#include "TestFiles.h"
#include "foldersync/FolderSyncWidget.h"
#include "kit/DropLineEdit.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class ToolSurfacesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void syncFieldsTakeADroppedFolder_data();
    void syncFieldsTakeADroppedFolder();

private:
    QTemporaryDir dir;
};

void ToolSurfacesTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(!writeTestFile(dir, "a.mp3", "ID3").isEmpty());
}

void ToolSurfacesTest::syncFieldsTakeADroppedFolder_data()
{
    QTest::addColumn<QStringList>("dropped"); // names in the fixture folder
    QTest::addColumn<bool>("taken");

    QTest::newRow("a folder is taken") << QStringList{"."} << true;
    QTest::newRow("a file is not taken") << QStringList{"a.mp3"} << false;
    QTest::newRow("only the first item is looked at") << QStringList{"a.mp3", "."} << false;
}

void ToolSurfacesTest::syncFieldsTakeADroppedFolder()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, taken);

    FolderSyncWidget sync;
    QSignalSpy edited(sync.pathEdit(Side::Right), &QLineEdit::editingFinished);
    QList<QUrl> urls;
    for (const QString& name : dropped)
        urls << QUrl::fromLocalFile(dir.filePath(name));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sync.pathEdit(Side::Right), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sync.pathEdit(Side::Right), &drop);

    QCOMPARE(sync.pathEdit(Side::Right)->text(), taken ? dir.filePath(".") : QString());
    QCOMPARE(edited.count(), taken ? 1 : 0);
}

QTEST_MAIN(ToolSurfacesTest)
#include "tst_toolsurfaces.moc"
