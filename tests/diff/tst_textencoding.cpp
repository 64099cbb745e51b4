/*
 * Checks how file bytes become text, and text bytes again, through the detection, decoding,
 * line-splitting and encoding functions of the headers under diff/. Samples are hex strings, byte
 * literals or the output of the external iconv program, which serves as an independent writer of
 * legacy encodings. A sample usually goes through detection or decodeText first, then often back
 * through encodeText with its original bytes as the source, so that a byte that cannot be decoded
 * must survive the round trip. Such a byte is expected as the character U+DC00 plus its value.
 * Where the text alone cannot tell which bytes it came from, the TextDecodeReport of the read has
 * to be handed to the save. The last tests cover the names and choices shown to the user and
 * change the process-wide interface language.
 */
#include "core/FileSystemName.h"
#include "core/UiLanguage.h"
#include "diff/LegacyEncodingGuess.h"
#include "diff/TextEncoding.h"
#include "diff/TextFormatChoices.h"
#include "diff/TextLines.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <limits>
#include <tuple>

// fromHex skips characters that are no hex digits without any error, so a typing slip in a sample
// shortens or shifts its bytes silently instead of failing here.
static QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// Plain filler that is the same in ASCII and UTF-8. Its main use is to place the bytes of interest
// at an exact offset around 8192, the size of the sample detection looks at first: ascii(8191)
// puts the next byte at offset 8191, the last one inside it.
static QByteArray ascii(qsizetype count)
{
    return QByteArray(count, 'a');
}

// The text in a legacy encoding as iconv writes it; empty where iconv cannot.
static QByteArray iconvBytes(const QString& text, const QString& encoding)
{
    // The program must be found on the path. If it cannot start, waitForFinished returns false and
    // the result is empty, which the callers report as a failed test and not as a wrong decoding.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", encoding});
    iconv.write(text.toUtf8());
    // iconv reads its input until the end, so without closing the channel it would wait for more
    // and the call below would run into its 30 second limit.
    iconv.closeWriteChannel();
    // All three conditions count: a timeout or failed start, a crash, and a non-zero exit code,
    // which is what iconv gives when the target encoding has no code for a character. Output
    // written before such an error is dropped and not returned as half a text.
    if (!iconv.waitForFinished(30000) || iconv.exitStatus() != QProcess::NormalExit || iconv.exitCode() != 0)
        return {};
    return iconv.readAllStandardOutput();
}

// The text of bytes kept as they are: each one's kept-byte character.
static QString keptBytes(const QByteArray& bytes)
{
    QString text;
    // The cast to uchar matters where char is signed: byte FF would otherwise be -1 and give
    // U+DBFF, a high surrogate, where U+DCFF is meant. With it the results stay within U+DC00 to
    // U+DCFF.
    for (char byte : bytes)
        text += QChar(char16_t(0xDC00 + uchar(byte)));
    return text;
}

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row. Check names the comparisons that
// everyEncodingKeepsItsBytes() can make on a row, and travels through the table as an int. No
// state is kept in members, so the tests depend on each other only through process-wide settings
// such as the interface language.
class TestTextEncoding : public QObject
{
    Q_OBJECT

    enum class Check { SameAsUtf8, Differ, SaveAfterEdit, SavedWithNothingLost, SameBesideKeptBytes, SameTextSavedApart };

private slots:
    void detection_data()
    {
        // Row values are streamed in the order of these columns, and QFETCH looks them up by these
        // names, so a change of name or order has to be made in the rows and in detection()
        // together.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty") << QByteArray() << "ASCII";
        QTest::newRow("UTF-8 mark alone") << hex("efbbbf") << "UTF-8 BOM";
        QTest::newRow("UTF-16 LE mark") << hex("fffe6100") << "UTF-16 LE";
        QTest::newRow("UTF-16 BE mark") << hex("feff0061") << "UTF-16 BE";
        QTest::newRow("two-byte sequence") << hex("c3a9") << "UTF-8";
        // Bytes that are not UTF-8 and read as no Chinese text are Western (Windows-1252).
        QTest::newRow("lone Latin-1 byte") << hex("e9") << "Windows-1252";
        // C3 opens a two-byte UTF-8 sequence, but the data ends there. With no complete sequence
        // elsewhere in the text, nothing speaks for UTF-8 and the byte is taken as a Western
        // letter.
        QTest::newRow("lead byte at the very end") << hex("61c3") << "Windows-1252";
        QTest::newRow("stray continuation byte") << hex("6180") << "Windows-1252";
        QTest::newRow("lead byte beyond F7") << hex("f8808080") << "Windows-1252";
        // E4 is 1110 0100 in binary and so asks for two continuation bytes of the form 10xxxxxx;
        // 41 is 0100 0001, so the sequence breaks at its second byte.
        QTest::newRow("bad continuation") << hex("e441") << "Windows-1252";
        // Legacy East Asian text: Japanese is told from the local Chinese code page by the bytes
        // that only Japanese uses often.
        QTest::newRow("Shift-JIS kanji") << hex("232095cf8d58") << "Shift-JIS";
        // The kana make the difference: hiragana has lead byte 82 and katakana 83 here, and
        // Japanese prose is full of them.
        QTest::newRow("Shift-JIS sentence with kana")
            << hex("93fa967b8cea82cc8365834c8358836782c582b7814295cf8d5882aa82a082e882dc82b582bd8142") << "Shift-JIS";
        QTest::newRow("EUC-JP sentence with kana")
            << hex("c6fccbdcb8eca4cea5c6a5ada5b9a5c8a4c7a4b9a1a3cad1b9b9a4aca4a2a4eaa4dea4b7a4bfa1a3") << "EUC-JP";
        QTest::newRow("GBK sentence stays the code page")
            << hex("d5e2cac7d2bbb8f6d6d0cec4cec4b1bea3acc4dac8ddd3d0b1e4b8fca1a3") << "ANSI";
        // Pairs whose second bytes are ASCII letters are what Western text has everywhere (an
        // accented letter before a plain one): alone they say nothing for Chinese.
        QTest::newRow("rare GBK pairs with ASCII second bytes read as Western")
            << hex("e667e846a074c563b475b847") << "Windows-1252";
        // Both pairs, CA D1 and B9 B9, are valid GBK characters as well, and no kana with lead
        // byte A4 or A5 is there to speak for Japanese, so the Chinese code page wins.
        QTest::newRow("EUC-JP kanji alone read as the code page") << hex("cad1b9b9") << "ANSI";
        QTest::newRow("Western quotes, dash, accents and euro")
            << QByteArray("He said \x93hello\x94 \x96 caf\xE9 \x80 5\n") << "Windows-1252";
        // The literal is split after \xDF because a hex escape takes in all hex digits that
        // follow: the "e" of the word would become part of the number.
        QTest::newRow("Western letters GB18030 could pair") << QByteArray("\xE9t\xE9 na\xEFve Stra\xDF" "e\n")
                                                            << "Windows-1252";
        // D6 D0 and CE C4 are whole Chinese characters, but FF can neither begin nor end one. In a
        // text this short the single odd byte is enough to turn the answer to Western, unlike the
        // longer damaged samples further down.
        QTest::newRow("Chinese then a Western byte") << hex("d6d0cec4ff") << "Windows-1252";
        // UTF-8 with a few bytes that are none stays UTF-8.
        QTest::newRow("UTF-8 with a stray Latin-1 letter")
            << QByteArray("caf\xC3\xA9 ").repeated(8) + "caf\xE9\n" << "UTF-8";
        // One good sequence against one bad byte is still enough for UTF-8, so the answer does not
        // depend on the eight repetitions of the row before.
        QTest::newRow("short UTF-8 with a stray Latin-1 letter") << QByteArray("caf\xC3\xA9\ncaf\xE9\n") << "UTF-8";
        // Eight whole characters are followed by the first two bytes of a ninth, as when a file is
        // cut at a fixed size. The unfinished end must not outweigh the rest.
        QTest::newRow("UTF-8 cut off mid-character") << QByteArray("\xE4\xB8\xAD").repeated(8) + "\xE4\xB8" << "UTF-8";
        // Some neighbouring bytes have the shape of UTF-8: D2 BB is a lead byte with its
        // continuation, and so is C4 B1, which even spans two GBK characters. Repeating the line
        // four times multiplies these accidents, and they must still lose against the bytes that
        // do not fit UTF-8.
        QTest::newRow("GBK text forming UTF-8 by chance stays the code page")
            << hex("d5e2cac7d2bbb8f6d6d0cec4cec4b1bea3acc4dac8ddd3d0b1e4b8fca1a3").repeated(4) << "ANSI";
        // C0 80 has the lead and continuation pattern of a two-byte sequence but spells U+0000 in
        // a longer form than needed. Detection goes by the pattern here; decoding is stricter and
        // keeps such bytes, as the overlong row of decoding_data() shows.
        QTest::newRow("overlong form passes") << hex("c080") << "UTF-8";
        // The zero bytes sit at the odd offsets 1, 3, 5 and 7, which is where the high halves of
        // little-endian ASCII units are. In the next row they sit at the even offsets instead.
        QTest::newRow("UTF-16 LE without a mark") << hex("6100620063000a00") << "UTF-16 LE";
        QTest::newRow("UTF-16 BE without a mark") << hex("0061006200630063000a") << "UTF-16 BE";
        // The second character, U+4E00, is stored as 00 4E and so puts a zero at an even offset,
        // against the many zeros at odd offsets from the line breaks and letters. One zero on the
        // other side must not rule UTF-16 out.
        QTest::newRow("CJK UTF-16 LE without a mark")
            << hex("2c7b004e4c880d000a006c0069006e0065000d000a00") << "UTF-16 LE";
        // The zeros fall at offsets 1, 5, 7 and 11 and at 2, 4, 8 and 10: four on each side, so
        // neither byte order has the better claim.
        QTest::newRow("zero bytes on both sides are no UTF-16") << hex("610000620000630000640000") << "ASCII";
        // E4 lands at offset 8191, the last byte of the first 8 KiB, and its two continuation
        // bytes lie beyond. Stopping at the limit would make a good sequence look cut off.
        QTest::newRow("sequence starting just below 8 KiB is read to its end")
            << ascii(8191) + hex("e4b8ad") << "UTF-8";
        // The same position with a letter after E4: the byte at offset 8192 has to be looked at to
        // see that this is no UTF-8 sequence.
        QTest::newRow("broken sequence starting just below 8 KiB") << ascii(8191) + hex("e441") << "Windows-1252";
        // Past the first 8 KiB only a plain ASCII start is looked at again, and only valid UTF-8
        // makes it UTF-8.
        QTest::newRow("Latin-1 byte past 8 KiB") << ascii(8192) + hex("e9") << "ASCII";
        QTest::newRow("UTF-8 past 8 KiB") << ascii(8192) + hex("c3a9") + ascii(10) << "UTF-8";
        // The valid C3 A9 at offset 9000 alone would make this UTF-8, but the E9 at the very end
        // does not fit. Past the sample the whole rest has to be valid, so the label stays ASCII.
        QTest::newRow("UTF-8 past 8 KiB, invalid later on") << ascii(9000) + hex("c3a9") + ascii(10) + hex("e9")
                                                            << "ASCII";
        // Here the sample already settled on UTF-8, so the late E9 does not change the label.
        // Compare the row above, where nothing but ASCII had been seen before the limit.
        QTest::newRow("UTF-8 in the sample, invalid past it") << hex("c3a9") + ascii(9000) + hex("e9")
                                                              << "UTF-8";
        // Forms a strict UTF-8 decoder refuses but detection lets pass.
        QTest::newRow("overlong form past 8 KiB") << ascii(8192) + hex("c080") << "UTF-8";
        QTest::newRow("encoded surrogate past 8 KiB") << ascii(8192) + hex("eda080") + ascii(3) << "UTF-8";
        // A sequence cut off at the end counts as invalid in this second look, although the same
        // ending is forgiven when there are sequences within the first 8 KiB.
        QTest::newRow("UTF-8 past 8 KiB, cut off at the end") << ascii(8192) + hex("c3a9e4b8") << "ASCII";
        // A few bytes that do not decode leave a text in the encoding that reads it best.
        QTest::newRow("UTF-8 with two accented letters and a stray lead byte")
            << QByteArray("caf\xC3\xA9 cr\xC3\xA8me \xC3 ok\n") << "UTF-8";
        // Each of these five samples is one sentence ending in a line feed, long enough to show
        // what is typical of its encoding. They are used through withStray below, so they must
        // themselves be whole and end in 0A.
        const QByteArray japanese = hex("93fa967b8cea82cc8365834c8358836782c582b7814295b68e9a89bb82af82aa82a082e882dc82b982f181420a");
        const QByteArray eucJp = hex("c6fccbdcb8eca4cea5c6a5ada5b9a5c8a4c7a4b9a1a3cab8bbfab2bda4b1a4aca4a2a4eaa4dea4bba4f3a1a30a");
        const QByteArray chinese = hex("d5e2cac7d2bbb8f6d6d0cec4cec4b1bea3acc4dac8ddd3d0b1e4b8fca1a3ced2c3c7d4dad5e2c0efb2e2cad4b1e0c2eba1a30a");
        const QByteArray big5 = hex("b36fac4fa440add3a4a4a4e5a4e5a5bba141a4baae65a6b3c5dca7f3a143a7daadcca662b36fb8ccb4fab8d5bd73bd58a1430a");
        const QByteArray korean = hex("c0ccb0cdc0ba20c7d1b1b9beee20c5d8bdbac6aec0d4b4cfb4d92e20b3bbbfebc0cc20baafb0e6b5c7befabdc0b4cfb4d92e0a");
        // The stray 80 comes right after the first line feed, with three whole copies of the line
        // behind it. Detection therefore has to get past an early bad byte and weigh the rest, and
        // the characters after it are not shifted by the extra byte.
        const auto withStray = [](const QByteArray& line) { return line + "\x80" + line + line + line; };
        QTest::newRow("Shift-JIS with a stray byte early on") << withStray(japanese) << "Shift-JIS";
        QTest::newRow("EUC-JP with a stray byte early on") << withStray(eucJp) << "EUC-JP";
        QTest::newRow("GB18030 with a stray byte early on") << withStray(chinese) << "ANSI";
        QTest::newRow("Big5 with a stray byte early on") << withStray(big5) << "Big5";
        QTest::newRow("EUC-KR with a stray byte early on") << withStray(korean) << "EUC-KR";
        // A damaged file reads in the encoding the rest of its bytes are in.
        QTest::newRow("ISO-2022-JP holding a DEL among its kanji")
            << hex("1b2442467c4b5c7f386c244e2546252d253925482447243921231b28420a") << "ISO-2022-JP";
        // The length is passed because the literal contains zero bytes, at which a plain C string
        // would end. All six zeros are at odd offsets (3, 7, 11 and so on), yet only every second
        // odd byte is zero, and that is too few for little-endian UTF-16.
        QTest::newRow("codes between zero bytes are no UTF-16")
            << QByteArray("USA\0GBR\0FRA\0DEU\0ITA\0ESP\0", 24) << "ASCII";
        // UTF-32 by its mark, and by the zero bytes of its units without one.
        QTest::newRow("UTF-32 LE mark") << hex("fffe0000") << "UTF-32 LE";
        QTest::newRow("UTF-32 BE mark") << hex("0000feff00000061") << "UTF-32 BE";
        // Ten units of four bytes with Polish letters, a space, two kanji and a line feed. The
        // upper two bytes of each unit are zero, and that pattern is what has to give the encoding
        // away without a mark.
        const QByteArray utf32 = hex("5a000000610000007c010000f3000000420100000701000020000000e56500002c6700000a000000");
        QTest::newRow("UTF-32 LE without a mark") << utf32 << "UTF-32 LE";
        QByteArray utf32Be;
        // Turns each unit round, so 5A 00 00 00 becomes 00 00 00 5A. This relies on the sample
        // being a multiple of four bytes long; at() would otherwise run past its end.
        for (qsizetype k = 0; k < utf32.size(); k += 4) {
            for (qsizetype b = 3; b >= 0; --b)
                utf32Be += utf32.at(k + b);
        }
        QTest::newRow("UTF-32 BE without a mark") << utf32Be << "UTF-32 BE";
        // 00110000 is one above U+10FFFF, the last code point there is. One such unit among 21
        // must not overturn the answer.
        QTest::newRow("UTF-32 BE without a mark, one unit out of range")
            << utf32Be + hex("00110000") + utf32Be << "UTF-32 BE";
        // Central European and ISO-2022-JP text.
        QTest::newRow("Polish in ISO-8859-2") << hex("5a61bff3b3e62067eab66cb1206a61bcf10a") << "ISO-8859-2";
        QTest::newRow("Polish in Windows-1250") << hex("5a61bff3b3e62067ea9c6cb9206a619ff10a") << "Windows-1250";
        QTest::newRow("ISO-2022-JP") << hex("1b2442467c4b5c386c244e2546252d253925482447243921231b28420a")
                                     << "ISO-2022-JP";
        QTest::newRow("ISO-2022-JP with a repeated escape")
            << hex("1b24421b2442467c4b5c386c244e2546252d253925482447243921231b28420a") << "ISO-2022-JP";
    }

