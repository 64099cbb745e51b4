/*
 * Checks the MP3 parser, its text and genre helpers and the byte-size formatter, mostly against
 * bytes built in memory. The usual path is that a slot ending in _data lists rows, and the slot of
 * the same name fetches one, writes its bytes to a file in the shared temporary folder, runs
 * parseMp3File on it and compares the resulting strings. The text, genre and size helpers are
 * called directly, without a file. One group encodes a synthetic wave with the lame program
 * instead and is skipped where that is not installed. File names are reused from row to row, so a
 * file holds its row's bytes only until the next write.
 */
#include "core/ByteSizeText.h"
#include "content/engine/Mp3File.h"
#include "Mp3Builder.h"
#include "TestFiles.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Everything the parser found, as one line per field, so a failure shows them all.
QStringList fieldsOf(const Mp3Info& info)
{
    // The order matters to callers: damagedFilesAreReadSafely compares indexes 0 to 6, the tag
    // texts, and id3v1Tag takes the last entry. That entry is three digits for ID3v2 found, ID3v1
    // found and file opened, so "011" is an opened file with only an ID3v1 tag.
    return {info.title,    info.artist,     info.album,    info.year,
            info.genre,    info.comment,    info.track,    info.bitrate,
            info.sampleRate, info.duration, QString::number(info.fileSize),
            QStringLiteral("%1%2%3").arg(int(info.hasId3v2)).arg(int(info.hasId3v1)).arg(int(info.opened))};
}

// Gives bare code units, with neither byte-order mark nor terminator; rows add those themselves
// where the case needs them.
QByteArray utf16Le(const QString& text)
{
    // The size is in bytes, two for each UTF-16 code unit. The units are copied as they lie in
    // memory, so the result is little-endian on a little-endian host.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QByteArray utf16Be(const QString& text)
{
    // Built by shifting, high byte first, so the result does not depend on the host's byte order.
    // "B" becomes 00 42.
    QByteArray bytes;
    for (const QChar c : text)
        bytes += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode()));
    return bytes;
}

