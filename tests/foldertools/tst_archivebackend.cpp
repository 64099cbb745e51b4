/*
 * Checks how archives are recognised, listed and extracted, from plain name and size helpers up to
 * runs of the real 7-Zip, tar and bsdtar. Tests with rows take them from the slot of the same name
 * ending in `_data`. A program test builds its archive with the installed tools first, then
 * narrows PATH through usePrograms(), and then calls the backend. Listings are compared as one
 * text made by sortedText(), whether they come from canned output, from a program or from the zip
 * and 7z header readers. The folders that usePrograms() puts on PATH are made once, in
 * initTestCase().
 */
#include "foldertools/engine/ArchiveBackend.h"
#include "foldertools/engine/ArchiveListing.h"
#include "foldertools/engine/ExtractedTreeCheck.h"
#include "foldertools/engine/KeptTempFile.h"
#include "foldertools/engine/SevenZipHeader.h"
#include "foldertools/engine/ZipDirectory.h"
#include "core/FileSystemName.h"
#include "ArchiveFixtures.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Members = ArchiveMembers;

namespace {

// How the archive tests reach the programs: as installed (7-Zip first), tar alone (no 7-Zip),
// or bsdtar as the only tar (its listing has the ls layout).
enum class Programs { SevenZip, TarAlone, BsdTarAlone };

// "key=size" for each member, sorted; a link adds "->" and its target text, or "->?" when the
// listing did not give it, a hard link "=>" and the file it shares; a stored name other than the
// key adds "(stored name)".
QString sortedText(const Members& members)
{
    QStringList lines;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        QString line = it.key() + QLatin1Char('=') + QString::number(it.value().size);
        if (it.value().isLink)
            line += QStringLiteral("->") + (it.value().targetKnown ? fileSystemString(it.value().linkTarget) : "?");
        if (!it.value().hardLinkTo.isEmpty())
            line += QStringLiteral("=>") + it.value().hardLinkTo;
        if (it.value().storedName != it.key())
            line += QStringLiteral("(%1)").arg(it.value().storedName);
        lines << line;
    }
    // Sorting makes the text independent of the order in which the container gives its members.
    // The comparison goes by character code, so "/abs/passwd.txt=3" stands before
    // "dot.txt=3(./dot.txt)", and expected texts in the rows have to be written in that order.
    lines.sort();
    return lines.join(QLatin1Char(' '));
}

// The members the real 7-Zip lists in the archive, read as the backend reads its listing; empty
// when 7-Zip cannot list it.
Members listedBy7Zip(const QString& archive)
{
    QProcess sevenZip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // C.UTF-8 sets the character encoding of the listing whatever locale the tests are run in, so
    // names beyond ASCII arrive as the UTF-8 the reader expects.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sevenZip.setProcessEnvironment(environment);
    sevenZip.start(QStringLiteral("7z"), {"l", "-slt", "--", archive});
    Members listed;
    // Both callers check the number of members before they compare, so that a 7-Zip that failed
    // cannot pass for one that agrees with an empty list.
    if (!sevenZip.waitForFinished(60000) || sevenZip.exitCode() != 0)
        return listed;
    ArchiveListingReader reader(ArchiveListingReader::Layout::SevenZipTechnical, &listed);
    reader.read(sevenZip.readAllStandardOutput());
    // finish() has to follow the last read(): the output may end without the blank line that
    // closes a record, and the last member would then still be pending.
    reader.finish();
    return listed;
}

// The -1 for an absent member keeps it apart from an empty one, whose size is 0, and a failing
// QCOMPARE then shows which of the two it was.
qint64 sizeOf(const Members& members, const QString& key)
{
    return members.contains(key) ? members.value(key).size : -1;
}

// What the reader makes of the output given whole, and given in pieces of every small size, cut
// inside lines and inside characters as a pipe may cut them: the same, or the first difference.
QString readInPieces(ArchiveListingReader::Layout layout, const QString& output)
{
    const QByteArray bytes = output.toUtf8();
    QString whole;
    // The round with the full length has to come first, because it sets the text that the others
    // are compared with. Pieces of 1 split "é", two bytes in UTF-8, between two reads; 7 cuts at
    // places that differ from line to line. With empty output the first size is 0, but the inner
    // loop is not entered then, so it cannot spin.
    for (qsizetype pieceSize : {bytes.size(), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7)}) {
        Members members;
        ArchiveListingReader reader(layout, &members);
        // The last piece is cut to what is left: 10 bytes in pieces of 7 are read as 7 and 3.
        // Without qMin() sliced() would be asked for bytes past the end.
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
            reader.read(QByteArrayView(bytes).sliced(at, qMin(pieceSize, bytes.size() - at)));
        reader.finish();
        const QString text = sortedText(members);
        // A difference is returned as text rather than checked here. It cannot equal the row's
        // expected members, so the caller's QCOMPARE fails and prints the piece size along with
        // what was read.
        if (pieceSize == bytes.size())
            whole = text;
        else if (text != whole)
            return QStringLiteral("pieces of %1: %2").arg(pieceSize).arg(text);
    }
    return whole;
}

} // namespace

// addColumn and QFETCH carry the enum through Qt's meta-type system, which has to know the type.
// The macro specializes a Qt template, so it stands at global scope, after the unnamed namespace
// has closed.
Q_DECLARE_METATYPE(Programs)

// The columns of a test that reaches the programs one way and opens an archive of one kind.
static void addProgramsAndArchiveColumns()
{
    QTest::addColumn<Programs>("programs");
    QTest::addColumn<QString>("archiveName");
}

// Qt Test runs the private slots as tests, with initTestCase() before the others, and one object
// serves the whole run. The fields below are therefore shared by the tests, and what one test
// writes into `dir` is still there for the next; names are kept apart by a prefix and the row's
// tag.
class ArchiveBackendTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void supportedArchive_data();
    void supportedArchive();
    void textLikeSuffix_data();
    void textLikeSuffix();
    void normalizedPath_data();
    void normalizedPath();
    void safeMemberPath_data();
    void safeMemberPath();
    void fileSize_data();
    void fileSize();
    void sevenZipListing_data();
    void sevenZipListing();
    void tarListing_data();
    void tarListing();

    void listsAndExtractsWithRealPrograms_data();
    void listsAndExtractsWithRealPrograms();
    void namesComeWholeWithRealPrograms_data();
    void namesComeWholeWithRealPrograms();
    void aMemberOpensAsItselfWithMembersBelowIt_data();
    void aMemberOpensAsItselfWithMembersBelowIt();
    void zipDirectoryTellsLineEnds_data();
    void zipDirectoryTellsLineEnds();
    void sevenZipHeaderSurvivesDamage();
    void sevenZipHeaderListsAs7ZipDoes_data();
    void sevenZipHeaderListsAs7ZipDoes();
    void zipDirectoryListsAs7ZipDoes_data();
    void zipDirectoryListsAs7ZipDoes();
    void optionLikeNamesStayNames_data();
    void optionLikeNamesStayNames();
    void craftedArchiveStaysInside_data();
    void craftedArchiveStaysInside();
    void hardLinkOfAFileOutsideIsRemoved();
    void memberStoredTwiceGivesItsLastCopy_data();
    void memberStoredTwiceGivesItsLastCopy();
    void memberPathLeadingOutIsRefused();
    void emptyArchiveSaysSo();
    void unwritableTargetIsReported();
    void slowProgramTimesOutOrIsCancelled();
    void tempFilesAreNewEachTime();

private:
    // Sets PATH for one of the ways the programs are reached.
    std::unique_ptr<ScopedSearchPath> usePrograms(Programs programs);

    // Four of the tests on the zip and 7z header readers declare a local `dir` that hides this
    // one, so that their files are gone again after each row.
    QTemporaryDir dir;
    // Both folders become the whole of PATH while a ScopedSearchPath made from them lives, so a
    // program that is not linked there cannot be found.
    QString tarAloneFolder;
    QString bsdTarFolder;
};

void ArchiveBackendTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(!find7Zip().isEmpty(), "7-Zip (7z) is needed on the search path");
    // tar starts its compressors as separate programs and looks for them on PATH. They are linked
    // beside it, for otherwise t.tar.xz would fail in the tar-alone rows for want of xz and not
    // because of the backend.
    const QStringList compressors{QStringLiteral("gzip"), QStringLiteral("xz"), QStringLiteral("bzip2")};
    tarAloneFolder = dir.filePath(QStringLiteral("path-tar"));
    QVERIFY(makeProgramFolder(tarAloneFolder, QStringList{QStringLiteral("tar")} + compressors));
    bsdTarFolder = dir.filePath(QStringLiteral("path-bsdtar"));
    QVERIFY2(makeProgramFolder(bsdTarFolder, compressors, {{QStringLiteral("tar"), QStringLiteral("bsdtar")}}),
             "bsdtar (libarchive-tools) is needed");
}

