/*
 * Takes the environment, service and startup snapshots through loading, saving, capturing and
 * comparing. For loading, the three formats are wrapped in one function type, so a single table
 * can feed them all and check the outcome as plain key and value pairs. Capturing runs against
 * prepared surroundings: a fake systemctl with scripted output, and temporary autostart folders
 * named by the XDG variables. Failed saves are provoked on a disk that is filled on purpose. The
 * slots share one temporary folder, where a later row overwrites the file of an earlier one.
 */
#include "FakeSystemctl.h"
#include "FullDisk.h"
#include "TestFiles.h"
#include "platform/ServiceList.h"
#include "system/engine/EnvSnapshot.h"
#include "system/engine/SecretText.h"
#include "system/engine/ServiceSnapshot.h"
#include "system/engine/SnapshotCompare.h"
#include "system/engine/StartupSnapshot.h"

#include <QJsonObject>
#include <QTest>

#include <functional>

namespace {

// A loaded snapshot as the compare sees it, whichever its format.
using Loader = std::function<bool(const QString& path, SnapshotValues* values, QString* error)>;

// Hides the snapshot type behind Loader by loading into a local Snapshot and converting it
// afterwards. On failure *values is not written, which is why the failing rows of readsFiles
// expect an empty map. The format is captured by copy, so the loader stays usable once the
// argument is gone.
template <class Snapshot>
Loader loaderOf(const SnapshotFormat<Snapshot>& format)
{
    return [format](const QString& path, SnapshotValues* values, QString* error) {
        Snapshot snapshot;
        if (!format.load(path, &snapshot, error))
            return false;
        *values = format.values(snapshot);
        return true;
    };
}

// Any name other than "env" and "svc" yields the startup loader, so a misspelt format in a table
// row would test startup files instead of failing outright.
Loader loaderNamed(const QString& name)
{
    if (name == QLatin1String("env"))
        return loaderOf(envSnapshotFormat());
    if (name == QLatin1String("svc"))
        return loaderOf(serviceSnapshotFormat());
    return loaderOf(startupSnapshotFormat());
}

} // namespace

class SnapshotFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsFiles_data();
    void readsFiles();
    void failedLoadKeepsWhatWasHeld();
    void savedFilesReadBack();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void environmentFileIsTheOwnersAlone();
    void compareRule_data();
    void compareRule();
    void servicesFromSystemctl_data();
    void servicesFromSystemctl();
    void hungSystemctlIsGivenUp();
    void startupEntries_data();
    void startupEntries();
    void startupFolders();
    void startupSecretsAreHidden_data();
    void startupSecretsAreHidden();

private:
    // Lives as long as the test object and is removed with it. No test may create a file called
    // "missing" here, because readsFiles relies on its absence.
    QTemporaryDir dir;
};

