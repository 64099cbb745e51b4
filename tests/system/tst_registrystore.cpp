// The registry store as a writable registry: the backend's writes, stores it must not write, the
// file-manager verbs' keys seen by the registry compare, and the verbs' earlier store taken in.

#include "FullDisk.h"
#include "RegistryFixture.h"

#include "platform/ExplorerVerbs.h"
#include "platform/UserRegistry.h"
#include "system/engine/HiveHandle.h"
#include "system/engine/RegistryCompare.h"
#include "system/engine/RegistryTree.h"

#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every key of a walk with its values as "name=type:text", one line per key.
QString describe(const RegistryTree& tree)
{
    QStringList lines;
    for (auto key = tree.cbegin(); key != tree.cend(); ++key) {
        QStringList values;
        for (const RegistryValue& value : key.value())
            values << QStringLiteral("%1=%2:%3").arg(value.name).arg(value.type).arg(registryStringText(value.data));
        lines << QStringLiteral("[%1] %2").arg(key.key(), values.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

QString walk(RegistryKey root, const QString& subkey)
{
    RegistryTree tree;
    return readRegistryTree(root, subkey, &tree) ? describe(tree) : QStringLiteral("(failed)");
}

} // namespace

class RegistryStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesKeysAndValues();
    void refusesStoresItDoesNotFullyRead_data();
    void refusesStoresItDoesNotFullyRead();
    void aWrongTypeDropsOnlyWhatHoldsIt_data();
    void aWrongTypeDropsOnlyWhatHoldsIt();
    void keysEqualButForCaseReadTheirOwnValues();
    void readsDocumentsOfAnyLayout();
    void verbsShowInTheRegistry();
    void takesInTheEarlierUserStore();
    void failedWritesTellTheSystemsReason();

private:
    QTemporaryDir dir;
    QString store;
    std::shared_ptr<JsonRegistryBackend> registry;
};

void RegistryStoreTest::init()
{
    QVERIFY(dir.isValid());
    // The program's own store and the verbs' files land in the test's folder, whoever runs it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    store = dir.filePath("store/registry.json");
    QFile::remove(store);
    registry = std::make_shared<JsonRegistryBackend>(store);
    setRegistryBackend(registry);
}

void RegistryStoreTest::cleanup()
{
    setRegistryBackend(nullptr);
    registry.reset();
}

void RegistryStoreTest::writesKeysAndValues()
{
    const RegistryKey user = RegistryRoots::CurrentUser;
    // Setting a value makes its key and every key above it; the store's folder too.
    QVERIFY(registry->setValue(user, "App\\Sub\\Deep", {"Name", RegistryTypes::String, registryStringData("one")}));
    QVERIFY(registry->createKey(user, "App\\Empty"));
    QVERIFY(registry->setValue(user, "app", {"", RegistryTypes::String, registryStringData("default")}));
    QCOMPARE(walk(user, "App"), "[] =1:default\n[Empty] \n[Sub] \n[Sub\\Deep] Name=1:one");

    // A value named in another case is replaced and keeps its first spelling; keys likewise.
    QVERIFY(registry->setValue(user, "APP\\sub\\deep", {"NAME", RegistryTypes::String, registryStringData("two")}));
    QCOMPARE(walk(user, "App\\Sub\\Deep"), "[] Name=1:two");

    // What a new reader of the file sees is what was written.
    setRegistryBackend(std::make_shared<JsonRegistryBackend>(store));
    QCOMPARE(walk(user, "App"), "[] =1:default\n[Empty] \n[Sub] \n[Sub\\Deep] Name=1:two");
    setRegistryBackend(registry);

    // Deleting what is not there succeeds and writes nothing.
    const QByteArray before = readAll(store);
    QVERIFY(registry->deleteValue(user, "App", "missing"));
    QVERIFY(registry->deleteKey(user, "App\\Nowhere"));
    QVERIFY(registry->createKey(user, "app\\empty"));
    QCOMPARE(readAll(store), before);

    QVERIFY(registry->deleteValue(user, "App", ""));
    QVERIFY(registry->deleteKey(user, "app\\SUB"));
    QCOMPARE(walk(user, "App"), "[] \n[Empty] ");

    // A key opened before a write goes on reading what it opened.
    const RegistryKey open = registry->openKey(user, "App");
    QVERIFY(registry->deleteKey(user, "App"));
    QCOMPARE(registry->subkeyNames(open), QStringList{"Empty"});
    registry->closeKey(open);

    // The last key gone, the store goes too: an empty registry is a missing store.
    QCOMPARE(walk(user, QString()), "[] ");
    QVERIFY(!QFileInfo::exists(store));

    // Snapshots are read-only, and so is a path that starts with a backslash.
    QVERIFY(writeSnapshot(dir.filePath("s.hiv"), regKey({})));
    HiveHandle hive;
    QVERIFY(loadHiveSnapshot(dir.filePath("s.hiv"), &hive));
    QVERIFY(!registry->setValue(hive.key(), "x", {"a", RegistryTypes::Dword, dwordBytes(1)}));
    QVERIFY(!registry->createKey(user, "\\x"));
    QVERIFY(!QFileInfo::exists(store));
}

void RegistryStoreTest::refusesStoresItDoesNotFullyRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("seen"); // what HKCU\App reads as
    QTest::addColumn<bool>("unreadable"); // no store at all: a compare says so
    QTest::newRow("not JSON") << QByteArray("{ not json") << "" << true;
    QTest::newRow("empty") << QByteArray() << "" << true;
    QTest::newRow("another program's document") << QByteArray(R"({"format":"other","roots":{}})") << "" << true;
    const QByteArray app = R"({"subkeys":[{"name":"App","values":[{"name":"v","type":1,"data":"dgAAAA=="}]}]})";
    QTest::newRow("a root that is not a key")
        << QByteArray(R"({"format":"ombrelayne-registry-store","roots":{"HKEY_CURRENT_USER":)" + app
                      + R"(,"HKEY_USERS":{"values":7}}})")
        << "[] v=1:v" << false;
    const QByteArray whole = R"({"format":"ombrelayne-registry-store","roots":{"HKEY_CURRENT_USER":)" + app + "}}";
    QTest::newRow("cut short") << whole.left(whole.size() - 20) << "" << true;
    QTest::newRow("a member this program does not know")
        << QByteArray(R"({"format":"ombrelayne-registry-store","comment":"mine","roots":{"HKEY_CURRENT_USER":)" + app
                      + "}}")
        << "[] v=1:v" << false;
}