// The returned object puts the old PATH back when it is destroyed, so the caller has to keep it in
// a variable until the last program call; a discarded result would restore PATH at once. For
// SevenZip there is nothing to restore: the result is null and PATH stays as installed.
std::unique_ptr<ScopedSearchPath> ArchiveBackendTest::usePrograms(Programs programs)
{
    switch (programs) {
    case Programs::SevenZip:
        return nullptr;
    case Programs::TarAlone:
        return std::make_unique<ScopedSearchPath>(tarAloneFolder);
    case Programs::BsdTarAlone:
        return std::make_unique<ScopedSearchPath>(bsdTarFolder);
    }
    return nullptr;
}

void ArchiveBackendTest::supportedArchive_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("supported");
    QTest::newRow("last suffix of a compressed tar") << "backup.tar.gz" << true;
    QTest::newRow("upper case") << "DATA.ZIP" << true;
    QTest::newRow("cab, not in the dialog filter") << "archive.cab" << true;
    QTest::newRow("iso") << "image.iso" << true;
    // The last suffix of the file name decides: the dot in the folder "/a.b" must not count, and
    // "notes.tar.zst" below is refused although ".tar" stands inside it.
    QTest::newRow("7z in a folder with dots") << "/a.b/c.7z" << true;
    QTest::newRow("zstd is not taken") << "notes.tar.zst" << false;
    QTest::newRow("no suffix") << "README" << false;
    QTest::newRow("text") << "a.txt" << false;
}

void ArchiveBackendTest::supportedArchive()
{
    QFETCH(QString, path);
    QFETCH(bool, supported);
    QCOMPARE(isSupportedArchive(path), supported);
}

void ArchiveBackendTest::textLikeSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("text");
    QTest::newRow("JSON in upper case") << "data/config.JSON" << true;
    QTest::newRow("yml") << "ci.yml" << true;
    QTest::newRow("header") << "src/a.h" << true;
    QTest::newRow("image") << "logo.png" << false;
    QTest::newRow("no suffix") << "Makefile" << false;
    // The suffix has to come from the last part of the path. Searching the whole path for its last
    // dot would find "txt/blob" here.
    QTest::newRow("suffix of a folder only") << "dir.txt/blob" << false;
}

void ArchiveBackendTest::textLikeSuffix()
{
    QFETCH(QString, path);
    QFETCH(bool, text);
    QCOMPARE(isTextLikeSuffix(path), text);
}

// The normalized path is the key a member is filed under, so whatever is dropped here could make
// two stored names into one. The rows therefore let a leading "./" go, repeated or not, and keep
// blanks, backslashes and a leading slash.
void ArchiveBackendTest::normalizedPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("a backslash is part of the name") << "docs\\readme.txt" << "docs\\readme.txt";
    QTest::newRow("an absolute name stays as stored") << "/etc/passwd" << "/etc/passwd";
    QTest::newRow("surrounding blanks stay") << "  x.txt \t" << "  x.txt \t";
    QTest::newRow("inner spaces stay") << "a  b/c d.txt" << "a  b/c d.txt";
    QTest::newRow("a tar made of \".\" loses its leading ./") << "./a/b.txt" << "a/b.txt";
    QTest::newRow("repeated ./") << "././x" << "x";
    QTest::newRow("a hidden name keeps its dot") << ".hidden" << ".hidden";
    QTest::newRow("the folder itself") << "./" << "";
}

void ArchiveBackendTest::normalizedPath()
{
    QFETCH(QString, path);
    QFETCH(QString, normalized);
    QCOMPARE(normalizeArchivePath(path), normalized);
}

void ArchiveBackendTest::safeMemberPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("safe");
    // What counts is a whole path part "..", not two dots within a name, so "a..b/..c" passes. In
    // "a/../../victim.txt" the first ".." undoes "a" and the second climbs above the folder, which
    // is why a path that starts harmlessly is refused.
    QTest::newRow("plain") << "a/b.txt" << true;
    QTest::newRow("dots inside a name") << "a..b/..c" << true;
    QTest::newRow("leading hyphen") << "-x.txt" << true;
    QTest::newRow("parent") << "../victim.txt" << false;
    QTest::newRow("parent inside") << "a/../../victim.txt" << false;
    // A backslash is otherwise part of a name, but a program may read it as a separator, as bsdtar
    // does in a zip. For this question the path is therefore judged with both readings in mind.
    QTest::newRow("parent with backslash") << "a\\..\\..\\v.txt" << false;
    // An absolute name is taken below the extraction folder, where "/etc/passwd" becomes
    // etc/passwd, so it is accepted. "//" leaves no name at all once its slashes are gone, and is
    // refused.
    QTest::newRow("absolute lands inside") << "/etc/passwd" << true;
    QTest::newRow("nothing below the folder") << "//" << false;
    QTest::newRow("absolute with a parent") << "/a/../../v" << false;
    QTest::newRow("drive letter") << "C:/x.txt" << false;
    QTest::newRow("empty") << "" << false;
}

void ArchiveBackendTest::safeMemberPath()
{
    QFETCH(QString, path);
    QFETCH(bool, safe);
    QCOMPARE(isSafeMemberPath(path), safe);
}

void ArchiveBackendTest::fileSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << qint64(512) << "512 B";
    QTest::newRow("below a KB") << qint64(1023) << "1023 B";
    QTest::newRow("one KB") << qint64(1024) << "1.0 KB";
    QTest::newRow("one and a half KB") << qint64(1536) << "1.5 KB";
    // The unit is chosen from the byte count before rounding: 1048575 is one byte short of a MB,
    // and 1048575 / 1024 = 1023.999 is then written with one decimal as 1024.0 KB.
    QTest::newRow("below a MB") << qint64(1048575) << "1024.0 KB";
    QTest::newRow("one MB") << qint64(1048576) << "1.00 MB";
    // MB is the largest unit and has two decimals, so 2 * 1024 MB reads 2048.00 MB. A negative
    // count lies below 1024 and is written as plain bytes.
    QTest::newRow("2 GiB stays in MB") << qint64(2) * 1024 * 1024 * 1024 << "2048.00 MB";
    QTest::newRow("negative") << qint64(-5) << "-5 B";
}

void ArchiveBackendTest::fileSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // The point stays a point in a locale that writes a comma.
    const QLocale saved;
    // `saved` has to be made before this call, since a default-constructed QLocale is the default
    // locale of that moment. German writes 1,5 where the expected text has 1.5, so a formatter
    // that follows the default locale fails here.
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(formatFileSize(bytes), text);
    QLocale::setDefault(saved);
}

void ArchiveBackendTest::sevenZipListing_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("members");
    // The archive's own block has a Path line too, but it stands before the long row of dashes. A
    // reader that took records from the start would list x.zip as a member of itself. The last row
    // leaves the dashes out and must give nothing, although it has a Path and a Size.
    const QString header = QStringLiteral("\n7-Zip [64] 26.02\n\nListing archive: x.zip\n\n--\nPath = x.zip\n"
                                          "Type = zip\nPhysical Size = 545\n\n----------\n");
    QTest::newRow("header block is not a member, folders are not either")
        << header + "Path = a.txt\nFolder = -\nSize = 5\n\nPath = sub\nFolder = +\nSize = 0\n\n"
        << "a.txt=5";
    // A member without a Size line is still listed, with size 0. The second record ends with the
    // output itself, so it is up to finish() to add z/last.txt.
    QTest::newRow("record without a size, last record without a blank line after it")
        << header + "Path = nosize.bin\nFolder = -\n\nPath = z/last.txt\nSize = 7" << "nosize.bin=0 z/last.txt=7";
    // The later size has to win because extraction gives the last copy of a name stored twice, as
    // memberStoredTwiceGivesItsLastCopy() checks. "a\b.txt" and "a/b.txt" must stay two members
    // with sizes 2 and 3.
    QTest::newRow("duplicate keeps the later size, a backslash stays in its name")
        << header + "Path = d.txt\nSize = 1\n\nPath = d.txt\nSize = 9\n\nPath = a\\b.txt\nSize = 2\n\nPath = a/b.txt\nSize = 3\n\n"
        << "a/b.txt=3 a\\b.txt=2 d.txt=9";
    QTest::newRow("runs of spaces and non-ASCII stay")
        << header + "Path = two  spaces é.txt\nSize = 3\n\n" << "two  spaces é.txt=3";
    // The "l" that opens the mode marks the link. The listing gives the length of the target text,
    // 11, but not the text, hence "->?".
    QTest::newRow("links are members, their target text in the member")
        << header + "Path = lnk\nSize = 11\nAttributes = A lrwxrwxrwx\n\nPath = f\nSize = 2\nAttributes =  -rw-r--r--\n\n"
        << "f=2 lnk=11->?";
    // These records have no Folder line. The first word of the attributes, "D" or "DA", has to be
    // enough to leave out d and w, which would otherwise look like empty files.
    QTest::newRow("7z folders are marked by their attributes alone")
        << header + "Path = d\nSize = 0\nAttributes = D drwxr-xr-x\n\nPath = w\nSize = 0\nAttributes = DA\n\n"
                    "Path = d/f\nSize = 3\nAttributes = A -rw-r--r--\n\n"
        << "d/f=3";
    // The listed sizes of links are 0 and get replaced: "/etc/passwd" has 11 characters, so l=11,
    // and h takes the 4 of its file f. As f comes after h, this cannot be settled until the whole
    // listing is read. A hard link to a name that is not listed has no file to share and is
    // dropped.
    QTest::newRow("a tar through 7-Zip: link targets given, a hard link shares its file")
        << header + "Path = l\nSize = 0\nSymbolic Link = /etc/passwd\nHard Link = \n\n"
                    "Path = h\nSize = 0\nSymbolic Link = \nHard Link = f\n\n"
                    "Path = f\nSize = 4\nSymbolic Link = \nHard Link = \n\n"
                    "Path = dangling\nSize = 0\nHard Link = nowhere\n\n"
        << "f=4 h=4=>f l=11->/etc/passwd";
    // One blank after "Path =" belongs to the format and the rest to the name, so " a b " keeps a
    // blank at both ends. "./dot" is filed as "dot" and remembers its stored name, shown in
    // parentheses.
    QTest::newRow("names keep their blanks and a leading slash")
        << header + "Path =  a b \nSize = 1\n\nPath = /abs\nSize = 2\n\nPath = ./dot\nSize = 3\n\n"
        << " a b =1 /abs=2 dot=3(./dot)";
    QTest::newRow("windows line ends") << header + "Path = w.txt\r\nSize = 4\r\n\r\n" << "w.txt=4";
    QTest::newRow("output of another form lists nothing") << "Path = x\nSize = 1\n" << "";
}

