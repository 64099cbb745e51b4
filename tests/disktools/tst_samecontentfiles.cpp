/*
 * Checks a search for files of equal content that works in three steps: splitByEdges parts files
 * of one size by their first and last blocks, splitByContentHash by a digest, and confirmByBytes
 * by comparing the bytes themselves. Real files are written to a temporary folder and passed on as
 * candidate groups, each step taking the groups the one before returned, with one ContentSearchRun
 * shared by them. Some tests run the whole chain. Others enter at the last step, or change files
 * between two steps to see that a stale listing or hash is not believed. Results are compared as
 * bare file names, since the folder's path differs on each run.
 */
#include "DuplicateFixtures.h"
#include "TestFiles.h"
#include "WaitingPipe.h"
#include "core/FileSystemName.h"
#include "disktools/engine/SameContentFiles.h"
#include "folder/FileDigest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

using NamedGroups = QList<QStringList>;

// Files larger than both edges together, so that a byte between them is read only as a whole.
constexpr qint64 kPastEdges = 3 * kEdgeBlockSize + 10;
// A byte no edge covers.
constexpr qint64 kMiddle = kEdgeBlockSize + 100;

QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// The files written in `dir`, as one group of their size each (all are given one size here).
std::vector<CandidateGroup> writeGroup(const QTemporaryDir& dir, const QStringList& names, const QByteArrayList& contents)
{
    // The size is taken from the first content, so `contents` must not be empty, and it needs an
    // entry for each name.
    CandidateGroup group{contents.first().size(), {}};
    for (qsizetype i = 0; i < names.size(); ++i)
        group.paths << writeTestFile(dir, names.at(i), contents.at(i));
    return {group};
}

// The groups as file names, in their own order within a group, the groups sorted.
NamedGroups namesOf(const std::vector<CandidateGroup>& groups)
{
    NamedGroups names;
    for (const CandidateGroup& group : groups) {
        QStringList files;
        for (const QString& path : group.paths)
            files << path.mid(path.lastIndexOf('/') + 1);
        names << files;
    }
    // Only the groups are sorted. The order inside a group is left as the search returned it, so
    // the tests also hold the search to keeping the order in which files were listed.
    std::sort(names.begin(), names.end());
    return names;
}

// Brings confirmed copies into the form of candidate groups, so that both kinds of result are
// named and sorted by the same code.
NamedGroups namesOf(const std::vector<EqualFiles>& found)
{
    std::vector<CandidateGroup> groups;
    for (const EqualFiles& copies : found)
        groups.push_back({copies.size, copies.paths});
    return namesOf(groups);
}

} // namespace

// QTest runs each slot once for every row its `_data` partner adds. A column is fetched by its
// name and type, so the strings and types in addColumn and QFETCH have to match.
class SameContentFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void stepsPartWhatTheyRead_data();
    void stepsPartWhatTheyRead();
    void bytesDecideWhereHashesAgree_data();
    void bytesDecideWhereHashesAgree();
    void everyByteOfCopiesIsSettled_data();
    void everyByteOfCopiesIsSettled();
    void fileChangedAfterHashingIsNoCopy_data();
    void fileChangedAfterHashingIsNoCopy();
    void fileThatBecameNoFileIsNoCopy_data();
    void fileThatBecameNoFileIsNoCopy();
};

