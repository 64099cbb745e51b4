#include "ArchiveFixtures.h"
#include "FullDisk.h"
#include "TestFiles.h"
#include "archive/engine/ArchiveBackend.h"
#include "archive/engine/ArchiveListing.h"
#include "archive/engine/ArchiveNames.h"
#include "core/FileSystemName.h"
#include "folder/ExtractFolder.h"
#include "folder/ExtractedTreeCheck.h"
#include "folder/FileOperations.h"
#include "folder/KeptTempFile.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <unistd.h>

using Members = ArchiveMembers;

namespace {

// How the archive tests reach the programs: as installed (7-Zip first), tar alone (no 7-Zip),
// or bsdtar as the only tar (its listing has the ls layout).
enum class Programs { SevenZip, TarAlone, BsdTarAlone };

// "key=size" for each member, sorted; a link adds "->" and its target text, or "->?" when the
// listing did not give it (or without targets: "->" alone, as 7-Zip gives a zip's or a 7z
// archive's links without them), a hard link "=>" and the file it shares; a stored name other
// than the key adds "(stored name)".
enum TargetsShown { WithTargets, WithoutTargets };
QString sortedText(const Members& members, TargetsShown targets = WithTargets)
{
    QStringList lines;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        QString line = it.key() + QLatin1Char('=') + QString::number(it.value().size);
        if (it.value().isLink && targets == WithoutTargets)
            line += QStringLiteral("->");
        else if (it.value().isLink)
            line += QStringLiteral("->") + (it.value().targetKnown ? fileSystemString(it.value().linkTarget) : "?");
        if (!it.value().hardLinkTo.isEmpty())
            line += QStringLiteral("=>") + it.value().hardLinkTo;
        if (it.value().storedName != it.key())
            line += QStringLiteral("(%1)").arg(it.value().storedName);
        lines << line;
    }
    lines.sort();
    return lines.join(QLatin1Char(' '));
}

// The members the real 7-Zip lists in the archive, read as the backend reads its listing; empty
// when 7-Zip cannot list it.
Members listedBy7Zip(const QString& archive)
{
    QProcess sevenZip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sevenZip.setProcessEnvironment(environment);
    sevenZip.start(QStringLiteral("7z"), {"l", "-slt", "--", archive});
    Members listed;
    if (!sevenZip.waitForFinished(60000) || sevenZip.exitCode() != 0)
        return listed;
    ArchiveListingReader reader(&listed);
    reader.read(sevenZip.readAllStandardOutput());
    reader.finish();
    return listed;
}

qint64 sizeOf(const Members& members, const QString& key)
{
    return members.contains(key) ? members.value(key).size : -1;
}

// What the reader makes of the output given whole, and given in pieces of every small size, cut
// inside lines and inside characters as a pipe may cut them: the same, or the first difference.
QString readInPieces(const QString& output)
{
    const QByteArray bytes = output.toUtf8();
    QString whole;
    for (qsizetype pieceSize : {bytes.size(), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7)}) {
        Members members;
        ArchiveListingReader reader(&members);
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
            reader.read(QByteArrayView(bytes).sliced(at, qMin(pieceSize, bytes.size() - at)));
        reader.finish();
        const QString text = sortedText(members);
        if (pieceSize == bytes.size())
            whole = text;
        else if (text != whole)
            return QStringLiteral("pieces of %1: %2").arg(pieceSize).arg(text);
    }
    return whole;
}

// A name as 7-Zip shows it: a line end as '_'.
QString shownBy7Zip(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char('_'));
}

// The file members bsdtar lists ("bsdtar -tf"), by their stored bytes: it prints a name whole, on
// one line, with C escapes ("\n", "\\", "\ooo") for what it will not print. Folders (a name
// ending in '/') are left out. Nothing when bsdtar cannot list the archive.
std::optional<QList<QByteArray>> namesListedByBsdtar(const QString& archive)
{
    QProcess bsdtar;
    bsdtar.start(QStringLiteral("bsdtar"), {"-tf", archive});
    if (!bsdtar.waitForFinished(60000) || bsdtar.exitStatus() != QProcess::NormalExit || bsdtar.exitCode() != 0)
        return std::nullopt;
    QList<QByteArray> names;
    for (const QByteArray& line : bsdtar.readAllStandardOutput().split('\n')) {
        QByteArray name;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) != '\\' || i + 1 >= line.size()) {
                name += line.at(i);
            } else if (line.at(i + 1) >= '0' && line.at(i + 1) <= '7' && i + 3 < line.size()) {
                name += char(line.mid(i + 1, 3).toInt(nullptr, 8));
                i += 3;
            } else {
                const char letter = line.at(++i);
                const QByteArray letters("abfnrtv");
                const QByteArray controls("\a\b\f\n\r\t\v");
                name += letters.contains(letter) ? controls.at(letters.indexOf(letter)) : letter;
            }
        }
        if (!name.isEmpty() && !name.endsWith('/'))
            names << name;
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The same zip with its end written in the ZIP64 form, as writers do past 65535 members or 4 GiB:
// the classic end record's fields say "see the ZIP64 record", which holds the real ones.
QByteArray asZip64(const QByteArray& zip)
{
    constexpr int kEndSize = 22;
    const QByteArray body = zip.first(zip.size() - kEndSize);
    const auto field = [&](int offset, int width) {
        quint64 value = 0;
        for (int k = width - 1; k >= 0; --k)
            value = value << 8 | uchar(zip.at(zip.size() - kEndSize + offset + k));
        return value;
    };
    const quint64 entries = field(10, 2);
    const quint64 directorySize = field(12, 4);
    const quint64 directoryAt = field(16, 4);
    // (value, width) in the order written: the ZIP64 end record, its locator, the classic end.
    const std::pair<quint64, int> fields[] = {
        {0x06064b50, 4}, {44, 8}, {45, 2}, {45, 2}, {0, 4}, {0, 4}, {entries, 8}, {entries, 8},
        {directorySize, 8}, {directoryAt, 8},
        {0x07064b50, 4}, {0, 4}, {quint64(body.size()), 8}, {1, 4},
        {0x06054b50, 4}, {0, 4}, {0xFFFF, 2}, {0xFFFF, 2}, {0xFFFFFFFF, 4}, {0xFFFFFFFF, 4}, {0, 2}};
    QByteArray tail;
    for (const auto& [value, width] : fields) {
        for (int k = 0; k < width; ++k)
            tail.append(char((value >> (8 * k)) & 0xFF));
    }
    return body + tail;
}

quint32 crcOfText(const QByteArray& text)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
}

} // namespace

Q_DECLARE_METATYPE(Programs)
Q_DECLARE_METATYPE(CraftedMember)

// The columns of a test that reaches the programs one way and opens an archive of one kind.
static void addProgramsAndArchiveColumns()
{
    QTest::addColumn<Programs>("programs");
    QTest::addColumn<QString>("archiveName");
}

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
    void zipListingGivesStoredCrcs_data();
    void zipListingGivesStoredCrcs();
    void namesTheLibraryReadsAlikeStayApart();

    void listsAndExtractsWithRealPrograms_data();
    void listsAndExtractsWithRealPrograms();
    void namesComeWholeWithRealPrograms_data();
    void namesComeWholeWithRealPrograms();
    void aMemberOpensAsItselfWithMembersBelowIt_data();
    void aMemberOpensAsItselfWithMembersBelowIt();
    void craftedArchivesListAsTheReferencePrograms_data();
    void craftedArchivesListAsTheReferencePrograms();
    void sevenZipListsAs7ZipDoes_data();
    void sevenZipListsAs7ZipDoes();
    void zipListsAs7ZipDoes_data();
    void zipListsAs7ZipDoes();
    void optionLikeNamesStayNames_data();
    void optionLikeNamesStayNames();
    void craftedArchiveStaysInside_data();
    void craftedArchiveStaysInside();
    void hardLinkOfAFileOutsideIsRemoved();
    void aHardLinkToAFileNotInTheArchiveIsListed();
    void encryptedContentIsLeftOutSayingSo_data();
    void encryptedContentIsLeftOutSayingSo();
    void memberStoredTwiceGivesItsLastCopy_data();
    void memberStoredTwiceGivesItsLastCopy();
    void memberPathLeadingOutIsRefused();
    void emptyArchiveSaysSo();
    void aCutPackedFileIsDamaged_data();
    void aCutPackedFileIsDamaged();
    void encryptedNamesAskForAPassword();
    void aFullDiskIsNamedAsTheSystemNamesIt();
    void aBadMemberCostsOnlyItself_data();
    void aBadMemberCostsOnlyItself();
    void unwritableTargetIsReported();
    void slowProgramTimesOutOrIsCancelled();
    void tempFilesAreNewEachTime();
    void killedExtractionIsRemovedAtTheNextStart();
    void leftoversOfEveryNameFormGo_data();
    void leftoversOfEveryNameFormGo();
    void fullExtractMakesOnlyFilesFoldersAndLinks();
    void aMemberLeftOutIsNamedWithItsReason_data();
    void aMemberLeftOutIsNamedWithItsReason();
    void cancelEndsTheReadingInsideAMember_data();
    void cancelEndsTheReadingInsideAMember();

