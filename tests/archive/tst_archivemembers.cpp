#include "archive/engine/ArchiveListing.h"

#include "core/FileSystemName.h"

#include <QTest>

#include <malloc.h>

namespace {

// Enters one member given as "name=size", "name=size#crc" (hex), "name->target" (a symbolic link)
// or "name=>file" (a hard link of the file member of that name).
void enter(ArchiveMembers* members, const QByteArray& entry)
{
    if (const qsizetype arrow = entry.indexOf("->"); arrow >= 0) {
        const QByteArray target = entry.mid(arrow + 2);
        addArchiveMember(members, entry.first(arrow), 0, true, &target);
    } else if (const qsizetype hard = entry.indexOf("=>"); hard >= 0) {
        addHardLinkMember(members, entry.first(hard), entry.mid(hard + 2));
    } else {
        const qsizetype equals = entry.lastIndexOf('=');
        const QByteArrayList sizeAndCrc = entry.mid(equals + 1).split('#');
        std::optional<quint32> crc;
        if (sizeAndCrc.size() > 1)
            crc = sizeAndCrc.at(1).toUInt(nullptr, 16);
        addArchiveMember(members, entry.first(equals), sizeAndCrc.at(0).toLongLong(), false, nullptr, crc);
    }
}

ArchiveMembers entered(const QByteArrayList& entries)
{
    ArchiveMembers members;
    for (const QByteArray& entry : entries)
        enter(&members, entry);
    return members;
}

// "key=size" for each member, sorted; a link adds "->" and its target, a hard link "=>" and its
// file, a CRC "#" and its hex digits, a stored name other than the key "(stored name)".
QString shown(const ArchiveMembers& members)
{
    QStringList lines;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        const ArchiveMember member = it.value();
        QString line = it.key() + QLatin1Char('=') + QString::number(member.size);
        if (member.isLink)
            line += QStringLiteral("->") + (member.targetKnown ? fileSystemString(member.linkTarget) : "?");
        if (!member.hardLinkTo.isEmpty())
            line += QStringLiteral("=>") + member.hardLinkTo;
        if (member.crc)
            line += QStringLiteral("#%1").arg(*member.crc, 0, 16);
        if (member.storedName != it.key())
            line += QStringLiteral("(%1)").arg(member.storedName);
        lines << line;
    }
    lines.sort();
    return lines.join(QLatin1Char(' '));
}

// The bytes the heap holds for the program.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

} // namespace

class ArchiveMembersTest : public QObject
{
    Q_OBJECT

private slots:
    void entersEachKeyOnce_data();
    void entersEachKeyOnce();
    void findsEveryMemberOfAManyFolderListing();
    void takesACrcAfterTheListing();
    void notesTheMembersBelowAName_data();
    void notesTheMembersBelowAName();
    void keepsAMemberInFewBytes_data();
    void keepsAMemberInFewBytes();
};

void ArchiveMembersTest::entersEachKeyOnce_data()
{
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a name stored twice keeps its later member")
        << QByteArrayList{"a.txt=1", "b=2", "./a.txt=3"} << QStringLiteral("a.txt=3(./a.txt) b=2");
    QTest::newRow("names without a key are left out") << QByteArrayList{"./=1", "././=2", "=3", "b=4"}
                                                      << QStringLiteral("b=4");
    QTest::newRow("only the leading ./ parts go")
        << QByteArrayList{"././x/./y=1", ".//z=2", "/abs=3", "dir/=4", "./.=5"}
        << QStringLiteral(".=5(./.) /abs=3 /z=2(.//z) dir/=4 x/./y=1(././x/./y)");
    QTest::newRow("one name in another folder is another key")
        << QByteArrayList{"a/f=1", "b/f=2", "./a/f=3", "f=4"} << QStringLiteral("a/f=3(./a/f) b/f=2 f=4");
    QTest::newRow("links keep their targets, hard links their files, or none when it is not there")
        << QByteArrayList{"./d/f=5", "l->../d/f", "h=>./d/f", "h2=>l", "h3=>h", "none=>missing"}
        << QStringLiteral("d/f=5(./d/f) h3=5=>./d/f h=5=>./d/f l=6->../d/f none=0=>missing");
    QTest::newRow("a link stored again as a file is a file") << QByteArrayList{"x->target", "x=7#abc"}
                                                               << QStringLiteral("x=7#abc");
    QTest::newRow("kept bytes and names beyond ASCII")
        << QByteArrayList{"caf\xc3\xa9/\xe9t\xe9=1", "./caf\xc3\xa9/\xe9t\xe9=2", "caf\xc3\xa9/r\xc3\xa9sum\xc3\xa9=3"}
        << fileSystemString("caf\xc3\xa9/r\xc3\xa9sum\xc3\xa9=3 caf\xc3\xa9/\xe9t\xe9=2(./caf\xc3\xa9/\xe9t\xe9)");
}

void ArchiveMembersTest::entersEachKeyOnce()
{
    QFETCH(QByteArrayList, entries);
    QFETCH(QString, expected);
    const ArchiveMembers members = entered(entries);
    QCOMPARE(shown(members), expected);
    QCOMPARE(members.size(), expected.split(QLatin1Char(' ')).size());
}

