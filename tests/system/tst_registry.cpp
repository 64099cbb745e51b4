/*
 * Tests the registry compare from its parts up to the whole worker: path parsing, data text, the
 * pairing and sorting of two trees, the walk that reads a tree, and the opening of live keys and
 * hive snapshots. init installs a fresh FixtureRegistry with setRegistryBackend, and the engine
 * functions reach it there, as they take no backend argument. Its onOpen hook lets a test record
 * the walk, or cancel or hold it at a chosen key. cleanup removes the backend and checks that no
 * temporary hive copy remains, so a leaked handle shows up in the test that leaked it.
 */
#include "RegistryFixture.h"

#include "core/BackgroundRun.h"
#include "system/engine/HiveHandle.h"
#include "system/engine/RegistryCompare.h"
#include "system/engine/RegistryDataText.h"
#include "system/engine/RegistryPaths.h"
#include "system/engine/RegistryTree.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

// Lets QTest::addColumn and QFETCH carry whole trees as test data.
Q_DECLARE_METATYPE(RegistryTree)

namespace {

// Paths are relative to the key where the compare starts, which itself has the path "".
RegistryTree treeOf(std::initializer_list<std::pair<QString, QList<RegistryValue>>> keys)
{
    RegistryTree tree;
    for (const auto& [path, values] : keys)
        tree.insert(path, values);
    return tree;
}

RegistryValue value(const QString& name, quint32 type, const QByteArray& data)
{
    return {name, type, data};
}

// One line for each key, "[status] path", followed by its values indented by two spaces. valueRows
// holds indexes into the result's one flat list of values. The statuses print as 0 same, 1
// different, 2 left only and 3 right only.
QString statusesOf(const RegistryCompareResult& result)
{
    QStringList lines;
    for (const RegistryKeyDiff& key : result.keys) {
        lines << QStringLiteral("[%1] %2").arg(int(key.status)).arg(key.keyPath);
        for (int row : key.valueRows)
            lines << QStringLiteral("  %1 %2").arg(int(result.values.at(row).status)).arg(result.values.at(row).valueName);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class RegistryTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well, so no row sees the store or hook
    // of another. Only the temporary folder lasts through the whole run.
    void init();
    void cleanup();

    void parsesRoots_data();
    void parsesRoots();
    void tellsSnapshotPaths_data();
    void tellsSnapshotPaths();
    void showsData_data();
    void showsData();
    void namesTypes();

    void compares_data();
    void compares();

    void readsAKeyTree();
    void readingStopsWhenCancelled();

    void refusesSides_data();
    void refusesSides();
    void snapshotRoundTripAndCopies();

    void workerStopsAtEachStep_data();
    void workerStopsAtEachStep();
    void staleRunClosesItsHives();

private:
    QTemporaryDir dir;
    // Shared with the engine through setRegistryBackend; the tests keep their own pointer to set
    // onOpen and to save keys.
    std::shared_ptr<FixtureRegistry> registry;
    QString store;
    QString snapshot;
};

void RegistryTest::init()
{
    QVERIFY(dir.isValid());
    store = dir.filePath("registry.json");
    registry = std::make_shared<FixtureRegistry>(store);
    setRegistryBackend(registry);
    // Holds four values in all, three at the top and "Deep" under Sub, which is the count
    // staleRunClosesItsHives expects. The same key goes into the live store and into the snapshot,
    // but a walk sees it as "Software\App\Sub" in the store and as "Sub" in the hive.
    const RegKey app = regKey({sz("", "default"), sz("Path", "C:\\bin"), dword("Count", 42)},
                              {{"Empty", regKey({})}, {"Sub", regKey({sz("Deep", "x")}, {{"Leaf", regKey({})}})}});
    QVERIFY(writeBytes(store, storeDocument({{"HKEY_CURRENT_USER", regKey({}, {{"Software", regKey({}, {{"App", app}})}})}})));
    snapshot = dir.filePath("app.hiv");
    QVERIFY(writeSnapshot(snapshot, app));
}

void RegistryTest::cleanup()
{
    setRegistryBackend(nullptr);
    registry.reset();
    // Runs after the backend is gone, so a handle still open at the end of a test is reported
    // here.
    QCOMPARE(hiveCopies(), QStringList());
}

void RegistryTest::parsesRoots_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quintptr>("root");
    QTest::addColumn<QString>("subkey");
    // The root name matches in any case, while the subkey keeps the case it was typed in.
    QTest::newRow("short name in lower case keeps the subkey") << "hklm\\x\\Y" << true << RegistryRoots::LocalMachine << "x\\Y";
    QTest::newRow("a root alone reads the whole root") << "HKCU" << true << RegistryRoots::CurrentUser << "";
    QTest::newRow("a trailing backslash is the same") << "HKCU\\" << true << RegistryRoots::CurrentUser << "";
    // Only the first backslash separates. All that follows is passed on as it stands, here "a\b\"
    // with a space after it.
    QTest::newRow("long name, spaces kept after it")
        << "Hkey_Users\\a\\b\\ " << true << RegistryRoots::Users << "a\\b\\ ";
    QTest::newRow("classes root") << "HKCR\\.txt" << true << RegistryRoots::ClassesRoot << ".txt";
    QTest::newRow("current config") << "HKEY_CURRENT_CONFIG" << true << RegistryRoots::CurrentConfig << "";
    QTest::newRow("a forward slash is no separator") << "HKCU/x" << false << kNoRegistryKey << "";
    QTest::newRow("a leading space") << " HKCU" << false << kNoRegistryKey << "";
    QTest::newRow("a leading backslash") << "\\HKCU\\x" << false << kNoRegistryKey << "";
    QTest::newRow("performance data is no root") << "HKEY_PERFORMANCE_DATA" << false << kNoRegistryKey << "";
    QTest::newRow("empty") << "" << false << kNoRegistryKey << "";
}

void RegistryTest::parsesRoots()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QFETCH(quintptr, root);
    QFETCH(QString, subkey);
    // Both outputs start with values that no row expects, so a refused path must reset them to
    // kNoRegistryKey and an empty subkey, not just return false.
    RegistryKey parsedRoot = 77;
    QString parsedSubkey = "stale";
    QCOMPARE(parseRegistryRoot(path, &parsedRoot, &parsedSubkey), ok);
    QCOMPARE(parsedRoot, root);
    QCOMPARE(parsedSubkey, subkey);
}