private:
    // Sets PATH for one of the ways the programs are reached.
    std::unique_ptr<ScopedSearchPath> usePrograms(Programs programs);

    QTemporaryDir dir;
    QString tarAloneFolder;
    QString bsdTarFolder;
};

void ArchiveBackendTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(!find7Zip().isEmpty(), "7-Zip (7z) is needed on the search path");
    const QStringList compressors{QStringLiteral("gzip"), QStringLiteral("xz"), QStringLiteral("bzip2")};
    tarAloneFolder = dir.filePath(QStringLiteral("path-tar"));
    QVERIFY(makeProgramFolder(tarAloneFolder, QStringList{QStringLiteral("tar")} + compressors));
    bsdTarFolder = dir.filePath(QStringLiteral("path-bsdtar"));
    QVERIFY2(makeProgramFolder(bsdTarFolder, compressors, {{QStringLiteral("tar"), QStringLiteral("bsdtar")}}),
             "bsdtar (libarchive-tools) is needed");
}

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
    QTest::newRow("suffix of a folder only") << "dir.txt/blob" << false;
}

void ArchiveBackendTest::textLikeSuffix()
{
    QFETCH(QString, path);
    QFETCH(bool, text);
    QCOMPARE(isTextLikeSuffix(path), text);
}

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
    QTest::newRow("plain") << "a/b.txt" << true;
    QTest::newRow("dots inside a name") << "a..b/..c" << true;
    QTest::newRow("leading hyphen") << "-x.txt" << true;
    QTest::newRow("parent") << "../victim.txt" << false;
    QTest::newRow("parent inside") << "a/../../victim.txt" << false;
    QTest::newRow("parent with backslash") << "a\\..\\..\\v.txt" << false;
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
    QTest::newRow("below a MB") << qint64(1048575) << "1024.0 KB";
    QTest::newRow("one MB") << qint64(1048576) << "1.00 MB";
    QTest::newRow("2 GiB stays in MB") << qint64(2) * 1024 * 1024 * 1024 << "2048.00 MB";
    QTest::newRow("negative") << qint64(-5) << "-5 B";
}

void ArchiveBackendTest::fileSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // The point stays a point in a locale that writes a comma.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(formatFileSize(bytes), text);
    QLocale::setDefault(saved);
}

void ArchiveBackendTest::sevenZipListing_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("members");
    const QString header = QStringLiteral("\n7-Zip [64] 26.02\n\nListing archive: x.zip\n\n--\nPath = x.zip\n"
                                          "Type = zip\nPhysical Size = 545\n\n----------\n");
    QTest::newRow("header block is not a member, folders are not either")
        << header + "Path = a.txt\nFolder = -\nSize = 5\n\nPath = sub\nFolder = +\nSize = 0\n\n"
        << "a.txt=5";
    QTest::newRow("record without a size, last record without a blank line after it")
        << header + "Path = nosize.bin\nFolder = -\n\nPath = z/last.txt\nSize = 7" << "nosize.bin=0 z/last.txt=7";
    QTest::newRow("duplicate keeps the later size, a backslash stays in its name")
        << header + "Path = d.txt\nSize = 1\n\nPath = d.txt\nSize = 9\n\nPath = a\\b.txt\nSize = 2\n\nPath = a/b.txt\nSize = 3\n\n"
        << "a/b.txt=3 a\\b.txt=2 d.txt=9";
    QTest::newRow("runs of spaces and non-ASCII stay")
        << header + "Path = two  spaces é.txt\nSize = 3\n\n" << "two  spaces é.txt=3";
    QTest::newRow("links are members, their target text in the member")
        << header + "Path = lnk\nSize = 11\nAttributes = A lrwxrwxrwx\n\nPath = f\nSize = 2\nAttributes =  -rw-r--r--\n\n"
        << "f=2 lnk=11->?";
    QTest::newRow("7z folders are marked by their attributes alone")
        << header + "Path = d\nSize = 0\nAttributes = D drwxr-xr-x\n\nPath = w\nSize = 0\nAttributes = DA\n\n"
                    "Path = d/f\nSize = 3\nAttributes = A -rw-r--r--\n\n"
        << "d/f=3";
    QTest::newRow("a tar through 7-Zip: link targets given, a hard link shares its file or names none there")
        << header + "Path = l\nSize = 0\nSymbolic Link = /etc/passwd\nHard Link = \n\n"
                    "Path = h\nSize = 0\nSymbolic Link = \nHard Link = f\n\n"
                    "Path = f\nSize = 4\nSymbolic Link = \nHard Link = \n\n"
                    "Path = dangling\nSize = 0\nHard Link = nowhere\n\n"
        << "dangling=0=>nowhere f=4 h=4=>f l=11->/etc/passwd";
    QTest::newRow("names keep their blanks and a leading slash")
        << header + "Path =  a b \nSize = 1\n\nPath = /abs\nSize = 2\n\nPath = ./dot\nSize = 3\n\n"
        << " a b =1 /abs=2 dot=3(./dot)";
    QTest::newRow("windows line ends")
        << QString(header).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) + "Path = w.txt\r\nSize = 4\r\n\r\n"
        << "w.txt=4";
    QTest::newRow("a carriage return ending a name is the name's")
        << header + "Path = cr\r\nSize = 1\n\nPath = cr\nSize = 22\n\n" << "cr\r=1 cr=22";
    const QString commented = QStringLiteral("\n7-Zip [64] 26.02\n\nListing archive: x.rar\n\n--\nPath = x.rar\nType = Rar\n"
                                             "Comment = \n{\n");
    QTest::newRow("a comment imitating members adds none")
        << commented + "----------\nPath = INJECTED.txt\nSize = 12345\n\n}\n\n----------\nPath = a.txt\nSize = 1\n\n"
        << "a.txt=1";
    QTest::newRow("a comment closing its own braces adds none either")
        << commented + "}\n\n----------\nPath = ../../escape.txt\nSize = 9\n\n}\n\n----------\nPath = a.txt\nSize = 1\n\n"
        << "a.txt=1";
    QTest::newRow("output of another form lists nothing") << "Path = x\nSize = 1\n" << "";
}

void ArchiveBackendTest::sevenZipListing()
{
    QFETCH(QString, output);
    QFETCH(QString, members);
    QCOMPARE(readInPieces(output), members);
}