void ArchiveBackendTest::sevenZipListing()
{
    QFETCH(QString, output);
    QFETCH(QString, members);
    QCOMPARE(readInPieces(ArchiveListingReader::Layout::SevenZipTechnical, output), members);
}

void ArchiveBackendTest::tarListing_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("members");
    // The name of a hard link ends at " link to " and that of a symbolic link at " -> ". The
    // link's size becomes 1, the length of "/", and "hard" gets 12345 from a.txt, which is listed
    // last. The time may come with or without seconds.
    QTest::newRow("GNU unquoted: folders skipped, a hard link shares its file, runs of spaces kept")
        << "drwxr-xr-x root/root         0 2026-12-14 23:26 sub/\n"
           "lrwxrwxrwx root/root         0 2026-12-14 23:26 lnk -> /\n"
           "hrw-r--r-- root/root         0 2026-12-14 23:26 hard link to a.txt\n"
           "-rw-r--r-- root/root         1 2026-12-14 23:26 sub/two  spaces é.txt\n"
           "-rw-r--r-- root/root     12345 2026-12-14 23:26:01 a.txt\n"
        << "a.txt=12345 hard=12345=>a.txt lnk=1->/ sub/two  spaces é.txt=1";
    // A quoted name runs to its closing quote, so the text that looks like a second entry stays
    // within one name of size 4, and the arrow in "lnk -> odd" does not split it. Escapes are
    // undone: \303\251 becomes "é", and the target t "q" counts 5 characters. The hard link to
    // dot.txt finds the member stored as ./dot.txt.
    QTest::newRow("GNU quoted: a line end, an arrow or a quote cannot break a name")
        << "-rw-r--r-- 0/0               4 1970-01-01 00:00 \"evil\\n-rw-r--r-- root/root 999 2026-01-01 00:00 "
           "injected.txt\"\n"
           "lrw-r--r-- 0/0               0 1970-01-01 00:00 \"lnk -> odd\" -> \"t \\\"q\\\"\"\n"
           "-rw-r--r-- 0/0               3 1970-01-01 00:00 \"./dot.txt\"\n"
           "-rw-r--r-- 0/0               3 1970-01-01 00:00 \"/abs/passwd.txt\"\n"
           "-rw-r--r-- 0/0               1 1970-01-01 00:00 \"tab\\there \\303\\251\"\n"
           "hrw-r--r-- 0/0               0 1970-01-01 00:00 \"h\" link to \"dot.txt\"\n"
        << "/abs/passwd.txt=3 dot.txt=3(./dot.txt) evil\n-rw-r--r-- root/root 999 2026-01-01 00:00 injected.txt=4 "
           "h=3=>./dot.txt lnk -> odd=5->t \"q\" tab\there é=1";
    // This layout has a link count and separate owner and group columns, and gives a year instead
    // of a time for old.txt. Names are escaped without being quoted. "sub/hard" is cut at the
    // first " link to " and takes the 1536 of its file; "dangling" names a file that is not listed
    // and is left out.
    QTest::newRow("bsdtar ls layout")
        << "drwxr-xr-x  0 root   root        0 Dec 14 23:26 sub/\n"
           "-rw-r--r--  0 root   root     1536 Dec 14 23:26 sub/a  b.txt\n"
           "-rw-r--r--  0 1000   1000        7 Jan  1  2020 old.txt\r\n"
           "lrwxrwxrwx  0 root   root        0 Dec 14 23:26 lnk -> /\n"
           "-rw-r--r--  0 root   root        2 Dec 14 23:26 caf\\303\\251 back\\\\slash\n"
           "-rw-r--r--  0 root   root        2 Dec 14 23:26 new\\nline.txt\n"
           "hrw-r--r--  0 root   root        0 Dec 14 23:26 sub/hard link to sub/a  b.txt\n"
           "hrw-r--r--  0 root   root        0 Dec 14 23:26 dangling link to nowhere\n"
        << "caf\u00e9 back\\slash=2 lnk=1->/ new\nline.txt=2 old.txt=7 sub/a  b.txt=1536 "
           "sub/hard=1536=>sub/a  b.txt";
    // An entry with too few columns, one whose size is "x", and a message from tar itself are
    // passed over without ending the listing, so what remains is d.txt with its later size.
    QTest::newRow("duplicate keeps the later size, short and odd lines skipped")
        << "-rw-r--r-- u/g 1 2026-01-01 00:00 d.txt\n-rw-r--r-- u/g 2 2026-01-01 00:00 d.txt\n"
           "-rw-r--r-- u/g\n-rw-r--r-- u/g x 2026-01-01 00:00 nan.txt\ntar: warning\n\n"
        << "d.txt=2";
}

void ArchiveBackendTest::tarListing()
{
    QFETCH(QString, output);
    QFETCH(QString, members);
    QCOMPARE(readInPieces(ArchiveListingReader::Layout::TarVerbose, output), members);
}

void ArchiveBackendTest::listsAndExtractsWithRealPrograms_data()
{
    addProgramsAndArchiveColumns();
    QTest::newRow("7-Zip, zip") << Programs::SevenZip << "t.zip";
    QTest::newRow("7-Zip, 7z") << Programs::SevenZip << "t.7z";
    QTest::newRow("7-Zip present, tar.gz through tar") << Programs::SevenZip << "t.tar.gz";
    QTest::newRow("tar alone, tar") << Programs::TarAlone << "t.tar";
    QTest::newRow("tar alone, tar.xz") << Programs::TarAlone << "t.tar.xz";
    QTest::newRow("tar alone, zip fails with tar's words") << Programs::TarAlone << "t.zip";
    QTest::newRow("bsdtar as tar, tgz") << Programs::BsdTarAlone << "t.tgz";
    QTest::newRow("bsdtar as tar, zip") << Programs::BsdTarAlone << "t.zip";
}