void SnapshotFormatsTest::readsFiles_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // empty when the file loads
    QTest::addColumn<SnapshotValues>("values");

    const QString badEnv = QStringLiteral("Invalid environment snapshot format");
    const QString badSvc = QStringLiteral("Invalid service snapshot format");
    const QString badStartup = QStringLiteral("Invalid startup snapshot format");
    // The length is given because the second byte is zero; without it the constructor would stop
    // there and the array would hold a single byte instead of seven.
    const QByteArray random("\x8f\x00\xff\x13{[\"", 7);
    // A value of another type is no snapshot the program wrote, and is refused as such.
    QTest::newRow("env: strings") << "env" << QByteArray("{\"A\":\"1\",\"B\":\"\"}") << QString()
                                  << SnapshotValues{{"A", "1"}, {"B", ""}};
    // One bad value refuses the whole file. The valid "A" must not come through alone, or a later
    // compare would report "B" as missing.
    QTest::newRow("env: a number") << "env" << QByteArray("{\"A\":\"1\",\"B\":2}") << badEnv << SnapshotValues();
    QTest::newRow("env: an object") << "env" << QByteArray("{\"A\":\"1\",\"B\":{\"x\":1}}") << badEnv
                                    << SnapshotValues();
    QTest::newRow("env: null") << "env" << QByteArray("{\"C\":null}") << badEnv << SnapshotValues();
    // An empty object is a valid snapshot with no entries, unlike the empty array below, which has
    // the wrong outer type for this format.
    QTest::newRow("env: empty object") << "env" << QByteArray("{}") << QString() << SnapshotValues();
    QTest::newRow("env: array") << "env" << QByteArray("[]") << badEnv << SnapshotValues();
    QTest::newRow("env: not JSON") << "env" << QByteArray("PATH=/bin") << badEnv << SnapshotValues();
    QTest::newRow("env: truncated") << "env" << QByteArray("{\"A\":\"1\"") << badEnv << SnapshotValues();
    QTest::newRow("env: random bytes") << "env" << random << badEnv << SnapshotValues();
    // The compared text is the state and the start mode joined by " / ". A field left out reads as
    // empty, so cron without a startMode gives "dead / ". The display name is loaded but takes no
    // part in the comparison.
    QTest::newRow("svc: state and start mode compared")
        << "svc"
        << QByteArray("[{\"name\":\"ssh\",\"state\":\"running\",\"startMode\":\"enabled\",\"displayName\":\"OpenSSH\"},"
                      "{\"name\":\"cron\",\"state\":\"dead\"}]")
        << QString() << SnapshotValues{{"ssh", "running / enabled"}, {"cron", "dead / "}};
    // As with the environment, a single wrong element spoils the file: the valid ssh entry before
    // the 3 is not returned.
    QTest::newRow("svc: an element that is no service") << "svc" << QByteArray("[{\"name\":\"ssh\"},3]") << badSvc
                                                         << SnapshotValues();
    QTest::newRow("svc: a service without a name") << "svc" << QByteArray("[{\"state\":\"dead\"}]") << badSvc
                                                   << SnapshotValues();
    QTest::newRow("svc: a field that is no text") << "svc" << QByteArray("[{\"name\":\"ssh\",\"state\":1}]")
                                                  << badSvc << SnapshotValues();
    // The outer types are the reverse of the environment format: services are kept in an array, so
    // "[]" loads here and an object is refused.
    QTest::newRow("svc: empty array") << "svc" << QByteArray("[]") << QString() << SnapshotValues();
    QTest::newRow("svc: object") << "svc" << QByteArray("{\"name\":\"ssh\"}") << badSvc << SnapshotValues();
    QTest::newRow("svc: not JSON") << "svc" << QByteArray("ssh running") << badSvc << SnapshotValues();
    QTest::newRow("svc: truncated") << "svc" << QByteArray("[{\"name\":\"ssh\"") << badSvc << SnapshotValues();
    QTest::newRow("svc: random bytes") << "svc" << random << badSvc << SnapshotValues();
    // The backslash is escaped twice, once for C++ and once for JSON: four in this source are two
    // in the file and one in the key that is read.
    QTest::newRow("startup: items") << "startup" << QByteArray("{\"Startup\\\\a.desktop\":\"/h/a.desktop\"}")
                                    << QString() << SnapshotValues{{"Startup\\a.desktop", "/h/a.desktop"}};
    QTest::newRow("startup: a value that is no text")
        << "startup" << QByteArray("{\"Startup\\\\a.desktop\":\"/h/a.desktop\",\"X\":1}") << badStartup
        << SnapshotValues();
    QTest::newRow("startup: empty object") << "startup" << QByteArray("{}") << QString() << SnapshotValues();
    QTest::newRow("startup: array") << "startup" << QByteArray("[]") << badStartup << SnapshotValues();
    QTest::newRow("startup: not JSON") << "startup" << QByteArray("a.desktop") << badStartup << SnapshotValues();
    QTest::newRow("startup: random bytes") << "startup" << random << badStartup << SnapshotValues();
}

void SnapshotFormatsTest::readsFiles()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QFETCH(SnapshotValues, values);

    const QString path = writeTestFile(dir, QStringLiteral("snapshot"), content);
    SnapshotValues read;
    QString reason;
    // The error column also gives the expected result: an empty text means that the load must
    // succeed and leave the reason empty.
    QCOMPARE(loaderNamed(format)(path, &read, &reason), error.isEmpty());
    QCOMPARE(reason, error);
    QCOMPARE(read, values);

    // A file that cannot be opened must be told apart from one with bad content, so the message
    // carries the path and the system's own reason instead of the format error.
    QVERIFY(!loaderNamed(format)(dir.filePath(QStringLiteral("missing")), &read, &reason));
    QCOMPARE(reason,
             QStringLiteral("Cannot open: %1 (No such file or directory)").arg(dir.filePath(QStringLiteral("missing"))));
}