void ArchiveBackendTest::listsAndExtractsWithRealPrograms_data()
{
    addProgramsAndArchiveColumns();
    QTest::newRow("7-Zip, zip") << Programs::SevenZip << "t.zip";
    QTest::newRow("7-Zip, 7z") << Programs::SevenZip << "t.7z";
    QTest::newRow("7-Zip present, tar.gz through tar") << Programs::SevenZip << "t.tar.gz";
    QTest::newRow("tar alone, tar") << Programs::TarAlone << "t.tar";
    QTest::newRow("tar alone, tar.xz") << Programs::TarAlone << "t.tar.xz";
    QTest::newRow("no 7-Zip, zip") << Programs::TarAlone << "t.zip";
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
    const QStringList names{"a.txt", "docs", "glob*[x].txt", "back\\slash.md"};
    const QString archive = source + QLatin1Char('/') + archiveName;
    const bool tarKind = archiveName.contains(QLatin1String(".t"));
    QVERIFY(tarKind ? packWithTar(source, archive, names) : packWith7Zip(source, archive, names));

    const auto path = usePrograms(programs);
    Members members;
    QString error = QStringLiteral("before");
    const bool listed = listArchive(archive, &members, &error);
    QVERIFY2(listed, qPrintable(error));
    // A backslash is part of a name in a tar or a 7z archive; in a zip libarchive reads one as a
    // separator, and the name is then what it lists and extracts.
    const QString backslashName = archiveName.endsWith(QLatin1String(".zip")) ? QStringLiteral("back/slash.md")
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
        const QString stored = member == backslashName ? QStringLiteral("back\\slash.md") : member;
        QCOMPARE(readTestFile(target), readTestFile(source + QLatin1Char('/') + stored));
    }

    const QString whole = dir.filePath(QStringLiteral("whole-") + QTest::currentDataTag());
    QStringList removed;
    QVERIFY2(extractArchive(archive, whole, &error, {}, &removed), qPrintable(error));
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
    environment.insert(QStringLiteral("TAR_OPTIONS"), QStringLiteral("--quoting-style=escape"));
    process.setProcessEnvironment(environment);
    process.start(tarKind ? QStringLiteral("tar") : QStringLiteral("7z"),
                  tarKind ? QStringList{QStringLiteral("tvf"), archive}
                          : QStringList{QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"), archive});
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
    const QPair<QByteArray, QByteArray> link{"lnk", "../../outside text"};
    QString expected;
    if (tarKind) {
        files << qMakePair(QByteArray("./dot.txt"), QByteArray("dot")) << qMakePair(QByteArray("/abs/x.txt"), QByteArray("abs"))
              << qMakePair(QByteArray("lat\xe9.txt"), QByteArray("l"));
        QList<CraftedMember> members;
        for (const auto& [name, content] : files)
            members.append({name, content, {}});
        members.append({link.first, {}, link.second});
        members.append({"hard.txt", {}, "sp -> ace.txt", true});
        const QByteArray tar = craftTar(members);
        QVERIFY(writeFileContent(archiveName.endsWith(QLatin1String(".gz")) ? place + "/crafted.tar" : archive, tar));
        if (archiveName.endsWith(QLatin1String(".gz")))
            QVERIFY(runIn(place, QStringLiteral("gzip"), {"--", "crafted.tar"}));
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
        QVERIFY(runIn(source, QStringLiteral("7z"), {"a", "-bd", "-snl", "--", archive, "."}));
        expected = QStringLiteral("a\nb=1 a_b=3 evil\n-rw-r--r-- root/root 999 2026-01-01 00:00 injected.txt=4 ");
    }
    expected += QStringLiteral("lnk=18->../../outside text new\nline.txt=2 sp -> ace.txt=5");

    const int reference = referenceCount(place, archiveName, tarKind);
    const auto path = usePrograms(programs);
    Members members;
    QString error;
    QVERIFY2(listArchive(archive, &members, &error), qPrintable(error));
    QCOMPARE(sortedText(members), expected);
    // The reference programs see as many members; a line end in a name only adds to their count.
    QVERIFY2(reference >= members.size(), qPrintable(QString::number(reference)));

    files << link;
    if (tarKind)
        files << qMakePair(QByteArray("hard.txt"), QByteArray("arrow"));
    for (const auto& [name, content] : std::as_const(files)) {
        const QString key = normalizeArchivePath(fileSystemString(name));
        QVERIFY2(members.contains(key), qPrintable(key));
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"));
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

// Archives that trip a reader of the programs' text: each lists, through the library, what the
// reference programs show, with names whole, and each member opens with its own content.
void ArchiveBackendTest::craftedArchivesListAsTheReferencePrograms_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QByteArray>("crafted"); // the archive's bytes; empty: made by `command`
    QTest::addColumn<QByteArrayList>("tree"); // files to make for `command`, each with its name as content
    QTest::addColumn<QString>("command");     // run by sh in the tree's folder, the archive one above
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("references"); // which reference programs name the members whole
    constexpr int SevenZip = 1;
    constexpr int BsdTar = 2;
    const auto file = craftedFile;
    CraftedMember owned = file("owned.txt", "abc");
    owned.owner = "domain users";
    QTest::newRow("tar: owner and group names with a space")
        << "owned.tar" << craftTar({owned, file("after.txt", "zz")}) << QByteArrayList() << QString()
        << "after.txt=2 owned.txt=3" << (SevenZip | BsdTar);
    CraftedMember late = file("late.txt", "late");
    late.modified = 253402300800LL + 400LL * 86400; // in the year 10001
    QTest::newRow("tar: a date after the year 9999")
        << "late.tar" << craftTar({late, file("next one.txt", "n")}) << QByteArrayList() << QString()
        << "late.txt=4 next one.txt=1" << (SevenZip | BsdTar);
    QTest::newRow("zip: control characters in names, a comment that imitates listing lines")
        << "comment.zip"
        << craftZip({file("tab\there.txt", "1"), file("real.txt", "22")},
                    "}\n\n----------\nPath = INJECTED.txt\nSize = 12345\n\n----------\nPath = ../../escape.txt\n"
                    "Size = 9\n\n")
        << QByteArrayList() << QString() << "real.txt=2 tab\there.txt=1" << (SevenZip | BsdTar);
    QTest::newRow("zip: a name ending in CR beside the same name without it")
        << "cr.zip" << craftZip({file("same.txt\r", "1"), file("same.txt", "22")}) << QByteArrayList() << QString()
        << "same.txt\r=1 same.txt=2" << (SevenZip | BsdTar);
    QTest::newRow("xz: a single file") << "note.txt.xz" << QByteArray() << QByteArrayList{"note.txt"}
                                       << "xz -c note.txt > ../note.txt.xz" << "note.txt=8" << 0;
    QTest::newRow("bz2: a single file") << "note.txt.bz2" << QByteArray() << QByteArrayList{"note.txt"}
                                        << "bzip2 -c note.txt > ../note.txt.bz2" << "note.txt=8" << 0;
    QTest::newRow("gz: a single file named as gzip kept it")
        << "renamed.gz" << QByteArray() << QByteArrayList{"note.txt"} << "gzip -c note.txt > ../renamed.gz"
        << "note.txt=8" << SevenZip;
    // A packed text is one file whatever its lines look like: never a list of the names it holds.
    QTest::newRow("gz: a text of names, no name kept")
        << "requirements.txt.gz" << QByteArray() << QByteArrayList{"requirements.txt"}
        << "printf 'numpy\\nscipy\\npandas\\n' > requirements.txt && gzip -nc requirements.txt > "
           "../requirements.txt.gz"
        << "requirements.txt=19" << SevenZip;
    QTest::newRow("xz: a text of names")
        << "names.txt.xz" << QByteArray() << QByteArrayList{"names.txt"}
        << "printf 'numpy\\nscipy\\nrequests\\n' > names.txt && xz -c names.txt > ../names.txt.xz"
        << "names.txt=21" << 0;
    QTest::newRow("bz2: a text of settings") << "set.conf.bz2" << QByteArray() << QByteArrayList{"set.conf"}
                                             << "printf 'a type=file\\nb size=3\\n' > set.conf && bzip2 -c "
                                                "set.conf > ../set.conf.bz2"
                                             << "set.conf=21" << 0;
    QTest::newRow("gz: a tar without a tar's name stays a tar")
        << "backup.gz" << QByteArray() << QByteArrayList{"note.txt"} << "tar cf - note.txt | gzip -c > ../backup.gz"
        << "note.txt=8" << BsdTar;
    // A packed disk or ISO image begins with zeros: they are its data, never the end of a tar.
    QTest::newRow("gz: an image that begins with 1 KiB of zeros")
        << "disk.img.gz" << QByteArray() << QByteArrayList{"disk.img"}
        << "{ head -c 1024 /dev/zero; printf 'hello\\n'; } > disk.img && gzip -nc disk.img > ../disk.img.gz"
        << "disk.img=1030" << SevenZip;
    QTest::newRow("xz: an image that begins with one block of zeros")
        << "disk.img.xz" << QByteArray() << QByteArrayList{"disk.img"}
        << "{ head -c 512 /dev/zero; printf 'HELLO'; } > disk.img && xz -c disk.img > ../disk.img.xz"
        << "disk.img=517" << 0;
    QTest::newRow("bz2: an image of zeros alone")
        << "zeros.iso.bz2" << QByteArray() << QByteArrayList{"zeros.iso"}
        << "head -c 20480 /dev/zero > zeros.iso && bzip2 -c zeros.iso > ../zeros.iso.bz2" << "zeros.iso=20480" << 0;
    const QString oddTree = fileSystemString("d\xff/x.txt") + QStringLiteral("=5");
    QTest::newRow("7z: a folder whose name is not UTF-8")
        << "odd.7z" << QByteArray() << QByteArrayList{"d\xff/x.txt"} << "7z a -bd ../odd.7z . > /dev/null" << oddTree
        << SevenZip;
    QTest::newRow("zip: the same tree") << "odd.zip" << QByteArray() << QByteArrayList{"d\xff/x.txt"}
                                        << "zip -qr ../odd.zip ." << oddTree << (SevenZip | BsdTar);
}

void ArchiveBackendTest::craftedArchivesListAsTheReferencePrograms()
{
    QFETCH(QString, archiveName);
    QFETCH(QByteArray, crafted);
    QFETCH(QByteArrayList, tree);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QFETCH(int, references);
    QTemporaryDir place;
    const QString archive = place.filePath(archiveName);
    if (command.isEmpty()) {
        QVERIFY(writeFileContent(archive, crafted));
    } else {
        const QByteArray folder = QFile::encodeName(place.filePath(QStringLiteral("tree")));
        for (const QByteArray& name : std::as_const(tree)) {
            const QByteArray path = folder + '/' + name;
            for (qsizetype slash = folder.size(); slash >= 0; slash = path.indexOf('/', slash + 1))
                ::mkdir(path.first(slash).constData(), 0755);
            QVERIFY(writeByteNamedFile(path, name.mid(name.lastIndexOf('/') + 1)));
        }
        QVERIFY(runIn(QFile::decodeName(folder), QStringLiteral("sh"), {"-c", command}));
        // Qt cannot remove a name that is not UTF-8.
        QVERIFY(removePath(fileSystemString(folder)));
    }
    Members members;
    QString error;
    QVERIFY2(listArchive(archive, &members, &error), qPrintable(error));
    QCOMPARE(sortedText(members), expected);
    if (references & 1)
        QCOMPARE(shownBy7Zip(sortedText(members, WithoutTargets)), sortedText(listedBy7Zip(archive), WithoutTargets));
    if (references & 2) {
        QList<QByteArray> stored;
        for (const ArchiveMember& member : std::as_const(members))
            stored << fileSystemBytes(member.storedName);
        std::sort(stored.begin(), stored.end());
        QCOMPARE(namesListedByBsdtar(archive), std::optional<QList<QByteArray>>(stored));
    }
    // Each member opens as itself: its own size, not another member's; and no folder is left
    // beside it, whatever bytes its name holds.
    const QDir temp(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    const QStringList extractFolders{QStringLiteral("*ombrelayne-extract-*")};
    const QStringList before = temp.entryList(extractFolders, QDir::AllEntries | QDir::Hidden);
    for (const ArchiveMember& member : std::as_const(members)) {
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"));
        QVERIFY2(extractArchiveMember(archive, member, target, &error), qPrintable(error));
        QCOMPARE(readTestFile(target).size(), member.size);
        QFile::remove(target);
    }
    QCOMPARE(temp.entryList(extractFolders, QDir::AllEntries | QDir::Hidden), before);
    // The whole archive extracts to the same members, each with its content.
    const QString whole = place.filePath(QStringLiteral("whole"));
    QVERIFY2(extractArchive(archive, whole, &error), qPrintable(error));
    for (const ArchiveMember& member : std::as_const(members)) {
        struct stat made {};
        const QByteArray path = fileSystemBytes(whole + QLatin1Char('/') + pathBelowFolder(member.storedName));
        QVERIFY2(::lstat(path.constData(), &made) == 0, path.constData());
        QCOMPARE(qint64(made.st_size), member.size);
    }
    QVERIFY(removePath(whole));
}

// The library lists a 7z archive as 7-Zip does, however the archive packs its members: sizes of
// files sharing one packed stream, empty files, folders, links, a filter chain of several coders.
void ArchiveBackendTest::sevenZipListsAs7ZipDoes_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("packed as one stream") << QStringList();
    QTest::newRow("stored") << QStringList{"-mx=0"};
    QTest::newRow("a stream for each file") << QStringList{"-ms=off"};
    QTest::newRow("header not packed") << QStringList{"-mhc=off"};
    QTest::newRow("a chain of coders") << QStringList{"-mf=BCJ2"};
}

void ArchiveBackendTest::sevenZipListsAs7ZipDoes()
{
    QFETCH(QStringList, switches);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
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
    const QString archive = dir.filePath(QStringLiteral("s.7z"));
    QVERIFY(runIn(source, QStringLiteral("7z"), QStringList{"a", "-bd", "-snl"} + switches + QStringList{"--", archive, "."}));
    Members own;
    QString error;
    QVERIFY2(listArchive(archive, &own, &error), qPrintable(error));
    const Members listed = listedBy7Zip(archive);
    QVERIFY(listed.size() >= 8);
    QCOMPARE(sortedText(own, WithoutTargets), sortedText(listed, WithoutTargets));
}

// The library lists a zip as 7-Zip does: names, sizes, links, and folders left out as 7-Zip tells
// them on each system.
void ArchiveBackendTest::zipListsAs7ZipDoes_data()
{
    QTest::addColumn<int>("made"); // 0: by 7-Zip from a tree, else crafted from the members
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<int>("host");
    QTest::addColumn<QList<quint32>>("attributes"); // one per name; 0: a Unix file's mode
    QTest::addColumn<bool>("utf8");
    const QList<quint32> none;
    QTest::newRow("made by 7-Zip: files, folders, a link, names beyond ASCII")
        << 0 << QList<QByteArray>() << 3 << none << true;
    QTest::newRow("names 7-Zip shows as stored") << 1
        << QList<QByteArray>{"/abs/x", "./dot/y", "a/../b", "c//d", "folder/"} << 3
        << QList<quint32>{0, 0, 0, 0, 040755u << 16} << false;
    QTest::newRow("a Unix mode tells folders and links") << 1
        << QList<QByteArray>{"dir", "link", "file"} << 3
        << QList<quint32>{040755u << 16, 0120777u << 16, (0100644u << 16) | 0x10} << false;
    QTest::newRow("DOS attributes") << 1 << QList<QByteArray>{"dir", "file", "mode", "slash/"} << 0
                                                    << QList<quint32>{0x10, 0x20, 040755u << 16, 0x20} << false;
    QTest::newRow("UTF-8 names where the entry says so") << 1 << QList<QByteArray>{"caf\xc3\xa9\xe2\x82\xac"} << 3
                                                         << none << true;
}

void ArchiveBackendTest::zipListsAs7ZipDoes()
{
    QFETCH(int, made);
    QFETCH(QList<QByteArray>, names);
    QFETCH(int, host);
    QFETCH(QList<quint32>, attributes);
    QFETCH(bool, utf8);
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
            member.content = QByteArray(int(k + 1), 'x');
            member.zipHost = host;
            member.zipAttributes = attributes.value(k);
            member.zipUtf8Name = utf8;
            members << member;
        }
        QVERIFY(writeFileContent(archive, craftZip(members)));
    }
    Members own;
    QString error;
    QVERIFY2(listArchive(archive, &own, &error), qPrintable(error));
    const Members listed = listedBy7Zip(archive);
    QVERIFY(!listed.isEmpty());
    QCOMPARE(sortedText(own, WithoutTargets), sortedText(listed, WithoutTargets));
}

