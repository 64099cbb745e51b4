/*
 * Checks that turning the Explorer verbs on and off keeps two kinds of state in step: keys in the
 * user's registry store and a set of desktop files. initTestCase points the XDG variables into a
 * temporary folder and init clears the config and data folders there, so each test starts with
 * nothing registered. The tests then register, disturb or unregister, and several compare
 * snapshots of the whole folder taken by filesBelow. The full-disk test switches the environment
 * and the registry backend and must put both back, because later tests rely on them.
 */
#include "DesktopFileRead.h"
#include "FullDisk.h"
#include "platform/DesktopVerbFiles.h"
#include "platform/ExplorerVerbs.h"
#include "platform/JsonRegistryBackend.h"
#include "platform/UserRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so tests that care
// whether a file is there ask QFileInfo::exists instead.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper only: a failed open marks the test as failed, but the calling
// test runs on. The helper has to return void for the macro to compile.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every file below the folder with its content.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    // Keyed by path, so comparing two maps finds files that were added, removed or changed.
    // Folders are not recorded; madeFoldersGoWhenLeftEmpty looks at those itself.
    QMap<QString, QByteArray> files;
    // Without Hidden, files whose names start with a dot would be missed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readAll(path));
    }
    return files;
}

} // namespace

class TestExplorerVerbs : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted with the test object.
    QTemporaryDir home;
    QString program;
    QString configHome() const { return home.filePath(QStringLiteral("config")); }
    QString dataHome() const { return home.filePath(QStringLiteral("data")); }