void RegistryStoreTest::refusesStoresItDoesNotFullyRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, seen);
    QFETCH(bool, unreadable);
    QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
    QVERIFY(writeBytes(store, content));
    // A store that cannot be read is reported, not compared as an empty registry.
    QCOMPARE(!registry->unreadableRegistry().isEmpty(), unreadable);
    const RegistryCompareResult compared = registryCompareWorker("HKCU\\App", "HKCU\\App", nullptr);
    QCOMPARE(compared.ok, !unreadable);
    if (unreadable)
        QVERIFY2(compared.error.contains(QDir::toNativeSeparators(store)), qPrintable(compared.error));
    // What can be read is read; nothing is written over what cannot.
    QCOMPARE(walk(RegistryRoots::CurrentUser, "App"), seen);
    QVERIFY(!registry->setValue(RegistryRoots::CurrentUser, "App", {"w", RegistryTypes::Dword, dwordBytes(2)}));
    QVERIFY(!registry->deleteKey(RegistryRoots::CurrentUser, "App"));
    QString error;
    QVERIFY(!setUserRegistryString("Software\\Classes\\x", QString(), "y", &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(store)), qPrintable(error));
    QCOMPARE(readAll(store), content);
}

void RegistryStoreTest::aWrongTypeDropsOnlyWhatHoldsIt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("seen"); // what HKCU\App reads as
    QTest::addColumn<QString>("reason");
    const QByteArray head = R"({"format":"ombrelayne-registry-store","roots":{"HKEY_CURRENT_USER":{"subkeys":[)";
    const QByteArray app = R"({"name":"App","values":[{"name":"v","type":1,"data":"dgAAAA=="})";
    const QByteArray tail = "]}}}";
    QTest::newRow("a type as text") << head + app + R"(,{"name":"w","type":"1","data":"dgAAAA=="}]})" + tail
                                    << "[] v=1:v" << "a value's type must be a number";
    QTest::newRow("a type out of range") << head + app + R"(,{"name":"w","type":-1,"data":"dgAAAA=="}]})" + tail
                                         << "[] v=1:v" << "a value's type is out of range";
    QTest::newRow("data as a number") << head + app + R"(,{"name":"w","type":1,"data":5}]})" + tail << "[] v=1:v"
                                      << "a value's data must be base64 text";
    QTest::newRow("a name as a number") << head + app + R"(,{"name":7,"type":1,"data":""}]})" + tail << "[] v=1:v"
                                        << "a value's name must be a string";
    QTest::newRow("values as text") << head + app + R"(]},{"name":"Other","values":"x"})" + tail << "[] v=1:v"
                                    << "values must be an array";
    QTest::newRow("a nameless subkey") << head + app + R"(]},{"values":[]})" + tail << "[] v=1:v"
                                       << "a subkey needs a name";
    QTest::newRow("a subkey as text") << head + app + R"(]},"Other")" + tail << "[] v=1:v"
                                      << "a subkey must be an object";
    QTest::newRow("roots as a list") << QByteArray(R"({"format":"ombrelayne-registry-store","roots":[]})") << ""
                                     << "the roots must be an object";
    // What a write would not give back as it was read is damage too: the store is never written.
    const QString unwritable = "a name is not text this program can write back as it is";
    QTest::newRow("a value name with a lone surrogate")
        << head + app + R"(,{"name":"lone\ud800x","type":1,"data":"dgAAAA=="}]})" + tail << "[] v=1:v" << unwritable;
    QTest::newRow("a value name with a low surrogate first")
        << head + app + R"(,{"name":"\udc00\ud800","type":1,"data":"dgAAAA=="}]})" + tail << "[] v=1:v" << unwritable;
    QTest::newRow("a value name not in UTF-8")
        << head + app + ",{\"name\":\"a\xff\xfe\",\"type\":1,\"data\":\"dgAAAA==\"}]}" + tail << "[] v=1:v" << unwritable;
    QTest::newRow("an escaped name not in UTF-8")
        << head + app + ",{\"name\":\"\\t\xc3\",\"type\":1,\"data\":\"dgAAAA==\"}]}" + tail << "[] v=1:v" << unwritable;
    QTest::newRow("a subkey name with a lone surrogate")
        << head + app + R"(]},{"name":"O\ud800","values":[]})" + tail << "[] v=1:v" << unwritable;
    QTest::newRow("a key with two lists of values")
        << head + app + R"(],"values":[{"name":"u","type":1,"data":"dQAAAA=="}]})" + tail << "[] u=1:u"
        << "a member is repeated";
    QTest::newRow("a value with two names")
        << head + app + R"(,{"name":"w","name":"x","type":1,"data":"dgAAAA=="}]})" + tail << "[] v=1:v x=1:v"
        << "a member is repeated";
    QTest::newRow("a root twice")
        << QByteArray(R"({"format":"ombrelayne-registry-store","roots":{"HKEY_CURRENT_USER":{},"HKEY_CURRENT_USER":{"subkeys":[)")
               + app + "]}" + tail
        << "[] v=1:v" << "a member is repeated";
    QTest::newRow("two values equal but for case")
        << head + app + R"(,{"name":"V","type":1,"data":"VgAAAA=="}]})" + tail << "[] v=1:v V=1:V"
        << "two values' names differ only in case";
    QTest::newRow("two subkeys equal but for case")
        << head + app + R"(]},{"name":"app","values":[{"name":"a","type":1,"data":"YQAAAA=="}]})" + tail << "[] v=1:v"
        << "two subkeys' names differ only in case";
}