void RegistryTest::tellsSnapshotPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("snapshot");
    QTest::newRow("a .DAT name in capitals, existing or not") << "X.DAT" << true;
    // The file extension decides before the root name does, so a live key whose name ends in .hiv
    // is taken for a file.
    QTest::newRow("a .hiv name after a live-looking path") << "HKCU\\x.hiv" << true;
    QTest::newRow("a drive letter with any extension") << "C:foo" << true;
    QTest::newRow("a live key") << "hklm\\x" << false;
    // A slash alone proves nothing: the path has to name an existing file, and a folder does not
    // count.
    QTest::newRow("a slash but no file") << "a/b/none.txt" << false;
    QTest::newRow("an existing file through a slash") << "<existing>" << true;
    QTest::newRow("an existing folder through a slash") << "<folder>" << false;
    // Too short to be a drive letter with its colon.
    QTest::newRow("a single character") << ":" << false;
}

void RegistryTest::tellsSnapshotPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, snapshot);
    const QString existing = dir.filePath("plain.txt");
    QVERIFY(writeBytes(existing, "text"));
    // The rows hold placeholders because the file they mean is made only here, in the test itself.
    path.replace("<existing>", existing).replace("<folder>", dir.path());
    QCOMPARE(isRegistrySnapshotPath(path), snapshot);
}