void ArchiveBackendTest::optionLikeNamesStayNames_data()
{
    addProgramsAndArchiveColumns();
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
    QDir::setCurrent(source);
    Members members;
    QString error;
    const bool listed = listArchive(archiveName, &members, &error);
    QString contents;
    for (const QString& member : {QStringLiteral("-x.txt"), QStringLiteral("@l")}) {
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"), member);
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
    QVERIFY(writeTree(place, {{"victim.txt", "original"}}));
    const QString victim = place + QStringLiteral("/victim.txt");
    const QString archive = place + QStringLiteral("/evil.tar");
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
    extractArchive(archive, out, &error);
    QCOMPARE(readTestFile(victim), QByteArray("original"));
    // No name below the folder is another name of the victim.
    struct stat victimInfo;
    QCOMPARE(::stat(QFile::encodeName(victim).constData(), &victimInfo), 0);
    QCOMPARE(int(victimInfo.st_nlink), 1);
    QCOMPARE(readTestFile(out + QStringLiteral("/ok.txt")), QByteArray("ok"));
    // Whatever the program left, no link below the folder leads out of it or above itself.
    QDirIterator it(out, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString root = QFileInfo(out).canonicalFilePath();
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (!entry.isSymLink())
            continue;
        const QString landing = entry.canonicalFilePath();
        QVERIFY2(landing.startsWith(root + QLatin1Char('/')), qPrintable(entry.filePath() + " -> " + landing));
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
    const auto hardLink = [](const QString& from, const QString& name) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(name).constData()) == 0;
    };
    QVERIFY(hardLink(place + QStringLiteral("/victim.txt"), tree + QStringLiteral("/sub/victim-too.txt")));
    QVERIFY(hardLink(place + QStringLiteral("/victim.txt"), tree + QStringLiteral("/victim-again.txt")));
    QVERIFY(hardLink(tree + QStringLiteral("/a.txt"), tree + QStringLiteral("/sub/a-twin.txt")));

    QStringList removed = removeLinksLeadingOutside(tree);
    removed.sort();
    QCOMPARE(removed, QStringList({QStringLiteral("sub/victim-too.txt"), QStringLiteral("victim-again.txt")}));
    QCOMPARE(readTestFile(place + QStringLiteral("/victim.txt")), QByteArray("original"));
    // Names that stay inside are kept, whether one file has one name or two.
    QCOMPARE(readTestFile(tree + QStringLiteral("/a.txt")), QByteArray("alpha"));
    QCOMPARE(readTestFile(tree + QStringLiteral("/sub/a-twin.txt")), QByteArray("alpha"));
    QCOMPARE(readTestFile(tree + QStringLiteral("/sub/keep.txt")), QByteArray("keep"));
}