// Every member is found by its key after the index has grown many times over, later copies of a
// name in place of the earlier ones, and a name looked for in the wrong folder is not found.
void ArchiveMembersTest::findsEveryMemberOfAManyFolderListing()
{
    constexpr int kMembers = 30000;
    ArchiveMembers members;
    const auto name = [](int i) { return QStringLiteral("./src/part%1/file%2.cpp").arg(i % 700).arg(i); };
    for (int i = 0; i < kMembers; ++i)
        addArchiveMember(&members, fileSystemBytes(name(i)), i, false);
    for (int i = 0; i < kMembers; i += 3)
        addArchiveMember(&members, fileSystemBytes(name(i).mid(2)), i + 1, false);
    QCOMPARE(members.size(), kMembers);
    for (int i = 0; i < kMembers; ++i) {
        const QString key = name(i).mid(2);
        const ArchiveMember member = members.value(key);
        QCOMPARE(member.size, qint64(i % 3 == 0 ? i + 1 : i));
        QCOMPARE(member.storedName, i % 3 == 0 ? key : name(i));
        QVERIFY(!members.contains(QStringLiteral("src/part%1/file%2.cpp").arg((i + 1) % 700).arg(i)));
    }
    QCOMPARE(members.keys().size(), kMembers);
    QVERIFY(!members.contains(QStringLiteral("src/part1")));
    QVERIFY(!members.contains(QString()));
}

// 7-Zip's listing gives a 7z archive's CRCs after the library listed its members without them:
// each member takes its own, and keeps its name, size, link target and the rest.
void ArchiveMembersTest::takesACrcAfterTheListing()
{
    ArchiveMembers members;
    enter(&members, "./a=1");
    enter(&members, "b=2#11");
    enter(&members, "l->a");
    enter(&members, "h=>./a");
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        const QString key = it.key();
        if (key != QLatin1String("l"))
            members.setCrc(it, key == QLatin1String("b") ? std::optional<quint32>() : std::optional<quint32>(0xfeed));
    }
    QCOMPARE(shown(members), QStringLiteral("a=1#feed(./a) b=2 h=1=>./a#feed l=1->a"));
    QCOMPARE(members.size(), 4);
    members.setCrc(members.constFind(QStringLiteral("b")), 0x22);
    QVERIFY(members.value(QStringLiteral("b")).crc == std::optional<quint32>(0x22));
}

void ArchiveMembersTest::notesTheMembersBelowAName_data()
{
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QString>("expected"); // "key: stored names below" for each member with some
    QTest::newRow("none below any name") << QByteArrayList{"a=1", "a.txt=2", "b/a=3", "ab/c=4"} << QString();
    QTest::newRow("below a file and a link, at any depth, ./ or not")
        << QByteArrayList{"./a=1", "a/b=2", "./a/c/d=3", "ab=4", "a.txt/e=5", "x/l->t", "x/l/m=6", "x/l/m/n=7"}
        << QStringLiteral("a: a/b ./a/c/d | x/l/m: x/l/m/n | x/l: x/l/m x/l/m/n");
    QTest::newRow("below a name beyond ASCII") << QByteArrayList{"caf\xc3\xa9=1", "caf\xc3\xa9/\xe9=2"}
                                               << fileSystemString("caf\xc3\xa9: caf\xc3\xa9/\xe9");
}

void ArchiveMembersTest::notesTheMembersBelowAName()
{
    QFETCH(QByteArrayList, entries);
    QFETCH(QString, expected);
    ArchiveMembers members = entered(entries);
    noteMembersBelow(&members);
    QStringList lines;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        if (!it.value().storedBelow.isEmpty())
            lines << it.key() + QStringLiteral(": ") + it.value().storedBelow.join(QLatin1Char(' '));
    }
    lines.sort();
    QCOMPARE(lines.join(QStringLiteral(" | ")), expected);
}

// A listing keeps every member of an archive of hundreds of thousands: each must take few bytes,
// its name, the index that finds it and whatever else it has included.
void ArchiveMembersTest::keepsAMemberInFewBytes_data()
{
    QTest::addColumn<QString>("pattern"); // %1: the member's number, %2: its hundred
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<bool>("withCrc");
    QTest::newRow("files in folders, as a tar of '.' stores them")
        << QStringLiteral("./project/src/module%2/file%1.cpp") << QString() << false;
    QTest::newRow("zip members with their CRCs") << QStringLiteral("docs/chapter%2/page%1.html") << QString() << true;
    QTest::newRow("links with their targets") << QStringLiteral("./usr/lib/libthing%1.so")
                                              << QStringLiteral("libthing.so.1.2.%1") << false;
    QTest::newRow("each member in a folder of its own") << QStringLiteral("./data/run%1/result.json") << QString()
                                                        << false;
}

void ArchiveMembersTest::keepsAMemberInFewBytes()
{
    QFETCH(QString, pattern);
    QFETCH(QString, linkTarget);
    QFETCH(bool, withCrc);
    // The most a member may take, its name included.
    constexpr qint64 kMostBytesAMember = 150;
    constexpr int kMembers = 20000;
    QList<QByteArray> names;
    QList<QByteArray> targets;
    for (int i = 0; i < kMembers; ++i) {
        names << fileSystemBytes(QString(pattern).replace(QStringLiteral("%2"), QString::number(i / 100)).arg(i));
        targets << (linkTarget.isEmpty() ? QByteArray() : fileSystemBytes(linkTarget.arg(i)));
    }
    const qint64 before = heapInUse();
    ArchiveMembers members;
    for (int i = 0; i < kMembers; ++i) {
        addArchiveMember(&members, names.at(i), 1000 + i, !linkTarget.isEmpty(),
                         linkTarget.isEmpty() ? nullptr : &targets.at(i),
                         withCrc ? std::optional<quint32>(quint32(i) * 2654435761u) : std::nullopt);
    }
    noteMembersBelow(&members);
    const qint64 perMember = (heapInUse() - before) / kMembers;
    QCOMPARE(members.size(), kMembers);
    QVERIFY2(perMember <= kMostBytesAMember, qPrintable(QStringLiteral("%1 bytes a member").arg(perMember)));
}

QTEST_GUILESS_MAIN(ArchiveMembersTest)
#include "tst_archivemembers.moc"