void RegistryTest::showsData_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    // Needs more than 32 bits, so both halves must be read: 4294967296 + 255 = 4294967551.
    QByteArray qword(8, '\0');
    qToLittleEndian<quint64>(0x1000000FFull, qword.data());
    QByteArray binary;
    for (int i = 0; i < 70; ++i)
        binary.append(char(i));
    // The text expected for 70 bytes: the first 64 as two-digit hex, "00 01" up to "3f", with dots
    // for the rest.
    QString pairs;
    for (int i = 0; i < 64; ++i)
        pairs += QStringLiteral("%1%2").arg(i ? " " : "").arg(i, 2, 16, QLatin1Char('0'));
    QTest::newRow("DWORD 42") << 4 << dwordBytes(42) << "0x0000002a (42)";
    QTest::newRow("a DWORD of 2 bytes") << 4 << QByteArray(2, '\1') << "(invalid)";
    QTest::newRow("a DWORD reads its first 4 bytes") << 4 << dwordBytes(0xFFFFFFFF) + "x" << "0xffffffff (4294967295)";
    QTest::newRow("QWORD") << 11 << qword << "0x00000001000000ff (4294967551)";
    QTest::newRow("a QWORD of 4 bytes") << 11 << dwordBytes(1) << "(invalid)";
    QTest::newRow("SZ drops its zeros") << 1 << utf16z("héllo") + QByteArray(2, '\0') << "héllo";
    QTest::newRow("EXPAND_SZ is not expanded") << 2 << utf16z("%PATH%") << "%PATH%";
    // Three UTF-16 units and one stray byte make 7 bytes; the half unit at the end is dropped,
    // then the closing zero.
    QTest::newRow("an odd last byte is ignored") << 1 << utf16z("ab") + "z" << "ab";
    // The empty third string adds just one zero unit, which ends the list and must not show up as
    // another " | ".
    QTest::newRow("MULTI_SZ joins its strings") << 7 << utf16z("one") + utf16z("two") + utf16z("") << "one | two";
    QTest::newRow("MULTI_SZ of zeros only") << 7 << QByteArray(6, '\0') << "";
    QTest::newRow("70 binary bytes") << 3 << binary << pairs + "...";
    QTest::newRow("empty binary") << 3 << QByteArray() << "";
    QTest::newRow("a negative code shows bytes") << -1 << QByteArray("\x01\xff", 2) << "01 ff";
}

void RegistryTest::showsData()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QCOMPARE(registryDataText(type, data), text);
}

void RegistryTest::namesTypes()
{
    QCOMPARE(registryTypeName(0), "REG_NONE");
    QCOMPARE(registryTypeName(2), "REG_EXPAND_SZ");
    QCOMPARE(registryTypeName(7), "REG_MULTI_SZ");
    QCOMPARE(registryTypeName(11), "REG_QWORD");
    // Codes without a name are shown in lower-case hex, without padding.
    QCOMPARE(registryTypeName(5), "0x5");
    QCOMPARE(registryTypeName(0xABCD0), "0xabcd0");
}