// A tar made of part of a tree may hold a hard link whose file it does not hold: bsdtar and
// 7-Zip list it, empty, and so does the listing; opening it says which file is missing.
void ArchiveBackendTest::aHardLinkToAFileNotInTheArchiveIsListed()
{
    QTemporaryDir place;
    CraftedMember link{"link", {}, "outside.txt"};
    link.hardLink = true;
    const QString archive = place.filePath(QStringLiteral("part.tar"));
    QVERIFY(writeFileContent(archive, craftTar({craftedFile("file.txt", "hello"), link})));
    Members members;
    QString error;
    QVERIFY2(listArchive(archive, &members, &error), qPrintable(error));
    QCOMPARE(sortedText(members), QStringLiteral("file.txt=5 link=0=>outside.txt"));
    QCOMPARE(namesListedByBsdtar(archive), std::optional<QList<QByteArray>>({"file.txt", "link"}));
    QCOMPARE(sortedText(listedBy7Zip(archive)), sortedText(members));
    const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"));
    QVERIFY(!extractArchiveMember(archive, members.value(QStringLiteral("link")), target, &error));
    QVERIFY2(error.contains(QLatin1String("outside.txt")), qPrintable(error));
    QFile::remove(target);
}

void ArchiveBackendTest::encryptedContentIsLeftOutSayingSo_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QString>("command"); // run by sh in a folder holding plain.txt and s.txt, the archive one above
    QTest::addColumn<bool>("extracted");
    QTest::addColumn<QStringList>("files");    // what the full extraction made
    QTest::addColumn<QStringList>("leftOut"); // the members it left out, or the failure, in parts
    const QString encrypted = QStringLiteral("encrypted; Ombrelayne opens no member that needs a password");
    QTest::newRow("zip: one member of two encrypted")
        << "m.zip" << "zip -q ../m.zip plain.txt && zip -q -P pw ../m.zip s.txt" << true << QStringList{"plain.txt"}
        << QStringList{"s.txt (" + encrypted + ")"};
    QTest::newRow("7z: the contents encrypted")
        << "d.7z" << "7z a -bd -psecret ../d.7z plain.txt s.txt > /dev/null" << true << QStringList()
        << QStringList{"plain.txt (" + encrypted + ")", "s.txt (" + encrypted + ")"};
    QTest::newRow("7z: the names encrypted, said plainly")
        << "n.7z" << "7z a -bd -mhe=on -psecret ../n.7z plain.txt s.txt > /dev/null" << false << QStringList()
        << QStringList{"The archive's file names are encrypted: it cannot be listed without its password"};
}

// An encrypted member is left out of a full extraction with its reason, and the others are
// extracted; an archive whose names are encrypted says so, not what 7-Zip says when nobody
// answers its question for a password.
void ArchiveBackendTest::encryptedContentIsLeftOutSayingSo()
{
    QFETCH(QString, archiveName);
    QFETCH(QString, command);
    QFETCH(bool, extracted);
    QFETCH(QStringList, files);
    QFETCH(QStringList, leftOut);
    QTemporaryDir place;
    const QString tree = place.filePath(QStringLiteral("tree"));
    QVERIFY(writeTree(tree, {{"plain.txt", "plain"}, {"s.txt", "secret"}}));
    QVERIFY(runIn(tree, QStringLiteral("sh"), {"-c", command}));
    const QString archive = place.filePath(archiveName);
    const QString whole = place.filePath(QStringLiteral("whole"));
    QString error;
    QStringList skipped;
    QVERIFY2(extractArchive(archive, whole, &error, {}, nullptr, &skipped) == extracted, qPrintable(error));
    const QString told = extracted ? skipped.join(QStringLiteral(", ")) : error;
    for (const QString& part : std::as_const(leftOut))
        QVERIFY2(told.contains(part), qPrintable(told));
    QCOMPARE(QDir(whole).entryList(QDir::Files), files);
    // The quick list opens no encrypted member either, and says why.
    Members members;
    if (extracted && listArchive(archive, &members, &error)) {
        const QString target = reserveKeptTempFile(QStringLiteral("ombrelayne-test"));
        QVERIFY(!extractArchiveMember(archive, members.value(QStringLiteral("s.txt")), target, &error));
        QVERIFY2(error.contains(QLatin1String("encrypted")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(target) || QFileInfo(target).size() == 0);
        QFile::remove(target);
    }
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
        Members members;
        addArchiveMember(&members, "stale", 0, false);
        QString error;
        QVERIFY(!listArchive(archive, &members, &error));
        QVERIFY(members.isEmpty());
        // 7-Zip may refuse an empty tar outright; either way the text is not blank.
        QVERIFY(!error.isEmpty());
    }
}