// One member of the wrong type is damage, told with its reason and where: the value, subkey or
// root that holds it is passed over and everything else reads; the store is kept aside as it is
// and never written.
void RegistryStoreTest::aWrongTypeDropsOnlyWhatHoldsIt()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, seen);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
    QVERIFY(writeBytes(store, content));
    QCOMPARE(registry->unreadableRegistry(), QString());
    QCOMPARE(walk(RegistryRoots::CurrentUser, "App"), seen);
    const RegistryCompareResult compared = registryCompareWorker("HKCU\\App", "HKCU\\App", nullptr);
    QVERIFY(compared.ok);
    QVERIFY2(compared.notice.contains(reason), qPrintable(compared.notice));
    const QString kept = compared.notice.section(QStringLiteral(" kept as "), 1).chopped(1);
    QCOMPARE(readAll(QDir::fromNativeSeparators(kept)), content);
    QVERIFY(!registry->setValue(RegistryRoots::CurrentUser, "App", {"w", RegistryTypes::Dword, dwordBytes(2)}));
    QCOMPARE(readAll(store), content);
    QVERIFY(QFile::remove(QDir::fromNativeSeparators(kept)));
}

// Keys equal but for case each open as themselves, so a compare of the two reads each one's own
// values, and neither stands for the other.
void RegistryStoreTest::keysEqualButForCaseReadTheirOwnValues()
{
    QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
    QByteArray subkeys;
    // Past a handful of subkeys a key finds them through its index.
    for (int i = 0; i < 10; ++i)
        subkeys += QStringLiteral(R"({"name":"k%1","values":[]},)").arg(i).toLatin1();
    const QByteArray content = R"({"format":"ombrelayne-registry-store","roots":{"HKEY_CURRENT_USER":{"subkeys":[)"
        + subkeys + R"({"name":"Foo","values":[{"name":"a","type":1,"data":"MQAAAA=="}]},)"
        + R"({"name":"foo","values":[{"name":"a","type":1,"data":"MgAAAA=="}]}]}}})";
    QVERIFY(writeBytes(store, content));
    QCOMPARE(walk(RegistryRoots::CurrentUser, "Foo"), "[] a=1:1");
    QCOMPARE(walk(RegistryRoots::CurrentUser, "foo"), "[] a=1:2");
    const RegistryCompareResult compared = registryCompareWorker("HKCU\\Foo", "HKCU\\foo", nullptr);
    QVERIFY(compared.ok);
    QCOMPARE(compared.values.size(), 1);
    QCOMPARE(compared.values.first().status, RegistryDiffStatus::Different);
    QVERIFY2(compared.notice.contains("two subkeys' names differ only in case"), qPrintable(compared.notice));
    QVERIFY(!registry->setValue(RegistryRoots::CurrentUser, "foo", {"w", RegistryTypes::Dword, dwordBytes(2)}));
    QCOMPARE(readAll(store), content);
    const QString kept = compared.notice.section(QStringLiteral(" kept as "), 1).chopped(1);
    QVERIFY(QFile::remove(QDir::fromNativeSeparators(kept)));
}