// `afterEdges` is what the first step must leave and `copies` what the whole chain must find. A
// file left without a partner appears in neither, because a group needs at least two files.
void SameContentFilesTest::stepsPartWhatTheyRead_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<NamedGroups>("afterEdges");
    QTest::addColumn<NamedGroups>("copies");

    QTest::newRow("equal edges, different middle")
        << QStringList{"a", "b"} << QByteArrayList{filled(kPastEdges, 'm'), filled(kPastEdges, 'm', kMiddle)}
        << NamedGroups{{"a", "b"}} << NamedGroups{};
    // All three share their edges, and a and b also share the changed middle byte. Only the later
    // steps can part c from them, and c is then alone and dropped.
    QTest::newRow("truly equal")
        << QStringList{"a", "b", "c"}
        << QByteArrayList{filled(kPastEdges, 'e', kMiddle), filled(kPastEdges, 'e', kMiddle), filled(kPastEdges, 'e')}
        << NamedGroups{{"a", "b", "c"}} << NamedGroups{{"a", "b"}};
    // The changed byte is the last one, at kPastEdges - 1, so the edges already part the two files
    // and nothing is passed on.
    QTest::newRow("last block differs")
        << QStringList{"a", "b"} << QByteArrayList{filled(kPastEdges, 'l'), filled(kPastEdges, 'l', kPastEdges - 1)}
        << NamedGroups{} << NamedGroups{};
    QTest::newRow("first block differs")
        << QStringList{"a", "b"} << QByteArrayList{filled(kPastEdges, 'f'), filled(kPastEdges, 'f', 0)}
        << NamedGroups{} << NamedGroups{};
    // With a size of kEdgeBlockSize + 7 the last edge begins at offset 7 and overlaps the first.
    // The changed byte at kEdgeBlockSize + 3 is past the first edge, so only the last one can show
    // it.
    QTest::newRow("between one and two edges, the edges overlap nothing")
        << QStringList{"a", "b", "c"}
        << QByteArrayList{filled(kEdgeBlockSize + 7, 'o'), filled(kEdgeBlockSize + 7, 'o', kEdgeBlockSize + 3),
                          filled(kEdgeBlockSize + 7, 'o')}
        << NamedGroups{{"a", "c"}} << NamedGroups{{"a", "c"}};
    // The changed byte lies past the first kFileBlockSize bytes but before the last edge, so it is
    // found only if reading goes on after a first block that agrees.
    QTest::newRow("larger than a read block, parted in the second")
        << QStringList{"a", "b", "c"}
        << QByteArrayList{filled(kFileBlockSize + kPastEdges, 'r'), filled(kFileBlockSize + kPastEdges, 'r'),
                          filled(kFileBlockSize + kPastEdges, 'r', kFileBlockSize + kMiddle)}
        << NamedGroups{{"a", "b", "c"}} << NamedGroups{{"a", "b"}};
    QStringList many;
    QByteArrayList manyContents;
    // Forty files alternate between two contents, giving two groups of twenty. The numbers are
    // padded to two digits, n00 to n39, and since n00 sorts before n01 the even group comes first
    // in the expected result.
    for (int i = 0; i < 40; ++i) {
        many << QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'));
        manyContents << filled(kPastEdges, 'n', i % 2 ? kMiddle : -1);
    }
    QStringList even;
    QStringList odd;
    for (int i = 0; i < many.size(); ++i)
        (i % 2 ? odd : even) << many.at(i);
    QTest::newRow("more copies than are read together") << many << manyContents << NamedGroups{many}
                                                        << NamedGroups{even, odd};
}

void SameContentFilesTest::stepsPartWhatTheyRead()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArrayList, contents);
    QFETCH(NamedGroups, afterEdges);
    QFETCH(NamedGroups, copies);
    QTemporaryDir dir;
    ContentSearchRun run(nullptr, nullptr, 0);
    const std::vector<CandidateGroup> edged = splitByEdges(writeGroup(dir, names, contents), &run);
    QCOMPARE(namesOf(edged), afterEdges);
    const std::vector<EqualFiles> found = confirmByBytes(splitByContentHash(edged, &run), &run);
    QCOMPARE(namesOf(found), copies);
    // The reported digest is checked against one computed from the content in memory. The path is
    // cut to its file name to find the matching index in `contents`, which needs the names in a
    // row to be distinct.
    for (const EqualFiles& group : found) {
        const QString first = group.paths.first();
        QCOMPARE(group.md5, md5(contents.at(names.indexOf(first.mid(first.lastIndexOf('/') + 1)))));
    }
}

void SameContentFilesTest::bytesDecideWhereHashesAgree_data()
{
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<qint64>("listedSize");
    QTest::addColumn<NamedGroups>("copies");

    QTest::newRow("one byte in the middle")
        << QByteArrayList{filled(kPastEdges, 'h'), filled(kPastEdges, 'h', kMiddle), filled(kPastEdges, 'h')}
        << kPastEdges << NamedGroups{{"f0", "f2"}};
    // Files that differ from the first must still be compared with each other: f0 stands alone
    // here, while f1 and f2 are copies.
    QTest::newRow("the first of them differs")
        << QByteArrayList{filled(kPastEdges, 'h', kMiddle), filled(kPastEdges, 'h'), filled(kPastEdges, 'h')}
        << kPastEdges << NamedGroups{{"f1", "f2"}};
    // The offset 2 * kFileBlockSize - 1 is the very last byte, so the files agree until the end of
    // the second block.
    QTest::newRow("the last byte of a large file")
        << QByteArrayList{filled(2 * kFileBlockSize, 'h'), filled(2 * kFileBlockSize, 'h', 2 * kFileBlockSize - 1)}
        << 2 * kFileBlockSize << NamedGroups{};
    // The two files equal each other, but each is a byte longer than the size the group claims, so
    // they may not be reported as copies of that size.
    QTest::newRow("all longer than listed")
        << QByteArrayList{filled(kPastEdges + 1, 'h'), filled(kPastEdges + 1, 'h')} << kPastEdges << NamedGroups{};
    QTest::newRow("one shorter than listed")
        << QByteArrayList{filled(kPastEdges, 'h'), filled(kPastEdges - 1, 'h'), filled(kPastEdges, 'h')}
        << kPastEdges << NamedGroups{{"f0", "f2"}};
}

