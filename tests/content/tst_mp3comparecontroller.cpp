/*
 * Tests Mp3CompareController without a window: MP3 files are built in memory, written out and
 * compared, and the resulting rows, difference count, summary and title are checked. The data
 * functions pair file contents with the rows expected to differ; the test functions start a
 * compare and let the event loop run until compareFinished arrives. differingRows then boils the
 * controller's rows down to readable strings. initTestCase has to come first, as it fixes the
 * number format and writes the file that several tests share.
 */
#include "Mp3Builder.h"
#include "TestFiles.h"

#include "content/engine/Mp3CompareController.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A song with the given ID3v2 title; the ID3v1 tag, when given, at its end.
QByteArray song(const QByteArray& title, const QByteArray& id3v1 = {}, int audioBytes = 16000)
{
    // With the title "Song" the tag takes 42 bytes: 10 for its header, 10 + 1 + 4 for TIT2 and 10
    // + 1 + 6 for TPE1, the 1 being the text encoding byte. Together with 16000 audio bytes that
    // gives the 16,042 the tests expect.
    return mp3::id3v2(3, {{"TIT2", mp3::text(title)}, {"TPE1", mp3::text("Artist")}})
           + mp3::audioHeader().leftJustified(audioBytes, '\0') + id3v1;
}

// An ID3v1.1 tag with a comment and a track number.
QByteArray id3v1Tag(const QByteArray& comment, char track, quint8 genre = 255)
{
    // The sum must run from left to right: 28 comment bytes, a zero byte and the track fill the
    // 30-byte comment field, and the zero marks the last byte as a track number. Adding '\0' and
    // track first would give an integer, not two bytes.
    return mp3::id3v1("Song", "Artist", {}, {}, genre, mp3::field(comment, 28) + '\0' + track);
}

// How a row shows bytes it tells apart by their digest: the audio, a binary or an overlong frame.
QString digestText(const QByteArray& audio)
{
    // The L in %L1 groups digits by the default locale, so 16000 becomes "16,000" once
    // initTestCase has set US English.
    return QStringLiteral("%L1 bytes, SHA-256 %2")
        .arg(audio.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(audio, QCryptographicHash::Sha256).toHex()));
}

QByteArray plainAudio(int bytes = 16000)
{
    // Must stay byte for byte the audio that song() builds, because the digests expected for its
    // files are taken from here.
    return mp3::audioHeader().leftJustified(bytes, '\0');
}

// The rows that differ, as "group / name: left | right".
QStringList differingRows(const QList<ComparedRow>& rows)
{
    // Keeps the controller's row order, so the expected lists have to name their rows in that
    // order too.
    QStringList shown;
    for (const ComparedRow& row : rows) {
        // All four strings go in with one arg call, so a percent sign inside a value is not taken
        // for a place marker.
        if (row.values[Side::Left] != row.values[Side::Right])
            shown << QStringLiteral("%1 / %2: %3 | %4")
                         .arg(row.group, row.name, row.values[Side::Left], row.values[Side::Right]);
    }
    return shown;
}

} // namespace

// A slot ending in _data fills a table, and the slot of the same name without the ending runs once
// per row of it.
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
    void whatNoNamedRowShowsIsCompared_data();
    void whatNoNamedRowShowsIsCompared();

private:
    // Lives as long as the test object, so files written for one row are still there for the next.
    QTemporaryDir dir;
    // Path of a.mp3, the 16,042-byte song "Song". No test writes to it again, so it can serve as
    // the left side throughout.
    QString first;
};