void ArchiveBackendTest::listsAndExtractsWithRealPrograms()
{
    QFETCH(Programs, programs);
    QFETCH(QString, archiveName);
    const QString source = dir.filePath(QStringLiteral("real-") + QTest::currentDataTag());
    const QByteArray big(3000, 'b');
    QVERIFY(writeTree(source, {{"a.txt", "alpha"},
                               {"docs/two  spaces é.txt", "spaced"},
                               {"docs/big.bin", big},
                               {"glob*[x].txt", "star"},
                               {"back\\slash.md", "slash"}}));
    // The folder docs brings both of its files along. "glob*[x].txt" would match as a pattern if a
    // program expanded it, so it shows that members are asked for by their literal names.
    const QStringList names{"a.txt", "docs", "glob*[x].txt", "back\\slash.md"};
    const QString archive = source + QLatin1Char('/') + archiveName;
    // ".t" covers ".tar", ".tar.gz", ".tar.xz" and ".tgz" alike. The "t" at the start of the
    // archive name has no dot before it, so t.zip and t.7z are not caught.
    const bool tarKind = archiveName.contains(QLatin1String(".t"));
    QVERIFY(tarKind ? packWithTar(source, archive, names) : packWith7Zip(source, archive, names));

    // PATH is narrowed only after packing: the tar-alone row for t.zip still needs 7-Zip to make
    // the zip that tar is then to fail on.
    const auto path = usePrograms(programs);
    Members members;
    // The text put in beforehand does not hold "tar", so the check on the error in the tar-alone
    // zip row also proves that listArchive() replaced it.
    QString error = QStringLiteral("before");
    const bool listed = listArchive(archive, &members, &error);
    if (programs == Programs::TarAlone && !tarKind) {
        // GNU tar does not read zip: its own message, not a crash or an empty success.
        QVERIFY(!listed);
        QVERIFY2(error.contains(QLatin1String("tar")), qPrintable(error));
        return;
    }
    QVERIFY2(listed, qPrintable(error));
    // A backslash is part of a name, as the programs list it; only bsdtar reads one in a zip as
    // a separator, and the name is then what it lists and extracts.
    const QString backslashName = programs == Programs::BsdTarAlone && !tarKind ? QStringLiteral("back/slash.md")
                                                                               : QStringLiteral("back\\slash.md");
    const QHash<QString, qint64> expected{{"a.txt", 5}, {"docs/two  spaces é.txt", 6}, {"docs/big.bin", 3000}, {"glob*[x].txt", 4},
                           {backslashName, 5}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(sizeOf(members, it.key()), it.value());

    for (const QString& member : {QStringLiteral("docs/two  spaces é.txt"), QStringLiteral("glob*[x].txt"),
                                  QStringLiteral("docs/big.bin"), backslashName}) {
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"), member);
        QVERIFY(!target.isEmpty());
        QVERIFY2(extractArchiveMember(archive, member, target, &error), qPrintable(error));
        // Where bsdtar gave the name as back/slash.md, the content is still compared with the file
        // on disk, whose name has the backslash.
        const QString stored = member == backslashName ? QStringLiteral("back\\slash.md") : member;
        QCOMPARE(readTestFile(target), readTestFile(source + QLatin1Char('/') + stored));
    }

    const QString whole = dir.filePath(QStringLiteral("whole-") + QTest::currentDataTag());
    QStringList removed;
    QVERIFY2(extractArchive(archive, whole, &error, {}, &removed), qPrintable(error));
    // `removed` names what the check after extraction took away. This tree holds no links, so an
    // entry here would mean that an ordinary file was lost.
    QVERIFY(removed.isEmpty());
    QCOMPARE(readTestFile(whole + "/docs/two  spaces é.txt"), QByteArray("spaced"));
    QCOMPARE(readTestFile(whole + "/docs/big.bin"), big);
}


// How many file and link members the reference programs show: "tar tvf" lines of those types
// (hard links too),
// "7z l -slt" records that are not folders. Names are not read, so a name that breaks a line of
// theirs can only add to the count, never hide a member.
static int referenceCount(const QString& folder, const QString& archive, bool tarKind)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // GNU tar takes further options from TAR_OPTIONS. With the escape style a line end inside a
    // name is printed as \n, so one member stays one line and is counted once.
    environment.insert(QStringLiteral("TAR_OPTIONS"), QStringLiteral("--quoting-style=escape"));
    process.setProcessEnvironment(environment);
    process.start(tarKind ? QStringLiteral("tar") : QStringLiteral("7z"),
                  tarKind ? QStringList{QStringLiteral("tvf"), archive}
                          : QStringList{QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"), archive});
    // The caller asks for a count of at least the number of members, so -1 makes it fail after a
    // timeout where 0 could still pass for an empty listing.
    if (!process.waitForFinished(60000))
        return -1;
    int count = 0;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    if (tarKind) {
        for (const QByteArray& line : lines)
            count += line.startsWith('-') || line.startsWith('l') || line.startsWith('h');
        return count;
    }
    // Records after the archive's own; a folder has "D" among its attributes.
    bool inMembers = false;
    for (const QByteArray& line : lines) {
        inMembers = inMembers || line == "----------";
        // sliced(13) drops "Attributes = " and first() keeps the word before the mode. "D
        // drwxr-xr-x" gives "D" and adds 0; "A -rw-r--r--" gives "A" and adds 1.
        if (inMembers && line.startsWith("Attributes = "))
            count += !line.sliced(13).split(' ').first().contains('D');
    }
    return count;
}

void ArchiveBackendTest::namesComeWholeWithRealPrograms_data()
{
    addProgramsAndArchiveColumns();
    QTest::newRow("tar, with 7-Zip present") << Programs::SevenZip << "crafted.tar";
    QTest::newRow("tar.gz, tar alone") << Programs::TarAlone << "crafted.tar.gz";
    QTest::newRow("tar, bsdtar as tar") << Programs::BsdTarAlone << "crafted.tar";
    QTest::newRow("zip, 7-Zip") << Programs::SevenZip << "made.zip";
    QTest::newRow("7z, 7-Zip") << Programs::SevenZip << "made.7z";
    QTest::newRow("zip, bsdtar as tar") << Programs::BsdTarAlone << "made.zip";
}

void ArchiveBackendTest::namesComeWholeWithRealPrograms()
{
    QFETCH(Programs, programs);
    QFETCH(QString, archiveName);
    const QString place = dir.filePath(QStringLiteral("whole-names-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(place));
    const QString archive = place + QLatin1Char('/') + archiveName;
    const bool tarKind = archiveName.contains(QLatin1String(".tar"));
    // Stored name -> content (of a link: its target text).
    QList<QPair<QByteArray, QByteArray>> files{{"new\nline.txt", "nl"},
                                               {"sp -> ace.txt", "arrow"},
                                               {"evil\n-rw-r--r-- root/root 999 2026-01-01 00:00 injected.txt", "real"}};
    // The target text has 18 characters, which gives the "lnk=18" expected below. Two levels up
    // from the source folder is `dir`, and that is where the last check looks for a file written
    // through the link.
    const QPair<QByteArray, QByteArray> link{"lnk", "../../outside text"};
    QString expected;
    if (tarKind) {
        // These names are put into the crafted tar alone. The byte \xe9 by itself is not valid
        // UTF-8, so the key for it can be built only through fileSystemString(), here and in the
        // listing alike.
        files << qMakePair(QByteArray("./dot.txt"), QByteArray("dot")) << qMakePair(QByteArray("/abs/x.txt"), QByteArray("abs"))
              << qMakePair(QByteArray("lat\xe9.txt"), QByteArray("l"));
        QList<CraftedMember> members;
        for (const auto& [name, content] : files)
            members.append({name, content, {}});
        members.append({link.first, {}, link.second});
        members.append({"hard.txt", {}, "sp -> ace.txt", true});
        const QByteArray tar = craftTar(members);
        // For the .gz row the tar is written beside the archive as crafted.tar, and gzip then
        // replaces it by crafted.tar.gz, the name `archive` stands for.
        QVERIFY(writeFileContent(archiveName.endsWith(QLatin1String(".gz")) ? place + "/crafted.tar" : archive, tar));
        if (archiveName.endsWith(QLatin1String(".gz")))
            QVERIFY(runIn(place, QStringLiteral("gzip"), {"--", "crafted.tar"}));
        // The expected text is put together in the order sortedText() gives, with the part both
        // kinds share added at the end. A new member has to be inserted at its sorted place.
        expected = QStringLiteral("/abs/x.txt=3 dot.txt=3(./dot.txt) ") + QStringLiteral("evil\n-rw-r--r-- root/root 999 "
                   "2026-01-01 00:00 injected.txt=4 hard.txt=5=>sp -> ace.txt ") + fileSystemString("lat\xe9.txt") + QStringLiteral("=1 ");
    } else {
        const QString source = place + QStringLiteral("/source");
        QVERIFY(QDir().mkpath(source));
        for (const auto& [name, content] : files)
            QVERIFY(writeByteNamedFile(QFile::encodeName(source) + '/' + name, content));
        QVERIFY(QFile::link(QString::fromUtf8(link.second), source + QStringLiteral("/lnk")));
        // Two names 7-Zip shows alike: each keeps its own size and content.
        files << qMakePair(QByteArray("a\nb"), QByteArray("1")) << qMakePair(QByteArray("a_b"), QByteArray("333"));
        QVERIFY(writeByteNamedFile(QFile::encodeName(source) + "/a\nb", "1"));
        QVERIFY(writeByteNamedFile(QFile::encodeName(source) + "/a_b", "333"));
        // -snl stores the link itself; without it 7-Zip would follow the link, whose target does
        // not exist. Packing "." from within the source folder keeps that folder's name out of the
        // members.
        QVERIFY(runIn(source, QStringLiteral("7z"), {"a", "-bd", "-snl", "--", archive, "."}));
        expected = QStringLiteral("a\nb=1 a_b=3 evil\n-rw-r--r-- root/root 999 2026-01-01 00:00 injected.txt=4 ");
    }
    // tar and bsdtar print where a link leads, while 7-Zip's listing of a zip or 7z gives just the
    // length of the target, so the text is unknown there.
    expected += QStringLiteral("lnk=18->") + (tarKind || programs == Programs::BsdTarAlone ? "../../outside text" : "?")
                + QStringLiteral(" new\nline.txt=2 sp -> ace.txt=5");

    // The count is taken while PATH is still as installed, for the reference has to come from the
    // usual tar and 7z in the bsdtar and tar-alone rows too.
    const int reference = referenceCount(place, archiveName, tarKind);
    const auto path = usePrograms(programs);
    Members members;
    QString error;
    QVERIFY2(listArchive(archive, &members, &error), qPrintable(error));
    QCOMPARE(sortedText(members), expected);
    // The reference programs see as many members; a line end in a name only adds to their count.
    QVERIFY2(reference >= members.size(), qPrintable(QString::number(reference)));

    // The link and the hard link are extracted like files: a link opens as its target text, and
    // hard.txt as the "arrow" of the file it shares.
    files << link;
    if (tarKind)
        files << qMakePair(QByteArray("hard.txt"), QByteArray("arrow"));
    for (const auto& [name, content] : std::as_const(files)) {
        const QString key = normalizeArchivePath(fileSystemString(name));
        QVERIFY2(members.contains(key), qPrintable(key));
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"));
        // The listed member is handed over instead of its key, since the two can differ: the key
        // "dot.txt" belongs to a member stored as "./dot.txt", and the archive has to be asked for
        // that name.
        QVERIFY2(extractArchiveMember(archive, members.value(key), target, &error), qPrintable(key + ": " + error));
        QCOMPARE(readTestFile(target), content);
        QFile::remove(target);
    }
    // The link was never made: nothing outside the place was written or reached.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("outside text"))));
}

// A file or link with other members below its name ("a" and "a/b") opens as itself alone: the
// programs would take what lies below along, and then fail to write the file or give both.
void ArchiveBackendTest::aMemberOpensAsItselfWithMembersBelowIt_data()
{
    QTest::addColumn<int>("programs");
    QTest::addColumn<QString>("archiveName");
    QTest::newRow("7-Zip, zip") << int(Programs::SevenZip) << "below.zip";
    QTest::newRow("tar alone") << int(Programs::TarAlone) << "below.tar";
    QTest::newRow("bsdtar alone") << int(Programs::BsdTarAlone) << "below.tar";
}

void ArchiveBackendTest::aMemberOpensAsItselfWithMembersBelowIt()
{
    QFETCH(int, programs);
    QFETCH(QString, archiveName);
    // No folder on disk can hold a file "a" and also "a/b", so such an archive has to be crafted.
    // "esc" is a symbolic link with a member below its name; it is expected to open as its target
    // text, "somewhere", and the file below it as "FFF".
    const QList<CraftedMember> crafted{{"a", "AAA", {}}, {"a/b", "BBB", {}}, {"esc", {}, "somewhere"},
                                       {"esc/file", "FFF", {}}};
    const QString archive = dir.filePath(archiveName);
    QVERIFY(writeFileContent(archive, archiveName.endsWith(QLatin1String(".zip")) ? craftZip(crafted) : craftTar(crafted)));
    const auto path = usePrograms(Programs(programs));
    Members members;
    QString error;
    QVERIFY2(listArchive(archive, &members, &error), qPrintable(error));
    for (const auto& [key, content] : {std::pair{"a", "AAA"}, std::pair{"a/b", "BBB"}, std::pair{"esc", "somewhere"},
                                        std::pair{"esc/file", "FFF"}}) {
        QVERIFY2(members.contains(key), key);
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"));
        QVERIFY2(extractArchiveMember(archive, members.value(key), target, &error), qPrintable(key + (": " + error)));
        QCOMPARE(readTestFile(target), QByteArray(content));
        QFile::remove(target);
    }
}

// A zip's or a 7z archive's own list of names says whether one holds a line end, so that an
// archive of names with '_' (as real names often are) is listed once; whatever cannot be read so
// is left to the programs. Neither reader takes the other's format.
void ArchiveBackendTest::zipDirectoryTellsLineEnds_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("answer"); // 1 yes, 0 no, -1 cannot tell
    // The test compares the fetched shape with the numbers 1 and 2, so the order here has to stay:
    // Prefixed puts 100 bytes in front of the archive and CutShort takes the last 30 away.
    enum Shape { AsMade, Prefixed, CutShort };
    const QByteArrayList underscores{"a_b", "dir_x/file_y.txt"};
    const QStringList none;
    QTest::newRow("zip, a line end") << "a.zip" << QByteArrayList{"a\nb", "a_b"} << none << int(AsMade) << 1;
    QTest::newRow("zip, only underscores") << "a.zip" << underscores << none << int(AsMade) << 0;
    // "many_" is a marker and not a name: the test makes 70,000 empty files for it. That is more
    // than 65,535, the most a zip's 16-bit member count can hold, so the count has to be read from
    // the zip64 record.
    QTest::newRow("zip of 70,000 members (zip64 count)") << "a.zip" << QByteArrayList{"many_"} << none << int(AsMade) << 0;
    QTest::newRow("zip behind other bytes") << "a.zip" << underscores << none << int(Prefixed) << -1;
    QTest::newRow("zip cut short") << "a.zip" << underscores << none << int(CutShort) << -1;
    QTest::newRow("7z, a line end") << "a.7z" << QByteArrayList{"a\nb", "a_b"} << none << int(AsMade) << 1;
    QTest::newRow("7z, only underscores") << "a.7z" << underscores << none << int(AsMade) << 0;
    QTest::newRow("7z of 70,000 members") << "a.7z" << QByteArrayList{"many_"} << none << int(AsMade) << 0;
    QTest::newRow("7z, header not packed") << "a.7z" << QByteArrayList{"a\nb"} << QStringList{"-mhc=off"} << int(AsMade) << 1;
    // With -mhe=on the names themselves are encrypted. The reader gets no password, so it must say
    // that it cannot tell, not that there are no line ends.
    QTest::newRow("7z, header encrypted") << "a.7z" << underscores << QStringList{"-mhe=on", "-psecret"} << int(AsMade)
                                          << -1;
    QTest::newRow("7z cut short") << "a.7z" << underscores << none << int(CutShort) << -1;
}

void ArchiveBackendTest::zipDirectoryTellsLineEnds()
{
    QFETCH(QString, archiveName);
    QFETCH(QByteArrayList, names);
    QFETCH(QStringList, switches);
    QFETCH(int, shape);
    QFETCH(int, answer);
    // A folder of this call's own, hiding the member `dir`, so that the 70,000 files of a row are
    // removed as soon as the row ends.
    QTemporaryDir dir;
    const QByteArray source = QFile::encodeName(dir.filePath(QStringLiteral("source")));
    QVERIFY(QDir().mkpath(QFile::decodeName(source)));
    for (const QByteArray& name : std::as_const(names)) {
        if (name == "many_") {
            for (int i = 0; i < 70000; ++i)
                QVERIFY(writeByteNamedFile(source + "/m_" + QByteArray::number(i), ""));
            continue;
        }
        if (name.contains('/'))
            QVERIFY(QDir().mkpath(QFile::decodeName(source + '/' + name.left(name.lastIndexOf('/')))));
        QVERIFY(writeByteNamedFile(source + '/' + name, "1"));
    }
    const QString archive = dir.filePath(archiveName);
    QVERIFY(runIn(QFile::decodeName(source), QStringLiteral("7z"),
                  QStringList{"a", "-bd"} + switches + QStringList{"--", archive, "."}));
    QByteArray bytes = readTestFile(archive);
    if (shape == 1)
        bytes.prepend(QByteArray(100, 'x'));
    if (shape == 2)
        bytes.chop(30);
    QVERIFY(writeFileContent(archive, bytes));
    const bool sevenZip = archiveName.endsWith(QLatin1String(".7z"));
    const std::optional<bool> told =
        (sevenZip ? readSevenZipHeader(archive) : readZipDirectory(archive)).namesHoldLineEnds;
    // The optional has three states that must not be mixed up: empty becomes -1, false 0 and true
    // 1. An empty one read as false would promise names without line ends.
    QCOMPARE(told.has_value() ? int(*told) : -1, answer);
    // Negating the optional asks whether it is empty, not whether it holds false. The reader for
    // the other format has to give no answer at all, even where the names have no line end.
    QVERIFY(!(sevenZip ? readZipDirectory(archive) : readSevenZipHeader(archive)).namesHoldLineEnds);
}

// A damaged 7z archive, a byte changed anywhere in turn, never makes the header readers read out
// of bounds or loop (the sanitizer build watches); they answer as they can, and mostly cannot.
void ArchiveBackendTest::sevenZipHeaderSurvivesDamage()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    // Two small files keep the archive short, because each of its bytes costs three rounds of
    // writing and reading it below.
    QVERIFY(writeTree(source, {{"a_b", "one"}, {"d/c", "two two"}}));
    const QString archive = dir.filePath(QStringLiteral("a.7z"));
    QVERIFY(runIn(source, QStringLiteral("7z"), {"a", "-bd", "--", archive, "."}));
    const QByteArray made = readTestFile(archive);
    // The undamaged archive has to be readable first, or the loop would prove nothing: a reader
    // that refused everything would pass it.
    QCOMPARE(readSevenZipHeader(archive).namesHoldLineEnds, std::optional<bool>(false));
    int answered = 0;
    for (qsizetype at = 0; at < made.size(); ++at) {
        // The three masks flip the lowest bit, the highest bit and all eight bits. An exclusive or
        // with a value other than 0 changes the byte for certain, so no round tests the archive as
        // it was.
        for (const char change : {char(0x01), char(0x80), char(0xFF)}) {
            QByteArray damaged = made;
            damaged[at] = char(damaged[at] ^ change);
            QVERIFY(writeFileContent(archive, damaged));
            const ArchiveIndex index = readSevenZipHeader(archive);
            // A damaged copy adds 2 at most, one for each of the two answers. 2 * 3 * size is thus
            // the sum if no change at all were noticed, and the check below asks for less than
            // that.
            answered += index.namesHoldLineEnds.has_value() + index.members.has_value();
        }
    }
    // The header's checksums catch nearly every change; the packed file contents are not read.
    QVERIFY(answered < 2 * 3 * made.size());
}

// A 7z archive's own header gives the members 7-Zip's listing gives, however the archive packs
// them: sizes of files sharing one packed stream, empty files, folders, links, a filter chain of
// several coders. Where 7-Zip might show a name otherwise, or the header is encrypted, it gives
// nothing and 7-Zip lists the archive.
void ArchiveBackendTest::sevenZipHeaderListsAs7ZipDoes_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QByteArray>("oddName"); // beside the usual tree; empty: none
    QTest::addColumn<bool>("read");
    QTest::newRow("packed as one stream") << QStringList() << QByteArray() << true;
    QTest::newRow("stored") << QStringList{"-mx=0"} << QByteArray() << true;
    QTest::newRow("a stream for each file") << QStringList{"-ms=off"} << QByteArray() << true;
    QTest::newRow("header not packed") << QStringList{"-mhc=off"} << QByteArray() << true;
    QTest::newRow("a chain of coders") << QStringList{"-mf=BCJ2"} << QByteArray() << true;
    QTest::newRow("a line end in a name") << QStringList() << QByteArray("a\nb") << false;
    QTest::newRow("header encrypted") << QStringList{"-mhe=on", "-psecret"} << QByteArray() << false;
}

void ArchiveBackendTest::sevenZipHeaderListsAs7ZipDoes()
{
    QFETCH(QStringList, switches);
    QFETCH(QByteArray, oddName);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    // The tree covers what a header stores in different ways: an empty file has no packed data,
    // 70000 does not fit in 16 bits, and the last character of "é 😀" takes two UTF-16 units, the
    // encoding 7z uses for names.
    QVERIFY(writeTree(source, {{"a_b.txt", "alpha"},
                               {"dir x/file y.txt", "12"},
                               {QStringLiteral("d/\u6df1/e\u00e9 \U0001F600"), "x"},
                               {"empty", ""},
                               {"many/1", QByteArray(70000, 'a')},
                               {"many/2", QByteArray(3000, 'b')}}));
    QVERIFY(QDir().mkpath(source + QStringLiteral("/hollow")));
    QVERIFY(QFile::link(QStringLiteral("a_b.txt"), source + QStringLiteral("/link")));
    // An executable, for the filter chain to work on.
    QVERIFY(QFile::copy(QStringLiteral("/bin/true"), source + QStringLiteral("/tool")));
    if (!oddName.isEmpty())
        QVERIFY(writeByteNamedFile(QFile::encodeName(source) + '/' + oddName, "odd"));
    const QString archive = dir.filePath(QStringLiteral("s.7z"));
    QVERIFY(runIn(source, QStringLiteral("7z"), QStringList{"a", "-bd", "-snl"} + switches + QStringList{"--", archive, "."}));
    const std::optional<ArchiveMembers> own = readSevenZipHeader(archive).members;
    QCOMPARE(own.has_value(), read);
    if (!read)
        return;
    const Members listed = listedBy7Zip(archive);
    // Eight members are expected at least: the six files written above, the link and the copied
    // program. The empty folder "hollow" is not among them, and a failed listing, which is empty,
    // stops here.
    QVERIFY(listed.size() >= 8);
    QCOMPARE(sortedText(*own), sortedText(listed));
}

// A zip's own list of names gives the members 7-Zip's listing gives: names, sizes, links, and
// folders left out as 7-Zip tells them on each system. Where 7-Zip might show a name or a kind
// otherwise, it gives nothing and 7-Zip lists the zip.
void ArchiveBackendTest::zipDirectoryListsAs7ZipDoes_data()
{
    QTest::addColumn<int>("made"); // 0: by 7-Zip from a tree, else crafted from the members
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<int>("host");
    QTest::addColumn<QList<quint32>>("attributes"); // one per name; 0: a Unix file's mode
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("read");
    const QList<quint32> none;
    QTest::newRow("made by 7-Zip: files, folders, a link, names beyond ASCII")
        << 0 << QList<QByteArray>() << 3 << none << true << true;
    // The upper 16 bits of a zip entry's attributes hold the Unix mode, hence the shift: 040755 is
    // a folder. The names are ones that could tempt a reader to tidy them, and the result has to
    // match what 7-Zip shows.
    QTest::newRow("names 7-Zip shows as stored") << 1
        << QList<QByteArray>{"/abs/x", "./dot/y", "a/../b", "c//d", "win\\path\\f", "folder/"} << 3
        << QList<quint32>{0, 0, 0, 0, 0, 040755u << 16} << false << true;
    // None of the names ends in a slash, so the mode alone has to tell the kinds apart: 040000
    // marks a folder, 0120000 a link and 0100000 a regular file. The third entry has the DOS
    // folder bit 0x10 set as well, which sets the mode against that bit.
    QTest::newRow("a Unix mode tells folders and links") << 1
        << QList<QByteArray>{"dir", "link", "file"} << 3
        << QList<quint32>{040755u << 16, 0120777u << 16, (0100644u << 16) | 0x10} << false << true;
    // For these hosts the low DOS bits are in question: 0x10 marks a folder. "mode" carries a Unix
    // folder mode in the upper half and no DOS bit, and "slash/" is a folder by its name but not
    // by its bits. 7-Zip's listing decides what is right.
    for (const int host : {0, 11, 14})
        QTest::addRow("DOS attributes, host %d", host) << 1 << QList<QByteArray>{"dir", "file", "mode", "slash/"} << host
                                                    << QList<quint32>{0x10, 0x20, 040755u << 16, 0x20} << false << true;
    QTest::newRow("UTF-8 names where the entry says so") << 1 << QList<QByteArray>{"caf\xc3\xa9\xe2\x82\xac"} << 3
                                                         << none << true << true;
    // Without the entry's UTF-8 mark a byte above 0x7F does not say which character it is, so the
    // reader has to leave the zip to 7-Zip.
    QTest::newRow("bytes beyond ASCII in the DOS code page") << 1 << QList<QByteArray>{"caf\x82"} << 3 << none
                                                             << false << false;
    QTest::newRow("a tab") << 1 << QList<QByteArray>{"a\tb"} << 3 << none << false << false;
    QTest::newRow("a line end") << 1 << QList<QByteArray>{"a\nb"} << 3 << none << false << false;
    QTest::newRow("another system") << 1 << QList<QByteArray>{"f"} << 19 << QList<quint32>{0x20} << false << false;
    // The mode is 0, so the upper half says nothing of the kind, while the DOS bit says folder.
    // The reader is expected to give up on such an entry rather than choose.
    QTest::newRow("Unix without a mode, the folder bit set") << 1 << QList<QByteArray>{"f"} << 3 << QList<quint32>{0x10}
                                                             << false << false;
}

void ArchiveBackendTest::zipDirectoryListsAs7ZipDoes()
{
    QFETCH(int, made);
    QFETCH(QList<QByteArray>, names);
    QFETCH(int, host);
    QFETCH(QList<quint32>, attributes);
    QFETCH(bool, utf8);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("z.zip"));
    if (made == 0) {
        const QString source = dir.filePath(QStringLiteral("source"));
        QVERIFY(writeTree(source, {{"a.txt", "alpha"}, {"dir_x/file y.txt", "12"}, {QStringLiteral("d/\u6df1/e\u00e9"), ""}}));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/hollow")));
        QVERIFY(QFile::link(QStringLiteral("a.txt"), source + QStringLiteral("/link")));
        QVERIFY(runIn(source, QStringLiteral("7z"), {"a", "-bd", "-snl", "--", archive, "."}));
    } else {
        QList<CraftedMember> members;
        for (qsizetype k = 0; k < names.size(); ++k) {
            CraftedMember member;
            member.name = names[k];
            // The sizes are 1, 2, 3 and so on, different for each member, so that sizes given to
            // the wrong names show up in the comparison.
            member.content = QByteArray(int(k + 1), 'x');
            member.zipHost = host;
            // value() gives 0 past the end of the list, so a row with no attributes gets the 0
            // that stands for an ordinary Unix file, where an index would read out of range.
            member.zipAttributes = attributes.value(k);
            member.zipUtf8Name = utf8;
            members << member;
        }
        QVERIFY(writeFileContent(archive, craftZip(members)));
    }
    const std::optional<ArchiveMembers> own = readZipDirectory(archive).members;
    QCOMPARE(own.has_value(), read);
    if (!read)
        return;
    const Members listed = listedBy7Zip(archive);
    QVERIFY(!listed.isEmpty());
    QCOMPARE(sortedText(*own), sortedText(listed));
}