// Each target holds an entry before a load that must fail, and must hold the same entry
// afterwards. That requires a loader to finish its checks before it touches the caller's snapshot.
// The null error pointers also show that a caller may do without the reason.
void SnapshotFormatsTest::failedLoadKeepsWhatWasHeld()
{
    EnvSnapshot env{{"KEPT", "1"}};
    QVERIFY(!loadEnvSnapshot(writeTestFile(dir, QStringLiteral("bad.sqenv"), "[1]"), &env, nullptr));
    QCOMPARE(env, (EnvSnapshot{{"KEPT", "1"}}));
    StartupSnapshot startup{{"KEPT", "1"}};
    QVERIFY(!loadStartupSnapshot(writeTestFile(dir, QStringLiteral("bad.sqstartup"), "[1]"), &startup, nullptr));
    QCOMPARE(startup, (StartupSnapshot{{"KEPT", "1"}}));
    ServiceSnapshot services{{"kept", ServiceInfo{"running", "auto", ""}}};
    // An object is the wrong outer type here, as an array is for the other two formats.
    QVERIFY(!loadServiceSnapshot(writeTestFile(dir, QStringLiteral("bad.sqsvc"), "{}"), &services, nullptr));
    QCOMPARE(services.keys(), QStringList{"kept"});
}

void SnapshotFormatsTest::savedFilesReadBack()
{
    // The entries are picked for what a round trip could lose: two names differing only in case, a
    // backslash that JSON has to escape, an empty value and text outside ASCII.
    const EnvSnapshot env{{"PATH", "/bin"}, {"Path", "C:\\"}, {"EMPTY", ""}, {"UNICODE", "\u00e9t\u00e9 \u4e2d"}};
    const QString envPath = dir.filePath(QStringLiteral("round.sqenv"));
    QVERIFY(saveEnvSnapshot(envPath, env, nullptr));
    EnvSnapshot envBack;
    QVERIFY(loadEnvSnapshot(envPath, &envBack, nullptr));
    QCOMPARE(envBack, env);

    const ServiceSnapshot services{{"ssh", ServiceInfo{"running", "enabled", "OpenSSH \u670d\u52a1"}},
                                   {"cron", ServiceInfo{"dead", "disabled", ""}}};
    const QString servicesPath = dir.filePath(QStringLiteral("round.sqsvc"));
    QVERIFY(saveServiceSnapshot(servicesPath, services, nullptr));
    ServiceSnapshot servicesBack;
    QVERIFY(loadServiceSnapshot(servicesPath, &servicesBack, nullptr));
    QCOMPARE(servicesBack.size(), 2);
    // The display name is checked by itself because serviceValueText leaves it out, so a loss
    // would not show in the compared text.
    QCOMPARE(servicesBack.value("ssh").displayName, QStringLiteral("OpenSSH \u670d\u52a1"));
    QCOMPARE(serviceValueText(servicesBack.value("cron")), QStringLiteral("dead / disabled"));

    const StartupSnapshot startup{{"Startup\\a.desktop", "/home/u/.config/autostart/a.desktop"}};
    const QString startupPath = dir.filePath(QStringLiteral("round.sqstartup"));
    QVERIFY(saveStartupSnapshot(startupPath, startup, nullptr));
    StartupSnapshot startupBack;
    QVERIFY(loadStartupSnapshot(startupPath, &startupBack, nullptr));
    QCOMPARE(startupBack, startup);

    QString error;
    // The folder "no" does not exist. Saving must not create it, and must report the system's
    // reason.
    QVERIFY(!saveStartupSnapshot(dir.filePath(QStringLiteral("no/folder.sqstartup")), startup, &error));
    QCOMPARE(error, QStringLiteral("Cannot write file (No such file or directory)"));
}

// A full disk must leave the earlier snapshot whole, and say that it was not saved and why.
void SnapshotFormatsTest::failedSaveKeepsTheOldFile_data()
{
    // The column holds the message without its reason. The services and environment messages name
    // the file through %1, while the startup message has no place for a path.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("failure");
    QTest::newRow("services") << QStringLiteral("services") << QStringLiteral("Cannot write: %1");
    QTest::newRow("environment") << QStringLiteral("environment") << QStringLiteral("Cannot write: %1");
    QTest::newRow("startup items") << QStringLiteral("startup") << QStringLiteral("Cannot write file");
}