// A packed file cut short is damaged, in the library's words, wherever it is cut: never an
// archive without files, never a size read from the bytes where the cut fell.
void ArchiveBackendTest::aCutPackedFileIsDamaged_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QString>("pack"); // makes `archiveName` from a file "data" of random bytes
    QTest::addColumn<int>("keptBytes");
    QTest::newRow("gz cut within its first half") << "data.gz" << "gzip -c data" << 20000;
    QTest::newRow("gz cut before its tail") << "data.gz" << "gzip -c data" << 44990;
    QTest::newRow("xz cut") << "data.xz" << "xz -c data" << 20000;
    QTest::newRow("bz2 cut") << "data.bz2" << "bzip2 -c data" << 20000;
    QTest::newRow("tar.gz cut") << "data.tar.gz" << "tar cf - data | gzip -c" << 20000;
    QTest::newRow("tar.gz cut in its second member, far in")
        << "data.tar.gz" << "head -c 600000 /dev/urandom > more && tar cf - data more | gzip -c" << 400000;
    QTest::newRow("xz cut far in") << "data.xz" << "head -c 400000 /dev/urandom | xz -c" << 300000;
}

void ArchiveBackendTest::aCutPackedFileIsDamaged()
{
    QFETCH(QString, archiveName);
    QFETCH(QString, pack);
    QFETCH(int, keptBytes);
    QTemporaryDir place;
    const QString archive = place.filePath(archiveName);
    QVERIFY(runIn(place.path(), QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("head -c 45004 /dev/urandom > data && %1 | head -c %2 > %3")
                                             .arg(pack, QString::number(keptBytes), archiveName)}));
    for (Programs programs : {Programs::SevenZip, Programs::TarAlone}) {
        const auto path = usePrograms(programs);
        Members members;
        QString error;
        QVERIFY(!listArchive(archive, &members, &error));
        QVERIFY(members.isEmpty());
        QVERIFY2(error.contains(QLatin1String("damaged")), qPrintable(error));
        QVERIFY2(!error.contains(QLatin1String("holds no files")), qPrintable(error));
        const QString whole = place.filePath(QStringLiteral("whole"));
        QVERIFY(!extractArchive(archive, whole, &error));
        QVERIFY2(error.contains(QLatin1String("damaged")), qPrintable(error));
        QVERIFY(removePath(whole));
    }
}

// A 7z whose names are encrypted cannot be listed without its password: the listing fails at
// once, without waiting on a question nobody can answer, and says it is the password.
void ArchiveBackendTest::encryptedNamesAskForAPassword()
{
    const QString folder = dir.filePath(QStringLiteral("encrypted-names"));
    QVERIFY(writeTree(folder, {{"secret.txt", "hidden"}}));
    const QString archive = folder + QStringLiteral("/names.7z");
    QVERIFY(runIn(folder, QStringLiteral("7z"),
                  {QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-pwhisper"), QStringLiteral("-mhe=on"),
                   QStringLiteral("--"), archive, QStringLiteral("secret.txt")}));
    Members members;
    QString error;
    QVERIFY(!listArchive(archive, &members, &error));
    QVERIFY(members.isEmpty());
    QVERIFY2(error.contains(QStringLiteral("password")), qPrintable(error));
}

// An extraction that runs out of room says why in the system's words, not only "Write failed".
void ArchiveBackendTest::aFullDiskIsNamedAsTheSystemNamesIt()
{
    const QString archive = makeArchive(dir, QStringLiteral("too-big"), QStringLiteral("tar"),
                                        {{"big.bin", QByteArray(256 * 1024, 'z')}});
    QVERIFY(!archive.isEmpty());
    FullDisk disk;
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    const QString target = disk.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(disk.fill());
    QString error;
    const bool extracted = extractArchive(archive, target, &error);
    disk.release();
    QVERIFY(!extracted);
    QVERIFY2(error.contains(disk.writeFailure()), qPrintable(error));
}

void ArchiveBackendTest::aBadMemberCostsOnlyItself_data()
{
    QTest::addColumn<QList<CraftedMember>>("bad");
    QTest::addColumn<QString>("leftOut");
    QTest::newRow("a hard link to a file not there")
        << QList<CraftedMember>{{"orphan.txt", {}, "absent.txt", true}} << QStringLiteral("orphan.txt (");
    QTest::newRow("a hard link to a link's name")
        << QList<CraftedMember>{{"pointer", {}, "before.txt"}, {"twin.txt", {}, "pointer/none", true}}
        << QStringLiteral("twin.txt (");
}

// A member that cannot be written is left out with its reason, and every other member is still
// extracted, as bsdtar does.
void ArchiveBackendTest::aBadMemberCostsOnlyItself()
{
    QFETCH(QList<CraftedMember>, bad);
    QFETCH(QString, leftOut);
    const QString archive = dir.filePath(QStringLiteral("bad-member-%1.tar").arg(QTest::currentDataTag()).replace(' ', '-'));
    QList<CraftedMember> members{{"before.txt", "first", {}}};
    members += bad;
    members << CraftedMember{"after.txt", "last", {}};
    QVERIFY(writeFileContent(archive, craftTar(members)));
    QTemporaryDir whole;
    QString error;
    QStringList skipped;
    QVERIFY2(extractArchive(archive, whole.path(), &error, {}, nullptr, &skipped), qPrintable(error));
    QCOMPARE(readTestFile(whole.filePath("before.txt")), QByteArray("first"));
    QCOMPARE(readTestFile(whole.filePath("after.txt")), QByteArray("last"));
    QCOMPARE(skipped.size(), 1);
    QVERIFY2(skipped.first().startsWith(leftOut), qPrintable(skipped.first()));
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
        QVERIFY(!error.isEmpty());
    }
    const auto path = usePrograms(Programs::TarAlone);
    QString error;
    QVERIFY(!extractArchiveMember(archive, QStringLiteral("a.txt"), target, &error));
    QCOMPARE(error, QStringLiteral("Cannot write temp file"));
    QCOMPARE(readTestFile(source + QStringLiteral("/a.txt")), QByteArray("alpha"));
}

void ArchiveBackendTest::slowProgramTimesOutOrIsCancelled()
{
    // A 7z that never answers.
    const QString folder = dir.filePath(QStringLiteral("path-slow"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFileContent(folder + QStringLiteral("/7z"), "#!/bin/sh\nexec sleep 30\n"));
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/7z"), QFile::ReadOwner | QFile::ExeOwner));
    const ScopedSearchPath path(folder + QStringLiteral(":/usr/bin:/bin"));
    // What the library cannot read goes to 7-Zip.
    const QString unreadable = dir.filePath(QStringLiteral("x.rar"));
    QVERIFY(writeFileContent(unreadable, "Rar! of no kind the library knows"));
    Members members;
    QString error;
    ArchiveRunControl control;
    control.limits.listMs = 300;
    QVERIFY(!listArchive(unreadable, &members, &error, control));
    QCOMPARE(error, QStringLiteral("7-Zip list timed out"));

    CancelFlag cancel(true);
    control.limits = {};
    control.cancel = &cancel;
    QVERIFY(!extractArchive(unreadable, dir.filePath(QStringLiteral("never")), &error, control));
    QCOMPARE(error, QStringLiteral("Cancelled"));
}

void ArchiveBackendTest::tempFilesAreNewEachTime()
{
    const QString first = reserveKeptTempFile(QStringLiteral("ombrelayne-arc-left"), QStringLiteral("docs/readme.txt"));
    const QString second = reserveKeptTempFile(QStringLiteral("ombrelayne-arc-left"), QStringLiteral("docs/readme.txt"));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(first != second);
    QVERIFY(QFileInfo(first).fileName().startsWith(QLatin1String("ombrelayne-arc-left-")));
    QVERIFY(first.endsWith(QLatin1String(".txt")));
    QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(second));
    // The name takes no extension from a member without one; the folder above may hold dots.
    QVERIFY(!QFileInfo(reserveKeptTempFile(QStringLiteral("ombrelayne-member"), QStringLiteral("Makefile")))
                 .fileName()
                 .contains('.'));
}