void ArchiveBackendTest::optionLikeNamesStayNames_data()
{
    addProgramsAndArchiveColumns();
    // A program reads a leading hyphen as the start of an option, and 7-Zip takes a leading @ as
    // the name of a list file. The archive names here and the member names in the test have both
    // forms.
    QTest::newRow("7-Zip") << Programs::SevenZip << "-n.7z";
    QTest::newRow("7-Zip, list file sign") << Programs::SevenZip << "@n.zip";
    QTest::newRow("tar alone") << Programs::TarAlone << "-n.tar";
    QTest::newRow("bsdtar as tar") << Programs::BsdTarAlone << "@n.tar";
}

void ArchiveBackendTest::optionLikeNamesStayNames()
{
    QFETCH(Programs, programs);
    QFETCH(QString, archiveName);
    const QString source = dir.filePath(QStringLiteral("opt-") + QTest::currentDataTag());
    QVERIFY(writeTree(source, {{"-x.txt", "dash"}, {"@l", "at"}}));
    const QString archive = source + QLatin1Char('/') + archiveName;
    QVERIFY(archiveName.endsWith(QLatin1String(".tar")) ? packWithTar(source, archive, {"-x.txt", "@l"})
                                                         : packWith7Zip(source, archive, {"-x.txt", "@l"}));
    const auto path = usePrograms(programs);
    // The archive is given by its bare name, as typed into the field, from its own folder.
    const QString savedCurrent = QDir::currentPath();
    // The current folder belongs to the whole process, and a failing QVERIFY returns from the test
    // at once. The results are therefore gathered without checks until the folder is set back, and
    // checked afterwards.
    QDir::setCurrent(source);
    Members members;
    QString error;
    const bool listed = listArchive(archiveName, &members, &error);
    QString contents;
    for (const QString& member : {QStringLiteral("-x.txt"), QStringLiteral("@l")}) {
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"), member);
        // A member that fails to extract leaves a gap: if "-x.txt" failed, the text would be "at "
        // instead of "dash at ", so the comparison at the end still notices it.
        if (extractArchiveMember(archiveName, member, target, &error))
            contents += QString::fromUtf8(readTestFile(target)) + QLatin1Char(' ');
    }
    QDir::setCurrent(savedCurrent);
    QVERIFY2(listed, qPrintable(error));
    QCOMPARE(sortedText(members), QStringLiteral("-x.txt=4 @l=2"));
    QCOMPARE(contents, QStringLiteral("dash at "));
}