void SnapshotFormatsTest::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, format);
    QFETCH(QString, failure);
    // Where such a disk cannot be set up, reason() says why and the test is skipped, since nothing
    // could be learned from a save that has room.
    FullDisk disk;
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    const QString path = disk.filePath(QStringLiteral("old.snapshot"));
    const QByteArray old = "{\"old\":\"1\"}";
    // The old file has to be written before the disk is filled; afterwards there would be no room
    // for it.
    QVERIFY(writeFileContent(path, old));
    QVERIFY(disk.fill());

    QHash<QString, QString> names;
    ServiceSnapshot services;
    // As JSON an environment entry takes about 32 bytes, so 2000 of them come to some 60 KB. That
    // is far more than the 11 bytes of the old file, whose space could otherwise be enough for the
    // new one.
    for (int i = 0; i < 2000; ++i) {
        names.insert(QStringLiteral("entry-%1").arg(i), QStringLiteral("/some/value/%1").arg(i));
        services.insert(QStringLiteral("service-%1").arg(i), ServiceInfo{"running", "enabled", "A service"});
    }
    QString error;
    // Environment and startup snapshots are both built from the same map of names to texts. Any
    // format other than the first two is saved as startup items.
    const bool saved = format == QLatin1String("services") ? saveServiceSnapshot(path, services, &error)
        : format == QLatin1String("environment")           ? saveEnvSnapshot(path, names, &error)
                                                           : saveStartupSnapshot(path, names, &error);
    QVERIFY(!saved);
    // The path is filled in only where the message has a place for it, because arg() warns when
    // there is no marker to replace. For services this gives "Cannot write: <path> (<reason>)",
    // for startup items "Cannot write file (<reason>)".
    QCOMPARE(error, QStringLiteral("%1 (%2)").arg(failure.contains(QLatin1String("%1")) ? failure.arg(path) : failure,
                                                  disk.writeFailure()));
    disk.release();
    // The content must match byte for byte. A save that cut the file short before writing would
    // have left it empty or partial.
    QCOMPARE(readTestFile(path), old);
}

void SnapshotFormatsTest::environmentFileIsTheOwnersAlone()
{
    // Every snapshot of the system is its owner's alone, whatever the file it replaces allowed.
    const QString path = dir.filePath(QStringLiteral("secret.snapshot"));
    // Opens the file to group and others before the save, so the save has to narrow the rights
    // itself; keeping those of the replaced file would fail the check. A failed preparation also
    // returns false, so a failure does not tell which step went wrong.
    const auto writtenOwnerOnly = [&path](const std::function<bool()>& save) {
        if (!writeFileContent(path, "{}")
            || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
            || !save())
            return false;
        // On Unix, Qt reports the rights of the current user next to those of the owner, so the
        // user's read and write bits are taken out before comparing. A file with mode 0600 then
        // matches, while with 0644 the group and other bits remain and the check fails.
        return (QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser)) == (QFile::ReadOwner | QFile::WriteOwner);
    };
    QVERIFY(writtenOwnerOnly([&] { return saveEnvSnapshot(path, EnvSnapshot{{"DB_PASSWORD", "hunter2"}}, nullptr); }));
    QVERIFY(writtenOwnerOnly(
        [&] { return saveStartupSnapshot(path, StartupSnapshot{{"a.desktop", "tool --password=hunter2"}}, nullptr); }));
    // This file holds no password, yet the same rule applies to it.
    QVERIFY(writtenOwnerOnly([&] { return saveServiceSnapshot(path, ServiceSnapshot{{"ssh", {"running", "", ""}}}, nullptr); }));
}