void RegistryTest::compares_data()
{
    QTest::addColumn<RegistryTree>("left");
    QTest::addColumn<RegistryTree>("right");
    QTest::addColumn<QString>("rows");
    // These count values, not keys: a key found on one side only adds nothing unless it holds
    // values.
    QTest::addColumn<QList<int>>("counts"); // different, same, left only, right only
    const QByteArray text = utf16z("v");
    QTest::newRow("a value name matches in any case, spelled as the left side does")
        << treeOf({{"", {value("Path", 1, text)}}}) << treeOf({{"", {value("PATH", 1, text)}}})
        << "[0] \n  0 Path" << QList<int>{0, 1, 0, 0};
    // Without case the two paths are equal, so exact order decides, and "SUB" comes first because
    // "U" sorts before "u". They stay two keys, each on one side only.
    QTest::newRow("key paths match exactly")
        << treeOf({{"", {}}, {"Sub", {}}}) << treeOf({{"", {}}, {"SUB", {}}}) << "[0] \n[3] SUB\n[2] Sub"
        << QList<int>{0, 0, 0, 0};
    QTest::newRow("the same text as SZ and as EXPAND_SZ differs")
        << treeOf({{"", {value("a", 1, text)}}}) << treeOf({{"", {value("a", 2, text)}}}) << "[1] \n  1 a"
        << QList<int>{1, 0, 0, 0};
    // The two texts would look the same on screen, since the text drops closing zeros; the compare
    // looks at the bytes.
    QTest::newRow("a trailing zero makes a difference")
        << treeOf({{"", {value("a", 1, text)}}}) << treeOf({{"", {value("a", 1, text + QByteArray(2, '\0'))}}})
        << "[1] \n  1 a" << QList<int>{1, 0, 0, 0};
    // Includes a default value, whose name is empty, a value without data and a key without
    // values; all must pair up like any other.
    const RegistryTree same = treeOf({{"", {value("", 1, text), value("b", 4, dwordBytes(1))}},
                                      {"k", {value("x", 3, QByteArray())}},
                                      {"k\\l", {}}});
    QTest::newRow("identical sides") << same << same << "[0] \n  0 \n  0 b\n[0] k\n  0 x\n[0] k\\l"
                                     << QList<int>{0, 3, 0, 0};
    // The missing subkey has a row of its own, so the parent's status speaks only for the parent's
    // own values.
    QTest::newRow("a subkey on one side leaves its parent the same")
        << treeOf({{"", {value("a", 1, text)}}, {"only", {value("z", 1, text)}}})
        << treeOf({{"", {value("a", 1, text)}}}) << "[0] \n  0 a\n[2] only\n  2 z" << QList<int>{0, 1, 1, 0};
    // The names merge as a, b, c: "a" is only on the right, "b" only on the left, and "C" pairs
    // with "c" in the left side's spelling. The key is marked different although no value pair
    // differs.
    QTest::newRow("values on one side make their key different, sorted without case")
        << treeOf({{"", {value("b", 1, text), value("C", 1, text)}}})
        << treeOf({{"", {value("a", 1, text), value("c", 1, text)}}}) << "[1] \n  3 a\n  2 b\n  0 C"
        << QList<int>{0, 1, 1, 1};
    // Lower-cased, the order is "a", "a b", "a\z", "b". A space sorts before a backslash, so
    // another key can come between a parent and its subkey.
    QTest::newRow("a parent sorts before its subkeys, without regard to case")
        << treeOf({{"B", {}}, {"a", {}}, {"a\\z", {}}}) << treeOf({{"A b", {}}}) << "[2] a\n[3] A b\n[2] a\\z\n[2] B"
        << QList<int>{0, 0, 0, 0};
    // The underscore shows which case is used: it sorts before small letters but after capitals,
    // so "_x" comes first only among lower-cased names.
    QTest::newRow("names beyond ASCII sort by their lower-cased forms")
        << treeOf({{"", {value("Ärger", 1, text), value("Zebra", 1, text), value("_x", 1, text), value("apfel", 1, text)}}})
        << treeOf({{"", {value("ärger", 1, text)}}}) << "[1] \n  2 _x\n  2 apfel\n  2 Zebra\n  0 Ärger"
        << QList<int>{0, 1, 3, 0};
    // The left side's "A" replaces its "a", and with it the data, so one value is left and it
    // equals the right side's.
    QTest::newRow("of two names equal but for case the later stands for both")
        << treeOf({{"", {value("a", 1, text), value("A", 1, utf16z("w"))}}})
        << treeOf({{"", {value("a", 1, utf16z("w"))}}}) << "[0] \n  0 A" << QList<int>{0, 1, 0, 0};
    QTest::newRow("paths beyond ASCII sort without case, equal ones in exact order")
        << treeOf({{"Ä", {}}, {"Z", {}}, {"b", {}}}) << treeOf({{"ä", {}}}) << "[2] b\n[2] Z\n[2] Ä\n[3] ä"
        << QList<int>{0, 0, 0, 0};
}