void Mp3CompareControllerTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Sizes are checked as text such as "16,042 bytes", which must not depend on the machine's own
    // locale.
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
    // One empty side is enough for a refusal, and the refusal must leave neither a running compare
    // nor a result. A missing file is no such reason: the gone.mp3 row of comparesTwoFiles expects
    // the start to succeed.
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
    // Same bytes under another name: the name and path are not among the compared properties, so
    // the count is 0.
    QTest::newRow("the same song") << "same.mp3" << song("Song") << QStringList()
                                   << "0</span> differences  |  Left: <b>a.mp3</b>  |  Right: <b>same.mp3</b>";
    // "Other" is one letter longer than "Song", hence 16,043 bytes and two differences. The
    // summary is markup, so the name has to appear there escaped.
    QTest::newRow("another title, a name that looks like markup")
        << "<i>x&y.mp3" << song("Other")
        << QStringList{"File / File size: 16,042 bytes | 16,043 bytes", "ID3v2 tags / Title: Song | Other"}
        << "2</span> differences  |  Left: <b>a.mp3</b>  |  Right: <b>&lt;i&gt;x&amp;y.mp3</b>";
    // Values of the unreadable side are empty, while the tag blocks say No. Rows already empty or
    // No on the left, such as Album or APE tag, therefore stay equal, which leaves 8.
    QTest::newRow("a file that cannot be read")
        << "gone.mp3" << QByteArray()
        << QStringList{"File / File size: 16,042 bytes | ", "ID3v2 tags / Title: Song | ", "ID3v2 tags / Artist: Artist | ",
                       "MPEG audio / Bitrate: 128 kbps | ",       "MPEG audio / Sample rate: 44100 Hz | ", "MPEG audio / Duration: 0:00:01 | ",
                       "MPEG audio / Audio data: " + digestText(plainAudio()) + " | ",
                       "Tag blocks / ID3v2 tag: ✔ Yes | ✖ No"}
        << "8</span> differences  |  Left: <b>a.mp3</b>  |  Right: <b>gone.mp3</b>";
    // 417 more audio bytes mean 1.03 instead of 1.00 seconds at 128 kbps. Both show as 0:00:01, so
    // the duration stays equal and only size and digest tell the files apart.
    QTest::newRow("sizes a few bytes apart")
        << "longer.mp3" << song("Song", {}, 16417)
        << QStringList{"File / File size: 16,042 bytes | 16,459 bytes",
                       QStringLiteral("MPEG audio / Audio data: %1 | %2").arg(digestText(plainAudio()), digestText(plainAudio(16417)))}
        << "2</span> differences  |  Left: <b>a.mp3</b>  |  Right: <b>longer.mp3</b>";
    // The tag adds 128 bytes, 16,042 + 128 = 16,170, and must not count as audio: no audio data
    // row is expected. Genre 17 is shown by its name, Rock; album and year are empty on both
    // sides.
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
    // Without content nothing is written, so the path leads nowhere. That works only as long as no
    // other row uses the name gone.mp3.
    if (!right.isEmpty())
        QVERIFY(writeFileContent(rightPath, right));
    Mp3CompareController controller;
    QSignalSpy finished(&controller, &Mp3CompareController::compareFinished);
    QVERIFY(controller.startCompare(PerSide<QString>{{first, rightPath}}));
    // startCompare returns with the compare still under way; the result is taken while the next
    // check runs the event loop.
    QVERIFY(controller.isComparing());
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(controller.hasResult());
    // 1 file row, 7 for each of the two ID3 versions, 4 for the audio and 3 for the tag blocks
    // make 22, whether the values differ or not.
    QCOMPARE(controller.rows().size(), 22);
    QCOMPARE(differingRows(controller.rows()), differing);
    QCOMPARE(controller.differenceCount(), differing.size());
    QCOMPARE(controller.file(Side::Right), rightPath);
    QCOMPARE(controller.summaryText(),
             "Compared 22 properties; <span style='color:#d0392e;font-weight:600'>" + summaryEnd);
    // The title carries the bare file name: unlike in the summary, "<i>x&y.mp3" stays unescaped
    // here.
    QCOMPARE(controller.titleText(), "a.mp3 <-> " + rightName);
}