private slots:
    void initTestCase()
    {
        // Whoever runs this, the user's own folders are never written.
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        // These checks come after the variables are set and before anything is registered. When
        // one fails here, Qt Test runs none of the test functions, so nothing can be written
        // elsewhere.
        QVERIFY(userRegistryStorePath().startsWith(dataHome() + QLatin1Char('/')));
        for (const QString& path : desktopVerbFilePaths())
            QVERIFY(path.startsWith(dataHome() + QLatin1Char('/')));
        // No file is ever made at this path, so registering has to work without the program being
        // there.
        program = home.filePath(QStringLiteral("bin/ombrelayne"));
    }

    // Qt Test calls this before each test function and before each row of its data. The folders
    // themselves go too, so registering also has to cope with a missing data folder.
    void init()
    {
        QDir(configHome()).removeRecursively();
        QDir(dataHome()).removeRecursively();
    }

    void registrationWritesEveryVerb()
    {
        QVERIFY(!isExplorerContextMenuRegistered());
        QVERIFY(registerExplorerContextMenu(program));
        QVERIFY(isExplorerContextMenuRegistered());

        const ExplorerVerb* verbs = explorerVerbTable();
        // Each row holds key, label and switch, in the order of the verb table. A verb added to
        // the table needs a row here: the array is sized by kExplorerVerbCount, so a forgotten one
        // would be an empty list and expected[i][0] would be out of range.
        const QStringList expected[kExplorerVerbCount] = {
            {"Software\\Classes\\*\\shell\\OmbrelayneAsLeft", "用 Ombrelayne 选为比较左侧", "--as-left"},
            {"Software\\Classes\\*\\shell\\OmbrelayneAsRight", "用 Ombrelayne 选为比较右侧", "--as-right"},
            {"Software\\Classes\\Directory\\shell\\OmbrelayneAsLeft", "用 Ombrelayne 选为比较左侧", "--as-left"},
            {"Software\\Classes\\Directory\\shell\\OmbrelayneAsRight", "用 Ombrelayne 选为比较右侧", "--as-right"},
        };
        for (int i = 0; i < kExplorerVerbCount; ++i) {
            const QString key = QString::fromLatin1(verbs[i].key);
            QCOMPARE(key, expected[i][0]);
            QString label, icon, command;
            // An empty value name asks for the key's default value, which holds the label.
            QVERIFY(readUserRegistryString(key, QString(), &label));
            QCOMPARE(label, expected[i][1]);
            QVERIFY(readUserRegistryString(key, QStringLiteral("Icon"), &icon));
            QCOMPARE(icon, program + QStringLiteral(",0"));
            QVERIFY(readUserRegistryString(key + QStringLiteral("\\command"), QString(), &command));
            // This form of arg fills all three places in one pass, so the literal %1 put in for %3
            // is not filled again. The first verb gives the quoted program path, then --as-left,
            // then "%1" in quotes.
            QCOMPARE(command, QStringLiteral("\"%1\" %2 \"%3\"").arg(program, expected[i][2], QStringLiteral("%1")));
        }
        // Registry keys are found whatever the case of their names.
        QVERIFY(userRegistryKeyExists(QStringLiteral("software\\CLASSES\\*\\shell\\ombrelayneasleft")));
        QVERIFY(userRegistryKeyExists(QStringLiteral("Software\\Classes\\Directory")));
        QVERIFY(!userRegistryKeyExists(QStringLiteral("Software\\Classes\\Directory\\shell\\Other")));

        // Done twice, the same keys and files result.
        const QMap<QString, QByteArray> once = filesBelow(home.path());
        QVERIFY(registerExplorerContextMenu(program));
        QCOMPARE(filesBelow(home.path()), once);
    }

    void badProgramPathIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("relative") << QStringLiteral("bin/ombrelayne");
        // Desktop files are read line by line, so the text after the break would become an Exec
        // line of its own.
        QTest::newRow("line break") << QStringLiteral("/opt/ombre\nExec=rm -rf ~");
    }
    void badProgramPathIsRefused()
    {
        QFETCH(QString, path);
        QVERIFY(!registerExplorerContextMenu(path));
        // Refusing must leave nothing half done: no complete set of keys and not one of the
        // desktop files.
        QVERIFY(!isExplorerContextMenuRegistered());
        for (const QString& file : desktopVerbFilePaths())
            QVERIFY(!QFileInfo::exists(file));
    }

    // A state left half-removed counts as off, and registering makes it whole again.
    void partialStateIsRepaired_data()
    {
        QTest::addColumn<QString>("registryKey");
        // Each row damages one thing: either a registry key is named and the index is -1, or the
        // key is empty and the index picks a file from desktopVerbFilePaths.
        QTest::addColumn<int>("fileIndex");
        QTest::newRow("file verb, left") << QStringLiteral("Software\\Classes\\*\\shell\\OmbrelayneAsLeft") << -1;
        QTest::newRow("folder verb, right")
            << QStringLiteral("Software\\Classes\\Directory\\shell\\OmbrelayneAsRight") << -1;
        // The verb's own key stays here and only its command is lost, so the check for being
        // registered has to look below the verb key.
        QTest::newRow("a command key")
            << QStringLiteral("Software\\Classes\\Directory\\shell\\OmbrelayneAsLeft\\command") << -1;
        QTest::newRow("desktop entry") << QString() << 0;
        QTest::newRow("right action") << QString() << 2;
    }
    void partialStateIsRepaired()
    {
        QFETCH(QString, registryKey);
        QFETCH(int, fileIndex);
        QVERIFY(registerExplorerContextMenu(program));
        const QMap<QString, QByteArray> whole = filesBelow(home.path());
        if (!registryKey.isEmpty())
            QVERIFY(deleteUserRegistryTree(registryKey));
        else
            QVERIFY(QFile::remove(desktopVerbFilePaths().at(fileIndex)));
        QVERIFY(!isExplorerContextMenuRegistered());
        QVERIFY(registerExplorerContextMenu(program));
        QVERIFY(isExplorerContextMenuRegistered());
        // Repairing must end in the same bytes as the first registration, with nothing doubled or
        // left over.
        QCOMPARE(filesBelow(home.path()), whole);
    }

    void removalTakesExactlyWhatWasWritten()
    {
        // What the user had before: a key of another program in the store, a desktop entry and
        // an action of their own beside ours.
        QVERIFY(setUserRegistryString(QStringLiteral("Software\\Classes\\*\\shell\\Other"), QString(),
                                      QStringLiteral("other")));
        writeAll(dataHome() + QStringLiteral("/applications/editor.desktop"), "[Desktop Entry]\n");
        writeAll(dataHome() + QStringLiteral("/file-manager/actions/mine.desktop"), "[Desktop Entry]\n");
        const QMap<QString, QByteArray> before = filesBelow(home.path());

        QVERIFY(registerExplorerContextMenu(program));
        // The other program's key has already created the store, so registering changes that file
        // in place and adds only the three desktop files.
        QCOMPARE(filesBelow(home.path()).size(), before.size() + 3);
        QVERIFY(unregisterExplorerContextMenu());
        QVERIFY(!isExplorerContextMenuRegistered());
        // The store's bytes are compared too: taking our keys out must bring back the exact text
        // it had with the other program's key alone.
        QCOMPARE(filesBelow(home.path()), before);

        // Nothing there, nothing to remove, and still no failure.
        QVERIFY(unregisterExplorerContextMenu());
        QCOMPARE(filesBelow(home.path()), before);
        // With its last key gone, the store file itself must go and not stay behind empty.
        QVERIFY(deleteUserRegistryTree(QStringLiteral("Software\\Classes\\*\\shell\\Other")));
        QVERIFY(!QFileInfo::exists(userRegistryStorePath()));
    }

    // The folders that turning the verbs on made go when they are turned off and the folders are
    // left empty; a folder that was there before, or that holds something else, stays.
    void madeFoldersGoWhenLeftEmpty_data()
    {
        QTest::addColumn<QStringList>("foldersBefore");
        QTest::addColumn<QStringList>("filesAdded");
        QTest::addColumn<bool>("writtenTwice");
        QTest::addColumn<QStringList>("foldersAfter");
        QTest::newRow("none there before") << QStringList{} << QStringList{} << false << QStringList{};
        QTest::newRow("written again") << QStringList{} << QStringList{} << true << QStringList{};
        QTest::newRow("applications there before")
            << QStringList{"applications"} << QStringList{} << true << QStringList{"applications"};
        QTest::newRow("file-manager there before")
            << QStringList{"file-manager"} << QStringList{} << false << QStringList{"file-manager"};
        // The user's file keeps actions and therefore its parent file-manager, while applications
        // is empty and goes.
        QTest::newRow("a file of the user's in actions")
            << QStringList{} << QStringList{"file-manager/actions/mine.desktop"} << false
            << QStringList{"file-manager", "file-manager/actions"};
        // Here scripts keeps file-manager alone; actions is left empty and goes.
        QTest::newRow("a folder of the user's in file-manager")
            << QStringList{} << QStringList{"file-manager/scripts/run.sh"} << true << QStringList{"file-manager"};
    }
    void madeFoldersGoWhenLeftEmpty()
    {
        QFETCH(QStringList, foldersBefore);
        QFETCH(QStringList, filesAdded);
        QFETCH(bool, writtenTwice);
        QFETCH(QStringList, foldersAfter);
        const QDir data(dataHome());
        for (const QString& folder : foldersBefore)
            QVERIFY(data.mkpath(folder));
        QVERIFY(registerExplorerContextMenu(program));
        // Added after registering, so that the folders registering made now hold something of the
        // user's. writeAll makes file-manager/scripts where it is missing.
        for (const QString& file : filesAdded)
            writeAll(data.filePath(file), "mine\n");
        // A later writing finds the folders there and still knows it made them.
        if (writtenTwice)
            QVERIFY(registerExplorerContextMenu(program));
        QVERIFY(unregisterExplorerContextMenu());
        QStringList left;
        // The folders found keep this order, so the foldersAfter lists have to be written in the
        // same one.
        for (const QString& folder : QStringList{"applications", "file-manager", "file-manager/actions"}) {
            if (QFileInfo(data.filePath(folder)).isDir())
                left << folder;
        }
        QCOMPARE(left, foldersAfter);
        // The data folder stays even in the first row, where registering had to create it.
        QVERIFY(data.exists());
        for (const QString& file : filesAdded)
            QCOMPARE(readAll(data.filePath(file)), QByteArray("mine\n"));
    }

    void foreignFilesAreLeftAlone()
    {
        // A desktop entry of the same name that the user wrote is neither replaced nor removed.
        const QString entry = desktopVerbFilePaths().at(0);
        writeAll(entry, "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
        QString error;
        QVERIFY(!registerExplorerContextMenu(program, &error));
        // The message has to name the file in the way, so the user can find it.
        QVERIFY2(error.contains(QDir::toNativeSeparators(entry)), qPrintable(error));
        QVERIFY(!isExplorerContextMenuRegistered());
        // A foreign file that stays in place is no failure when unregistering.
        QVERIFY(unregisterExplorerContextMenu());
        QCOMPARE(readAll(entry), QByteArray("[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n"));

        // A store that is not ours is not overwritten.
        QFile::remove(entry);
        // Text that cannot be parsed stops registering, keeps its bytes and counts as nothing
        // registered.
        writeAll(userRegistryStorePath(), "{ not json");
        QVERIFY(!registerExplorerContextMenu(program));
        QCOMPARE(readAll(userRegistryStorePath()), QByteArray("{ not json"));
        QVERIFY(!isExplorerContextMenuRegistered());
    }

    // On a full disk the verb files are not written, and the failure says why.
    void verbFilesOnAFullDiskTellTheSystemsReason()
    {
        FullDisk disk;
        if (!disk.reason().isEmpty())
            QSKIP(qPrintable(disk.reason()));
        // The registry store stays in the test's own data folder: only the verb files meet the
        // full disk (under a file-size limit every write does).
        setRegistryBackend(std::make_shared<JsonRegistryBackend>(userRegistryStorePath()));
        const QString diskData = disk.filePath(QStringLiteral("data"));
        // Made while there is still room, so that the desktop entry fails on its own writing and
        // not on the making of its folder.
        QVERIFY(QDir().mkpath(diskData + QStringLiteral("/applications")));
        // The order matters: the backend above was given its store path while the variable still
        // named the test's data folder. From here on desktopVerbFilePaths answers with paths on
        // the full disk.
        qputenv("XDG_DATA_HOME", QFile::encodeName(diskData));
        // Kept for the checks at the end, when the variable is back and the same call would give
        // other paths.
        const QStringList paths = desktopVerbFilePaths();
        QVERIFY(disk.fill());
        QString error;
        // Results are only stored until the disk, the variable and the backend are put back. A
        // QVERIFY failing in between would return at once and leave all three changed for the
        // tests that follow.
        const bool written = writeDesktopVerbFiles(program, &error);
        QString registerError;
        const bool registered = registerExplorerContextMenu(program, &registerError);
        disk.release();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        setRegistryBackend(nullptr);

        QVERIFY(!written);
        QVERIFY2(error.contains(disk.writeFailure()) && error.contains(QDir::toNativeSeparators(paths.at(0))),
                 qPrintable(error));
        QVERIFY(!registered);
        QVERIFY2(registerError.contains(disk.writeFailure()), qPrintable(registerError));
        // Not even an empty or partly written file may remain.
        for (const QString& path : paths)
            QVERIFY(!QFileInfo::exists(path));
    }

    // The Exec lines name the program whatever its path holds and pass each item as one argument.
    void desktopFilesAreValid_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("bin");
        QTest::newRow("blanks and quotes") << QStringLiteral("my \"tools\" 'here'");
        // Inside a quoted Exec argument the dollar sign, the backtick and the backslash need an
        // escape; the semicolon and the ampersand need the quotes.
        QTest::newRow("shell characters") << QStringLiteral("a$HOME`id`;b\\c&d");
        // A percent sign starts a field code in Exec, and a literal one is written twice: 100%f %%
        // has to stand in the file as 100%%f %%%%.
        QTest::newRow("percent") << QStringLiteral("100%f %%");
        QTest::newRow("not ASCII") << QStringLiteral("程序 ü");
    }
    void desktopFilesAreValid()
    {
        QFETCH(QString, folder);
        const QString path = home.filePath(folder + QStringLiteral("/ombrelayne"));
        QVERIFY(registerExplorerContextMenu(path));
        const QStringList files = desktopVerbFilePaths();

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // Fails instead of skipping, so a run without the validator cannot pass for a full one.
        if (validator.isEmpty())
            QFAIL("desktop-file-validate (package desktop-file-utils) is needed");
        QProcess validate;
        // Only the application entry goes to the validator; the two action files are checked field
        // by field below.
        validate.start(validator, {files.at(0)});
        QVERIFY(validate.waitForFinished());
        const QByteArray report = validate.readAllStandardOutput() + validate.readAllStandardError();
        QVERIFY2(validate.exitCode() == 0 && !report.contains("error"), report.constData());

        const QByteArray entry = readAll(files.at(0));
        // The path must come back exactly as it was passed in, while the field code stays an
        // argument of its own. The entry takes a list of files with %F, each action a single item
        // with %f.
        QCOMPARE(execArguments(desktopValue(entry, "Desktop Entry", "Exec")), QStringList({path, "%F"}));
        const QByteArray left = readAll(files.at(1));
        QCOMPARE(desktopValue(left, "Desktop Entry", "Type"), QStringLiteral("Action"));
        QCOMPARE(desktopValue(left, "Desktop Entry", "Name"), QStringLiteral("Compare as left side"));
        // An action keeps its command in a profile group, apart from the Desktop Entry group that
        // holds its type and name.
        QCOMPARE(execArguments(desktopValue(left, "X-Action-Profile files-and-folders", "Exec")),
                 QStringList({path, "--as-left", "%f"}));
        const QByteArray right = readAll(files.at(2));
        QCOMPARE(desktopValue(right, "Desktop Entry", "Name"), QStringLiteral("Compare as right side"));
        QCOMPARE(execArguments(desktopValue(right, "X-Action-Profile files-and-folders", "Exec")),
                 QStringList({path, "--as-right", "%f"}));
    }
};

// Runs under a QCoreApplication, so no display is needed and the code under test has to work
// without one.
QTEST_GUILESS_MAIN(TestExplorerVerbs)
#include "tst_explorerverbs.moc"
