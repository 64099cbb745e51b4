#include "Mp3Builder.h"
#include "TestFiles.h"

#include "content/engine/Mp3CompareController.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray song(const QByteArray& title)
{
    return mp3::id3v2(3, {{"TIT2", mp3::text(title)}, {"TPE1", mp3::text("Artist")}})
           + mp3::audioHeader().leftJustified(16000, '\0');
}

// The rows that differ, as "name: left | right".
QStringList differingRows(const QList<ComparedRow>& rows)
{
    QStringList shown;
    for (const ComparedRow& row : rows) {
        if (row.values[Side::Left] != row.values[Side::Right])
            shown << QStringLiteral("%1: %2 | %3").arg(row.name, row.values[Side::Left], row.values[Side::Right]);
    }
    return shown;
}

} // namespace

class Mp3CompareControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void anEmptySideStartsNothing_data();
    void anEmptySideStartsNothing();
    void comparesTwoFiles_data();
    void comparesTwoFiles();
    void aNewerCompareDropsTheOlderOne();

private:
    QTemporaryDir dir;
    QString first;
};

void Mp3CompareControllerTest::initTestCase()
{
    QVERIFY(dir.isValid());
    first = writeTestFile(dir, QStringLiteral("a.mp3"), song("Song"));
    QVERIFY(!first.isEmpty());
}

void Mp3CompareControllerTest::anEmptySideStartsNothing_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("left empty") << "" << "a.mp3";
    QTest::newRow("right empty") << "a.mp3" << "";
}

void Mp3CompareControllerTest::anEmptySideStartsNothing()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    Mp3CompareController controller;
    QVERIFY(!controller.startCompare(PerSide<QString>{{left, right}}));
    QVERIFY(!controller.isComparing());
    QVERIFY(!controller.hasResult());
}

void Mp3CompareControllerTest::comparesTwoFiles_data()
{
    QTest::addColumn<QString>("rightName");
    QTest::addColumn<QByteArray>("right"); // empty: the file is gone when read
    QTest::addColumn<QStringList>("differing");
    QTest::addColumn<QString>("summaryEnd");
    QTest::newRow("the same song") << "same.mp3" << song("Song") << QStringList()
                                   << "0</span> difference(s)  |  Left: <b>a.mp3</b>  |  Right: <b>same.mp3</b>";
    QTest::newRow("another title, a name that looks like markup")
        << "<i>x&y.mp3" << song("Other") << QStringList{"Title: Song | Other"}
        << "1</span> difference(s)  |  Left: <b>a.mp3</b>  |  Right: <b>&lt;i&gt;x&amp;y.mp3</b>";
    QTest::newRow("a file that cannot be read")
        << "gone.mp3" << QByteArray()
        << QStringList{"File size: 15.67 KB | ",      "Title: Song | ",       "Artist: Artist | ",
                       "Bitrate: 128 kbps | ",       "Sample rate: 44100 Hz | ", "Duration: 0:00:01 | ",
                       "ID3v2 tag: ✔ Yes | ✖ No"}
        << "7</span> difference(s)  |  Left: <b>a.mp3</b>  |  Right: <b>gone.mp3</b>";
}

void Mp3CompareControllerTest::comparesTwoFiles()
{
    QFETCH(QString, rightName);
    QFETCH(QByteArray, right);
    QFETCH(QStringList, differing);
    QFETCH(QString, summaryEnd);
    const QString rightPath = dir.filePath(rightName);
    if (!right.isEmpty())
        QVERIFY(writeFileContent(rightPath, right));
    Mp3CompareController controller;
    QSignalSpy finished(&controller, &Mp3CompareController::compareFinished);
    QVERIFY(controller.startCompare(PerSide<QString>{{first, rightPath}}));
    QVERIFY(controller.isComparing());
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(controller.hasResult());
    QCOMPARE(controller.rows().size(), 13);
    QCOMPARE(differingRows(controller.rows()), differing);
    QCOMPARE(controller.differenceCount(), differing.size());
    QCOMPARE(controller.file(Side::Right), rightPath);
    QCOMPARE(controller.summaryText(),
             "Compared 13 properties; <span style='color:#d0392e;font-weight:600'>" + summaryEnd);
    QCOMPARE(controller.titleText(), "a.mp3 <-> " + rightName);
}

void Mp3CompareControllerTest::aNewerCompareDropsTheOlderOne()
{
    const QString other = writeTestFile(dir, QStringLiteral("b.mp3"), song("Other"));
    Mp3CompareController controller;
    QSignalSpy finished(&controller, &Mp3CompareController::compareFinished);
    QVERIFY(controller.startCompare(PerSide<QString>{{first, other}}));
    QVERIFY(controller.startCompare(PerSide<QString>{{first, first}}));
    QTRY_VERIFY(!controller.isComparing());
    // The first compare's rows are stale once the second starts: only the second's are taken.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(controller.file(Side::Right), first);
    QCOMPARE(controller.differenceCount(), 0);
}

QTEST_GUILESS_MAIN(Mp3CompareControllerTest)
#include "tst_mp3comparecontroller.moc"