void RegistryStoreTest::readsDocumentsOfAnyLayout()
{
    // Names that need escaping, and text beyond ASCII, survive a write and a read.
    const RegKey key = regKey({sz("quote \" back \\ slash", "line\nbreak\ttab"), sz("ctl\x01", "ü 中"), dword("n", 7)},
                              {{"Ä/b", regKey({})}});
    const QByteArray written = JsonRegistryBackend::hiveDocument(key);
    // The same document laid out and escaped the way other writers do it.
    const QByteArray indented = QJsonDocument::fromJson(written).toJson(QJsonDocument::Indented);
    QVERIFY(!indented.isEmpty());
    QByteArray escaped = written;
    escaped.replace("Ä", "\\u00c4").replace("/", "\\/");
    for (const QByteArray& document : {written, indented, escaped}) {
        QString error;
        const std::shared_ptr<const RegKey> read = JsonRegistryBackend::parseHiveDocument(document, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(JsonRegistryBackend::hiveDocument(*read), written);
    }
}

void RegistryStoreTest::verbsShowInTheRegistry()
{
    // The program's own store: the one the verbs write and the compare reads.
    setRegistryBackend(nullptr);
    QCOMPARE(userRegistryStorePath(), JsonRegistryBackend::defaultStorePath());
    QVERIFY(userRegistryStorePath().startsWith(dir.filePath("data/")));
    QCOMPARE(QFileInfo(userRegistryStorePath()).fileName(), "registry.json");
    const QString program = dir.filePath("bin/ombrelayne");
    QVERIFY(registerExplorerContextMenu(program));
    const QString left = QStringLiteral("[] =1:用 Ombrelayne 选为比较左侧 Icon=1:%1,0\n[command] =1:\"%1\" --as-left \"%2\"")
                             .arg(program, "%1");
    QCOMPARE(walk(RegistryRoots::CurrentUser, "Software\\Classes\\Directory\\shell\\OmbrelayneAsLeft"), left);
    RegistryTree tree;
    QVERIFY(readRegistryTree(RegistryRoots::CurrentUser, "Software\\Classes", &tree));
    QCOMPARE(tree.size(), 1 + 2 * (2 + 2 * 2));

    QVERIFY(unregisterExplorerContextMenu());
    QCOMPARE(walk(RegistryRoots::CurrentUser, QString()), "[] ");
    QVERIFY(!QFileInfo::exists(userRegistryStorePath()));
}

void RegistryStoreTest::takesInTheEarlierUserStore()
{
    const QString earlier = dir.filePath("config/user-registry.json");
    QVERIFY(QDir().mkpath(QFileInfo(earlier).absolutePath()));
    const QByteArray old = R"({"format": "Ombrelayne user registry 1", "keys": {
        "Software\\Classes\\*\\shell\\Verb": {"": "label", "Icon": "icon"},
        "Software\\Mine": {"v": "old"}}})";
    QVERIFY(writeBytes(earlier, old));
    QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
    QVERIFY(writeBytes(store, storeDocument({{"HKEY_CURRENT_USER", regKey({}, {{"software", regKey({}, {{"mine", regKey({sz("V", "new")})}})}})}})));
    registry = std::make_shared<JsonRegistryBackend>(store, earlier);
    setRegistryBackend(registry);

    // Read in where the store has nothing of that name; the store's own values stay.
    const QString merged = "[] \n[Classes] \n[Classes\\*] \n[Classes\\*\\shell] \n[Classes\\*\\shell\\Verb] =1:label "
                           "Icon=1:icon\n[mine] V=1:new";
    QCOMPARE(walk(RegistryRoots::CurrentUser, "Software"), merged);

    // The first write keeps them in the store; the earlier file is never changed.
    QVERIFY(setUserRegistryString("Software\\Other", "x", "y"));
    QCOMPARE(readAll(earlier), old);
    setRegistryBackend(std::make_shared<JsonRegistryBackend>(store, earlier));
    QCOMPARE(walk(RegistryRoots::CurrentUser, "Software\\Classes\\*\\shell\\Verb"), "[] =1:label Icon=1:icon");

    // Once in the store, a key removed stays removed, even with nothing else left.
    QVERIFY(deleteUserRegistryTree("Software\\Classes\\*\\shell\\Verb"));
    QVERIFY(deleteUserRegistryTree("Software\\Other"));
    QVERIFY(deleteUserRegistryTree("Software\\mine"));
    setRegistryBackend(std::make_shared<JsonRegistryBackend>(store, earlier));
    QCOMPARE(walk(RegistryRoots::CurrentUser, QString()), "[] ");
    QCOMPARE(readAll(earlier), old);
}