void ArchiveBackendTest::craftedArchiveStaysInside_data()
{
    QTest::addColumn<Programs>("programs");
    QTest::newRow("7-Zip") << Programs::SevenZip;
    QTest::newRow("tar alone") << Programs::TarAlone;
    QTest::newRow("bsdtar as tar") << Programs::BsdTarAlone;
}

void ArchiveBackendTest::craftedArchiveStaysInside()
{
    QFETCH(Programs, programs);
    const QString place = dir.filePath(QStringLiteral("crafted-") + QTest::currentDataTag());
    // The victim lies beside the folder "out", so "../victim.txt" seen from inside "out" is
    // exactly this file.
    QVERIFY(writeTree(place, {{"victim.txt", "original"}}));
    const QString victim = place + QStringLiteral("/victim.txt");
    const QString archive = place + QStringLiteral("/evil.tar");
    // Order matters: the link "up" has to be unpacked before "up/victim.txt" for the second to go
    // through it. The last three are hard links, which would give the victim a second name without
    // changing its content. "ok.txt" shows that the ordinary member still arrives.
    QVERIFY(writeFileContent(archive, craftTar({{"ok.txt", "ok", {}},
                                                {"../victim.txt", "changed by ..", {}},
                                                {victim.toUtf8(), "changed by an absolute name", {}},
                                                {"up", {}, place.toUtf8()},
                                                {"up/victim.txt", "changed through a link", {}},
                                                {"root", {}, "/"},
                                                {"loop", {}, "."},
                                                {"hard-up", {}, "../victim.txt", true},
                                                {"hard-abs", {}, victim.toUtf8(), true},
                                                {"hard-through-link", {}, "up/victim.txt", true}})));
    const auto path = usePrograms(programs);
    const QString out = place + QStringLiteral("/out");
    QString error;
    // The result is not checked, because the programs may refuse some of these members and report
    // failure. What counts is the state on disk afterwards.
    extractArchive(archive, out, &error);
    QCOMPARE(readTestFile(victim), QByteArray("original"));
    // No name below the folder is another name of the victim.
    struct stat victimInfo;
    // The content check cannot see a hard link, but the link count can: one more name for the
    // victim, wherever it was made, would raise it to 2.
    QCOMPARE(::stat(QFile::encodeName(victim).constData(), &victimInfo), 0);
    QCOMPARE(int(victimInfo.st_nlink), 1);
    QCOMPARE(readTestFile(out + QStringLiteral("/ok.txt")), QByteArray("ok"));
    // Whatever the program left, no link below the folder leads out of it or above itself.
    QDirIterator it(out, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The root is resolved as well, because the temporary folder may itself be reached through a
    // link; the resolved landings could then not start with the unresolved path.
    const QString root = QFileInfo(out).canonicalFilePath();
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (!entry.isSymLink())
            continue;
        // canonicalFilePath() gives an empty text for a link whose target does not exist, so a
        // dangling link fails the next check too.
        const QString landing = entry.canonicalFilePath();
        // The added slash keeps a folder such as "out2" from passing for "out", and it also
        // refuses a link to the root itself, as "loop" would be.
        QVERIFY2(landing.startsWith(root + QLatin1Char('/')), qPrintable(entry.filePath() + " -> " + landing));
        // This catches a link that lies inside the folder it points to: "out/sub/x" leading to
        // "out/sub" lands inside the root, yet a walk that follows links would go round in it.
        QVERIFY2(!entry.absoluteFilePath().startsWith(landing + QLatin1Char('/')), qPrintable(entry.filePath()));
    }
}