void SnapshotFormatsTest::compareRule_data()
{
    QTest::addColumn<SnapshotValues>("left");
    QTest::addColumn<SnapshotValues>("right");
    QTest::addColumn<QStringList>("rows"); // "status key left right"

    // Case decides identity here even though the sorting ignores it. The two keys tie without
    // case, and the expected order then puts "PATH" before "Path". A side that lacks the key
    // prints as empty, hence the two spaces in "PATH  a".
    QTest::newRow("keys differing in case are two rows")
        << SnapshotValues{{"Path", "a"}} << SnapshotValues{{"PATH", "a"}}
        << QStringList{"RightOnly PATH  a", "LeftOnly Path a "};
    // Without regard to case the order is A, b, c, C2; by character codes it would be A, C2, b, c.
    // The unchanged "b" must be listed too, because the rule returns all rows and leaves any
    // filtering to its caller.
    QTest::newRow("sorted without regard to case, same rows kept")
        << SnapshotValues{{"b", "1"}, {"A", "1"}, {"c", "x"}} << SnapshotValues{{"b", "1"}, {"A", "2"}, {"C2", ""}}
        << QStringList{"Changed A 1 2", "Same b 1 1", "LeftOnly c x ", "RightOnly C2  "};
    QTest::newRow("values compared exactly")
        << SnapshotValues{{"K", "Value"}} << SnapshotValues{{"K", "value"}} << QStringList{"Changed K Value value"};
    QTest::newRow("both empty") << SnapshotValues() << SnapshotValues() << QStringList();
}

void SnapshotFormatsTest::compareRule()
{
    QFETCH(SnapshotValues, left);
    QFETCH(SnapshotValues, right);
    QFETCH(QStringList, rows);

    // Indexed by the number of the row's status, so the names must stand in the order of the
    // enumerators. A status added in the middle would shift the names after it.
    static const char* const kStatus[] = {"Same", "Changed", "LeftOnly", "RightOnly"};
    QStringList got;
    // The four texts go to one arg() call, which replaces the markers in a single pass. Chained
    // calls would also replace a marker that happened to occur in a key or value.
    for (const SnapshotRow& row : compareSnapshots(left, right))
        got << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(kStatus[int(row.status)]), row.key, row.values[Side::Left], row.values[Side::Right]);
    QCOMPARE(got, rows);
}

void SnapshotFormatsTest::servicesFromSystemctl_data()
{
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<QByteArray>("unitFiles");
    QTest::addColumn<QString>("error");
    QTest::addColumn<SnapshotValues>("values");

    // The two lists are joined by unit name without ".service". ssh is in both and takes its state
    // from "sub" and its start mode from the unit file. gone is loaded but not installed, so its
    // start mode is empty; cron is installed but not loaded, so it counts as dead. The template
    // getty@ is no service by itself and is left out.
    QTest::newRow("loaded and installed units")
        << QByteArray("[{\"unit\":\"ssh.service\",\"load\":\"loaded\",\"active\":\"active\",\"sub\":\"running\","
                      "\"description\":\"OpenBSD Secure Shell server\"},"
                      "{\"unit\":\"gone.service\",\"load\":\"not-found\",\"active\":\"inactive\",\"sub\":\"dead\",\"description\":\"gone\"}]")
        << QByteArray("[{\"unit_file\":\"ssh.service\",\"state\":\"enabled\",\"preset\":\"enabled\"},"
                      "{\"unit_file\":\"cron.service\",\"state\":\"disabled\",\"preset\":\"enabled\"},"
                      "{\"unit_file\":\"getty@.service\",\"state\":\"enabled\",\"preset\":\"enabled\"}]")
        << QString()
        << SnapshotValues{{"ssh", "running / enabled"}, {"gone", "dead / "}, {"cron", "dead / disabled"}};
    // Both lists parse well, but a system without a single service is reported as a failure, so an
    // empty capture cannot pass for a real snapshot.
    QTest::newRow("nothing installed") << QByteArray("[]") << QByteArray("[]")
                                       << QStringLiteral("No services found") << SnapshotValues();
    QTest::newRow("output not understood") << QByteArray("Unit list:") << QByteArray("[]")
                                           << QStringLiteral("Cannot parse service list JSON") << SnapshotValues();
}

void SnapshotFormatsTest::servicesFromSystemctl()
{
    QFETCH(QByteArray, units);
    QFETCH(QByteArray, unitFiles);
    QFETCH(QString, error);
    QFETCH(SnapshotValues, values);

    FakeSystemctl systemctl;
    systemctl.setUnits(units);
    systemctl.setUnitFiles(unitFiles);
    // Starts with an entry that must be gone afterwards, also in the failing rows, which expect no
    // values. A capture therefore replaces or clears its target, whereas a failed load keeps it.
    ServiceSnapshot services{{"earlier", ServiceInfo{}}};
    QString reason;
    QCOMPARE(captureServices(&services, &reason), error.isEmpty());
    QCOMPARE(reason, error);
    QCOMPARE(serviceSnapshotFormat().values(services), values);
    // The failing rows yield no ssh, so the display name is checked only where the service was
    // captured.
    if (services.contains("ssh"))
        QCOMPARE(services.value("ssh").displayName, QStringLiteral("OpenBSD Secure Shell server"));
}