    void detection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, label);
        // The label is the name shown to the user, such as "UTF-16 LE" or "ANSI", and not a
        // converter name; encodingNames_data() lists how the two relate.
        QCOMPARE(detectEncoding(bytes), label);
    }

    // Central European text of each language, in both of its code pages, read back as written;
    // short Latin texts that other encodings could read are not taken for them; Korean beyond
    // EUC-KR is read in Korean Windows' own code page.
    void readsTextAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding"); // as iconv names it
        // Adjacent literals join, so each language has two texts, which with two code pages makes
        // 24 rows. Romanian has to be spelled with the cedilla letters ş and ţ: the pages have no
        // code for the forms with a comma below, and iconv would refuse them.
        const QList<std::pair<const char*, QStringList>> languages{
            {"hu",
             {"Az első feladat az volt, hogy a régi házat újra kell festeni.\nA szomszédok segítettek, és estére "
              "már minden kész lett.\n",
              "Kérjük, ellenőrizze a beállításokat, mielőtt újraindítja a gépet.\n"}},
            {"ro",
             {"Într-o dimineaţă frumoasă, bunica a pregătit plăcinte cu brânză.\nCopiii s-au bucurat şi au mâncat "
              "totul până la prânz.\n",
              "Vă rugăm să verificaţi setările înainte de a reporni calculatorul.\n"}},
            {"sl",
             {"Včeraj smo šli na izlet v gore, kjer je bilo zelo lepo vreme.\nNa vrhu smo pojedli sendviče in "
              "popili čaj iz termovke.\n",
              "Datoteke ni bilo mogoče shraniti, ker je disk že poln.\n"}},
            {"hr",
             {"Jučer smo išli na izlet u planine, gdje je vrijeme bilo lijepo.\nNa vrhu smo pojeli sendviče i "
              "popili čaj iz termosice.\n",
              "Molimo provjerite postavke prije ponovnog pokretanja računala.\n"}},
            {"cs",
             {"Příliš žluťoučký kůň úpěl ďábelské ódy.\nVčera jsme byli na výletě v horách a počasí bylo "
              "krásné.\n",
              "Soubor nelze uložit, protože disk je již plný.\n"}},
            {"pl",
             {"Wczoraj poszliśmy na wycieczkę w góry, gdzie pogoda była piękna.\nNa szczycie zjedliśmy kanapki i "
              "wypiliśmy gorącą herbatę.\n",
              "Nie można zapisać pliku, ponieważ dysk jest już pełny.\n"}},
        };
        for (const auto& [language, texts] : languages) {
            for (const QString& encoding : {QStringLiteral("ISO-8859-2"), QStringLiteral("WINDOWS-1250")}) {
                // The text number and encoding go into the row name so that the names stay
                // distinct and a failure tells which of the four variants of a language broke.
                for (int k = 0; k < texts.size(); ++k)
                    QTest::addRow("%s %d in %s", language, k + 1, qPrintable(encoding)) << texts.at(k) << encoding;
            }
        }
        // Lines of the machine's own catalogues, with few letters to tell the page or the script by.
        const QString slovene = QStringLiteral("\u010De so vsi navedeni ukazi najdeni in izvedljivi\n1\n\u010De je vsaj eden "
                                               "izmed navedenih ukazov neobstoje\u010D ali neizvedljiv\n2\n\u010Ce je "
                                               "navedena neveljavna mo\u017Enost\n");
        // The single letter beyond ASCII, ć, is E6 in both Central European pages, and E6 is æ in
        // Windows-1252. The two rows made from this text therefore carry the same bytes and differ
        // in name only.
        const QString croatian = QStringLiteral("Stanje\nStanje\nPodnaredbe:\nUspjelo\nOdgovaraju\u0107i paketi su:\n");
        // The same trap with another letter: đ is F0 in both Central European pages, and F0 is ð
        // in Windows-1252.
        const QString croatianD = QStringLiteral("Datoteke paketa\nPaket nije prona\u0111en\nPackageKit\n");
        // In ISO-8859-2 the letters šč followed by i are B9 E8 69. Shift-JIS can read that without
        // an error, B9 as a half-width katakana and E8 69 as one kanji, so being decodable is not
        // enough to call a text Japanese.
        const QString sloveneWords = QStringLiteral("Prejeto\nPrejemanje\nPrejemanje podrobnosti o skladi\u0161\u010Dih "
                                                    "programja.\nPrejemanje seznamov datotek\n");
        // The letter ą is B9 in Windows-1250, while B9 is š in ISO-8859-2. It is the only letter
        // beyond ASCII in the text, so no other letter backs the choice up.
        const QString polish = QStringLiteral("kursywa@T{\nzast\u0105p odpowiednim argumentem.\nT}\nwszystkie "
                                              "argumenty w [ ] s\u0105 opcjonalne.\n");
        QTest::newRow("sl: \u017E beside \u010D is no \u013E") << slovene << "ISO-8859-2";
        QTest::newRow("hr: \u0107 is no \u00E6, in ISO-8859-2") << croatian << "ISO-8859-2";
        QTest::newRow("hr: \u0107 is no \u00E6, in Windows-1250") << croatian << "WINDOWS-1250";
        QTest::newRow("hr: \u0111 is no \u00F0") << croatianD << "ISO-8859-2";
        QTest::newRow("sl: \u0161\u010D inside words is no Shift-JIS") << sloveneWords << "ISO-8859-2";
        QTest::newRow("pl: \u0105 alone stays Windows-1250") << polish << "WINDOWS-1250";
        // In ISO-8859-2 ř before e is F8 65 and í before č is ED E8. Both are pairs a GB18030
        // decoder accepts, so the line decodes without a bad byte as Chinese too and has to be
        // told apart by likelihood.
        QTest::newRow("a 31-byte Czech line is no GB18030") << QStringLiteral("Ondřej Pavlíček napsal dopis.\n")
                                                            << "ISO-8859-2";
        // The letters ç and ã side by side are E7 E3, which are two ordinary lower-case letters in
        // Windows-1251 as well. Accented letters next to each other could thus pass for a piece of
        // a Russian word.
        QTest::newRow("Portuguese in Windows-1252 is no Cyrillic")
            << QStringLiteral("A opção de configuração não está disponível.\n") << "WINDOWS-1252";
        QTest::newRow("ISO-8859-2 with a byte Windows-1250 leaves free")
            << QStringLiteral("Soubor nelze uložit, protože disk je již plný \u0081 šťastně.\n") << "ISO-8859-2";
        // The first syllable is not in the character set behind EUC-KR. CP949 extends that
        // encoding with the remaining modern syllables, so iconv has to write this row as CP949
        // and the reader has to go beyond EUC-KR.
        QTest::newRow("Korean syllables beyond EUC-KR")
            << QStringLiteral("똠방각하의 이야기를 읽었습니다. 설정을 저장했습니다.\n") << "CP949";
    }

    // Short Western texts whose accented letters are Central European letters too ("ê" is "ę",
    // "ì" "ě", "ï" "ď") are read as Western, or said to be a guess that is not sure.
    void shortWesternTextIsNoSureCentralEuropean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("fr: ê and ë") << QStringLiteral("Fenêtre une Raphaël.");
        QTest::newRow("fr: ï and ê") << QStringLiteral("Laïque bête forêt.");
        QTest::newRow("fr: ê, ç, ï and é") << QStringLiteral("Bête ça caïd fenêtre était et bête");
        QTest::newRow("it: ù and ì") << QStringLiteral("Virtù martedì virtù.");
        QTest::newRow("fr: naïve, with a line break") << QStringLiteral("Le café est très naïve à côté du thé.\n");
        QTest::newRow("fr: Noël") << QStringLiteral("Joyeux Noël à tous nos amis!\n");
    }

    // A wrong guess is allowed as long as it is marked as not sure; what fails is a confident
    // Central European answer. The decoded text is deliberately not compared.
    void shortWesternTextIsNoSureCentralEuropean()
    {
        QFETCH(QString, text);
        const QByteArray bytes = iconvBytes(text, QStringLiteral("WINDOWS-1252"));
        QVERIFY2(!bytes.isEmpty(), "iconv did not write the text");
        const DetectedEncoding detected = detectEncodingOf(bytes);
        // On a failure the message shows the label as the user would see it, which tells what the
        // text was mistaken for.
        QVERIFY2(detected.label == QLatin1String("Windows-1252") || !detected.sure,
                 qPrintable(detectedLabelText(detected)));
    }

    // Prose in an East Asian encoding with a byte or two damaged reads in its own encoding, as a
    // guess that is not sure; the rest of it reads as written, and the bad bytes are saved back.
    void damagedEastAsianTextReadsInItsEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoding"); // as iconv names it
        QTest::addColumn<QString>("label");
        // "cut lead": the trail byte gone of a character before an ASCII one; else bytes put in
        // between two characters.
        QTest::addColumn<QByteArray>("damage");
        // In all these samples the second line must begin with characters beyond ASCII, be longer
        // than 20 characters and hold a character beyond ASCII right before an ASCII one, at the
        // latest before its line feed. The test below finds its place for the damage by these
        // properties.
        const QString traditional = QStringLiteral(
            "這是一個關於小鎮的故事。每天早上，老師傅都會打開店門，把新鮮的麵包放在窗邊。\n"
            "孩子們上學的時候總會停下來看一看，聞一聞那溫暖的香味。到了下午，街上變得安靜，"
            "只有遠處傳來的鐘聲和風吹過樹葉的聲音。\n晚上大家回到家裡，一起吃飯，談論一天發生的事情。\n");
        const QString simplified = QStringLiteral(
            "这是一个关于小镇的故事。每天早上，老师傅都会打开店门，把新鲜的面包放在窗边。\n"
            "孩子们上学的时候总会停下来看一看，闻一闻那温暖的香味。到了下午，街上变得安静，"
            "只有远处传来的钟声和风吹过树叶的声音。\n晚上大家回到家里，一起吃饭，谈论一天发生的事情。\n");
        const QString japanese = QStringLiteral(
            "これは小さな町の物語です。毎朝、パン屋の主人は店の扉を開けて、焼きたてのパンを窓辺に並べます。\n"
            "子供たちは学校へ行く途中で立ち止まり、温かい香りを楽しみます。午後になると通りは静かになり、"
            "遠くの鐘の音と木の葉を揺らす風の音だけが聞こえます。\n夜には家族が集まって、一日の出来事を話し合います。\n");
        const QString korean = QStringLiteral(
            "이것은 작은 마을의 이야기입니다. 매일 아침 빵집 주인은 가게 문을 열고 갓 구운 빵을 창가에 놓습니다.\n"
            "아이들은 학교에 가는 길에 멈춰 서서 따뜻한 냄새를 맡습니다. 오후가 되면 거리는 조용해지고 "
            "멀리서 들려오는 종소리와 나뭇잎을 흔드는 바람 소리만 들립니다.\n저녁에는 가족이 모여 하루의 일을 이야기합니다.\n");
        // Syllables that only Korean Windows' code page writes, among the common ones.
        const QString koreanWindows = korean + QStringLiteral("똠방각하의 이야기를 읽었습니다. 햏햏 하는 친구도 있었습니다.\n");
        // Each entry gives the name for the row, the text, the name iconv knows the encoding by
        // and the label detection should answer. They are separate because they differ: GBK, for
        // one, is answered as "ANSI".
        const QList<std::tuple<const char*, QString, const char*, const char*>> encodings{
            {"Big5", traditional, "BIG5", "Big5"},         {"GBK", simplified, "GBK", "ANSI"},
            {"Shift-JIS", japanese, "SHIFT_JIS", "Shift-JIS"}, {"EUC-JP", japanese, "EUC-JP", "EUC-JP"},
            {"EUC-KR", korean, "EUC-KR", "EUC-KR"},        {"CP949", koreanWindows, "CP949", "CP949"},
            {"ISO-2022-JP", japanese, "ISO-2022-JP", "ISO-2022-JP"},
        };
        for (const auto& [name, text, encoding, label] : encodings) {
            // ISO-2022-JP is made of seven-bit bytes, and inside its kanji runs a removed byte
            // would shift all pairs up to the next escape. It gets a DEL and a control byte as
            // damage instead, which makes 26 rows in all: four for each of the six others and two
            // for this one.
            if (QLatin1String(name) != QLatin1String("ISO-2022-JP")) {
                QTest::addRow("%s, a lead byte cut off", name) << text << encoding << label << QByteArray("cut lead");
                QTest::addRow("%s, a stray FF", name) << text << encoding << label << QByteArray("\xFF");
                QTest::addRow("%s, two bad bytes", name) << text << encoding << label << QByteArray("\x80\xFF");
            }
            QTest::addRow("%s, a stray DEL", name) << text << encoding << label << QByteArray("\x7F");
        }
        QTest::newRow("ISO-2022-JP, a stray control byte")
            << japanese << "ISO-2022-JP" << "ISO-2022-JP" << QByteArray("\x01");
    }

    void damagedEastAsianTextReadsInItsEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        QFETCH(QString, label);
        QFETCH(QByteArray, damage);
        // The damage is done to real encoder output and not to the text, because a damaged byte
        // has no character that iconv could write.
        const QByteArray written = iconvBytes(text, encoding);
        QVERIFY2(!written.isEmpty(), "iconv did not write the text");
        // The damage sits on the second line, among characters beyond ASCII (in ISO-2022-JP, in
        // its run of two-byte characters).
        const bool cutLead = damage == "cut lead";
        // A plain insertion goes in front of the twentieth character of the second line. For a cut
        // the search starts at the first character of that line.
        qsizetype at = text.indexOf(QLatin1Char('\n')) + (cutLead ? 1 : 20);
        // Moves on to a character beyond ASCII whose neighbour is ASCII. With its trail byte gone,
        // the lead byte then stands before an ASCII byte and the characters further on keep their
        // boundaries.
        while (cutLead && (text.at(at).unicode() < 0x80 || text.at(at + 1).unicode() >= 0x80))
            ++at;
        // Positions in the text are no byte offsets, so the part in front is encoded by itself and
        // its length tells where character "at" begins in the bytes.
        const QByteArray before = iconvBytes(text.left(at), encoding);
        const bool escaped = encoding == QLatin1String("ISO-2022-JP");
        // Less the escape back to ASCII that ends the part written alone.
        const qsizetype cut = before.size() - (escaped ? 3 : 0);
        // Guards the offset just computed: if the part encoded alone did not match the start of
        // the whole, the damage would land at an unknown place and the checks below would mean
        // little.
        QCOMPARE(written.left(cut), before.left(cut));
        QByteArray bytes = written;
        // For a cut, the byte at the offset is the lead byte and stays, and the one after it, the
        // trail byte, goes. In the other rows the damage is inserted between two whole characters.
        if (cutLead)
            bytes.remove(cut + 1, 1);
        else
            bytes.insert(cut, damage);
        const DetectedEncoding detected = detectEncodingOf(bytes);
        QCOMPARE(detected.label, label);
        // The right label is not enough: bytes that do not fit must also take away the certainty,
        // so that the guess is not presented as a fact.
        QVERIFY(!detected.sure);
        const QString read = decodeText(bytes, QStringLiteral("auto"));
        QVERIFY2(read.startsWith(text.left(at)), qPrintable(read.left(at + 4)));
        // The comparison skips character "at" itself: after a cut it no longer exists, and after
        // an insertion the decoder may show the bad byte around it. From the next character on the
        // text has to be as written, so damage must not spread.
        QVERIFY2(read.endsWith(text.mid(at + 1)), qPrintable(read.mid(at - 4, 12)));
        // Saving the unedited text has to reproduce the damaged file byte for byte, including the
        // byte that broke it.
        QCOMPARE(encodeText(read, QStringLiteral("auto"), bytes), bytes);
    }

    // The text is compared and not the label, since short texts can have the same bytes in two
    // code pages; either label is then right so long as the characters come out as written.
    void readsTextAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoding);
        const QByteArray bytes = iconvBytes(text, encoding);
        QVERIFY2(!bytes.isEmpty(), "iconv did not write the text");
        QCOMPARE(decodeText(bytes, QStringLiteral("auto")), text);
    }

    // Each row names the text and the converter expected for the bytes under an encoding id,
    // "auto" meaning that detection chooses. The last column is false in all rows: a byte that
    // cannot be decoded is kept as a character of its own, which does not count as replaced.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("ASCII as ISO-8859-1") << QByteArray("plain") << "auto" << "plain" << "ISO-8859-1" << false;
        // Detection calls this ASCII because the E9 lies past its sample. Reading ASCII through
        // ISO-8859-1, where a byte is its own code point, still gives the late byte a character,
        // E9 as U+00E9, and loses nothing.
        QTest::newRow("Latin-1 byte past 8 KiB decodes byte for byte")
            << ascii(8192) + hex("e9") << "auto" << QString(8192, QLatin1Char('a')) + QChar(0xE9) << "ISO-8859-1"
            << false;
        QTest::newRow("UTF-8 mark skipped") << hex("efbbbf78c3a9") << "auto" << QStringLiteral("xé") << "UTF-8" << false;
        QTest::newRow("UTF-16 LE mark skipped") << hex("fffe78002d4e") << "auto" << QStringLiteral("x中") << "UTF-16LE"
                                                << false;
        QTest::newRow("UTF-16 BE") << hex("feff00784e2d") << "auto" << QStringLiteral("x中") << "UTF-16BE" << false;
        QTest::newRow("ANSI read as GB18030") << hex("d6d0cec4") << "auto" << QStringLiteral("中文") << "GB18030"
                                              << false;
        QTest::newRow("Western text") << QByteArray("He said \x93hello\x94 \x96 caf\xE9 \x80 5\n") << "auto"
                                      << QStringLiteral("He said \u201Chello\u201D \u2013 caf\u00E9 \u20AC 5\n")
                                      << "Windows-1252" << false;
        // Windows-1252 assigns no character to 81; it is expected as the control character U+0081,
        // so that a Western reading never leaves a byte without a character.
        QTest::newRow("every Western byte reads") << hex("6180ff8162") << "auto" << QStringLiteral("a\u20AC\u00FF\u0081b")
                                                  << "Windows-1252" << false;
        QTest::newRow("GBK bytes that do not decode are kept") << hex("6180ff62") << "GBK"
                                                               << "a" + keptBytes(hex("80ff")) + "b" << "GB18030" << false;
        QTest::newRow("GBK id") << hex("d6d0cec4") << "GBK" << QStringLiteral("中文") << "GB18030" << false;
        QTest::newRow("Big5 id") << hex("a4a4a4e5") << "Big5" << QStringLiteral("中文") << "Big5" << false;
        QTest::newRow("Shift-JIS id") << hex("928695b6") << "Shift-JIS" << QStringLiteral("中文") << "Shift-JIS"
                                      << false;
        QTest::newRow("Shift-JIS found") << hex("232095cf8d58") << "auto" << QStringLiteral("# 変更") << "Shift-JIS"
                                         << false;
        QTest::newRow("EUC-JP found") << hex("a4b3a4eca4cfcad1b9b9") << "auto" << QStringLiteral("これは変更")
                                      << "EUC-JP" << false;
        // A byte that is no UTF-8 is kept as a character of its own, U+DC00 + the byte, as a file
        // name keeps it, so that different bytes read apart and a save writes them back.
        QTest::newRow("invalid UTF-8 byte") << hex("61ff62") << "UTF-8" << fileSystemString(hex("61ff62")) << "UTF-8"
                                            << false;
        QTest::newRow("another invalid byte reads apart") << hex("618062") << "UTF-8" << fileSystemString(hex("618062"))
                                                          << "UTF-8" << false;
        // Forms valid UTF-8 never has are kept as bytes too.
        QTest::newRow("overlong UTF-8") << hex("61c0af62") << "UTF-8" << fileSystemString(hex("61c0af62")) << "UTF-8"
                                        << false;
        QTest::newRow("UTF-8 of a surrogate") << hex("61eda08062") << "UTF-8" << fileSystemString(hex("61eda08062"))
                                              << "UTF-8" << false;
        // A cut-off sequence at the end is kept instead of disappearing.
        QTest::newRow("UTF-8 cut off at the end") << hex("6162e4b8") << "UTF-8" << fileSystemString(hex("6162e4b8"))
                                                  << "UTF-8" << false;
        QTest::newRow("UTF-8 mark and a bad byte") << hex("efbbbf61ff") << "auto" << fileSystemString(hex("61ff")) << "UTF-8"
                                                   << false;
        // So does every other encoding.
        QTest::newRow("GB18030 cut off at the end") << hex("6162630a81") << "GBK"
                                                    << "abc\n" + keptBytes(hex("81")) << "GB18030" << false;
        // Under "auto" the lone C3 at the end makes the short file Western, where it is the letter
        // Ã. The row with the id UTF-8 above shows the other outcome, a kept byte, when the user
        // names the encoding.
        QTest::newRow("UTF-8 cut off in a short file, read as Western")
            << hex("6162630ac3") << "auto" << QStringLiteral("abc\n\u00C3") << "Windows-1252" << false;
        QTest::newRow("Shift-JIS cut off at the end") << hex("928682") << "Shift-JIS"
                                                      << QStringLiteral("中") + keptBytes(hex("82")) << "Shift-JIS"
                                                      << false;
        QTest::newRow("EUC-JP cut off at the end") << hex("a4b3a4") << "EUC-JP"
                                                   << QStringLiteral("こ") + keptBytes(hex("a4")) << "EUC-JP" << false;
        // 94 39 begins a four-byte character whose last two bytes are not there. Only 94 is kept
        // as a byte; 39 is an ASCII digit by itself and comes out as "9" and not as part of the
        // damage.
        QTest::newRow("GB18030 cut off inside a four-byte character") << hex("d6d0cec40a9439") << "GBK"
                                                                      << QStringLiteral("中文\n") + keptBytes(hex("94")) + "9"
                                                                      << "GB18030" << false;
        // A stray lead byte keeps only itself: the letter after it stays a letter.
        QTest::newRow("Shift-JIS stray lead byte before a letter") << hex("706c84610a") << "Shift-JIS"
                                                                   << "pl" + keptBytes(hex("84")) + "a\n" << "Shift-JIS"
                                                                   << false;
        // IBM's table swaps three control codes; they read as everywhere else.
        QTest::newRow("Shift-JIS control codes") << hex("1a1c7f") << "Shift-JIS" << QStringLiteral("\x1A\x1C\x7F")
                                                 << "Shift-JIS" << false;
        QTest::newRow("UTF-8 with a stray byte keeps its other characters")
            << QByteArray("caf\xC3\xA9 ").repeated(8) + "caf\xE9\n" << "auto"
            << QStringLiteral("café ").repeated(8) + fileSystemString("caf\xE9\n") << "UTF-8" << false;
        QTest::newRow("GB18030 whole at the end") << hex("d6d0cec40a") << "GBK" << QStringLiteral("中文\n")
                                                  << "GB18030" << false;
        // After the mark and one whole unit a single 62 remains. It is half a unit and no letter
        // "b", so it is expected as a kept byte.
        QTest::newRow("UTF-16 with an odd byte") << hex("fffe610062") << "auto" << "a" + keptBytes(hex("62"))
                                                 << "UTF-16LE" << false;
        // A lone surrogate could be taken for a kept byte: its unit is kept as two bytes.
        QTest::newRow("UTF-16 lone surrogate") << hex("fffe610080dc62000ad8") << "auto"
                                               << "a" + keptBytes(hex("80dc")) + "b" + keptBytes(hex("0ad8"))
                                               << "UTF-16LE" << false;
        // IBM's Shift-JIS has NEC's and IBM's copies of some kanji and writes IBM's: NEC's is kept
        // as its bytes, so that it neither reads as IBM's nor is saved as it.
        QTest::newRow("Shift-JIS kanji of two forms") << hex("ed40") << "Shift-JIS" << QStringLiteral("\u7E8A")
                                                      << "Shift-JIS" << false;
        // The same two bytes after 100000 others: the result must not change when the text is long
        // enough to be handled in several steps or pieces.
        QTest::newRow("Shift-JIS kanji of two forms after a long text")
            << ascii(100000) + hex("ed40") << "Shift-JIS" << QString::fromLatin1(ascii(100000)) + QStringLiteral("\u7E8A")
            << "Shift-JIS" << false;
        // With both forms in one file, one character could not say which bytes it came from. The
        // form the table does not write, ED 40, is therefore kept as two bytes while FA 5C becomes
        // the kanji.
        QTest::newRow("Shift-JIS kanji written in both forms")
            << hex("ed40fa5c") << "Shift-JIS" << keptBytes(hex("ed40")) + QStringLiteral("\u7E8A") << "Shift-JIS" << false;
        QTest::newRow("Shift-JIS kanji in the form the table writes") << hex("fa5c") << "Shift-JIS"
                                                                      << QStringLiteral("\u7E8A") << "Shift-JIS" << false;
        // The JIS symbols read as iconv and Python read them.
        QTest::newRow("Shift-JIS wave dash and other JIS symbols") << hex("81608161817c8191819281ca") << "Shift-JIS"
                                                                  << QStringLiteral("\u301C\u2016\u2212\u00A2\u00A3\u00AC")
                                                                  << "Shift-JIS" << false;
        QTest::newRow("EUC-JP wave dash and other JIS symbols") << hex("a1c1a1c2a1dda1f1a1f2a2cc") << "EUC-JP"
                                                               << QStringLiteral("\u301C\u2016\u2212\u00A2\u00A3\u00AC")
                                                               << "EUC-JP" << false;
        QTest::newRow("UTF-32 LE mark skipped") << hex("fffe0000780000002d4e0000") << "auto" << QStringLiteral("x中")
                                                << "UTF-32LE" << false;
        QTest::newRow("UTF-32 BE without a mark") << hex("00000078") + hex("00004e2d").repeated(4) << "auto"
                                                  << QStringLiteral("x中中中中") << "UTF-32BE" << false;
        QTest::newRow("ISO-2022-JP found") << hex("1b2442467c4b5c386c1b2842203d313d0a") << "auto"
                                           << QStringLiteral("日本語 =1=\n") << "ISO-2022-JP" << false;
        // One repetition is 8191 + 4 = 8195 bytes long, three more than 8 KiB. The four-byte
        // characters start at offset 8191, then 16386, then 24581, and so drift across the 8 KiB
        // boundaries, which catches a decoder that loses its state between blocks.
        QTest::newRow("GB18030 characters beyond the BMP all through a long text")
            << (ascii(8191) + hex("9439fc36")).repeated(12) << "GBK"
            << (QString::fromLatin1(ascii(8191)) + QString::fromUtf8("\xF0\x9F\x98\x80")).repeated(12) << "GB18030"
            << false;
        // An id that no converter knows must not fail or give an empty text; it is read as UTF-8,
        // and the report names the converter that was really used.
        QTest::newRow("unknown name falls back to UTF-8") << hex("c3a9") << "no such codec" << QStringLiteral("é")
                                                          << "UTF-8" << false;
        // Two units are too little evidence for UTF-16, where four were enough in
        // detection_data(). The bytes are read one by one and the zeros stay in the text as
        // U+0000.
        QTest::newRow("UTF-16 without a mark as ISO-8859-1")
            << hex("61006200") << "auto" << QStringLiteral("a\u0000b\u0000") << "ISO-8859-1" << false;
    }

    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, id);
        QFETCH(QString, text);
        QFETCH(QString, codec);
        QFETCH(bool, replaced);
        TextDecodeReport report;
        const QString decoded = decodeText(bytes, id, &report);
        QCOMPARE(decoded, text);
        QCOMPARE(report.codecName, codec);
        QCOMPARE(report.bytesReplaced, replaced);
        // The report is optional. Asking for one must have no influence on the text, so the call
        // is repeated without it.
        QCOMPARE(decodeText(bytes, id), decoded);
    }

    // Surrogates anywhere in a long UTF-16 text: a pair is one character, a surrogate outside a
    // pair keeps the two bytes of its unit, and an odd last byte is kept; the text saves back to
    // its bytes.
    void utf16Surrogates_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QList<int>>("units");
        QTest::addColumn<bool>("oddByte");
        // Builds units that contain no surrogate: line feeds at index 63, 127 and so on, and
        // otherwise values from U+4E00 up to U+4E00 + 499. Surrogates thus occur only where a row
        // adds them.
        const auto plain = [](qsizetype count) {
            QList<int> units;
            for (qsizetype k = 0; k < count; ++k)
                units.append(k % 64 == 63 ? 0x000A : 0x4E00 + int(k % 500));
            return units;
        };
        for (const char* id : {"UTF-16LE", "UTF-16BE"}) {
            // The positions lie at the start, on either side of 2048 units, just below two and
            // three times that number, and far into the text, so that a pair may be split by an
            // inner block boundary or by a cut between pieces.
            for (int at : {0, 1, 2046, 2047, 2048, 2049, 4095, 6143, 9000}) {
                QList<int> pair = plain(at) + QList<int>{0xD83D, 0xDE00} + plain(5000);
                // A low surrogate with nothing before it to pair with, a letter, then a high
                // surrogate followed by an ordinary character. U+DC41 is also what a kept byte 41
                // looks like, so the two must not be mixed up.
                QList<int> lone = plain(at) + QList<int>{0xDC41, 0x0061, 0xD800} + plain(5000);
                // The text ends in the middle of a pair. At index 0 this is the whole file: one
                // high surrogate and nothing else.
                QList<int> loneLast = plain(at) + QList<int>{0xD83D};
                QTest::addRow("%s: pair at %d", id, at) << QString::fromLatin1(id) << pair << false;
                QTest::addRow("%s: lone surrogates at %d", id, at) << QString::fromLatin1(id) << lone << false;
                QTest::addRow("%s: high surrogate last at %d", id, at) << QString::fromLatin1(id) << loneLast << false;
                QTest::addRow("%s: odd byte after %d", id, at) << QString::fromLatin1(id) << plain(at) << true;
                // The first high surrogate is alone and the second one pairs with the low one, so
                // a decoder that gives up on both, or pairs the first, fails here. An odd byte at
                // the end is added as well.
                QTest::addRow("%s: two high surrogates then a low at %d", id, at)
                    << QString::fromLatin1(id) << plain(at) + QList<int>{0xD800, 0xD801, 0xDC02} + plain(3) << true;
            }
        }
    }

    void utf16Surrogates()
    {
        QFETCH(QString, id);
        QFETCH(QList<int>, units);
        QFETCH(bool, oddByte);
        const bool bigEndian = id == QLatin1String("UTF-16BE");
        QByteArray bytes;
        // Splits a unit into its two bytes in the order of the encoding. The expected kept bytes
        // are made with it too, so they follow the order in the file: U+DC41 is 41 DC in
        // little-endian and is expected as U+DC41 U+DCDC.
        const auto unitBytes = [&](int unit) {
            const char high = char(unit >> 8);
            const char low = char(unit & 0xFF);
            return bigEndian ? QByteArray(1, high) + low : QByteArray(1, low) + high;
        };
        QString expected;
        for (qsizetype k = 0; k < units.size(); ++k) {
            const int unit = units[k];
            bytes += unitBytes(unit);
            const bool high = unit >= 0xD800 && unit <= 0xDBFF;
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            // Works the expected text out independently of the decoder, looking only at the direct
            // neighbour. In D800 D801 DC02 the first unit is followed by another high surrogate
            // and counts as lone, while the second is followed by a low one and is half of a pair.
            const bool pairedHigh = high && k + 1 < units.size() && units[k + 1] >= 0xDC00 && units[k + 1] <= 0xDFFF;
            // A high surrogate pairs with the unit after it whatever comes before it.
            const bool pairedLow = low && k > 0 && units[k - 1] >= 0xD800 && units[k - 1] <= 0xDBFF;
            expected += (high && !pairedHigh) || (low && !pairedLow) ? keptBytes(unitBytes(unit))
                                                                      : QString(QChar(char16_t(unit)));
        }
        // The added byte is the letter "z" in ASCII, but as half a unit it has to appear as U+DC7A
        // and not as a letter.
        if (oddByte) {
            bytes += '\x7A';
            expected += keptBytes("\x7A");
        }
        TextDecodeReport report;
        const QString text = decodeText(bytes, id, &report);
        QCOMPARE(text.size(), expected.size());
        QCOMPARE(text, expected);
        QVERIFY(!report.bytesReplaced);
        // An empty source means that there is no byte order mark to carry over, which matches the
        // bytes built above without one. Hex keeps a difference readable when the check fails.
        QCOMPARE(encodeText(text, id, QByteArray()).toHex(), bytes.toHex());
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // An empty file has no lines at all, not one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("no final line feed") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("final line feed") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("line then empty line, CR LF") << QByteArray("a\r\n\r\n") << QStringList{"a", ""};
        // The carriage return directly before the line feed belongs to the line ending; the one
        // before it is content and stays.
        QTest::newRow("only one carriage return removed") << QByteArray("a\r\r\n") << QStringList{"a\r"};
        QTest::newRow("lone carriage return stays") << QByteArray("a\rb\nc") << QStringList{"a\rb", "c"};
        QTest::newRow("blank lines kept") << QByteArray("\n\nx\n") << QStringList{"", "", "x"};
        // Whether a carriage return ends a line depends on the whole text: it does when there is
        // no line feed anywhere, and in the row before, where there is one, it is content.
        QTest::newRow("carriage returns break a text without line feeds")
            << QByteArray("a\rb\r\rc") << QStringList{"a", "b", "", "c"};
        // Many lines sharing the storage of one long text.
        QByteArray longBytes;
        QStringList longLines;
        // Each round adds four lines: one ending in CR LF, an empty one, one that keeps a carriage
        // return before CR LF, and one with a carriage return inside. That makes 36000 lines in
        // all, enough to show a line that starts or ends at the wrong place in the shared text.
        for (int k = 0; k < 9000; ++k) {
            longBytes += "line " + QByteArray::number(k) + "\r\n\na\r\r\nb\rc\n";
            longLines << QStringLiteral("line %1").arg(k) << QString() << QStringLiteral("a\r") << QStringLiteral("b\rc");
        }
        // The text after the last line feed is a line too, the 36001st. The next row checks that a
        // final line feed does not add an empty one.
        QTest::newRow("long text, no final line feed") << longBytes + "end" << longLines + QStringList{"end"};
        QTest::newRow("long text, final line feed") << longBytes << longLines;
    }

    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(decodeLines(bytes, QStringLiteral("auto")), lines);
    }

    // A large text is decoded and split in pieces on several threads. Every row is read with its
    // first line lengthened byte by byte, so that the cuts between two, three and four pieces
    // pass over every place in the text, and must give what one piece gives.
    void piecesGiveWhatOneRunGives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        // Sequences of two, three and four bytes between line feeds, 12 bytes a round, so that a
        // moving cut falls inside each kind of sequence and next to a line feed.
        QTest::newRow("multi-byte sequences at every cut")
            << QByteArray("\xC3\xA9\n\xE4\xB8\xAD\n\xF0\x9F\x98\x80\n").repeated(6);
        // After the first line come 60 bytes without any line break, so a cut cannot be moved to
        // the end of a line and has to respect character boundaries instead.
        QTest::newRow("multi-byte sequences without breaks") << QByteArray("a\n") + QByteArray("\xE4\xB8\xAD").repeated(20);
        // Past the first 8 KiB, where detection has not looked.
        const QByteArray lines = QByteArray("ab\n").repeated(3000);
        // The filler is 3000 lines of three bytes, 9000 in all, and so FF lies past the first 8
        // KiB. One piece meets it and the others do not, but all have to be read with the same
        // converter.
        QTest::newRow("plain ASCII start, an invalid byte in one piece") << lines + "\xFF\n" + lines;
        QTest::newRow("UTF-8, an invalid byte in one piece") << "\xC3\xA9\n" + lines + "\xFF\n" + lines;
        QTest::newRow("UTF-8 cut off at the very end") << "\xC3\xA9\n" + lines + "\xE4\xB8";
        QTest::newRow("UTF-8, a form only detection lets pass in one piece")
            << QByteArray("\xC3\xA9\n").repeated(12) + "\xC0\x80\n";
        // A cut between CR and LF must not turn one line ending into two, nor leave the CR behind
        // in the text of the line.
        QTest::newRow("CR LF at every cut") << QByteArray("ab\r\n\r\n").repeated(8);
        // Here carriage returns are line breaks, since no line feed occurs. A piece cannot know
        // this from its own bytes, so the decision has to be made for the text as a whole.
        QTest::newRow("CR breaks and no line feed") << QByteArray("ab\rc\r\r").repeated(8) + "end";
        // The opposite case: a piece may contain a carriage return and no line feed of its own,
        // and must still leave the carriage return in the line because other parts of the text
        // have line feeds.
        QTest::newRow("lone CR in lines with line feeds") << QByteArray("a\rb\n\r").repeated(10);
        // The middle line takes 120 of 131 bytes, so with two or three pieces there are cuts with
        // no line break near them, and a piece may lie entirely within one line.
        QTest::newRow("a line longer than a piece") << "short\n" + QByteArray(120, 'x') + "\nend\n";
        QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + QByteArray("x\xC3\xA9\n").repeated(10);
        // Only the mark at the very start is skipped: one starting a later line is a character.
        QTest::newRow("byte order mark starting later lines") << QByteArray("a\n\xEF\xBB\xBF").repeated(10);
        QTest::newRow("UTF-16 LE with CR LF") << "\xFF\xFE" + QByteArray("a\0\r\0\n\0", 6).repeated(10);
    }

    void piecesGiveWhatOneRunGives()
    {
        QFETCH(QByteArray, bytes);
        // No text reaches this minimum size for a piece, so decoding and splitting run in one go
        // and give the reference result.
        constexpr std::size_t kOnePiece = std::numeric_limits<std::size_t>::max();
        for (int longer = 0; longer < 16; ++longer) {
            // After a byte order mark, and in whole UTF-16 units.
            const bool utf16 = bytes.startsWith("\xFF\xFE");
            QByteArray text = bytes;
            // The filler goes after a mark, since the mark counts only at the very start. In
            // UTF-16 two bytes are added per step, each pair forming the single character U+7A7A,
            // because an odd number would shift all later units by a byte.
            text.insert(utf16 ? 2 : bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0, QByteArray((utf16 ? 2 : 1) * longer, 'z'));
            TextDecodeReport wholeReport;
            const QString whole = decodeText(text, QStringLiteral("auto"), &wholeReport, kOnePiece);
            const TextLines wholeLines = splitTextLines(whole, kOnePiece);
            const auto size = std::size_t(text.size());
            // A minimum of one byte allows as many pieces as the functions are willing to make; a
            // third and a half of the size allow three and two. For texts shorter than three
            // bytes, the empty one included, the division gives 0, so a minimum of zero has to
            // work too.
            for (const std::size_t minPiece : {std::size_t(1), size / 3, size / 2}) {
                TextDecodeReport report;
                const QString pieces = decodeText(text, QStringLiteral("auto"), &report, minPiece);
                // The report has to be the same as well: an odd byte seen by one piece only must
                // not get lost when the results are put together.
                QCOMPARE(report.codecName, wholeReport.codecName);
                QCOMPARE(report.bytesReplaced, wholeReport.bytesReplaced);
                QCOMPARE(pieces, whole);
                const TextLines lines = splitTextLines(pieces, minPiece);
                QCOMPARE(lines.lines.toStringList(), wholeLines.lines.toStringList());
                // The line endings are compared besides the texts, since a wrongly split CR LF
                // could leave the lines alike and change just the recorded endings.
                QVERIFY(lines.endings == wholeLines.endings);
            }
        }
    }

    // In a row, "unrepresentable" lists the characters the encoding cannot hold and "first" is the
    // index of the first one in the text, or -1 for none. Empty "bytes" mean that the output is
    // not compared, which the rows use where the report is what matters.
    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("unrepresentable");
        QTest::addColumn<int>("first");
        QTest::newRow("ASCII source") << "abc" << "auto" << QByteArray("x") << hex("616263") << false << "" << -1;
        QTest::newRow("ANSI source as GB18030") << QStringLiteral("中文") << "auto" << hex("d6d0") << hex("d6d0cec4")
                                                << false << "" << -1;
        // The five characters become 61 3F 62 3F 3F, with a question mark for each one that does
        // not fit. The report names 中 once although it occurs twice, and the first position is 1.
        QTest::newRow("CJK typed into an ASCII side")
            << QStringLiteral("a中b文中") << "ASCII" << QByteArray() << hex("613f623f3f") << false
            << QStringLiteral("中文") << 1;
        // A source of plain ASCII is written through ISO-8859-1, so é fits as E9 and saves without
        // complaint, while the Chinese character is lost.
        QTest::newRow("Latin-1 letter fits, CJK does not")
            << QStringLiteral("é中") << "auto" << QByteArray("plain") << hex("e93f") << false << QStringLiteral("中")
            << 1;
        // No mark is added to a file that had none.
        QTest::newRow("UTF-16 LE without a source mark") << "ab" << "UTF-16LE" << QByteArray() << hex("61006200")
                                                         << false << "" << -1;
        QTest::newRow("UTF-16 BE without a source mark") << "ab" << "UTF-16BE" << QByteArray("x")
                                                         << hex("00610062") << false << "" << -1;
        // The source has a UTF-8 mark and the user picked UTF-16 BE. What carries over is the fact
        // that there was a mark, not its bytes: the new file starts with FE FF.
        QTest::newRow("UTF-16 BE chosen for a source with a mark") << "ab" << "UTF-16BE" << hex("efbbbf78")
                                                                   << hex("feff00610062") << true << "" << -1;
        QTest::newRow("UTF-16 source keeps its encoding") << "ab" << "auto" << hex("fffe7800") << hex("fffe61006200")
                                                          << true << "" << -1;
        QTest::newRow("UTF-8 source mark kept") << "ab" << "auto" << hex("efbbbf78") << hex("efbbbf6162") << true
                                                << "" << -1;
        // Bytes that were no UTF-8, kept when read, are written back as they were.
        QTest::newRow("kept bytes go back as bytes") << fileSystemString(hex("61ff62c0af")) + QStringLiteral("é") << "UTF-8"
                                                     << QByteArray() << hex("61ff62c0afc3a9") << false << "" << -1;
        QTest::newRow("UTF-8 id, source mark kept") << "ab" << "UTF-8" << hex("efbbbf78") << hex("efbbbf6162")
                                                    << true << "" << -1;
        QTest::newRow("UTF-8 without a source mark") << QStringLiteral("é") << "auto" << hex("c3a9") << hex("c3a9")
                                                     << false << "" << -1;
        // The emoji is two UTF-16 units but one character. It has to be reported as a whole pair,
        // not as two halves, with the index of its first unit.
        QTest::newRow("character outside the BMP in Shift-JIS")
            << QString::fromUtf8("a\xF0\x9F\x98\x80") << "Shift-JIS" << QByteArray() << QByteArray() << false
            << QString::fromUtf8("\xF0\x9F\x98\x80") << 1;
        QTest::newRow("GB18030 holds every character") << QString::fromUtf8("中\xF0\x9F\x98\x80") << "GBK"
                                                       << QByteArray() << QByteArray() << false << "" << -1;
        QTest::newRow("Big5") << QStringLiteral("中文") << "Big5" << QByteArray() << hex("a4a4a4e5") << false << ""
                              << -1;
        // The bytes start with EF BB BF, yet no mark is reported: they come from the U+FEFF in the
        // text. With no mark in the source, nothing is added in front of it.
        QTest::newRow("leading U+FEFF is an ordinary character") << QStringLiteral("\uFEFFx") << "UTF-8"
                                                                 << QByteArray() << hex("efbbbf78") << false << ""
                                                                 << -1;
        // U+D800 lies outside U+DC00 to U+DCFF, so it stands for no kept byte, and UTF-8 has no
        // form for it. It is reported as unrepresentable at index 0.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QLatin1Char('x') << "UTF-8" << QByteArray()
                                        << QByteArray() << false << QString(QChar(0xD800)) << 0;
    }

    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, mark);
        QFETCH(QString, unrepresentable);
        QFETCH(int, first);
        TextEncodeReport report;
        const QByteArray encoded = encodeText(text, id, source, &report);
        // Rows with empty expected bytes stop at the report; the output for characters that do not
        // fit is left open there.
        if (!bytes.isEmpty())
            QCOMPARE(encoded.toHex(), bytes.toHex());
        QCOMPARE(report.byteOrderMark, mark);
        QCOMPARE(report.unrepresentable, unrepresentable);
        QCOMPARE(report.firstUnrepresentable, qsizetype(first));
        QCOMPARE(encodeText(text, id, source), encoded);
    }

    // Unrepresentable characters are found in a long text, each listed once, the first few only.
    void unrepresentableInLongText()
    {
        QString text(20000, QLatin1Char('x'));
        // Seventeen different characters, one more than the report lists, so the last one must be
        // left out of it.
        const QString cjk = QStringLiteral("一二三四五六七八九十百千万亿兆京垓");
        // Places them 700 apart, from index 5000 to 5000 + 16 * 700 = 16200, so they are spread
        // over the long text and do not stand in one block.
        for (int k = 0; k < cjk.size(); ++k)
            text[5000 + k * 700] = cjk[k];
        // A second copy of the first character near the end must neither be listed again nor
        // change the first position.
        text[19999] = cjk[0];
        TextEncodeReport report;
        encodeText(text, QStringLiteral("ASCII"), QByteArray(), &report);
        QCOMPARE(report.firstUnrepresentable, qsizetype(5000));
        QCOMPARE(report.unrepresentable, cjk.left(16));
        QVERIFY(unrepresentableMessage(report, QStringLiteral("notes.txt")).contains(cjk.left(16)));
    }

    // Every encoding under the same cases: two files read as the same text only when their bytes
    // say the same, bytes that do not decode included, and a save after an edit elsewhere writes
    // every other byte back as it was.
    void everyEncodingKeepsItsBytes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("check");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("other");
        // A fixture describes one encoding by a short line and variations of its bytes, all in
        // hex. The empty strings of the single-byte encodings and of ISO-2022-JP switch the rows
        // about undecodable bytes off.
        struct Fixture {
            const char* id;
            const char16_t* text; // what the bytes say
            const char* bytes;    // the text in the encoding, "=1=" on its line
            const char* changed;  // one decodable byte changed
            const char* stray;    // two bytes that do not decode there before a line feed; none in
            const char* another;  // a code page that gives every byte a character
            const char* cut;      // the start of a character
        };
        static const Fixture fixtures[] = {
            {"UTF-8", u"naïve 中文 =1=\n", "6e61c3af766520e4b8ade69687203d313d0a",
             "6e61c3b0766520e4b8ade69687203d313d0a", "ff", "fe", "e4b8"},
            {"GBK", u"中文 =1=\n", "d6d0cec4203d313d0a", "d6d1cec4203d313d0a", "80", "ff", "9439"},
            {"Big5", u"中文 =1=\n", "a4a4a4e5203d313d0a", "a4a5a4e5203d313d0a", "81", "82", "a4"},
            {"Shift-JIS", u"日本語 =1=\n", "93fa967b8cea203d313d0a", "93fb967b8cea203d313d0a", "a0", "fd", "93"},
            {"EUC-JP", u"日本語 =1=\n", "c6fccbdcb8ec203d313d0a", "c6fdcbdcb8ec203d313d0a", "ff", "a0", "c6"},
            {"EUC-KR", u"한국어 =1=\n", "c7d1b1b9beee203d313d0a", "c7d2b1b9beee203d313d0a", "ff", "a0", "c7"},
            {"UTF-16LE", u"中文 =1=\n", "2d4e876520003d0031003d000a00", "2d4f876520003d0031003d000a00", "80", "81",
             "3dd8"},
            {"UTF-16BE", u"中文 =1=\n", "4e2d65870020003d0031003d000a", "4e2e65870020003d0031003d000a", "80", "81",
             "d83d"},
            {"Windows-1252", u"\u201CCafé\u201D \u2013 =1=\n", "93436166e9942096203d313d0a",
             "94436166e9942096203d313d0a", "", "", ""},
            {"ISO-8859-15", u"Œuvre €5 =1=\n", "bc7576726520a435203d313d0a", "bd7576726520a435203d313d0a", "", "", ""},
            {"KOI8-R", u"Привет =1=\n", "f0d2c9d7c5d4203d313d0a", "f1d2c9d7c5d4203d313d0a", "", "", ""},
            {"Windows-1251", u"Привет =1=\n", "cff0e8e2e5f2203d313d0a", "d0f0e8e2e5f2203d313d0a", "", "", ""},
            {"UTF-32LE", u"中文 =1=\n", "2d4e000087650000200000003d000000310000003d0000000a000000",
             "2e4e000087650000200000003d000000310000003d0000000a000000", "80", "81", "3d00"},
            {"UTF-32BE", u"中文 =1=\n", "00004e2d00006587000000200000003d000000310000003d0000000a",
             "00004e2e00006587000000200000003d000000310000003d0000000a", "80", "81", "0000"},
            {"ISO-8859-2", u"Zażółć =1=\n", "5a61bff3b3e6203d313d0a", "5a61bef3b3e6203d313d0a", "", "", ""},
            {"Windows-1250", u"Gęślą =1=\n", "47ea9c6cb9203d313d0a", "47ea9d6cb9203d313d0a", "", "", ""},
            {"ISO-2022-JP", u"日本語 =1=\n", "1b2442467c4b5c386c1b2842203d313d0a",
             "1b2442467d4b5c386c1b2842203d313d0a", "", "", ""},
        };
        for (const Fixture& f : fixtures) {
            const QString id = QString::fromLatin1(f.id);
            const QByteArray bytes = hex(f.bytes);
            // Adds one row under the name of the encoding. The check is stored as an int and
            // turned back into the enum in the test; unused parts of a row are simply empty byte
            // arrays.
            const auto row = [&](const char* name, Check check, const QByteArray& one, const QByteArray& other) {
                QTest::addRow("%s: %s", f.id, name) << id << int(check) << one << other;
            };
            row("same text as in UTF-8", Check::SameAsUtf8, bytes, QString::fromUtf16(f.text).toUtf8());
            row("one differing decodable byte", Check::Differ, bytes, hex(f.changed));
            // A stray byte goes before the line feed, which no encoding here reads as part of a
            // character; two-byte units keep it at the end, where it leaves the others whole.
            const bool wide = id.startsWith(QLatin1String("UTF-16")) || id.startsWith(QLatin1String("UTF-32"));
            // For example GBK becomes ... 3D 80 0A: the bad byte before the line feed cannot
            // swallow it. In UTF-16 or UTF-32 a byte at that place would shift the units after it,
            // so there it goes to the very end.
            const auto stray = [&](const char* byte) {
                return wide ? bytes + hex(byte) : bytes.chopped(1) + hex(byte) + bytes.right(1);
            };
            QByteArray edited = bytes;
            // Encodings without a stray byte skip these rows, and "edited" then stays the intact
            // sample.
            if (*f.stray) {
                row("one differing undecodable byte", Check::Differ, stray(f.stray), stray(f.another));
                row("a cut last character", Check::Differ, bytes + hex(f.cut), bytes);
                // The sample for the save carries both kinds of damage. In UTF-16LE the 80 and the
                // cut 3D D8 then regroup, 80 3D as a whole unit and D8 as the odd byte, which is
                // no harm here: the save only has to bring the same bytes back.
                edited = stray(f.stray) + hex(f.cut);
            }
            // The edit changes "=1=" to "=2=": in every encoding here those are bytes of their own.
            const QByteArray one = encodeText(QStringLiteral("=1="), id, QByteArray());
            const QByteArray two = encodeText(QStringLiteral("=2="), id, QByteArray());
            row("save after an edit elsewhere", Check::SaveAfterEdit, edited, QByteArray(edited).replace(one, two));
        }
        // A table that reads two byte forms as one character reads both as it, and each file saves
        // back in its own form (a compare tells them apart: tst_textcompareworker).
        QTest::newRow("Shift-JIS: the two forms of U+2252 read alike, saved apart")
            << "Shift-JIS" << int(Check::SameTextSavedApart) << hex("81e00a") << hex("87900a");
        QTest::newRow("Shift-JIS: NEC's and IBM's forms of U+7E8A read alike, saved apart")
            << "Shift-JIS" << int(Check::SameTextSavedApart) << hex("ed400a") << hex("fa5c0a");
        QTest::newRow("Shift-JIS: the two forms of U+2160 read alike, saved apart")
            << "Shift-JIS" << int(Check::SameTextSavedApart) << hex("87540a") << hex("fa4a0a");
        // Where a file writes one character in both forms, the second form is kept as its bytes.
        QTest::newRow("Shift-JIS: both forms of U+7E8A in one file read apart")
            << "Shift-JIS" << int(Check::Differ) << hex("ed40fa5c") << hex("fa5cfa5c");
        QTest::newRow("Shift-JIS: both forms of U+7E8A in one file are no loss")
            << "Shift-JIS" << int(Check::SavedWithNothingLost) << hex("ed40fa5c0a") << QByteArray();
        // All three codes are forms the table does not write, and each belongs to a different
        // character. The edit on the same line must leave them alone: only 31 becomes 32.
        QTest::newRow("Shift-JIS: a second form saves back")
            << "Shift-JIS" << int(Check::SaveAfterEdit) << hex("8790ed40fa4a203d313d0a") << hex("8790ed40fa4a203d323d0a");
        // A form kept as its bytes is written as those bytes: nothing is lost, and no save says so.
        QTest::newRow("Shift-JIS: second forms are no loss")
            << "Shift-JIS" << int(Check::SavedWithNothingLost) << hex("8790ed40fa4a0a") << QByteArray();
        QTest::newRow("ISO-2022-JP: a repeated escape is no loss")
            << "ISO-2022-JP" << int(Check::SavedWithNothingLost) << hex("1b24421b2442467c4b5c1b28420a")
            << QByteArray();
        // Reading the second file gives the text of the first plus the three bytes of the extra
        // escape as kept characters. Once those are taken out the texts have to be equal, so the
        // repeated escape must not disturb the kanji after it.
        QTest::newRow("ISO-2022-JP: a repeated escape, kept as its bytes, leaves the text")
            << "ISO-2022-JP" << int(Check::SameBesideKeptBytes) << hex("1b2442467c4b5c1b28420a")
            << hex("1b24421b2442467c4b5c1b28420a");
    }

    void everyEncodingKeepsItsBytes()
    {
        QFETCH(QString, id);
        QFETCH(int, check);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, other);
        TextDecodeReport read;
        // The report filled here is handed to encodeText in the cases that save. It holds what the
        // text cannot show, such as which of two byte forms a character was read from.
        const QString text = decodeText(bytes, id, &read);
        switch (Check(check)) {
        case Check::SameAsUtf8:
            QCOMPARE(text, decodeText(other, QStringLiteral("UTF-8")));
            break;
        case Check::SameBesideKeptBytes: {
            QString read = decodeText(other, id);
            read.removeIf([](QChar c) { return isKeptByte(c); });
            QCOMPARE(text, read);
            break;
        }
        // Saving the unedited text has to give the same bytes and also report no unrepresentable
        // character; a warning about loss would be wrong when nothing changes.
        case Check::SavedWithNothingLost: {
            TextEncodeReport report;
            QCOMPARE(encodeText(text, id, bytes, &report, &read).toHex(), bytes.toHex());
            QCOMPARE(report.firstUnrepresentable, -1);
            break;
        }
        // Both files give the same text, so text and id alone cannot decide between their bytes.
        // Each save therefore gets the bytes and the report of its own read, and mixing them up
        // would write the other form.
        case Check::SameTextSavedApart: {
            TextDecodeReport otherRead;
            QCOMPARE(decodeText(other, id, &otherRead), text);
            QCOMPARE(encodeText(text, id, bytes, nullptr, &read).toHex(), bytes.toHex());
            QCOMPARE(encodeText(text, id, other, nullptr, &otherRead).toHex(), other.toHex());
            break;
        }
        case Check::Differ:
            QVERIFY2(text != decodeText(other, id), qPrintable(text));
            break;
        case Check::SaveAfterEdit: {
            QString edited = text;
            edited.replace(QLatin1String("=1="), QLatin1String("=2="));
            // Makes sure that the marker was found and replaced. If the line had been decoded
            // wrongly and held no "=1=", the comparison below would test a save without an edit.
            QVERIFY(edited != text);
            // The source passed is the original file, not the edited one: everything outside the
            // edit has to come back from it unchanged, stray and cut-off bytes included.
            QCOMPARE(encodeText(edited, id, bytes, nullptr, &read).toHex(), other.toHex());
            break;
        }
        }
    }

    // Windows' Shift-JIS (cp932) holds IBM's extensions twice, at NEC's codes (ED40-EEFC) and at
    // IBM's (FA40-FC4B), and writes each character at one of them: a file that holds the other
    // reads as the characters Windows reads there and saves back as it was. Each row is every
    // code of one lead byte, and its text what Python's cp932 codec reads (U+F929 and the other
    // compatibility ideographs as escapes), but for the JIS form of the not sign that Shift-JIS
    // is read with here (U+00AC for Windows' U+FFE2).
    void windowsShiftJisReadsBothForms_data()
    {
        // The text of a row has one character per used code, in the order of the trail bytes. All
        // of them are single UTF-16 units, and the test relies on that when it finds the character
        // of a code by its index.
        QTest::addColumn<int>("lead");
        QTest::addColumn<QString>("text");
        QTest::newRow("lead byte ED")
            << 0xED << QString::fromUtf16(u"纊褜鍈銈蓜俉炻昱棈鋹曻彅丨仡仼伀伃伹佖侒侊侚侔俍偀倢俿倞偆偰偂傔"
                                       u"僴僘兊兤冝冾凬刕劜劦勀勛匀匇匤卲厓厲叝\uFA0E咜咊咩哿喆坙坥垬埈埇\uFA0F\uFA10"
                                       u"增墲夋奓奛奝奣妤妺孖寀甯寘寬尞岦岺峵崧嵓\uFA11嵂嵭嶸嶹巐弡弴彧德忞恝"
                                       u"悅悊惞惕愠惲愑愷愰憘戓抦揵摠撝擎敎昀昕昻昉昮昞昤晥晗晙\uFA12晳暙暠暲"
                                       u"暿曺朎\uF929杦枻桒柀栁桄棏\uFA13楨\uFA14榘槢樰橫橆橳橾櫢櫤毖氿汜沆汯泚洄涇浯"
                                       u"涖涬淏淸淲淼渹湜渧渼溿澈澵濵瀅瀇瀨炅炫焏焄煜煆煇\uFA15燁燾犱");
        QTest::newRow("lead byte EE")
            << 0xEE << QString::fromUtf16(u"犾猤\uFA16獷玽珉珖珣珒琇珵琦琪琩琮瑢璉璟甁畯皂皜皞皛皦\uFA17睆劯砡硎硤硺"
                                       u"礰\uFA18\uFA19\uFA1A禔\uFA1B禛竑竧\uFA1C竫箞\uFA1D絈絜綷綠緖繒罇羡\uFA1E茁荢荿菇菶葈蒴蕓蕙蕫"
                                       u"\uFA1F薰\uFA20\uFA21蠇裵訒訷詹誧誾諟\uFA22諶譓譿賰賴贒赶\uFA23軏\uFA24\uFA25遧郞\uFA26鄕鄧釚釗釞"
                                       u"釭釮釤釥鈆鈐鈊鈺鉀鈼鉎鉙鉑鈹鉧銧鉷鉸鋧鋗鋙鋐\uFA27鋕鋠鋓錥錡鋻\uFA28錞鋿"
                                       u"錝錂鍰鍗鎤鏆鏞鏸鐱鑅鑈閒\uF9DC\uFA29隝隯霳霻靃靍靏靑靕顗顥\uFA2A\uFA2B餧\uFA2C馞驎髙"
                                       u"髜魵魲鮏鮱鮻鰀鵰鵫\uFA2D鸙黑ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ¬￤＇＂");
        QTest::newRow("lead byte FA")
            << 0xFA << QString::fromUtf16(u"ⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩ¬￤＇＂㈱№℡∵纊褜鍈銈"
                                       u"蓜俉炻昱棈鋹曻彅丨仡仼伀伃伹佖侒侊侚侔俍偀倢俿倞偆偰偂傔僴僘兊兤"
                                       u"冝冾凬刕劜劦勀勛匀匇匤卲厓厲叝\uFA0E咜咊咩哿喆坙坥垬埈埇\uFA0F\uFA10增墲夋奓"
                                       u"奛奝奣妤妺孖寀甯寘寬尞岦岺峵崧嵓\uFA11嵂嵭嶸嶹巐弡弴彧德忞恝悅悊惞惕"
                                       u"愠惲愑愷愰憘戓抦揵摠撝擎敎昀昕昻昉昮昞昤晥晗晙\uFA12晳暙暠暲暿曺朎\uF929"
                                       u"杦枻桒柀栁桄棏\uFA13楨\uFA14榘槢樰橫橆橳橾櫢櫤毖氿汜沆汯泚洄涇浯");
        QTest::newRow("lead byte FB")
            << 0xFB << QString::fromUtf16(u"涖涬淏淸淲淼渹湜渧渼溿澈澵濵瀅瀇瀨炅炫焏焄煜煆煇\uFA15燁燾犱犾猤\uFA16獷"
                                       u"玽珉珖珣珒琇珵琦琪琩琮瑢璉璟甁畯皂皜皞皛皦\uFA17睆劯砡硎硤硺礰\uFA18\uFA19\uFA1A"
                                       u"禔\uFA1B禛竑竧\uFA1C竫箞\uFA1D絈絜綷綠緖繒罇羡\uFA1E茁荢荿菇菶葈蒴蕓蕙蕫\uFA1F薰\uFA20\uFA21"
                                       u"蠇裵訒訷詹誧誾諟\uFA22諶譓譿賰賴贒赶\uFA23軏\uFA24\uFA25遧郞\uFA26鄕鄧釚釗釞釭釮釤釥"
                                       u"鈆鈐鈊鈺鉀鈼鉎鉙鉑鈹鉧銧鉷鉸鋧鋗鋙鋐\uFA27鋕鋠鋓錥錡鋻\uFA28錞鋿錝錂鍰鍗"
                                       u"鎤鏆鏞鏸鐱鑅鑈閒\uF9DC\uFA29隝隯霳霻靃靍靏靑靕顗顥\uFA2A\uFA2B餧\uFA2C馞驎髙");
        QTest::newRow("lead byte FC")
            << 0xFC << QString::fromUtf16(u"髜魵魲鮏鮱鮻鰀鵰鵫\uFA2D鸙黑");
    }

    void windowsShiftJisReadsBothForms()
    {
        QFETCH(int, lead);
        QFETCH(QString, text);
        QByteArray bytes;
        // Builds the codes of one lead byte in rising order, leaving out those without a
        // character: trail 7F, which Shift-JIS never uses, two empty places under EE, and what
        // follows 4B under FC. For FC that leaves the twelve codes from 40 to 4B, matching the
        // twelve characters of its row.
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const bool unused = trail == 0x7F || (lead == 0xEE && (trail == 0xED || trail == 0xEE))
                || (lead == 0xFC && trail > 0x4B);
            if (!unused) {
                bytes += char(lead);
                bytes += char(trail);
            }
        }
        bytes += '\n';
        const QString id = QStringLiteral("Shift-JIS");
        TextDecodeReport read;
        const QString decoded = decodeText(bytes, id, &read);
        QCOMPARE(decoded, text + QLatin1Char('\n'));
        QVERIFY(!read.bytesReplaced);
        TextEncodeReport written;
        // Bytes, source and report go together: for lead bytes such as ED the table would write
        // other codes, so the saved form has to come from what was recorded on reading.
        QCOMPARE(encodeText(decoded, id, bytes, &written, &read).toHex(), bytes.toHex());
        QCOMPARE(written.firstUnrepresentable, -1);
        // Each code alone, as the one character of a file, reads and saves back the same.
        for (qsizetype k = 0; k + 1 < bytes.size(); k += 2) {
            const QByteArray code = bytes.sliced(k, 2);
            TextDecodeReport alone;
            const QString character = decodeText(code, id, &alone);
            // Code number k / 2 belongs to the character at the same index: bytes 0 and 1 to the
            // first, bytes 2 and 3 to the second.
            QCOMPARE(character, text.at(k / 2));
            QCOMPARE(encodeText(character, id, code, nullptr, &alone).toHex(), code.toHex());
        }
    }

    // ISO-2022-JP written with escapes the converter writes otherwise (ESC ( J, JIS X 0201 Roman,
    // where it writes ESC ( B for ASCII) reads as its text; the save says that it rewrites the
    // escapes and keeps the text, and it does. A repeated escape is kept as its bytes and no loss.
    void iso2022JpEscapesAreSavedAsSaid_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rewritten");
        // ESC $ B with F| (46 7C) is one kanji, and ESC ( J then selects JIS Roman for the
        // letters. The converter writes ESC ( B there, so the text can be kept but not the
        // original escape.
        QTest::newRow("ESC ( J before ASCII letters")
            << QByteArray("\x1B$BF|\x1B(Jabc\n") << QStringLiteral("\u65E5abc\n") << true;
        // JIS Roman differs from ASCII in two places: 5C is the yen sign and 7E the overline. The
        // text must hold those and not a backslash and a tilde, which shows that the escape was
        // obeyed and not just skipped.
        QTest::newRow("ESC ( J with a yen sign and an overline")
            << QByteArray("\x1B$BF|\x1B(Ja\\~\x1B(B\n") << QStringLiteral("\u65E5a\u00A5\u203E\n") << true;
        // The first ESC $ B has no effect, as another follows at once. Its three bytes are kept as
        // U+DC1B, U+DC24 and U+DC42, so this file can be saved unchanged and counts as not
        // rewritten.
        QTest::newRow("a repeated ESC $ B")
            << QByteArray("\x1B$B\x1B$BF|\x1B(B\n") << keptBytes("\x1B$B") + QStringLiteral("\u65E5\n") << false;
    }

    void iso2022JpEscapesAreSavedAsSaid()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, rewritten);
        const QString id = QStringLiteral("ISO-2022-JP");
        QCOMPARE(detectEncoding(bytes), id);
        TextDecodeReport read;
        QCOMPARE(decodeText(bytes, id, &read), text);
        QCOMPARE(read.escapesRewritten, rewritten);
        // A rewritten escape also sets the general flag, because the saved bytes will differ from
        // the file; escapesRewritten then tells that the text itself is not affected.
        QCOMPARE(read.bytesReplaced, rewritten);
        TextEncodeReport written;
        const QByteArray saved = encodeText(text, id, bytes, &written, &read);
        QCOMPARE(written.firstUnrepresentable, -1);
        // The promise checked for both kinds of row: whatever happens to the escapes, reading the
        // saved file gives the same text again.
        QCOMPARE(decodeText(saved, id), text);
        if (!rewritten) {
            QCOMPARE(saved.toHex(), bytes.toHex());
            return;
        }
        // First confirms that the bytes really change, so that the message below is true, and then
        // checks its wording in full.
        QVERIFY(saved != bytes);
        QCOMPARE(replacedBytesMessage(read, QStringLiteral("a.txt")),
                 QStringLiteral("a.txt switches its character sets by other escape sequences than ISO-2022-JP "
                                "writes (such as ESC ( J where ESC ( B is written); saving it would write them as "
                                "ISO-2022-JP does, the text unchanged."));
    }

    // What the program saves, it reads back as the same text in the same encoding.
    void savedTextReadsBack_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("label");
        // The source has no mark, so the saved file gets none either. Detection then has to
        // recognise UTF-16 by its zero bytes alone, and that is what this row and the next one are
        // about.
        QTest::newRow("UTF-16 LE chosen") << "UTF-16LE" << QByteArray("plain") << "UTF-16 LE";
        QTest::newRow("UTF-16 BE chosen") << "UTF-16BE" << QByteArray("plain") << "UTF-16 BE";
        QTest::newRow("UTF-8 with a mark") << "auto" << hex("efbbbf61") << "UTF-8 BOM";
        QTest::newRow("UTF-8 without a mark") << "UTF-8" << QByteArray("plain") << "UTF-8";
        // The source is two Chinese characters in GBK; "auto" keeps that encoding for the new
        // text, whose three Chinese characters have to be enough to recognise it again.
        QTest::newRow("ANSI") << "auto" << hex("d6d0cec4") << "ANSI";
        QTest::newRow("UTF-32 LE chosen") << "UTF-32LE" << QByteArray("plain") << "UTF-32 LE";
        QTest::newRow("UTF-32 BE chosen, with its mark") << "UTF-32BE" << hex("0000feff00000061") << "UTF-32 BE";
    }

    void savedTextReadsBack()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, source);
        QFETCH(QString, label);
        // Chinese characters, ASCII letters and CR LF in one text: the ASCII part gives unmarked
        // UTF-16 and UTF-32 their zero bytes, and the Chinese part gives UTF-8 and GB18030
        // something to be told by.
        const QString text = QStringLiteral("第一行\r\nline two\r\n");
        const QByteArray saved = encodeText(text, id, source);
        QCOMPARE(detectEncoding(saved), label);
        TextDecodeReport report;
        QCOMPARE(decodeText(saved, QStringLiteral("auto"), &report), text);
        QVERIFY(!report.bytesReplaced);
    }

    // Tables for several small text functions share one test; the first column says which function
    // a row is for. Labels ("UTF-16 LE"), ids ("UTF-16LE") and converter names ("GB18030") are
    // three separate sets of names that partly look alike.
    void encodingNames_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("id of UTF-8 BOM") << "canonicalEncodingId" << "UTF-8 BOM" << "UTF-8";
        QTest::newRow("id of UTF-16 LE label") << "canonicalEncodingId" << "UTF-16 LE" << "UTF-16LE";
        // The function takes labels, and the id without the space is not one of them, so it falls
        // to "auto". Passing an id through it a second time would therefore lose the choice.
        QTest::newRow("id of the id UTF-16LE") << "canonicalEncodingId" << "UTF-16LE" << "auto";
        QTest::newRow("id of ANSI") << "canonicalEncodingId" << "ANSI" << "auto";
        QTest::newRow("id of GBK") << "canonicalEncodingId" << "GBK" << "auto";
        QTest::newRow("converter of ASCII") << "resolveCodecName" << "ASCII" << "ISO-8859-1";
        QTest::newRow("converter of GBK") << "resolveCodecName" << "GBK" << "GB18030";
        QTest::newRow("converter of Shift-JIS") << "resolveCodecName" << "Shift-JIS" << "Shift-JIS";
        QTest::newRow("id of the Shift-JIS label") << "canonicalEncodingId" << "Shift-JIS" << "Shift-JIS";
        QTest::newRow("converter of the EUC-JP label") << "codecNameForLabel" << "EUC-JP" << "EUC-JP";
        QTest::newRow("converter of a converter") << "resolveCodecName" << "ISO-8859-1" << "ISO-8859-1";
        QTest::newRow("converter of ANSI") << "codecNameForLabel" << "ANSI" << "GB18030";
        QTest::newRow("converter of ASCII label") << "codecNameForLabel" << "ASCII" << "ISO-8859-1";
        QTest::newRow("converter of UTF-8 BOM") << "codecNameForLabel" << "UTF-8 BOM" << "UTF-8";
        QTest::newRow("converter of UTF-16 BE label") << "codecNameForLabel" << "UTF-16 BE" << "UTF-16BE";
        QTest::newRow("Chinese file type") << "canonicalFileTypeName" << QStringLiteral("C/C++ 源代码")
                                           << "C/C++ source";
        QTest::newRow("Chinese auto detect") << "canonicalFileTypeName" << QStringLiteral("自动检测") << "Auto detect";
        QTest::newRow("other names unchanged") << "canonicalFileTypeName" << "SQL" << "SQL";
        QTest::newRow("override of nothing") << "encodingOverrideText" << "" << "None";
        QTest::newRow("override of Auto detect") << "encodingOverrideText" << "Auto detect" << "None";
        // The override list is compared with the English stored name only; a translated name is
        // passed through as it is and not taken for "None".
        QTest::newRow("override of the Chinese name matches no item")
            << "encodingOverrideText" << QStringLiteral("自动检测") << QStringLiteral("自动检测");
        QTest::newRow("None stored as Auto detect") << "encodingFromOverrideText" << "None" << "Auto detect";
        QTest::newRow("Big5 stored as is") << "encodingFromOverrideText" << "Big5" << "Big5";
        // The first entry of the type list is shown as a phrase with "Detected" but stored under a
        // plain name. This row and the one for the stored type cover the two directions, starting
        // from the Chinese name.
        QTest::newRow("combo text of the Chinese type") << "fileTypeComboText" << QStringLiteral("其它一切")
                                                        << "Detected (Everything Else)";
        QTest::newRow("combo text of SQL") << "fileTypeComboText" << "SQL" << "SQL";
        QTest::newRow("stored type of Detected") << "fileTypeFromComboText" << "Detected (Everything Else)"
                                                 << "Everything else";
        QTest::newRow("stored type of SQL") << "fileTypeFromComboText" << "SQL" << "SQL";
    }

    void encodingNames()
    {
        QFETCH(QString, function);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QString actual;
        // Picks the function by its name. A misspelt name in a row calls nothing and leaves
        // "actual" empty, which fails the comparison, since no row expects an empty result.
        if (function == QLatin1String("canonicalEncodingId"))
            actual = canonicalEncodingId(input);
        else if (function == QLatin1String("resolveCodecName"))
            actual = resolveCodecName(input, QByteArray());
        else if (function == QLatin1String("codecNameForLabel"))
            actual = codecNameForLabel(input);
        else if (function == QLatin1String("canonicalFileTypeName"))
            actual = canonicalFileTypeName(input);
        else if (function == QLatin1String("encodingOverrideText"))
            actual = encodingOverrideText(input);
        else if (function == QLatin1String("encodingFromOverrideText"))
            actual = encodingFromOverrideText(input);
        else if (function == QLatin1String("fileTypeComboText"))
            actual = fileTypeComboText(input);
        else if (function == QLatin1String("fileTypeFromComboText"))
            actual = fileTypeFromComboText(input);
        QCOMPARE(actual, output);
    }

    // Every chooser item stores a value that selects the same item again, in English and in
    // Chinese; the encoding combo's ids all name a converter.
    void choosersRoundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_US";
        QTest::newRow("Chinese") << "zh_CN";
    }

    void choosersRoundTrip()
    {
        QFETCH(QString, locale);
        // The locale has to be set before the translator is installed, and both before any list is
        // asked for, because the items compared below are the translated ones.
        setCurrentUiLocale(locale);
        installUiTranslator(QCoreApplication::instance());
        const QStringList types = fileTypeItems();
        QCOMPARE(types.size(), 6);
        QCOMPARE(fileTypeFromComboText(types.first()), QStringLiteral("Everything else"));
        // Follows an item through a whole cycle: shown text to stored name, stored name to its
        // canonical English form, and back to shown text. An item that does not return to itself
        // would select another entry when the settings are loaded again.
        for (const QString& item : types)
            QCOMPARE(fileTypeComboText(canonicalFileTypeName(fileTypeFromComboText(item))), item);
        for (const QString& item : encodingOverrideItems())
            QCOMPARE(encodingOverrideText(encodingFromOverrideText(item)), item);

        QStringList ids;
        for (const EncodingChoice& choice : encodingChoices()) {
            ids << choice.id;
            // The two choosers partly share names, so an encoding's text must not be changed by
            // the function for file types. Auto detect is left out because its translated text is
            // one that function does convert.
            if (choice.id != QLatin1String("auto"))
                QCOMPARE(canonicalFileTypeName(choice.text), choice.text);
            // The lambda is called at once and hands back the filled report. A one-letter text is
            // enough, as just the name of the converter is of interest: it must be the one
            // resolveCodecName gives for the same id and bytes, which an unknown id falling back
            // to another converter would break.
            const TextDecodeReport plain = [&] {
                TextDecodeReport report;
                decodeText(QByteArray("x"), choice.id, &report);
                return report;
            }();
            QVERIFY2(plain.codecName == resolveCodecName(choice.id, QByteArray("x")), qPrintable(choice.id));
        }
        // Fixes the order as well as the contents of the list, with "auto" last. An encoding added
        // to the chooser has to be added here at the same place.
        QCOMPARE(ids, (QStringList{"UTF-8", "ASCII", "Windows-1252", "ISO-8859-15", "Windows-1250", "ISO-8859-2", "GBK",
                                   "Big5", "Shift-JIS", "EUC-JP", "ISO-2022-JP", "EUC-KR", "CP949", "KOI8-R", "Windows-1251",
                                   "ISO-8859-5", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", "auto"}));
        // Whatever detection answers, the user finds among the items and can correct.
        for (const QString& label : legacyEncodingLabels())
            QVERIFY2(ids.contains(canonicalEncodingId(label)), qPrintable(label));
        QCOMPARE(encodingChoices().last().text, locale == QLatin1String("zh_CN") ? QStringLiteral("自动检测")
                                                                                   : QStringLiteral("Auto detect"));
        // Locale and translator belong to the process and outlast this function, so a row that
        // gets this far puts English back for whatever runs next.
        setCurrentUiLocale(QStringLiteral("en_US"));
        installUiTranslator(QCoreApplication::instance());
    }
};

// Provides a main function with a QCoreApplication and no window system; the application object is
// what choosersRoundTrip() installs its translator on. The include after it brings in the
// generated meta-object code, needed here because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