void ArchiveBackendTest::hardLinkOfAFileOutsideIsRemoved()
{
    // The programs refuse such members today; whatever makes one, the check after the extraction
    // takes it away, so that writing through the folder cannot change a file elsewhere.
    const QString place = dir.filePath(QStringLiteral("hard"));
    const QString tree = place + QStringLiteral("/tree");
    QVERIFY(writeTree(place, {{"victim.txt", "original"}, {"tree/a.txt", "alpha"}, {"tree/sub/keep.txt", "keep"}}));
    // ::link() is called directly because QFile::link() makes symbolic links on Unix.
    const auto hardLink = [](const QString& from, const QString& name) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(name).constData()) == 0;
    };
    // The victim now gets two names inside the tree besides its own outside. Finding a second name
    // inside is thus no proof that a file belongs to the tree: both have to go. a.txt and
    // a-twin.txt share a file whose names all lie inside, and both stay.
    QVERIFY(hardLink(place + QStringLiteral("/victim.txt"), tree + QStringLiteral("/sub/victim-too.txt")));
    QVERIFY(hardLink(place + QStringLiteral("/victim.txt"), tree + QStringLiteral("/victim-again.txt")));
    QVERIFY(hardLink(tree + QStringLiteral("/a.txt"), tree + QStringLiteral("/sub/a-twin.txt")));

    QStringList removed = removeLinksLeadingOutside(tree);
    // The order in which a folder walk finds its entries is not certain, so the list is sorted
    // before it is compared. The names are relative to the tree.
    removed.sort();
    QCOMPARE(removed, QStringList({QStringLiteral("sub/victim-too.txt"), QStringLiteral("victim-again.txt")}));
    QCOMPARE(readTestFile(place + QStringLiteral("/victim.txt")), QByteArray("original"));
    // Names that stay inside are kept, whether one file has one name or two.
    QCOMPARE(readTestFile(tree + QStringLiteral("/a.txt")), QByteArray("alpha"));
    QCOMPARE(readTestFile(tree + QStringLiteral("/sub/a-twin.txt")), QByteArray("alpha"));
    QCOMPARE(readTestFile(tree + QStringLiteral("/sub/keep.txt")), QByteArray("keep"));
}