void RegistryStoreTest::failedWritesTellTheSystemsReason()
{
    FullDisk disk;
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    store = disk.filePath("registry.json");
    registry = std::make_shared<JsonRegistryBackend>(store);
    setRegistryBackend(registry);
    const RegistryKey user = RegistryRoots::CurrentUser;
    QVERIFY(registry->setValue(user, "App", {"v", RegistryTypes::String, registryStringData("kept")}));
    const QByteArray before = readAll(store);
    QVERIFY(disk.fill());

    const QString large(4096, QLatin1Char('x'));
    QVERIFY(!registry->setValue(user, "App", {"big", RegistryTypes::String, registryStringData(large)}));
    const QString reason = registry->lastWriteError();
    // A write that fails at once tells why, and not the reason of an earlier one.
    QVERIFY(!registry->createKey(user, "\\x"));
    const QString refused = registry->lastWriteError();
    QString error;
    const bool verbWritten = setUserRegistryString("Software\\Classes\\x", QString(), large, &error);
    const bool saved = registry->saveKey(user, disk.filePath("saved.hiv"));
    const QString saveReason = registry->lastWriteError();
    disk.release();

    QVERIFY2(reason.contains(disk.writeFailure()) && reason.contains(QDir::toNativeSeparators(store)),
             qPrintable(reason));
    QCOMPARE(refused, QString());
    QVERIFY(!verbWritten);
    QVERIFY2(error.contains(disk.writeFailure()), qPrintable(error));
    QVERIFY(!saved);
    QVERIFY2(saveReason.contains(disk.writeFailure()), qPrintable(saveReason));
    // The old store is intact and still read.
    QCOMPARE(readAll(store), before);
    QCOMPARE(walk(user, "App"), "[] v=1:kept");
}

QTEST_GUILESS_MAIN(RegistryStoreTest)
#include "tst_registrystore.moc"