void RegistryTest::compares()
{
    QFETCH(RegistryTree, left);
    QFETCH(RegistryTree, right);
    QFETCH(QString, rows);
    QFETCH(QList<int>, counts);
    RegistryCompareResult result;
    compareRegistryTrees(left, right, &result);
    QCOMPARE(statusesOf(result), rows);
    QCOMPARE((QList<int>{result.differentCount, result.sameCount, result.leftOnlyCount, result.rightOnlyCount}),
             counts);
}

void RegistryTest::readsAKeyTree()
{
    RegistryTree tree;
    // The path is spelled in another case than in the store and must still be found.
    QVERIFY(readRegistryTree(RegistryRoots::CurrentUser, "software\\APP", &tree));
    // Paths are relative to the key that was read, which is listed as "" itself.
    QCOMPARE(tree.keys(), (QStringList{"", "Empty", "Sub", "Sub\\Leaf"}));
    const QList<RegistryValue> top = tree.value("");
    QCOMPARE(top.size(), 3);
    QCOMPARE(top.at(0).name, QString());
    QCOMPARE(top.at(1).name, "Path");
    QCOMPARE(top.at(1).type, 1u);
    QCOMPARE(top.at(1).data, utf16z("C:\\bin"));
    QCOMPARE(top.at(2).data, dwordBytes(42));
    QVERIFY(tree.value("Empty").isEmpty());

    // Keys are visited each before its subkeys, subkeys in the registry's order.
    QStringList opened;
    // The hook sees each path before it opens. The walk opens every key by its full path from the
    // root, not relative to its parent.
    registry->onOpen = [&opened](const QString& path) { opened << path; };
    tree.clear();
    QVERIFY(readRegistryTree(RegistryRoots::CurrentUser, "Software", &tree));
    QCOMPARE(opened, (QStringList{"Software", "Software\\App", "Software\\App\\Empty", "Software\\App\\Sub",
                                  "Software\\App\\Sub\\Leaf"}));

    tree.clear();
    // A key that does not exist reads as an empty tree and counts as success; only an invalid root
    // makes the read fail.
    QVERIFY(readRegistryTree(RegistryRoots::CurrentUser, "Software\\Missing", &tree));
    QVERIFY(tree.isEmpty());
    QVERIFY(!readRegistryTree(kNoRegistryKey, QString(), &tree));

    // A missing store is an empty registry: every root opens and holds nothing.
    QVERIFY(QFile::remove(store));
    QVERIFY(readRegistryTree(RegistryRoots::LocalMachine, QString(), &tree));
    // The root opened, so it is listed even though it holds nothing. That sets it apart from the
    // missing key above, which leaves no entry at all.
    QCOMPARE(tree.keys(), QStringList{""});
}

void RegistryTest::readingStopsWhenCancelled()
{
    CancelFlag cancel(true);
    RegistryTree tree;
    QStringList opened;
    registry->onOpen = [&opened](const QString& path) { opened << path; };
    // The flag is checked before the first open, so a run cancelled early does not touch the
    // registry.
    QVERIFY(!readRegistryTree(RegistryRoots::CurrentUser, "Software", &tree, &cancel));
    QVERIFY(tree.isEmpty());
    QVERIFY(opened.isEmpty());

    // Raised while the walk runs, it stops before the next key; what was read stays.
    cancel = false;
    // The flag goes up just before App\Sub opens. That key is still read to its end, and the walk
    // stops before App\Sub\Leaf.
    registry->onOpen = [&cancel](const QString& path) {
        if (path.endsWith("Sub"))
            cancel = true;
    };
    QVERIFY(!readRegistryTree(RegistryRoots::CurrentUser, "Software", &tree, &cancel));
    QCOMPARE(tree.keys(), (QStringList{"", "App", "App\\Empty", "App\\Sub"}));
}