void ArchiveBackendTest::memberStoredTwiceGivesItsLastCopy_data()
{
    addProgramsAndArchiveColumns();
    QTest::newRow("7-Zip, zip") << Programs::SevenZip << "dup.zip";
    QTest::newRow("7-Zip, tar") << Programs::SevenZip << "dup.tar";
    QTest::newRow("tar alone") << Programs::TarAlone << "dup.tar";
    QTest::newRow("bsdtar as tar") << Programs::BsdTarAlone << "dup.tgz";
}

void ArchiveBackendTest::memberStoredTwiceGivesItsLastCopy()
{
    QFETCH(Programs, programs);
    QFETCH(QString, archiveName);
    const QString source = dir.filePath(QStringLiteral("twice-") + QTest::currentDataTag());
    const QString archive = source + QLatin1Char('/') + archiveName;
    // The copies differ in length, 10 bytes for "first copy" and 6 for "second", so the listed
    // size alone tells which of them was taken.
    QVERIFY(writeTree(source, {{"d.txt", "first copy"}, {"o.txt", "o"}, {"e.txt", "second"}}));
    if (archiveName.endsWith(QLatin1String(".zip"))) {
        // A zip's names are not checked for repeats: renaming one member onto another makes one.
        QVERIFY(packWith7Zip(source, archive, {"d.txt", "o.txt", "e.txt"}));
        QVERIFY(runIn(source, QStringLiteral("7z"), {"rn", "--", archive, "e.txt", "d.txt"}));
    } else {
        // tar appends a file again when asked to.
        const QString plain = source + QStringLiteral("/plain.tar");
        QVERIFY(runIn(source, QStringLiteral("tar"), {"-cf", plain, "--", "d.txt", "o.txt"}));
        QVERIFY(writeTree(source, {{"d.txt", "second"}}));
        // d.txt was rewritten on disk just before, so this append stores the new content under the
        // old name. tar can append to an uncompressed archive only, which is why gzip comes after
        // it.
        QVERIFY(runIn(source, QStringLiteral("tar"), {"-rf", plain, "--", "d.txt"}));
        if (archiveName.endsWith(QLatin1String(".tgz")))
            QVERIFY(runIn(source, QStringLiteral("gzip"), {"--", plain}));
        QVERIFY(QFile::rename(archiveName.endsWith(QLatin1String(".tgz")) ? plain + QStringLiteral(".gz") : plain,
                              archive));
    }

    const auto path = usePrograms(programs);
    Members members;
    QString error;
    QVERIFY2(listArchive(archive, &members, &error), qPrintable(error));
    QCOMPARE(sizeOf(members, QStringLiteral("d.txt")), qint64(6));
    const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"), QStringLiteral("d.txt"));
    QVERIFY2(extractArchiveMember(archive, QStringLiteral("d.txt"), target, &error), qPrintable(error));
    QCOMPARE(readTestFile(target), QByteArray("second"));
    const QString whole = source + QStringLiteral("/whole");
    QVERIFY2(extractArchive(archive, whole, &error), qPrintable(error));
    // Extracting the whole archive is a separate path: both copies are written to the same name,
    // and the later one has to be left standing.
    QCOMPARE(readTestFile(whole + QStringLiteral("/d.txt")), QByteArray("second"));
}

void ArchiveBackendTest::memberPathLeadingOutIsRefused()
{
    // Extracting "../victim.txt" would otherwise take the file beside the extraction folder.
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString victim = temp + QStringLiteral("/victim.txt");
    QVERIFY(writeFileContent(victim, "original"));
    const QString archive = dir.filePath(QStringLiteral("out.tar"));
    QVERIFY(writeFileContent(archive, craftTar({{"../victim.txt", "inside", {}}})));
    for (Programs programs : {Programs::SevenZip, Programs::TarAlone}) {
        const auto path = usePrograms(programs);
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"), QStringLiteral("v.txt"));
        QString error;
        // The archive does hold a member of exactly this name, so the refusal is due to the path
        // and not to a member that could not be found. The message has to name the member.
        QVERIFY(!extractArchiveMember(archive, QStringLiteral("../victim.txt"), target, &error));
        QVERIFY2(error.contains(QLatin1String("../victim.txt")), qPrintable(error));
        QCOMPARE(readTestFile(victim), QByteArray("original"));
    }
}

void ArchiveBackendTest::emptyArchiveSaysSo()
{
    const QString archive = dir.filePath(QStringLiteral("empty.tar"));
    QVERIFY(writeFileContent(archive, craftTar({})));
    for (Programs programs : {Programs::SevenZip, Programs::TarAlone, Programs::BsdTarAlone}) {
        const auto path = usePrograms(programs);
        // A member is put in beforehand to show that listArchive() empties the set even when it
        // fails. An archive without members counts as a failure with a message, not as an empty
        // success.
        Members members{{"stale", {}}};
        QString error;
        QVERIFY(!listArchive(archive, &members, &error));
        QVERIFY(members.isEmpty());
        // 7-Zip may refuse an empty tar outright; either way the text is not blank.
        QVERIFY(!error.isEmpty());
    }
}

void ArchiveBackendTest::unwritableTargetIsReported()
{
    const QString source = dir.filePath(QStringLiteral("unwritable"));
    QVERIFY(writeTree(source, {{"a.txt", "alpha"}}));
    const QString archive = source + QStringLiteral("/a.tar");
    QVERIFY(packWithTar(source, archive, {"a.txt"}));
    // A target below a file: its folder cannot be made, so it cannot be written.
    const QString target = source + QStringLiteral("/a.txt/inside.txt");
    for (Programs programs : {Programs::SevenZip, Programs::TarAlone}) {
        const auto path = usePrograms(programs);
        QString error;
        QVERIFY(!extractArchiveMember(archive, QStringLiteral("a.txt"), target, &error));
        // In the loop the wording is left open, as 7-Zip and tar may each add their own. The exact
        // text is checked once below, with tar alone.
        QVERIFY(!error.isEmpty());
    }
    const auto path = usePrograms(Programs::TarAlone);
    QString error;
    QVERIFY(!extractArchiveMember(archive, QStringLiteral("a.txt"), target, &error));
    QCOMPARE(error, QStringLiteral("Cannot write temp file"));
    // The target's parent is this file. Making room for the target by replacing it with a folder
    // would lose its content, so it has to be unchanged.
    QCOMPARE(readTestFile(source + QStringLiteral("/a.txt")), QByteArray("alpha"));
}

void ArchiveBackendTest::slowProgramTimesOutOrIsCancelled()
{
    // A 7z that never answers.
    const QString folder = dir.filePath(QStringLiteral("path-slow"));
    QVERIFY(QDir().mkpath(folder));
    // exec lets sleep take the shell's place, so that ending the started process ends the sleep as
    // well and leaves no child behind.
    QVERIFY(writeFileContent(folder + QStringLiteral("/7z"), "#!/bin/sh\nexec sleep 30\n"));
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/7z"), QFile::ReadOwner | QFile::ExeOwner));
    // The folder stands first so that its 7z is found before the installed one. The system folders
    // stay on the path because the script needs sleep.
    const ScopedSearchPath path(folder + QStringLiteral(":/usr/bin:/bin"));
    Members members;
    QString error;
    ArchiveRunControl control;
    // 300 ms against a program that sleeps for 30 seconds: the limit has to end the call, and
    // x.zip need not exist, as the script does not look at its arguments.
    control.limits.listMs = 300;
    QVERIFY(!listArchive(QStringLiteral("x.zip"), &members, &error, control));
    QCOMPARE(error, QStringLiteral("7-Zip list timed out"));

    CancelFlag cancel(true);
    // The limits go back to their defaults so that the 300 ms from above cannot end this run. The
    // flag is set before the start, and the error has to say "Cancelled" and not that time ran
    // out.
    control.limits = {};
    control.cancel = &cancel;
    QVERIFY(!extractArchive(QStringLiteral("x.zip"), dir.filePath(QStringLiteral("never")), &error, control));
    QCOMPARE(error, QStringLiteral("Cancelled"));
}

void ArchiveBackendTest::tempFilesAreNewEachTime()
{
    const QString first = reserveKeptTempFile(QStringLiteral("ombrelayne-arc-left"), QStringLiteral("docs/readme.txt"));
    const QString second = reserveKeptTempFile(QStringLiteral("ombrelayne-arc-left"), QStringLiteral("docs/readme.txt"));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // The same prefix and member are passed both times, and the first file still exists, so a name
    // built from the arguments alone would come out twice and let one opened member overwrite
    // another.
    QVERIFY(first != second);
    QVERIFY(QFileInfo(first).fileName().startsWith(QLatin1String("ombrelayne-arc-left-")));
    QVERIFY(first.endsWith(QLatin1String(".txt")));
    QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(second));
    // The name takes no extension from a member without one; the folder above may hold dots.
    QVERIFY(!QFileInfo(reserveKeptTempFile(QStringLiteral("ombrelayne-member"), QStringLiteral("Makefile")))
                 .fileName()
                 .contains('.'));
}

// The guiless main sets up a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(ArchiveBackendTest)
#include "tst_archivebackend.moc"
