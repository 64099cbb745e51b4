#include "Mp3Builder.h"
#include "TestFiles.h"

#include "content/engine/Mp3CompareController.h"

#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A song with the given ID3v2 title; the ID3v1 tag, when given, at its end.
QByteArray song(const QByteArray& title, const QByteArray& id3v1 = {}, int audioBytes = 16000)
{
    return mp3::id3v2(3, {{"TIT2", mp3::text(title)}, {"TPE1", mp3::text("Artist")}})
           + mp3::audioHeader().leftJustified(audioBytes, '\0') + id3v1;
}

// An ID3v1.1 tag with a comment and a track number.
QByteArray id3v1Tag(const QByteArray& comment, char track, quint8 genre = 255)
{
    return mp3::id3v1("Song", "Artist", {}, {}, genre, mp3::field(comment, 28) + '\0' + track);
}

// The rows that differ, as "group / name: left | right".
QStringList differingRows(const QList<ComparedRow>& rows)
{
    QStringList shown;
    for (const ComparedRow& row : rows) {
        if (row.values[Side::Left] != row.values[Side::Right])
            shown << QStringLiteral("%1 / %2: %3 | %4")
                         .arg(row.group, row.name, row.values[Side::Left], row.values[Side::Right]);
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
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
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
                                   << "0</span> differences  |  Left: <b>a.mp3</b>  |  Right: <b>same.mp3</b>";
    QTest::newRow("another title, a name that looks like markup")
        << "<i>x&y.mp3" << song("Other")
        << QStringList{"File / File size: 16,042 bytes | 16,043 bytes", "ID3v2 tags / Title: Song | Other"}
        << "2</span> differences  |  Left: <b>a.mp3</b>  |  Right: <b>&lt;i&gt;x&amp;y.mp3</b>";
    QTest::newRow("a file that cannot be read")
        << "gone.mp3" << QByteArray()
        << QStringList{"File / File size: 16,042 bytes | ", "ID3v2 tags / Title: Song | ", "ID3v2 tags / Artist: Artist | ",
                       "MPEG audio / Bitrate: 128 kbps | ",       "MPEG audio / Sample rate: 44100 Hz | ", "MPEG audio / Duration: 0:00:01 | ",
                       "Tag blocks / ID3v2 tag: ✔ Yes | ✖ No"}
        << "7</span> differences  |  Left: <b>a.mp3</b>  |  Right: <b>gone.mp3</b>";
    QTest::newRow("sizes a few bytes apart")
        << "longer.mp3" << song("Song", {}, 16417) << QStringList{"File / File size: 16,042 bytes | 16,459 bytes"}
        << "1</span> difference  |  Left: <b>a.mp3</b>  |  Right: <b>longer.mp3</b>";
    QTest::newRow("an ID3v1 comment and track, apart from the ID3v2 tag")
        << "v1.mp3" << song("Song", id3v1Tag("CHANGED!", 9, 17))
        << QStringList{"File / File size: 16,042 bytes | 16,170 bytes", "ID3v1 tags / Title:  | Song",
                       "ID3v1 tags / Artist:  | Artist", "ID3v1 tags / Genre:  | Rock",
                       "ID3v1 tags / Track number:  | 9", "ID3v1 tags / Comment:  | CHANGED!",
                       "Tag blocks / ID3v1 tag: ✖ No | ✔ Yes"}
        << "7</span> differences  |  Left: <b>a.mp3</b>  |  Right: <b>v1.mp3</b>";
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
    QCOMPARE(controller.rows().size(), 20);
    QCOMPARE(differingRows(controller.rows()), differing);
    QCOMPARE(controller.differenceCount(), differing.size());
    QCOMPARE(controller.file(Side::Right), rightPath);
    QCOMPARE(controller.summaryText(),
             "Compared 20 properties; <span style='color:#d0392e;font-weight:600'>" + summaryEnd);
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