// A run killed in the middle of a full extraction leaves its folder; the next start removes it,
// whatever its names and folders' permissions, and only it: not a folder of a run still going,
// nor one of another name.
void ArchiveBackendTest::killedExtractionIsRemovedAtTheNextStart()
{
    QTemporaryDir place;
    const QString parent = place.filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(parent));
    // The archive comes through a pipe the test holds open: the extraction writes what it was
    // given and then waits for the rest, which never comes.
    const QByteArray pipe = QFile::encodeName(place.filePath(QStringLiteral("feed.tar")));
    QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
    const int feed = ::open(pipe.constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(feed >= 0);
    const QByteArray tar = craftTar({{"d\xff.txt", "first", {}}, {"second.bin", QByteArray(20000, 's'), {}}});
    const QByteArray head = tar.first(3 * 512 + 10000);
    QCOMPARE(::write(feed, head.constData(), size_t(head.size())), ssize_t(head.size()));
    QProcess child;
    child.start(QStringLiteral(ARCHIVE_EXTRACT_CHILD), {QFile::decodeName(pipe), parent});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(60000));
    const QString folder = QString::fromLocal8Bit(child.readLine()).trimmed();
    QVERIFY2(QFileInfo(folder).fileName().startsWith(QLatin1String("ombrelayne-extract-")), qPrintable(folder));
    const QByteArray second = QFile::encodeName(folder) + "/second.bin";
    struct stat info;
    QTRY_VERIFY_WITH_TIMEOUT(::lstat(second.constData(), &info) == 0, 60000);
    QVERIFY(::kill(pid_t(child.processId()), SIGKILL) == 0);
    QVERIFY(child.waitForFinished(60000));
    ::close(feed);
    // What the killed run left: its files, and a folder closed to writing as an archive may make.
    QVERIFY(::lstat((QFile::encodeName(folder) + "/d\xff.txt").constData(), &info) == 0);
    QVERIFY(writeTree(folder, {{"locked/inner.txt", "x"}}));
    QVERIFY(::chmod(QFile::encodeName(folder + QStringLiteral("/locked")).constData(), 0555) == 0);
    // A run still going, and a folder of another name with the dead run's number.
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
    const QString live = parent + QStringLiteral("/ombrelayne-extract-%1-abcdef").arg(running.processId());
    const QString other = parent + QStringLiteral("/other-extract-%1-abcdef").arg(child.processId());
    QVERIFY(QDir().mkpath(live) && QDir().mkpath(other));

    QCOMPARE(removeLeftoverTempEntries(parent), 1);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(live));
    QVERIFY(QFileInfo::exists(other));
    running.kill();
    running.waitForFinished();
}

void ArchiveBackendTest::leftoversOfEveryNameFormGo_data()
{
    QTest::addColumn<QString>("form"); // %1: the process id
    QTest::addColumn<bool>("folder");
    QTest::newRow("a member of the left archive") << "ombrelayne-arc-left-%1-aB3dE9.txt" << false;
    QTest::newRow("a member of the right archive") << "ombrelayne-arc-right-%1-aB3dE9" << false;
    QTest::newRow("a git blob") << "ombrelayne-git-%1-aB3dE9.cpp" << false;
    QTest::newRow("an SFTP fetch") << "ombrelayne-scp-%1-aB3dE9" << false;
    QTest::newRow("a link's text") << "ombrelayne-link-remote-%1-aB3dE9" << false;
    QTest::newRow("a browsed member's folder") << "ombrelayne-member-%1-aB3dE9" << true;
    QTest::newRow("an extract folder") << "ombrelayne-extract-%1-aB3dE9" << true;
    QTest::newRow("a member's partial file, its writer killed")
        << ".ombrelayne-arc-left-%1-aB3dE9.bin.0k2x9q7ab1c4z.tmp" << false;
    QTest::newRow("a git blob's partial file") << ".ombrelayne-git-%1-aB3dE9.cpp.00000000001zz.tmp" << false;
}

// Every kind of temporary file or folder a tab makes is known by the process id in its name: the
// start removes those of a process that has ended and keeps those of one still running, and a
// quitting program removes its own.
void ArchiveBackendTest::leftoversOfEveryNameFormGo()
{
    QFETCH(QString, form);
    QFETCH(bool, folder);
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted(30000));
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished(30000));
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
    const auto make = [&](qint64 pid) {
        const QString path = parent.filePath(form.arg(pid));
        // A folder is marked as its maker marks it.
        const bool made = folder ? QDir().mkpath(path + QStringLiteral("/inner")) && markKeptTempFolder(path)
                                 : writeFileContent(path, "x");
        return made ? path : QString();
    };
    const QString dead = make(endedPid);
    const QString live = make(running.processId());
    const QString own = make(QCoreApplication::applicationPid());
    const QString stranger = parent.filePath(QStringLiteral("other-scp-%1-aB3dE9").arg(endedPid));
    QVERIFY(!dead.isEmpty() && !live.isEmpty() && !own.isEmpty() && writeFileContent(stranger, "x"));

    QCOMPARE(removeLeftoverTempEntries(parent.path()), 1);
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(QFileInfo::exists(live));
    QVERIFY(QFileInfo::exists(own));
    QVERIFY(QFileInfo::exists(stranger));
    QCOMPARE(removeLeftoverTempEntries(parent.path(), true), 1);
    QVERIFY(!QFileInfo::exists(own));
    QVERIFY(QFileInfo::exists(live));
    running.kill();
    running.waitForFinished();
}

// Each member a full extraction leaves out is named with the reason, whichever program read it.
void ArchiveBackendTest::aMemberLeftOutIsNamedWithItsReason_data()
{
    QTest::addColumn<CraftedMember>("member");
    QTest::addColumn<QString>("told");
    QTest::newRow("a name leading up") << CraftedMember{"../up.txt", "up", {}}
                                       << "../up.txt (its path leads outside the folder)";
    QTest::newRow("a name leading up from within")
        << CraftedMember{"in/../../up.txt", "up", {}} << "in/../../up.txt (its path leads outside the folder)";
    QTest::newRow("a hard link to a name leading up")
        << CraftedMember{"hard", {}, "../victim.txt", true} << "hard (a hard link to a path outside the folder)";
    CraftedMember pipe{"pipe", {}, {}};
    pipe.tarType = '6';
    QTest::newRow("a named pipe") << pipe << "pipe (a device, pipe or socket, which is never made)";
    CraftedMember device{"device", {}, {}};
    device.tarType = '4';
    QTest::newRow("a device") << device << "device (a device, pipe or socket, which is never made)";
}

void ArchiveBackendTest::aMemberLeftOutIsNamedWithItsReason()
{
    QFETCH(CraftedMember, member);
    QFETCH(QString, told);
    QTemporaryDir place;
    const QString archive = place.filePath(QStringLiteral("left-out.tar"));
    QVERIFY(writeFileContent(archive, craftTar({{"ok.txt", "ok", {}}, member})));
    const ExtractFolder extracted(place.path());
    QString error;
    QStringList skipped;
    QVERIFY2(extractArchive(archive, extracted.path(), &error, {}, nullptr, &skipped), qPrintable(error));
    QCOMPARE(skipped, QStringList{told});
    QCOMPARE(readTestFile(extracted.path() + QStringLiteral("/ok.txt")), QByteArray("ok"));
}