// Where systemd does not run, systemctl's own message is what the user reads.
void SnapshotFormatsTest::hungSystemctlIsGivenUp()
{
    FakeSystemctl systemctl;
    // The message ends in a line break that the reason must not carry over, since it is shown as a
    // single line.
    systemctl.failUnits("System has not been booted with systemd as init system (PID 1). Can't operate.\n");
    ServiceSnapshot services;
    QString reason;
    QVERIFY(!captureServices(&services, &reason));
    QCOMPARE(reason, QStringLiteral("System has not been booted with systemd as init system (PID 1). Can't operate."));

    // A systemctl that does not answer must not block the caller. With a limit of 300 the call has
    // to return by itself with TimedOut, and it names the program it waited for, so that a message
    // can be built from the listing.
    systemctl.hang();
    const ServiceListing listing = listServices(300);
    QCOMPARE(listing.outcome, ServiceListing::Outcome::TimedOut);
    QCOMPARE(listing.program, QStringLiteral("systemctl"));
}

void SnapshotFormatsTest::startupEntries_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");

    // The value has a fixed order of lines, Exec, Enabled, then Name if there is one, although
    // Name comes first in this file. The translated Name[de] must not replace the plain Name, or
    // the snapshot would depend on the language.
    QTest::newRow("command and name") << QByteArray("[Desktop Entry]\nType=Application\nName=Chat\nName[de]=Plaudern\n"
                                                    "Exec=chat --tray\n")
                                      << "Exec=chat --tray\nEnabled=true\nName=Chat";
    QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=agent\nHidden=true\n")
                            << "Exec=agent\nEnabled=false";
    QTest::newRow("switched off for GNOME") << QByteArray("[Desktop Entry]\nExec=agent\nX-GNOME-Autostart-enabled=false\n")
                                            << "Exec=agent\nEnabled=false";
    // Both switches are present but neither turns the entry off. The test is for their value, not
    // for their presence.
    QTest::newRow("switched on stays enabled")
        << QByteArray("[Desktop Entry]\nExec=agent\nX-GNOME-Autostart-enabled=true\nHidden=false\n")
        << "Exec=agent\nEnabled=true";
    // Also covers Windows line ends and blanks around the equals sign, which are trimmed to "a b".
    // The Exec and Hidden lines of the second group must not overwrite those of the first.
    QTest::newRow("other groups do not count")
        << QByteArray("# comment\n[Desktop Entry]\r\nExec = a b \r\n[Desktop Action x]\nExec=other\nHidden=true\n")
        << "Exec=a b\nEnabled=true";
    // An Exec line outside a [Desktop Entry] group does not count. The empty result marks the file
    // as no entry, and startupEntries skips its further checks for it.
    QTest::newRow("no desktop entry") << QByteArray("#!/bin/sh\nExec=x\n") << QString();
}

void SnapshotFormatsTest::startupEntries()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    QCOMPARE(startupEntryValue(writeTestFile(dir, QStringLiteral("entry.desktop"), content)), value);
    if (!value.isEmpty()) {
        const StartupEntryParts parts = startupEntryParts(value);
        // Taking the value apart must give back what went in. The line break after the command
        // makes sure that the whole first line was taken: for "Exec=chat --tray" the command has
        // to be "chat --tray" and not just "chat".
        QVERIFY(value.startsWith("Exec=" + parts.command + '\n'));
        QCOMPARE(parts.enabled, value.contains("Enabled=true"));
    }
}