// The files are handed over as one group, as if their every hash had agreed (a collision): only
// their bytes may make them copies.
void SameContentFilesTest::bytesDecideWhereHashesAgree()
{
    QFETCH(QByteArrayList, contents);
    QFETCH(qint64, listedSize);
    QFETCH(NamedGroups, copies);
    QTemporaryDir dir;
    CandidateGroup group{listedSize, {}};
    for (qsizetype i = 0; i < contents.size(); ++i)
        group.paths << writeTestFile(dir, QStringLiteral("f%1").arg(i), contents.at(i));
    ContentSearchRun run(nullptr, nullptr, 0);
    QCOMPARE(namesOf(confirmByBytes({group}, &run)), copies);
}

void SameContentFilesTest::everyByteOfCopiesIsSettled_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("copies");

    // Two edge blocks cover a file of this size exactly, with no byte between them.
    QTest::newRow("small, the edges are all of them") << qint64(2 * kEdgeBlockSize) << 2;
    QTest::newRow("two large, compared without a hash") << 2 * kFileBlockSize << 2;
    // This row and the next stand on either side of the limit at which hashing starts, so both
    // ways of counting progress are covered.
    QTest::newRow("as many as are compared without a hash") << kPastEdges << int(kComparedWithoutHash);
    QTest::newRow("one more, hashed first") << kPastEdges << int(kComparedWithoutHash) + 1;
}

// The progress reaches the whole once every copy is compared, whether its hash was taken first
// (and settled half of its bytes) or not.
void SameContentFilesTest::everyByteOfCopiesIsSettled()
{
    QFETCH(qint64, size);
    QFETCH(int, copies);
    QTemporaryDir dir;
    QStringList names;
    QByteArrayList contents;
    for (int i = 0; i < copies; ++i) {
        names << QStringLiteral("f%1").arg(i);
        contents << filled(size, 's');
    }
    ContentSearchRun run(nullptr, nullptr, size * copies);
    const std::vector<EqualFiles> found =
        confirmByBytes(splitByContentHash(splitByEdges(writeGroup(dir, names, contents), &run), &run), &run);
    QCOMPARE(namesOf(found), NamedGroups{names});
    // The sum must match exactly, so a byte counted twice fails as much as one left out. Two
    // copies of 2 * kEdgeBlockSize bytes, for example, must settle 4 * kEdgeBlockSize.
    QCOMPARE(run.settled(), size * copies);
}

void SameContentFilesTest::fileChangedAfterHashingIsNoCopy_data()
{
    QTest::addColumn<QByteArray>("changedTo");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<NamedGroups>("copies");

    const qint64 large = kFileBlockSize + kPastEdges;
    QTest::newRow("a copy's middle") << filled(large, 'c', kFileBlockSize + kMiddle) << QStringList{"b"}
                                     << NamedGroups{{"a", "c", "d"}};
    // The file that changed is the first of the group, so the other three must still be matched
    // with each other and not be lost along with it.
    QTest::newRow("the first copy's middle") << filled(large, 'c', kMiddle) << QStringList{"a"}
                                             << NamedGroups{{"b", "c", "d"}};
    QTest::newRow("a copy grew") << filled(large + 1, 'c') << QStringList{"c"} << NamedGroups{{"a", "b", "d"}};
    QTest::newRow("the first copy shrank") << filled(large - 1, 'c') << QStringList{"a"}
                                           << NamedGroups{{"b", "c", "d"}};
    // All four hashes are out of date, yet the files are still equal to each other. They stay one
    // group, and the digest reported must be that of the new content.
    QTest::newRow("every copy alike") << filled(large, 'c', kMiddle) << QStringList{"a", "b", "c", "d"}
                                      << NamedGroups{{"a", "b", "c", "d"}};
}