void RegistryTest::refusesSides_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    // The %1 stands for the path as the user typed it; the test fills it in.
    const QString corrupt = "Cannot load snapshot (corrupt or not a hive file): %1";
    // Blanks alone count as no path.
    QTest::newRow("empty") << "  " << QByteArray() << "Path is empty";
    QTest::newRow("a missing snapshot") << "<dir>/gone.hiv" << QByteArray() << "Snapshot file not found: %1";
    // The drive letter makes this a snapshot path, so the message speaks of a missing file and not
    // of an unknown registry path.
    QTest::newRow("a drive letter naming nothing") << "C:foo" << QByteArray() << "Snapshot file not found: %1";
    QTest::newRow("a folder") << "<dir>/folder.hiv" << QByteArray() << "Snapshot path is not a file: %1";
    QTest::newRow("a text file") << "<dir>/text.hiv" << QByteArray("just some text\n") << corrupt;
    // Cutting 5 bytes off the end takes the outermost closing brace, so the text no longer parses.
    QTest::newRow("truncated JSON") << "<dir>/cut.hiv"
                                    << JsonRegistryBackend::hiveDocument(regKey({sz("a", "b")})).chopped(5) << corrupt;
    // Valid JSON, but its format name is that of a store, so it must not load as a hive.
    QTest::newRow("a store is no hive") << "<dir>/store.hiv" << storeDocument({}) << corrupt;
    QTest::newRow("a value without a type")
        << "<dir>/typeless.dat" << QByteArray(R"({"format":"ombrelayne-hive","key":{"values":[{"name":"a","data":""}]}})")
        << corrupt;
    QTest::newRow("data that is not base64")
        << "<dir>/bad64.hiv"
        << QByteArray(R"({"format":"ombrelayne-hive","key":{"values":[{"name":"a","type":1,"data":"@@"}]}})") << corrupt;
    QTest::newRow("a nameless subkey")
        << "<dir>/nameless.hiv" << QByteArray(R"({"format":"ombrelayne-hive","key":{"subkeys":[{}]}})") << corrupt;
    // Refused before the reader's stack could run out.
    QTest::newRow("keys nested past the limit")
        << "<dir>/deep.hiv"
        << QByteArray(R"({"format":"ombrelayne-hive","key":{"subkeys":[)")
               + QByteArray(R"({"name":"a","subkeys":[)").repeated(600) + QByteArray("]}").repeated(600) + "]}}"
        << corrupt;
    QTest::newRow("neither key nor file") << "HKXX\\Software" << QByteArray()
                                          << "Not a registry path or snapshot file: %1";
}

void RegistryTest::refusesSides()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    text.replace("<dir>", dir.path());
    // The file name, not the whole path: the test folder's own path may hold the word.
    if (QFileInfo(text).fileName() == "folder.hiv")
        QVERIFY(QDir().mkpath(text));
    else if (!content.isEmpty())
        QVERIFY(writeBytes(text, content));
    // Starts as a value that is no key, so the check below proves that a refusal resets it.
    RegistryKey root = 77;
    QString subkey = "stale";
    HiveHandle hive;
    QString message;
    QVERIFY(!openRegistrySide(text, &root, &subkey, &hive, &message));
    // Not all messages quote the path, and arg prints a warning when there is no place marker to
    // fill.
    QCOMPARE(message, error.contains("%1") ? error.arg(text) : error);
    QCOMPARE(root, kNoRegistryKey);
    QVERIFY(hive.isEmpty());
    // A load that fails part of the way must also remove the copy it may have made.
    QCOMPARE(hiveCopies(), QStringList());
}