// A WAV file of `seconds` of a tone with noise, so that an encoder has something to vary its rate
// over.
QByteArray waveOf(int sampleRate, int channels, double seconds)
{
    const qint64 frames = qint64(sampleRate * seconds);
    QByteArray samples(frames * channels * 2, '\0');
    // The fixed seed gives the same noise on every run, which keeps the encoder's input, and with
    // it the expected bit rates, repeatable.
    QRandomGenerator random(7);
    auto* out = reinterpret_cast<qint16*>(samples.data());
    for (qint64 i = 0; i < frames; ++i) {
        // Swings between 0 and 1 once in about 31416 frames, or 0.7 s at 44100 Hz, so loud and
        // quiet passages alternate.
        const double swell = (1 + std::sin(double(i) / 5000)) / 2;
        // The tone reaches 8000 at most and the noise runs from -3000 to 2999, so a sample stays
        // within -11000 to 10999. It therefore fits 16 bits, also when the other channel negates
        // it.
        const int value = int(8000 * std::sin(double(i) * 440 * 2 * M_PI / sampleRate) * swell)
                          + int(random.bounded(6000)) - 3000;
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = qToLittleEndian(qint16(c ? -value : value));
    }
    // WAV header numbers are little-endian whatever the host is, so each is converted into its own
    // small byte array before joining.
    const auto le32 = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
    const auto le16 = [](quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header and then the samples, hence 36 plus the samples. Format 1 is plain PCM,
    // and a frame takes 2 bytes for each channel.
    return "RIFF" + le32(quint32(36 + samples.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(quint16(channels))
           + le32(quint32(sampleRate)) + le32(quint32(sampleRate * channels * 2)) + le16(quint16(channels * 2))
           + le16(16) + "data" + le32(quint32(samples.size())) + samples;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot named like another with
// _data added is not a test itself but fills the table that its partner is then run over, once for
// each row.
class Mp3FileTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other tests; if it fails, Qt Test does not run them, so none has to check
    // the folder again.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void audioOfAnUntaggedFile()
    {
        // One frame header and then only zeros: there is no summary and no second frame to count,
        // so the first frame's rate is taken for the whole file. 128 kbit/s is 16000 bytes a
        // second, and 4000000 / 16000 is 250 s, or 0:04:10.
        const QByteArray bytes = mp3::audioHeader().leftJustified(4000000, '\0');
        const Mp3Info info = parseMp3File(writeTestFile(dir, QStringLiteral("plain.mp3"), bytes));
        // The extra parentheses around the list are needed: the preprocessor does not treat braces
        // as grouping, so the commas inside would otherwise split it into several macro arguments.
        QCOMPARE(fieldsOf(info), (QStringList{"", "", "", "", "", "", "", "128 kbps", "44100 Hz", "0:04:10",
                                              "4000000", "001"}));
    }

    void audioHeaders_data()
    {
        QTest::addColumn<QByteArray>("audio");
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<QString>("sampleRate");
        // The two arguments are the second and third header bytes. The second holds version and
        // layer; the third has the bit-rate index in its upper four bits and the sample-rate index
        // in the next two. Here 0x80 is bit-rate index 8, which is 64 kbit/s in MPEG-2 Layer III,
        // and sample-rate index 0, which is 22050 Hz.
        QTest::newRow("MPEG-2 halves the rate") << mp3::audioHeader(0xF3, 0x80) << "64 kbps" << "22050 Hz";
        // 0x88 has sample-rate index 2, which is 32000 Hz in MPEG-1 and a quarter of that, 8000
        // Hz, in MPEG-2.5.
        QTest::newRow("MPEG-2.5 quarters it") << mp3::audioHeader(0xE3, 0x88) << "64 kbps" << "8000 Hz";
        QTest::newRow("MPEG-1 at 48000 Hz") << mp3::audioHeader(0xFB, 0xE4) << "320 kbps" << "48000 Hz";
        // The junk holds an FF that no sync bits follow, so the search has to go on after a false
        // start.
        QTest::newRow("the header may start anywhere") << QByteArray("\x00\xFF\x12", 3) + mp3::audioHeader()
                                                       << "128 kbps" << "44100 Hz";
        // Each of the next rows puts a header that must be refused directly before this one. A
        // result of 64 kbps at 44100 Hz shows that the search went on and took the second header.
        const QByteArray good = mp3::audioHeader(0xFB, 0x50); // 64 kbit/s
        QTest::newRow("Layer II is skipped") << mp3::audioHeader(0xFD, 0x90) + good << "64 kbps" << "44100 Hz";
        QTest::newRow("free format is skipped") << mp3::audioHeader(0xFB, 0x00) + good << "64 kbps" << "44100 Hz";
        QTest::newRow("bit-rate index 15 is skipped")
            << mp3::audioHeader(0xFB, 0xF0) + good << "64 kbps" << "44100 Hz";
        QTest::newRow("the reserved version is skipped")
            << mp3::audioHeader(0xEB, 0x90) + good << "64 kbps" << "44100 Hz";
        QTest::newRow("sample-rate index 3 is skipped")
            << mp3::audioHeader(0xFB, 0x9C) + good << "64 kbps" << "44100 Hz";
        // The search gives up after 65536 bytes of junk: the header here starts just past them and
        // is not found, which leaves bit rate, sample rate and duration empty.
        QTest::newRow("none in 64 KiB of junk") << QByteArray(0x10000, 'x') + mp3::audioHeader() << "" << "";
        // The zeros alone are 102400 bytes, more than the 65536 bytes of junk that end the search
        // in the row before, so leading zeros must not count towards that limit.
        QTest::newRow("a run of zeros of any length is looked past")
            << QByteArray(100 * 1024, '\0') + QByteArray("xy") + mp3::audioHeader() << "128 kbps" << "44100 Hz";
        // A frame header is four bytes long, so a file ending one byte earlier must give empty
        // fields.
        QTest::newRow("three bytes are no header") << mp3::audioHeader().left(3) << "" << "";
    }

    void audioHeaders()
    {
        QFETCH(QByteArray, audio);
        QFETCH(QString, bitrate);
        QFETCH(QString, sampleRate);
        const Mp3Info info = parseMp3File(writeTestFile(dir, QStringLiteral("a.mp3"), audio));
        QCOMPARE(info.bitrate, bitrate);
        QCOMPARE(info.sampleRate, sampleRate);
        // The duration is derived from the frame that was found, so it has to be empty exactly
        // when the bit rate is.
        QCOMPARE(info.duration.isEmpty(), bitrate.isEmpty());
    }

    // The tag's size bytes 00 00 0A 00 say 1280 bytes; the audio is looked for from byte 1290
    // on, so a header inside the tag's padding is not taken, and the duration counts from there.
    void audioIsLookedForAfterTheTag()
    {
        QByteArray tag = mp3::id3v2(3, {{"TIT2", mp3::text("T")}});
        // Zeros pad the tag to its full 10 + 1280 bytes. The size field is then overwritten to
        // match: its bytes carry 7 bits each, so 0A in the third place is 10 * 128 = 1280.
        tag = tag.leftJustified(1290, '\0');
        tag.replace(6, 4, QByteArray("\x00\x00\x0A\x00", 4));
        // A valid 64 kbit/s header inside the padding serves as bait. If the search began before
        // byte 1290, the bit rate below would be 64 kbps instead of 128.
        tag.replace(1000, 4, mp3::audioHeader(0xFB, 0x50));
        // One byte short of 29.5 s at 128 kbit/s: counted from the start of the file it would round up.
        const QByteArray bytes = (tag + mp3::audioHeader()).leftJustified(1290 + 16000 * 29 + 8000 - 1, '\0');
        const Mp3Info info = parseMp3File(writeTestFile(dir, QStringLiteral("tagged.mp3"), bytes));
        QCOMPARE(info.title, QStringLiteral("T"));
        QCOMPARE(info.bitrate, QStringLiteral("128 kbps"));
        QCOMPARE(info.duration, QStringLiteral("0:00:29"));
    }

    // Tags as common taggers write them: ffmpeg ends every text with a zero, in UTF-16 for version
    // 2.3 and in UTF-8 for 2.4, and puts a comment in a user text frame; mutagen separates the
    // values of a 2.4 frame by zeros; lame writes a UTF-16 comment whose empty description has
    // no byte-order mark. Identical tags read identically whatever wrote them.
    void taggersTags_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QStringList>("expected"); // title, artist, album, year, genre, comment, track

        // Encoding byte 1 and a little-endian mark, then the text. The terminator is left off
        // because the rows differ in whether and where they have one.
        const auto utf16 = [](const QString& text) { return QByteArray("\x01\xFF\xFE", 3) + utf16Le(text); };
        const QByteArray zero2("\0\0", 2);
        const QStringList song{QStringLiteral("Song Ü"), "Band", "Disc", "2003", "Rock", "Nice one", "4/9"};
        // Literals such as "\0" "2003\0" are split on purpose: joined, the digits after the zero
        // would be read as part of the octal escape. The lengths are given by hand because the
        // text contains zeros, at which a plain C string would end.
        QTest::newRow("ffmpeg, version 2.3")
            << mp3::id3v2(3, {{"TIT2", utf16(QStringLiteral("Song Ü")) + zero2},
                              {"TPE1", QByteArray("\0Band\0", 6)},
                              {"TALB", QByteArray("\0Disc\0", 6)},
                              {"TYER", QByteArray("\0" "2003\0", 6)},
                              {"TCON", QByteArray("\0Rock\0", 6)},
                              {"TRCK", QByteArray("\0" "4/9\0", 5)},
                              {"TXXX", QByteArray("\0" "comment\0Nice one\0", 18)},
                              {"TSSE", QByteArray("\0Lavf59.27.100\0", 15)}},
                          32)
            << song;
        // Here the split after "\x03" is needed before letters such as B or D, which are
        // hexadecimal digits and would be taken into the escape.
        QTest::newRow("ffmpeg, version 2.4")
            << mp3::id3v2(4, {{"TIT2", QByteArray("\x03Song \xC3\x9C\0", 9)},
                              {"TPE1", QByteArray("\x03" "Band\0", 6)},
                              {"TALB", QByteArray("\x03" "Disc\0", 6)},
                              {"TDRC", QByteArray("\x03" "2003\0", 6)},
                              {"TCON", QByteArray("\x03Rock\0", 6)},
                              {"TRCK", QByteArray("\x03" "4/9\0", 5)},
                              {"TXXX", QByteArray("\x03" "comment\0Nice one\0", 18)}})
            << song;
        const QStringList mu{"Mu Title", "Mu Artist/Second", "Mu Album", "1999", "Jazz", "Mu comment", "7"};
        // The artist frame holds two values with a zero between them, expected as "Mu
        // Artist/Second". That is the same text the version 2.3 row below stores with a slash, so
        // both rows share one expected list.
        QTest::newRow("mutagen, version 2.4, two artists")
            << mp3::id3v2(4, {{"TIT2", QByteArray("\x03Mu Title", 9)},
                              {"TPE1", QByteArray("\x03Mu Artist\0Second", 17)},
                              {"TALB", QByteArray("\x03Mu Album", 9)},
                              {"TDRC", QByteArray("\x03" "1999-05-01", 11)},
                              {"TCON", QByteArray("\x03Jazz", 5)},
                              {"TRCK", QByteArray("\x03" "7", 2)},
                              {"COMM", QByteArray("\x03" "eng\0Mu comment", 15)}},
                          1024)
            << mu;
        QTest::newRow("mutagen, version 2.3, two artists")
            << mp3::id3v2(3, {{"TIT2", utf16("Mu Title") + zero2},
                              {"TPE1", utf16("Mu Artist/Second") + zero2},
                              {"TALB", utf16("Mu Album") + zero2},
                              {"TYER", utf16("1999") + zero2},
                              {"TCON", utf16("Jazz") + zero2},
                              {"TRCK", utf16("7") + zero2},
                              {"COMM", QByteArray("\x01" "eng\xFF\xFE\0\0\xFF\xFE", 10) + utf16Le("Mu comment") + zero2}})
            << mu;
        // After the first terminator comes a second byte-order mark. It has to be dropped from the
        // second value, or "B" would start with an invisible character.
        QTest::newRow("version 2.3 values each with their own mark")
            << mp3::id3v2(3, {{"TPE1", utf16("A") + zero2 + QByteArray("\xFF\xFE", 2) + utf16Le("B") + zero2}})
            << QStringList{"", "A/B", "", "", "", "", ""};
        // The description ends at once with two zeros and has no mark, while the text after it has
        // one. The byte order therefore has to be settled for each part on its own.
        QTest::newRow("lame: an empty description without a mark")
            << mp3::id3v2(3, {{"COMM", QByteArray("\x01" "eng\0\0", 6) + QByteArray("\xFF\xFE", 2) + utf16Le("A comment")}})
            << QStringList{"", "", "", "", "", "A comment", ""};
        // After the language come 64 00, a one-character description, then the terminator 00 00
        // and then the text. The first pair of zeros in the bytes starts at the odd offset 1, so
        // the terminator must be looked for in whole two-byte units; otherwise "Big" would be read
        // shifted by a byte.
        QTest::newRow("UTF-16 big-endian comment")
            << mp3::id3v2(3, {{"COMM", QByteArray("\x02" "engd\0", 5) + QByteArray(1, '\0') + zero2 + utf16Be("Big")}})
            << QStringList{"", "", "", "", "", "Big", ""};
        // The plain comment stands between two described ones, so it must replace the earlier one
        // and must not be replaced by the later one. Order alone does not decide here, unlike for
        // titles.
        QTest::newRow("a described comment gives way to a plain one")
            << mp3::id3v2(3, {{"COMM", QByteArray("\0" "engiTunNORM\0 000", 17)},
                              {"COMM", QByteArray("\0" "eng\0Mine", 9)},
                              {"COMM", QByteArray("\0" "engiTunSMPB\0 111", 17)}})
            << QStringList{"", "", "", "", "", "Mine", ""};
        // With no plain comment in the tag, a described one is used, without its description.
        QTest::newRow("a described comment alone is shown")
            << mp3::id3v2(3, {{"COMM", QByteArray("\0" "engNote\0Text", 13)}})
            << QStringList{"", "", "", "", "", "Text", ""};
        // A user text frame counts as a comment only through its description; the ffmpeg rows
        // above use "comment".
        QTest::newRow("other user texts are not comments")
            << mp3::id3v2(3, {{"TXXX", QByteArray("\0" "MusicBrainz Id\0abc", 19)}})
            << QStringList{"", "", "", "", "", "", ""};
    }

    void taggersTags()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QStringList, expected);
        // A frame header follows the tag, so the file has audio as well; only the tag texts are
        // compared.
        const Mp3Info info = parseMp3File(writeTestFile(dir, QStringLiteral("tagger.mp3"), tag + mp3::audioHeader()));
        QCOMPARE((QStringList{info.title, info.artist, info.album, info.year, info.genre, info.comment, info.track}),
                 expected);
    }

    // The stream summary an encoder writes into the first frame gives the playing time and the
    // average bit rate; without one the first frame's rate is taken as constant.
    void streamSummaries_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected"); // bitrate, sample rate, duration

        // 2604 frames of 1152 samples at 44100 Hz: 68.02 s.
        const QByteArray mpeg1 = mp3::audioHeader(0xFB, 0x90);
        // 906875 bytes over 68.02 s are 106.7 kbit/s, shown as 107. The file itself has only about
        // 600000 bytes, which would give 71, so the row shows that the byte count of the summary
        // is used.
        QTest::newRow("Xing with frames and bytes")
            << mp3::summaryFrame(mpeg1, "Xing", 2604, 906875) + QByteArray(600000, '\x55')
            << QStringList{"107 kbps", "44100 Hz", "0:01:08"};
        // The byte count is left out, so the file has to supply it: the first frame's 417 bytes
        // and the filler make up the same 906875 bytes, and again 107 kbps.
        QTest::newRow("Xing with frames only: the audio bytes of the file")
            << mp3::summaryFrame(mpeg1, "Xing", 2604, 0) + QByteArray(906875 - 417, '\x55')
            << QStringList{"107 kbps", "44100 Hz", "0:01:08"};
        QTest::newRow("Info keeps the frame's rate")
            << mp3::summaryFrame(mpeg1, "Info", 2604, 1089000) + QByteArray(2000, '\x55')
            << QStringList{"128 kbps", "44100 Hz", "0:01:08"};
        // MPEG-2 at 22050 Hz has 576 samples a frame: 2300 frames are 60.08 s.
        QByteArray mono = mp3::audioHeader(0xF3, 0x80);
        // The top two bits of the fourth header byte, here 11, mean a single channel. A mono frame
        // has shorter side information, so the summary mark sits closer to the header than in a
        // stereo frame. 240000 bytes over 60.08 s are 32 kbit/s.
        mono[3] = char(0xC4);
        QTest::newRow("Xing of MPEG-2 mono") << mp3::summaryFrame(mono, "Xing", 2300, 240000, 9)
                                             << QStringList{"32 kbps", "22050 Hz", "0:01:00"};
        QTest::newRow("VBRI") << mp3::summaryFrame(mpeg1, "VBRI", 2604, 906875)
                              << QStringList{"107 kbps", "44100 Hz", "0:01:08"};
        // Flag value 2 announces a byte count but no frame count. Without frames there is no
        // playing time to derive, so the 500 is ignored and the whole 2000000 bytes at 16000 a
        // second give 125 s.
        QTest::newRow("Xing without a frame count is no summary")
            << mp3::audioHeader().leftJustified(36, '\0') + "Xing" + mp3::bigEndian32(2) + mp3::bigEndian32(500)
                   + QByteArray(2000000 - 48, '\0')
            << QStringList{"128 kbps", "44100 Hz", "0:02:05"};
        // The mark belongs at offset 36 in this kind of frame but stands at 20. If it were
        // believed, 9999 frames would give about 261 s; the 160032 bytes at 128 kbit/s give 10 s.
        QTest::newRow("a mark in the wrong place is no summary")
            << mp3::audioHeader().leftJustified(20, '\0') + "Xing" + mp3::bigEndian32(1) + mp3::bigEndian32(9999)
                   + QByteArray(160000, '\0')
            << QStringList{"128 kbps", "44100 Hz", "0:00:10"};
        // 2363 frames are 61.73 s: rounded as the bit rate is, not cut down.
        QTest::newRow("the playing time is rounded to the nearest second")
            << mp3::summaryFrame(mpeg1, "Info", 2363, 0) + QByteArray(2000, '\x55')
            << QStringList{"128 kbps", "44100 Hz", "0:01:02"};
        // The zeros are longer than the junk limit of 65536 bytes, so this joins three steps:
        // stepping over the tag, looking past the zeros and reading the summary of the frame found
        // there.
        QTest::newRow("the first frame after the tag and 100 KB of zeros")
            << mp3::id3v2(3, {{"TIT2", mp3::text("T")}}) + QByteArray(100 * 1024, '\0')
                   + mp3::summaryFrame(mpeg1, "Xing", 2604, 906875) + QByteArray(600000, '\x55')
            << QStringList{"107 kbps", "44100 Hz", "0:01:08"};
        // The flags promise a frame count, but only two of its four bytes are there. The parser
        // must fall back to the constant rate, and 46 bytes at 16000 a second round to zero
        // seconds.
        QTest::newRow("a summary cut short by the end of the file")
            << mp3::audioHeader().leftJustified(36, '\0') + "Xing" + mp3::bigEndian32(1) + QByteArray(2, '\0')
            << QStringList{"128 kbps", "44100 Hz", "0:00:00"};
    }

    void streamSummaries()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const Mp3Info info = parseMp3File(writeTestFile(dir, QStringLiteral("summary.mp3"), bytes));
        QCOMPARE((QStringList{info.bitrate, info.sampleRate, info.duration}), expected);
    }

    // Files from a real encoder, against what ffprobe reads from the same encoder's output: the
    // playing time to the second and the average bit rate of variable bit rate files.
    void encodedFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<QStringList>("expected"); // bitrate (kbps, within 2), sample rate, duration

        QTest::newRow("constant 128 kbit/s") << QStringList{"-b", "128"} << 44100
                                             << QStringList{"128", "44100 Hz", "0:00:30"};
        QTest::newRow("variable, -V2") << QStringList{"-V2"} << 44100 << QStringList{"106", "44100 Hz", "0:00:30"};
        QTest::newRow("variable, -V6 at 22050 Hz") << QStringList{"-V6"} << 22050
                                                   << QStringList{"48", "22050 Hz", "0:00:30"};
        QTest::newRow("average 96 kbit/s at 22050 Hz") << QStringList{"--abr", "96"} << 22050
                                                       << QStringList{"55", "22050 Hz", "0:00:30"};
        // Without the summary frame (-t) the frames themselves are counted.
        QTest::newRow("variable, -V2, no summary") << QStringList{"-V2", "-t"} << 44100
                                                   << QStringList{"106", "44100 Hz", "0:00:30"};
        QTest::newRow("variable, -V6 at 22050 Hz, no summary") << QStringList{"-V6", "-t"} << 22050
                                                               << QStringList{"48", "22050 Hz", "0:00:30"};
    }

    // Encodes the wave with the row's options and reads the result back. The bit rate is compared
    // as a number with a tolerance of 2 kbps; sample rate and duration must match exactly. The
    // encoder also writes title, comment and year, so its real tags are covered too.
    void encodedFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, sampleRate);
        QFETCH(QStringList, expected);
        const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
        if (lame.isEmpty())
            QSKIP("lame is not installed (scripts/setup.sh installs it for the tests)");
        const QString wave = writeTestFile(dir, QStringLiteral("tone.wav"), waveOf(sampleRate, 2, 30.04));
        const QString out = dir.filePath(QStringLiteral("encoded.mp3"));
        QProcess encoder;
        encoder.start(lame, QStringList{"--quiet"} + arguments
                                + QStringList{"--tt", "Title One", "--tc", "A comment", "--ty", "2001", wave, out});
        QVERIFY(encoder.waitForFinished(60000));
        QCOMPARE(encoder.exitCode(), 0);
        const Mp3Info info = parseMp3File(out);
        // Takes the number before the space, 128 from "128 kbps". An empty bit rate becomes 0 and
        // fails the comparison below.
        const int kbps = info.bitrate.section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(qAbs(kbps - expected.at(0).toInt()) <= 2, qPrintable(info.bitrate));
        QCOMPARE((QStringList{info.sampleRate, info.duration}), expected.mid(1));
        QCOMPARE((QStringList{info.title, info.year, info.comment}), (QStringList{"Title One", "2001", "A comment"}));
    }

    void id3v2Frames_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QStringList>("expected"); // title, artist, album, year, genre, comment, track

        // An encoding byte and 256 letters make 257 bytes, whose size field is 00 00 01 01.
        // Version 2.3 reads it as a plain number; version 2.4 takes 7 bits from each byte, 1 * 128
        // + 1 = 129, which leaves 128 letters after the encoding byte.
        const QByteArray a257 = QByteArray(1, '\0') + QByteArray(256, 'a');
        QByteArray v3 = mp3::id3v2(3, {{"TIT2", a257}});
        QTest::newRow("size 00 00 01 01 is 257 in v2.3")
            << v3 << QStringList{QString(256, 'a'), "", "", "", "", "", ""};
        QByteArray v4 = v3;
        // Byte 3 of the tag is the major version. Changing it alone makes the same bytes read by
        // the other size rule. The 128 letters left over then look like a frame with an enormous
        // size, which ends the reading.
        v4[3] = 4;
        QTest::newRow("and 129 in v2.4") << v4 << QStringList{QString(128, 'a'), "", "", "", "", "", ""};
        QByteArray v2 = v3;
        // 0x82 is negative in a signed byte, so it compares below 4 and the plain size rule
        // applies.
        v2[3] = char(0x82);
        QTest::newRow("a version byte above 0x7F counts as below 4")
            << v2 << QStringList{QString(256, 'a'), "", "", "", "", "", ""};

        // Also covers the clean-up of values: the spaces around the title go, the date is cut to
        // its year, the genre reference becomes a name and the comment loses its description. A
        // TPE2 frame must not touch the artist.
        QTest::newRow("every shown frame")
            << mp3::id3v2(4, {{"TIT2", mp3::text(" Song ")},
                              {"TPE1", mp3::text("Artist")},
                              {"TALB", mp3::text("Album")},
                              {"TDRC", mp3::text("2001-02-03")},
                              {"TCON", mp3::text("(17)")},
                              {"TRCK", mp3::text("3/12")},
                              {"TPE2", mp3::text("ignored")},
                              {"COMM", QByteArray("\x03" "eng" "desc\0Nice", 13)}})
            << QStringList{"Song", "Artist", "Album", "2001", "Rock", "Nice", "3/12"};
        // Years differ from the other texts: the first one found is kept, whether it comes from
        // TYER or TDRC, while the next row shows later titles and artists replacing earlier ones,
        // even with an empty text.
        QTest::newRow("the first year wins")
            << mp3::id3v2(3, {{"TYER", mp3::text("1999-05-01")}, {"TDRC", mp3::text("2005")}})
            << QStringList{"", "", "", "1999", "", "", ""};
        QTest::newRow("a later frame replaces an earlier one")
            << mp3::id3v2(3, {{"TIT2", mp3::text("One")}, {"TIT2", mp3::text("Two")}, {"TPE1", mp3::text("A")},
                              {"TPE1", mp3::text("")}})
            << QStringList{"Two", "", "", "", "", "", ""};
        QTest::newRow("a comment with an empty description is its text")
            << mp3::id3v2(3, {{"COMM", QByteArray("\x00" "eng" "\x00" "Nice", 9)}})
            << QStringList{"", "", "", "", "", "Nice", ""};
        QTest::newRow("a comment of 4 bytes is not read")
            << mp3::id3v2(3, {{"COMM", QByteArray("\x00" "eng", 4)}}) << QStringList{"", "", "", "", "", "", ""};
        // A frame name of zeros means padding, so the valid artist frame behind it must not be
        // read.
        QTest::newRow("padding ends the frames")
            << mp3::tagOf(3, mp3::frame(3, "TIT2", mp3::text("T")) + QByteArray(4, '\0')
                                 + mp3::frame(3, "TPE1", mp3::text("X")))
            << QStringList{"T", "", "", "", "", "", ""};
        QByteArray tooLong = mp3::id3v2(3, {{"TIT2", mp3::text("T")}, {"TPE1", mp3::text("A")}});
        // The offset is the 10-byte tag header, the 12-byte title frame and the 4 letters of the
        // next frame's name, which is where the artist frame's size starts. The title before it
        // must survive.
        tooLong.replace(10 + 12 + 4, 4, mp3::bigEndian32(100));
        QTest::newRow("a frame larger than the rest of the tag ends the frames")
            << tooLong << QStringList{"T", "", "", "", "", "", ""};
        QByteArray negative = mp3::id3v2(3, {{"TIT2", mp3::text("T")}, {"TPE1", mp3::text("A")}});
        // Taken as a signed 32-bit number this size is -2147483647. A check against the upper
        // limit alone would let it through and move the reading position backwards.
        negative.replace(10 + 12 + 4, 4, mp3::bigEndian32(0x80000001));
        QTest::newRow("a negative size ends the frames") << negative << QStringList{"T", "", "", "", "", "", ""};
        // The album frame after the empty one is valid; its absence from the expected list shows
        // that reading stops at a size of 0 and does not skip on.
        QByteArray zero = mp3::id3v2(3, {{"TIT2", mp3::text("T")}, {"TPE1", QByteArray()}, {"TALB", mp3::text("B")}});
        QTest::newRow("a size of 0 ends the frames") << zero << QStringList{"T", "", "", "", "", "", ""};
        // The tag says 200 MB; the file holds a few bytes of it, and only those are read.
        QByteArray claims = mp3::id3v2(3, {{"TIT2", mp3::text("Short")}});
        claims.replace(6, 4, mp3::syncSafe(200000000));
        QTest::newRow("a tag that claims more than the file holds")
            << claims << QStringList{"Short", "", "", "", "", "", ""};
        QByteArray frameClaims = mp3::id3v2(3, {{"TIT2", mp3::text("Song")}});
        frameClaims.replace(6, 4, mp3::syncSafe(200000000));
        // Offset 14 is the size field of the first frame. Its 100000000 bytes fit within the
        // 200000000 the tag claims but not within the file, so the limit has to be what was really
        // read. The frame is dropped whole, not shown in part.
        frameClaims.replace(14, 4, mp3::bigEndian32(100000000));
        QTest::newRow("a frame that claims more than the file holds")
            << frameClaims << QStringList{"", "", "", "", "", "", ""};
    }

    void id3v2Frames()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QStringList, expected);
        const Mp3Info info = parseMp3File(writeTestFile(dir, QStringLiteral("f.mp3"), tag));
        QVERIFY(info.hasId3v2);
        QCOMPARE((QStringList{info.title, info.artist, info.album, info.year, info.genre, info.comment, info.track}),
                 expected);
    }

    void textEncodings_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("text");
        const QString song = QStringLiteral("Söng");
        // The first payload byte names the encoding: 0 for ISO-8859-1, 1 for UTF-16 with a mark, 2
        // for big-endian UTF-16 and 3 for UTF-8.
        QTest::newRow("ISO-8859-1") << QByteArray("\x00S\xF6ng", 5) << song;
        QTest::newRow("UTF-16 with a little-endian mark") << QByteArray("\x01\xFF\xFE", 3) + utf16Le(song) << song;
        QTest::newRow("UTF-16 with a big-endian mark") << QByteArray("\x01\xFE\xFF", 3) + utf16Be(song) << song;
        QTest::newRow("UTF-16 without a mark is little-endian here") << QByteArray("\x01", 1) + utf16Le(song) << song;
        QTest::newRow("UTF-16 big-endian") << QByteArray("\x02", 1) + utf16Be(song) << song;
        QTest::newRow("UTF-8") << QByteArray("\x03") + song.toUtf8() << song;
        QTest::newRow("an unknown encoding byte is ISO-8859-1") << QByteArray("\x07S\xF6ng", 5) << song;
        QTest::newRow("an odd UTF-16 length drops the last byte")
            << QByteArray("\x01\xFF\xFE", 3) + utf16Le(song) + 'x' << song;
        QTest::newRow("an odd UTF-16 big-endian length too") << QByteArray("\x02", 1) + utf16Be(song) + 'x' << song;
        // Decoding leaves zeros inside the text alone. The zero-separated values in taggersTags
        // become slashes in the parsed fields, so that joining is not done by this function.
        QTest::newRow("zero characters stay") << QByteArray("\x00" "a\0b", 4) << QStringLiteral("a") + QChar(0) + "b";
        QTest::newRow("the encoding byte alone") << QByteArray("\x01", 1) << "";
        QTest::newRow("nothing") << QByteArray() << "";
    }

    void textEncodings()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, text);
        QCOMPARE(decodeId3Text(payload), text);
    }

    void id3v1Fields_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero padding goes") << QByteArray("Song\0\0\0", 7) << "Song";
        // Spaces and zeros are mixed at the end, so both have to be stripped together; removing
        // only the zeros once and then the spaces would leave some behind.
        QTest::newRow("trailing spaces and zeros go") << QByteArray("Song \0 \0", 8) << "Song";
        QTest::newRow("leading spaces stay") << QByteArray("  Song") << "  Song";
        QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9\0\0", 7) << QStringLiteral("Café");
        // An ID3v1 field does not name its encoding, so it has to be told from the bytes. Neither
        // this row nor the next is valid UTF-8, as D6 and E9 announce continuation bytes that do
        // not follow, so the UTF-8 reading of the row above must be refused. D6 D0 CE C4 is the
        // expected text in GBK.
        QTest::newRow("Chinese is the ANSI code page") << QByteArray("\xD6\xD0\xCE\xC4\0", 5) << QStringLiteral("中文");
        QTest::newRow("Western is Windows-1252") << QByteArray("Beyonc\xE9\0\0", 9) << QStringLiteral("Beyoncé");
    }

    void id3v1Fields()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeId3v1Field(bytes), text);
    }

    void id3v1Tag_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // title, artist, album, year, comment, track, genre, then the ID3v2 title and the flags
        QTest::addColumn<QStringList>("expected");
        const QByteArray audio = mp3::audioHeader().leftJustified(1000, '\0');
        // All 30 comment bytes are used and the one before last is not zero, so the last byte, a
        // "C", belongs to the text and is not taken for a track number.
        QTest::newRow("all fields of version 1.0")
            << audio + mp3::id3v1("Song", "Artist", "Album", "1987", 17, QByteArray(29, 'c') + 'C')
            << QStringList{"Song", "Artist", "Album", "1987", QString(29, 'c') + 'C', "", "Rock", "", "011"};
        // 28 bytes of text, a zero and the number 7 fill the 30 comment bytes. The zero in the
        // place before last marks the last byte as the track.
        QTest::newRow("version 1.1 keeps the track at the comment's end")
            << audio + mp3::id3v1("S", {}, {}, {}, 255, mp3::field("comment1", 28) + '\0' + char(7))
            << QStringList{"S", "", "", "", "comment1", "7", "", "", "011"};
        QTest::newRow("the last genre of the first list")
            << audio + mp3::id3v1("S", {}, {}, {}, 125)
            << QStringList{"S", "", "", "", "", "", "Dance Hall", "", "011"};
        QTest::newRow("Winamp's genres have names too")
            << audio + mp3::id3v1("S", {}, {}, {}, 191)
            << QStringList{"S", "", "", "", "", "", "Psybient", "", "011"};
        QTest::newRow("genres past the list are numbers")
            << audio + mp3::id3v1("S", {}, {}, {}, 192) << QStringList{"S", "", "", "", "", "", "192", "", "011"};
        QTest::newRow("genre 255 is none")
            << audio + mp3::id3v1("S") << QStringList{"S", "", "", "", "", "", "", "", "011"};
        // Both tags are present and disagree on the title. Each must keep its own value, with
        // neither filling in for the other, and the flags read "111".
        QTest::newRow("the ID3v2 tag's values stay its own")
            << mp3::id3v2(3, {{"TIT2", mp3::text("V2 title")}, {"TCON", mp3::text("Jazz")}}) + audio
                   + mp3::id3v1("V1 title", "V1 artist", {}, {}, 17)
            << QStringList{"V1 title", "V1 artist", "", "", "", "", "Rock", "V2 title", "111"};
        // An ID3v1 tag is exactly 128 bytes at the end of the file, so one byte less must leave
        // its fields empty although the mark is there.
        QTest::newRow("127 bytes are never a tag")
            << mp3::id3v1("Song").left(127) << QStringList{"", "", "", "", "", "", "", "", "001"};
        QTest::newRow("no TAG mark")
            << audio + QByteArray(128, 'x') << QStringList{"", "", "", "", "", "", "", "", "001"};
    }

    void id3v1Tag()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const Mp3Info info = parseMp3File(writeTestFile(dir, QStringLiteral("v1.mp3"), bytes));
        const Id3v1Tag& v1 = info.id3v1;
        // Goes through the nested ID3v1 tag for the first seven values, then adds the ID3v2 title
        // and the flags, in the order of the expected list.
        QCOMPARE((QStringList{v1.title, v1.artist, v1.album, v1.year, v1.comment, v1.track, v1.genre, info.title,
                              fieldsOf(info).last()}),
                 expected);
    }

    void id3v2Genres_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("genre");
        QTest::newRow("a name") << "Rock" << "Rock";
        QTest::newRow("a reference in parentheses") << "(17)" << "Rock";
        QTest::newRow("a bare number, as version 2.4 writes it") << "17" << "Rock";
        // The text after a reference replaces it, whereas references on their own are each turned
        // into a name and joined by a slash, as in the next row.
        QTest::newRow("a refinement wins over its reference") << "(17)Hard Rock" << "Hard Rock";
        QTest::newRow("two references") << "(4)(17)" << "Disco/Rock";
        QTest::newRow("remix and cover") << "(RX)(CR)" << "Remix/Cover";
        QTest::newRow("a doubled parenthesis starts a name") << "((Un)known" << "(Un)known";
        QTest::newRow("several values") << "17/Jazz" << "Rock/Jazz";
        QTest::newRow("a number past the list stays") << "(200)" << "200";
        QTest::newRow("a parenthesis that is no reference") << "(live)" << "(live)";
    }

    void id3v2Genres()
    {
        QFETCH(QString, text);
        QFETCH(QString, genre);
        // Each row is checked twice: once on the helper alone and once through a whole file, which
        // shows that the parser really applies it to the genre frame.
        QCOMPARE(id3v2Genre(text), genre);
        const Mp3Info info = parseMp3File(writeTestFile(
            dir, QStringLiteral("genre.mp3"), mp3::id3v2(3, {{"TCON", mp3::text(text.toUtf8())}}) + mp3::audioHeader()));
        QCOMPARE(info.genre, genre);
    }

    void filesThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "gone.mp3";
        // The name "." leads to the temporary folder itself, which exists but cannot be read as a
        // file.
        QTest::newRow("a folder") << ".";
    }

    void filesThatCannotBeRead()
    {
        QFETCH(QString, name);
        const Mp3Info info = parseMp3File(dir.filePath(name));
        // The last digit is 0 and tells a failed opening apart from an empty file, which has the
        // same empty fields and size but ends in "001".
        QCOMPARE(fieldsOf(info), (QStringList{"", "", "", "", "", "", "", "", "", "", "0", "000"}));
    }

    void anEmptyFileIsOpened()
    {
        const Mp3Info info = parseMp3File(writeTestFile(dir, QStringLiteral("empty.mp3"), QByteArray()));
        QCOMPARE(fieldsOf(info), (QStringList{"", "", "", "", "", "", "", "", "", "", "0", "001"}));
    }

    // Every cut of a whole file, and files of random bytes, read without a crash or a hang; a cut
    // file never shows a value the whole file does not have.
    void damagedFilesAreReadSafely()
    {
        const QByteArray whole =
            mp3::id3v2(4, {{"TIT2", mp3::text("Title")}, {"TPE1", QByteArray("\x01\xFF\xFE" "A\0r\0", 7)},
                           {"COMM", QByteArray("\x00" "eng" "\x00" "C", 6)}},
                       16)
            + mp3::audioHeader().leftJustified(400, '\0') + mp3::id3v1("T1", "A1", "B1", "2000", 3);
        const QString path = dir.filePath(QStringLiteral("cut.mp3"));
        const QStringList full = fieldsOf(parseMp3File(writeTestFile(dir, QStringLiteral("cut.mp3"), whole)));
        // Starts with no bytes at all and stops one short of the whole, so cuts fall inside the
        // tag header, each frame, the audio and the closing ID3v1 tag.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            QVERIFY(writeFileContent(path, whole.left(length)));
            const QStringList cut = fieldsOf(parseMp3File(path));
            // Only the seven tag texts are compared. Size and duration rightly change with the
            // length of the file.
            for (int i = 0; i < 7; ++i)
                QVERIFY2(cut.at(i).isEmpty() || cut.at(i) == full.at(i),
                         qPrintable(QStringLiteral("%1 at %2").arg(cut.at(i)).arg(length)));
        }

        // A fixed seed means that a failing round fails again on the next run.
        QRandomGenerator random(33);
        for (int round = 0; round < 3000; ++round) {
            QByteArray noise(random.bounded(600), '\0');
            for (char& byte : noise)
                byte = char(random.bounded(256));
            // Every second round begins with the ID3v2 mark, so that random bytes also reach the
            // frame reader, which they would hardly do by chance. Noise shorter than three bytes
            // grows to three here.
            if (round % 2)
                noise.replace(0, qMin<qsizetype>(3, noise.size()), "ID3");
            QVERIFY(writeFileContent(path, noise));
            // Garbage is still a file that could be opened, so the flag must be set whatever was
            // found in it.
            QVERIFY(parseMp3File(path).opened);
        }
    }

    void byteSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        // Below 1024 the number stands alone, without unit or decimals; from 1024 on it has two
        // decimals and a unit.
        QTest::newRow("below a kilobyte") << qint64(1023) << "1023";
        QTest::newRow("a kilobyte") << qint64(1024) << "1.00 KB";
        QTest::newRow("one and a half") << qint64(1536) << "1.50 KB";
        QTest::newRow("a megabyte") << qint64(1048576) << "1.00 MB";
        // The conversion to qint64 has to come before the shift, as shifting a 32-bit int by 40 or
        // 52 places is undefined.
        QTest::newRow("five terabytes") << (qint64(5) << 40) << "5.00 TB";
        // 2^52 / 2^40 is 4096: the number simply grows once there is no larger unit to move to.
        QTest::newRow("terabytes are the largest unit") << (qint64(1) << 52) << "4096.00 TB";
    }

    void byteSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatByteSize(bytes), text);
    }

private:
    // Shared by all tests and deleted with its contents when the test object goes.
    QTemporaryDir dir;
};

// Runs the tests under a QCoreApplication, so no display is needed. The generated .moc file has to
// be included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(Mp3FileTest)
#include "tst_mp3file.moc"