void SameContentFilesTest::fileChangedAfterHashingIsNoCopy()
{
    QFETCH(QByteArray, changedTo);
    QFETCH(QStringList, changed);
    QFETCH(NamedGroups, copies);
    const QByteArray content = filled(kFileBlockSize + kPastEdges, 'c');
    QTemporaryDir dir;
    ContentSearchRun run(nullptr, nullptr, 0);
    // More copies than are compared without a hash, so that their hashes are taken.
    const QStringList names{"a", "b", "c", "d"};
    const std::vector<CandidateGroup> hashed = splitByContentHash(
        splitByEdges(writeGroup(dir, names, {content, content, content, content}), &run), &run);
    QCOMPARE(namesOf(hashed), NamedGroups{names});
    // Shows that a hash was really taken before the files change. Without it the test could pass
    // on a group that had no stale hash to be misled by. The comparison above has already made
    // sure that there is a front group.
    QVERIFY(hashed.front().hashed);
    for (const QString& name : changed)
        QVERIFY(writeFileContent(dir.filePath(name), changedTo));
    const std::vector<EqualFiles> found = confirmByBytes(hashed, &run);
    QCOMPARE(namesOf(found), copies);
    // The digest shown is that of the bytes compared.
    QCOMPARE(found.front().md5, md5(changed.size() == names.size() ? changedTo : content));
}

void SameContentFilesTest::fileThatBecameNoFileIsNoCopy_data()
{
    QTest::addColumn<int>("step"); // the step before which the file was replaced: 0 edges, 1 hash, 2 bytes
    // The name is held as bytes because "b-\xe9" is not valid UTF-8: 0xe9 opens a sequence of
    // three bytes, and nothing follows it.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("link"); // a link to another copy instead of a pipe
    QTest::newRow("before the edges are read") << 0 << QByteArray("b") << false;
    QTest::newRow("before the content is hashed") << 1 << QByteArray("b") << false;
    QTest::newRow("before the bytes are compared") << 2 << QByteArray("b") << false;
    QTest::newRow("before the edges, a name that is not UTF-8") << 0 << QByteArray("b-\xe9") << false;
    QTest::newRow("before the bytes, a name that is not UTF-8") << 2 << QByteArray("b-\xe9") << false;
    QTest::newRow("a link to another copy, before the edges") << 0 << QByteArray("b") << true;
    QTest::newRow("a link to another copy, before the bytes") << 2 << QByteArray("b") << true;
}

// A listed file replaced by a named pipe before it is read is dropped at once: its open would
// wait for a writer where no cancel reaches it. One replaced by a link is dropped too: the search
// lists no links, and the link's target is a copy listed under its own name.
void SameContentFilesTest::fileThatBecameNoFileIsNoCopy()
{
    QFETCH(int, step);
    QFETCH(QByteArray, name);
    QFETCH(bool, link);
    const QByteArray content = filled(kFileBlockSize + kPastEdges, 'c');
    QTemporaryDir dir;
    std::vector<CandidateGroup> groups = writeGroup(dir, {"a", "c"}, {content, content});
    const QByteArray replaced = QFile::encodeName(dir.path()) + '/' + name;
    QVERIFY(writeByteNamedFile(replaced, content, false));
    // The file to be replaced goes between a and c, so that there is a true copy on either side of
    // it, and dropping it must leave those two in order.
    groups.front().paths.insert(1, fileSystemString(replaced));
    ContentSearchRun run(nullptr, nullptr, 0);
    // Declared outside the lambda so that the pipe object lives on while the later steps run.
    std::optional<WaitingPipe> pipe;
    bool swapped = false;
    // Does nothing except at the step the row names. The steps before it therefore see an ordinary
    // file with equal content, and the file is still in the group when it is replaced.
    const auto replaceAt = [&](int at) {
        if (at != step)
            return;
        // The old file has to go first, as symlink fails on a name that exists. The target "a" is
        // relative to the link's own folder, so it leads to the copy beside it.
        if (link)
            swapped = ::unlink(replaced.constData()) == 0 && ::symlink("a", replaced.constData()) == 0;
        else
            swapped = pipe.emplace(QDir(dir.path()), name).made();
    };
    std::vector<EqualFiles> found;
    QVERIFY(endsWithoutWaitingOn(replaced, [&] {
        replaceAt(0);
        groups = splitByEdges(groups, &run);
        replaceAt(1);
        groups = splitByContentHash(groups, &run);
        replaceAt(2);
        found = confirmByBytes(groups, &run);
    }));
    // If the file were removed but its replacement not made, b would be missing and the result
    // below could still be a and c. This check keeps such a run from passing.
    QVERIFY(swapped);
    // The extra parentheses keep the comma inside the braces from being read as one between macro
    // arguments.
    QCOMPARE(namesOf(found), (NamedGroups{{"a", "c"}}));
    emptyByteNamedFolder(QFile::encodeName(dir.path()));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(SameContentFilesTest)
#include "tst_samecontentfiles.moc"