void RegistryTest::snapshotRoundTripAndCopies()
{
    // Saving a live key and opening the file gives the same tree back.
    const QString saved = dir.filePath("saved.hiv");
    const RegistryKey key = registry->openKey(RegistryRoots::CurrentUser, "Software\\App");
    QVERIFY(registry->saveKey(key, saved));
    QVERIFY(!registry->saveKey(key, saved)); // only new files
    // Saving needs the key open; the reads below open their own.
    registry->closeKey(key);
    RegistryTree live;
    QVERIFY(readRegistryTree(RegistryRoots::CurrentUser, "Software\\App", &live));

    // The same file loaded for both sides makes two copies, gone with their handles.
    HiveHandle first;
    HiveHandle second;
    RegistryKey root = kNoRegistryKey;
    QString subkey;
    QString error;
    QVERIFY(openRegistrySide(saved, &root, &subkey, &first, &error));
    // A snapshot side starts at the hive's own key with no subkey, so readRegistryTree walks it
    // just as it walks a live key.
    QCOMPARE(root, first.key());
    QVERIFY(subkey.isEmpty());
    RegistryTree loaded;
    QVERIFY(readRegistryTree(root, subkey, &loaded));
    QCOMPARE(loaded.keys(), live.keys());
    // The values are compared by position too, so a save and load must keep their order as well as
    // their names, types and bytes.
    for (const QString& path : live.keys()) {
        QCOMPARE(loaded.value(path).size(), live.value(path).size());
        for (int i = 0; i < live.value(path).size(); ++i) {
            QCOMPARE(loaded.value(path).at(i).name, live.value(path).at(i).name);
            QCOMPARE(loaded.value(path).at(i).type, live.value(path).at(i).type);
            QCOMPARE(loaded.value(path).at(i).data, live.value(path).at(i).data);
        }
    }
    // Each load makes a copy under a name of its own; with a shared name, closing one side would
    // take the file from the other.
    QVERIFY(loadHiveSnapshot(saved, &second));
    QCOMPARE(hiveCopies().size(), 2);
    QVERIFY(first.tempCopyPath() != second.tempCopyPath());
    QVERIFY(QFileInfo(first.tempCopyPath()).fileName().endsWith(".hiv.tmp"));

    // Moving hands the hive on; the source is left empty, and closing the owner removes its copy.
    HiveHandle moved(std::move(first));
    QVERIFY(first.isEmpty());
    // The target already owns a hive, so the assignment has to close that one before taking over
    // the other: two copies become one.
    moved = std::move(second);
    QCOMPARE(hiveCopies().size(), 1);
    moved.close();
    QCOMPARE(hiveCopies(), QStringList());
    // Closing removes only the temporary copy, not the snapshot the user chose.
    QVERIFY(QFile::exists(saved));

    // A failed load leaves the handle as it was.
    HiveHandle kept;
    QVERIFY(loadHiveSnapshot(saved, &kept));
    const QString keptCopy = kept.tempCopyPath();
    // The handle passed in already holds a hive, which must stay loaded when the new file cannot
    // be opened.
    QVERIFY(!loadHiveSnapshot(dir.filePath("none.hiv"), &kept));
    QCOMPARE(kept.tempCopyPath(), keptCopy);
}

void RegistryTest::workerStopsAtEachStep_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("stopAt");
    QTest::addColumn<QString>("error");
    // How many temporary hive copies exist while the result is alive, since the result owns the
    // hives opened so far.
    QTest::addColumn<int>("heldCopies");
    QTest::newRow("left side neither key nor file")
        << "nothing" << "HKCU\\Software" << "" << "Left error: Not a registry path or snapshot file: nothing" << 0;
    QTest::newRow("right snapshot missing, left hive held")
        << "<snapshot>" << "<dir>/gone.hiv" << "" << "Right error: Snapshot file not found: <dir>/gone.hiv" << 1;
    // The live left side makes no copy, yet one is held: both sides are opened before either is
    // read.
    QTest::newRow("cancelled in the left walk") << "HKCU\\Software\\App" << "<snapshot>" << "Software\\App\\Sub"
                                                << "Failed to read left side or cancelled" << 1;
    // The cancel comes in the second walk, so the left side has been read in full and both hives
    // are open.
    QTest::newRow("cancelled in the right walk, both hives held")
        << "<snapshot>" << "<snapshot>" << "Sub" << "Failed to read right side or cancelled" << 2;
}