void SnapshotFormatsTest::startupFolders()
{
    QTemporaryDir user;
    QTemporaryDir systemFirst;
    QTemporaryDir systemSecond;
    QVERIFY(QDir(user.path()).mkpath("autostart/sub"));
    QVERIFY(writeFileContent(user.filePath("autostart/editor.desktop"), "[Desktop Entry]\n"));
    // Subfolders are not searched, so this valid entry must be missing from the result.
    QVERIFY(writeFileContent(user.filePath("autostart/sub/hidden.desktop"), "[Desktop Entry]\n"));
    QVERIFY(QDir(systemFirst.path()).mkpath("autostart"));
    QVERIFY(QDir(systemSecond.path()).mkpath("autostart"));
    // Both system folders have an agent.desktop. The folder named first in XDG_CONFIG_DIRS wins,
    // so the expected command is "first".
    QVERIFY(writeFileContent(systemFirst.filePath("autostart/agent.desktop"), "[Desktop Entry]\nExec=first\n"));
    QVERIFY(writeFileContent(systemSecond.filePath("autostart/agent.desktop"), "second"));
    // Hidden by the user's editor.desktop, which has no Exec line; the result therefore shows an
    // empty command and no CommonStartup entry for the editor.
    QVERIFY(writeFileContent(systemSecond.filePath("autostart/editor.desktop"), "system"));
    // The user's entry of a system item's name overrides it; Hidden=true turns it off.
    QVERIFY(writeFileContent(systemSecond.filePath("autostart/tray.desktop"), "[Desktop Entry]\nExec=tray\n"));
    QVERIFY(writeFileContent(user.filePath("autostart/tray.desktop"), "[Desktop Entry]\nHidden=true\n"));
    // Only desktop entries are items.
    QVERIFY(writeFileContent(user.filePath("autostart/notes.txt"), "not an entry"));
    QVERIFY(writeFileContent(systemFirst.filePath("autostart/README"), "not an entry"));
    // Desktop entries by the XDG rule: named in lower case, with a [Desktop Entry] group.
    QVERIFY(writeFileContent(user.filePath("autostart/LOUD.DESKTOP"), "[Desktop Entry]\nExec=loud\n"));
    QVERIFY(writeFileContent(user.filePath("autostart/plain.desktop"), "#!/bin/sh\nExec=plain\n"));
    // The variables are changed for the whole process and stay set after this slot, so a test
    // added below that captures startup items has to set its own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(user.path()));
    // The last folder does not exist. It has to be passed over without failing the capture, as
    // such lists may name folders that were never created.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemFirst.path() + ':' + systemSecond.path() + ":/no/such"));

    StartupSnapshot items;
    QVERIFY(captureStartupItems(&items, nullptr));
    // The prefix tells where an item was found: Startup for the user's folder, CommonStartup for
    // the system ones. The user's tray entry shows an empty command because it replaces the system
    // entry as a whole; "Exec=tray" must not be mixed in.
    const StartupSnapshot expected{
        {"Startup\\editor.desktop", "Exec=\nEnabled=true"},
        {"Startup\\tray.desktop", "Exec=\nEnabled=false"},
        {"CommonStartup\\agent.desktop", "Exec=first\nEnabled=true"}};
    QCOMPARE(items, expected);

    // This folder has no autostart folder inside, so neither the user's nor the system's place
    // offers an item.
    QTemporaryDir empty;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(empty.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(empty.path()));
    QString reason;
    QVERIFY(!captureStartupItems(&items, &reason));
    QCOMPARE(reason, QStringLiteral("No startup items found"));
    // The three items of the first capture must be gone. Keeping them would present an old result
    // as the outcome of a failed capture.
    QVERIFY(items.isEmpty());
}

void SnapshotFormatsTest::startupSecretsAreHidden_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("shown");
    // The mask is written out as eight bullet characters instead of being taken from
    // hiddenSecret(), so this test fails if its look or length changes. The length also says
    // nothing about the secret: "x" and "hunter2" get the same mask.
    const QString hidden(8, QChar(0x2022));
    QTest::newRow("an option with its value") << "tool --password=hunter2 -v" << "tool --password=" + hidden + " -v";
    // Just the word after the option is masked; "--fast" is an option of its own and must stay
    // readable.
    QTest::newRow("an option and its value apart") << "sync --api-token abc123 --fast"
                                                   << "sync --api-token " + hidden + " --fast";
    QTest::newRow("a variable set before the command") << "env DB_PASSWORD=x tool" << "env DB_PASSWORD=" + hidden + " tool";
    QTest::newRow("nothing secret") << "tool --name=me --port 80" << "tool --name=me --port 80";
    QTest::newRow("a secret option without a value") << "tool --password" << "tool --password";
}

void SnapshotFormatsTest::startupSecretsAreHidden()
{
    QFETCH(QString, command);
    QFETCH(QString, shown);
    QCOMPARE(shownCommandLine(command), shown);
}

// Runs under QCoreApplication, so the tests need no display. The .moc file has to be included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(SnapshotFormatsTest)
#include "tst_snapshotformats.moc"