// A full extraction makes files, folders and links only: a device or a pipe in the archive is left
// out and named (reading one could block the compare for ever, and making one needs no more than
// running as root), and a folder the archive closes to writing is opened to its owner, so that the
// extract folder can be removed whole.
void ArchiveBackendTest::fullExtractMakesOnlyFilesFoldersAndLinks()
{
    QTemporaryDir place;
    CraftedMember closed{"closed", {}, {}};
    closed.tarType = '5';
    closed.mode = 0555;
    CraftedMember pipe{"pipe", {}, {}};
    pipe.tarType = '6';
    CraftedMember device{"closed/device", {}, {}};
    device.tarType = '3';
    const QString archive = place.filePath(QStringLiteral("special.tar"));
    QVERIFY(writeFileContent(archive, craftTar({closed, {"closed/in.txt", "inside", {}}, pipe, device})));
    QString error;
    QStringList skipped;
    QString folder;
    {
        const ExtractFolder extracted(place.path());
        folder = extracted.path();
        QVERIFY2(extractArchive(archive, folder, &error, {}, nullptr, &skipped), qPrintable(error));
        skipped.sort();
        QCOMPARE(skipped, QStringList({"closed/device (a device, pipe or socket, which is never made)",
                                       "pipe (a device, pipe or socket, which is never made)"}));
        QCOMPARE(readTestFile(folder + QStringLiteral("/closed/in.txt")), QByteArray("inside"));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/pipe")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/closed/device")));
        struct stat info;
        QVERIFY(::stat(QFile::encodeName(folder + QStringLiteral("/closed")).constData(), &info) == 0);
        QCOMPARE(int(info.st_mode & 0700), 0700);
    }
    QVERIFY(!QFileInfo::exists(folder));
}

void ArchiveBackendTest::zipListingGivesStoredCrcs_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QStringList>("withCrc"); // members whose CRC is that of their content, their name
    const auto file = craftedFile;
    const QByteArray plain = craftZip({file("a.txt", "a.txt"), file("dir/b.txt", "dir/b.txt")}, "a comment");
    QTest::newRow("classic end record") << plain << QStringList{"a.txt", "dir/b.txt"};
    QTest::newRow("ZIP64 end record") << asZip64(craftZip({file("a.txt", "a.txt"), file("dir/b.txt", "dir/b.txt")}))
                                      << QStringList{"a.txt", "dir/b.txt"};
    QTest::newRow("behind other data") << QByteArray("#!/bin/sh\nexit 0\n") + plain
                                       << QStringList{"a.txt", "dir/b.txt"};
    // The library reads both names as "back/slash": each keeps its own name and CRC.
    QTest::newRow("a backslash beside a slash")
        << craftZip({file("back\\slash", "back\\slash"), file("back/slash", "back/slash"), file("c.txt", "c.txt")})
        << QStringList{"back\\slash", "back/slash", "c.txt"};
}

// Zip archives store each member's CRC in their central directory: the listing gives it, so that
// members of one size are told apart without a read.
void ArchiveBackendTest::zipListingGivesStoredCrcs()
{
    QFETCH(QByteArray, archive);
    QFETCH(QStringList, withCrc);
    const QString path = dir.filePath(QStringLiteral("crcs-%1.zip").arg(QTest::currentDataTag()));
    QVERIFY(writeFileContent(path, archive));
    Members members;
    QString error;
    QVERIFY2(listArchive(path, &members, &error), qPrintable(error));
    for (const QString& key : withCrc) {
        QVERIFY2(members.contains(key), qPrintable(key));
        QCOMPARE(members.value(key).crc, std::optional<quint32>(crcOfText(key.toUtf8())));
    }
    QCOMPARE(members.size(), withCrc.size());
}

// A zip holding "back\slash" and "back/slash", which the library reads alike, as 7-Zip and unzip
// list it: two members, each opened and extracted with its own content.
void ArchiveBackendTest::namesTheLibraryReadsAlikeStayApart()
{
    const QString archive = dir.filePath(QStringLiteral("backslash.zip"));
    CraftedMember backslash;
    backslash.name = "back\\slash";
    backslash.content = "backslash";
    CraftedMember slash;
    slash.name = "back/slash";
    slash.content = "slash";
    QVERIFY(writeFileContent(archive, craftZip({backslash, slash})));
    Members members;
    QString error;
    QVERIFY2(listArchive(archive, &members, &error), qPrintable(error));
    QCOMPARE(sortedMemberPaths(members), (QStringList{"back/slash", "back\\slash"}));
    for (const QString& key : members.keys()) {
        const QString target = dir.filePath(QStringLiteral("opened-member"));
        QVERIFY2(extractArchiveMember(archive, members.value(key), target, &error), qPrintable(error));
        QCOMPARE(readTestFile(target), key == "back/slash" ? QByteArray("slash") : QByteArray("backslash"));
        QFile::remove(target);
    }
    const QString folder = dir.filePath(QStringLiteral("backslash-extracted"));
    QVERIFY2(extractArchive(archive, folder, &error), qPrintable(error));
    QCOMPARE(readTestFile(folder + "/back/slash"), QByteArray("slash"));
    QCOMPARE(readTestFile(folder + "/back\\slash"), QByteArray("backslash"));
}

namespace {

// One gzip member of `bytes`; gzip members laid end to end unpack as their contents laid end to end.
QByteArray gzipMember(const QByteArray& bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return done ? packed : QByteArray();
}

} // namespace

void ArchiveBackendTest::cancelEndsTheReadingInsideAMember_data()
{
    QTest::addColumn<bool>("listing"); // else the member after the big one is taken out
    QTest::newRow("listing") << true;
    QTest::newRow("taking out the member after it") << false;
}

// A tar.gz of 64 MiB holding 64 GiB of zeros in one member, then a small one: the library passes
// over a member by unpacking it, for a minute or more, and a cancel raised meanwhile ends the
// reading inside it, where it waited for the member's end before.
void ArchiveBackendTest::cancelEndsTheReadingInsideAMember()
{
    QFETCH(bool, listing);
    const QString archive = dir.filePath(QStringLiteral("zeros.tar.gz"));
    if (!QFileInfo::exists(archive)) {
        constexpr qint64 kPiece = 64 << 20;
        constexpr int kPieces = 1024;
        QByteArray header = craftTar({craftedFile("zeros.bin", "")}).left(512);
        // More than the octal field holds: in GNU tar's base-256 form.
        std::memset(header.data() + 124, 0, 12);
        header[124] = char(0x80);
        for (int k = 0; k < 8; ++k)
            header[135 - k] = char(((kPiece * kPieces) >> (8 * k)) & 0xFF);
        std::memset(header.data() + 148, ' ', 8);
        int sum = 0;
        for (char c : std::as_const(header))
            sum += static_cast<unsigned char>(c);
        std::memcpy(header.data() + 148, QByteArray::number(sum, 8).rightJustified(6, '0').append('\0').constData(), 7);
        const QByteArray zeros = gzipMember(QByteArray(kPiece, '\0'));
        QFile file(archive);
        QVERIFY(!zeros.isEmpty() && file.open(QIODevice::WriteOnly));
        file.write(gzipMember(header));
        for (int piece = 0; piece < kPieces; ++piece)
            QVERIFY(file.write(zeros) == zeros.size());
        file.write(gzipMember(craftTar({craftedFile("after.txt", "after")})));
        QVERIFY(file.flush());
    }
    CancelFlag cancel(false);
    ArchiveRunControl control;
    control.cancel = &cancel;
    QString error;
    bool ok = true;
    QElapsedTimer sinceCancel;
    std::thread reading([&] {
        if (listing) {
            ArchiveMembers members;
            ok = listArchive(archive, &members, &error, control);
        } else {
            ok = extractArchiveMember(archive, QStringLiteral("after.txt"), dir.filePath("after.txt"), &error, control);
        }
    });
    // Not a wait for an outcome: it lets the reading get into the member (64 GiB, so it is still
    // inside it when cancelled). A loaded machine may get less far; the cancel must end it anyway.
    QTest::qWait(300);
    sinceCancel.start();
    cancel = true;
    reading.join();
    const qint64 tookMs = sinceCancel.elapsed();
    QVERIFY(!ok);
    QCOMPARE(error, QStringLiteral("Cancelled"));
    // Generous: the reading sees the flag within a block of the member, a few milliseconds.
    QVERIFY2(tookMs < 5000, qPrintable(QString::number(tookMs)));
}

QTEST_GUILESS_MAIN(ArchiveBackendTest)
#include "tst_archivebackend.moc"