void RegistryTest::workerStopsAtEachStep()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, stopAt);
    QFETCH(QString, error);
    QFETCH(int, heldCopies);
    for (QString* text : {&left, &right, &error})
        text->replace("<snapshot>", snapshot).replace("<dir>", dir.path());
    CancelFlag cancel(false);
    // The left snapshot's walk passes "Sub" too: only its second visit is the right side's.
    int visits = 0;
    // With the same snapshot on both sides, the first visit to "Sub" belongs to the left walk and
    // the second to the right, so the flag goes up at 2; otherwise the path turns up on one side
    // only and 1 is enough. The visit is counted only when the path matches.
    registry->onOpen = [&](const QString& path) {
        if (!stopAt.isEmpty() && path == stopAt && ++visits == (left == right ? 2 : 1))
            cancel = true;
    };
    {
        // The block ends the result's life, and with it the hives it holds, before the copies are
        // counted again.
        RegistryCompareResult result = registryCompareWorker(left, right, &cancel);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        // A failed run gives no partial rows, even when one side had been read in full.
        QVERIFY(result.keys.isEmpty() && result.values.isEmpty());
        QCOMPARE(hiveCopies().size(), heldCopies);
    }
    QCOMPARE(hiveCopies(), QStringList());

    // A flag raised before the run stops it right after the left side opened.
    cancel = true;
    RegistryCompareResult stopped = registryCompareWorker(snapshot, "HKCU", &cancel);
    QCOMPARE(stopped.error, "Compare cancelled");
    // The left hive was open by then and belongs to the result, which closes it at the end of this
    // function, before cleanup counts the copies.
    QVERIFY(!stopped.hives[Side::Left].isEmpty());
}

void RegistryTest::staleRunClosesItsHives()
{
    // The first run waits inside its walk until the second has made it stale; its result, hives
    // and all, is dropped without reaching the tool.
    auto gate = std::make_shared<QSemaphore>();
    // Only the first open of "Sub" finds this false and waits; the second run passes straight
    // through. Gate and flag are shared pointers captured by value, because a run's thread may
    // still use them after this function has returned.
    auto entered = std::make_shared<std::atomic<bool>>(false);
    registry->onOpen = [gate, entered](const QString& path) {
        if (path == "Sub" && !entered->exchange(true))
            gate->tryAcquire(1, 10000);
    };
    QObject tool;
    BackgroundRun run;
    QStringList delivered;
    // The paths are copied into the lambda, as it runs on another thread than the test.
    auto work = [left = snapshot, right = snapshot](const CancelFlag& cancel) {
        return registryCompareWorker(left, right, &cancel);
    };
    auto deliver = [&delivered](RegistryCompareResult result) {
        delivered << QStringLiteral("%1 %2").arg(result.ok).arg(result.sameCount);
    };
    run.start(&tool, work, deliver);
    // The second start must not come before the first run is inside its walk, or there would be no
    // work under way to make stale.
    QTRY_VERIFY(entered->load());
    run.start(&tool, work, deliver);
    gate->release();
    // "1 4" stands for ok and four equal values, three at the top and one in Sub. A single entry
    // proves that the first run's result was not delivered.
    QTRY_COMPARE(delivered, QStringList{"1 4"});
    run.stopAndWait();
    // Retried for a while, since the dropped result may be destroyed, and its hives closed, a
    // little after the runs end.
    QTRY_COMPARE(hiveCopies(), QStringList());
}

// No widgets are used, so a core application with its event loop is enough; the loop is needed to
// deliver the results.
QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