void Mp3CompareControllerTest::aNewerCompareDropsTheOlderOne()
{
    const QString other = writeTestFile(dir, QStringLiteral("b.mp3"), song("Other"));
    Mp3CompareController controller;
    QSignalSpy finished(&controller, &Mp3CompareController::compareFinished);
    QVERIFY(controller.startCompare(PerSide<QString>{{first, other}}));
    // Follows without a turn of the event loop, so the first compare has not reported yet when
    // this one replaces it.
    QVERIFY(controller.startCompare(PerSide<QString>{{first, first}}));
    QTRY_VERIFY(!controller.isComparing());
    // The first compare's rows are stale once the second starts: only the second's are taken.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(controller.file(Side::Right), first);
    // Rows of the first compare would give 2 here, the size and the title of b.mp3, so 0 proves
    // whose result was kept.
    QCOMPARE(controller.differenceCount(), 0);
}

// A QCoreApplication is enough: the tests need an event loop for the signal but no GUI.
QTEST_GUILESS_MAIN(Mp3CompareControllerTest)
void Mp3CompareControllerTest::whatNoNamedRowShowsIsCompared_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QStringList>("differing");

    // Both sides share the title "Song", so a difference can come only from the extra frames, the
    // trailer or the audio. Where the two sides are equally long, the file size row stays out of
    // the expected list.
    const auto tagged = [](const QList<QPair<QByteArray, QByteArray>>& frames, const QByteArray& trailer = {},
                           const QByteArray& audio = plainAudio()) {
        return mp3::id3v2(3, QList<QPair<QByteArray, QByteArray>>{{"TIT2", mp3::text("Song")}} + frames) + audio
               + trailer;
    };
    const auto userText = [](const QByteArray& description, const QByteArray& value) {
        return qMakePair(QByteArray("TXXX"), mp3::text(description + '\0' + value));
    };
    const auto comment = [](const QByteArray& description, const QByteArray& value) {
        return qMakePair(QByteArray("COMM"), mp3::text("eng" + description + '\0' + value));
    };
    // The length is given because the data holds a zero byte: 5 + 1 + 4 = 10. Without it the array
    // would end after "owner".
    const QByteArray privateLeft("owner\0AAAA", 10);
    const QByteArray privateRight("owner\0BBBB", 10);
    const QByteArray v1 = mp3::id3v1("Song");

    QTest::newRow("a user text frame, by its description")
        << tagged({userText("Mood", "calm")}) << tagged({userText("Mood", "wild")})
        << QStringList{"ID3v2 tags / TXXX (Mood): calm | wild"};
    QTest::newRow("a text frame without a row of its own")
        << tagged({{"TCOM", mp3::text("Bach")}}) << tagged({{"TCOM", mp3::text("Berg")}})
        << QStringList{"ID3v2 tags / TCOM: Bach | Berg"};
    QTest::newRow("a binary frame, by its size and digest")
        << tagged({{"PRIV", privateLeft}}) << tagged({{"PRIV", privateRight}})
        << QStringList{QStringLiteral("ID3v2 tags / PRIV: %1 | %2").arg(digestText(privateLeft), digestText(privateRight))};
    QTest::newRow("a frame on one side only")
        << tagged({{"TCOM", mp3::text("Bach")}}) << tagged({{"TEXT", mp3::text("Bach")}})
        << QStringList{"ID3v2 tags / TCOM: Bach | ", "ID3v2 tags / TEXT:  | Bach"};
    // The two texts agree in their first 1,048,576 characters and differ in the last one. Such a
    // frame is shown by size and digest of its whole content, encoding byte included.
    const QByteArray longLeft = mp3::text(QByteArray(1 << 20, 'a') + 'x');
    const QByteArray longRight = mp3::text(QByteArray(1 << 20, 'a') + 'y');
    QTest::newRow("a text frame that differs past the part read as text")
        << tagged({{"TCOM", longLeft}}) << tagged({{"TCOM", longRight}})
        << QStringList{QStringLiteral("ID3v2 tags / TCOM: %1 | %2").arg(digestText(longLeft), digestText(longRight))};
    // The Year row reads 2020 on both sides, so a row of its own must bring out the differing
    // month.
    QTest::newRow("a full date of which the year shows only the year")
        << tagged({{"TDRC", mp3::text("2020-05-01")}}) << tagged({{"TDRC", mp3::text("2020-06-01")}})
        << QStringList{"ID3v2 tags / TDRC: 2020-05-01 | 2020-06-01"};
    QTest::newRow("a described comment beside the one shown")
        << tagged({comment("", "hi"), comment("iTunNORM", "0001")})
        << tagged({comment("", "hi"), comment("iTunNORM", "0002")})
        << QStringList{"ID3v2 tags / COMM (iTunNORM): 0001 | 0002"};
    // The Comment row shows the last plain comment, "two" on both sides; the one before it gets an
    // extra row under its frame name.
    QTest::newRow("an earlier comment the later one hides")
        << tagged({comment("", "one"), comment("", "two")}) << tagged({comment("", "uno"), comment("", "two")})
        << QStringList{"ID3v2 tags / COMM: one | uno"};
    QTest::newRow("a second frame of a shown kind")
        << tagged({{"TPE1", mp3::text("Ann")}, {"TPE1", mp3::text("Bea")}})
        << tagged({{"TPE1", mp3::text("Cid")}, {"TPE1", mp3::text("Bea")}}) << QStringList{"ID3v2 tags / TPE1: Ann | Cid"};
    QTest::newRow("an APE tag before the ID3v1 tag")
        << tagged({}, mp3::apeTag({{"Artist", "Ann"}}) + v1) << tagged({}, mp3::apeTag({{"Artist", "Bea"}}) + v1)
        << QStringList{"APE tag / Artist: Ann | Bea"};
    // The size grows by 82 bytes: 32 each for header and footer and 18 for the item. The audio
    // data row stays equal, so the tag is kept out of the digest.
    QTest::newRow("an APE tag on one side only, apart from the audio")
        << tagged({}) << tagged({}, mp3::apeTag({{"Artist", "Bea"}}))
        << QStringList{"File / File size: 16,025 bytes | 16,107 bytes", "APE tag / Artist:  | Bea",
                       "Tag blocks / APE tag: ✖ No | ✔ Yes"};
    // A footer that claims more than the file holds is no tag: its bytes count with the audio.
    const auto overlongApe = [](const QByteArray& artist) {
        QByteArray tag = mp3::apeTag({{"Artist", artist}});
        // The footer is the last 32 bytes and its size field starts at byte 12, which is 20 before
        // the end. The value written is 16,777,215, far beyond the roughly 16,000 bytes of the
        // file.
        tag.replace(tag.size() - 20, 4, pe::le32(0x00FFFFFF));
        return tag;
    };
    QTest::newRow("an APE footer claiming more than the file holds")
        << tagged({}, overlongApe("Ann")) << tagged({}, overlongApe("Bea"))
        << QStringList{QStringLiteral("MPEG audio / Audio data: %1 | %2")
                           .arg(digestText(plainAudio() + overlongApe("Ann")), digestText(plainAudio() + overlongApe("Bea")))};
    QByteArray changedAudio = plainAudio();
    // A byte in the middle leaves the length and the header at the start alone, so bitrate, sample
    // rate and duration stay equal and the digest has to show the change.
    changedAudio[8000] = 'x';
    QTest::newRow("the audio under the same tags")
        << tagged({}, v1) << tagged({}, v1, changedAudio)
        << QStringList{QStringLiteral("MPEG audio / Audio data: %1 | %2").arg(digestText(plainAudio()), digestText(changedAudio))};
}

void Mp3CompareControllerTest::whatNoNamedRowShowsIsCompared()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QStringList, differing);
    Mp3CompareController controller;
    QSignalSpy finished(&controller, &Mp3CompareController::compareFinished);
    // Each row writes the same two names anew. An empty path would make startCompare return false,
    // so this check covers that case as well.
    QVERIFY(controller.startCompare(PerSide<QString>{{writeTestFile(dir, QStringLiteral("left.mp3"), left),
                                                      writeTestFile(dir, QStringLiteral("right.mp3"), right)}}));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(differingRows(controller.rows()), differing);
    // The count must include the extra rows for frames and APE items, not just the 22 named ones.
    QCOMPARE(controller.differenceCount(), differing.size());
}

#include "tst_mp3comparecontroller.moc"
