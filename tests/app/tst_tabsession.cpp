/*
 * Checks how an open tool tab becomes a session record with a name, a type, paths and options. The
 * data-driven tests build a real widget from its type string, fill its fields through a stored
 * closure, tag it with different paths and compare what the capture writes. Because the tag and
 * the fields differ, each result shows which source won. Later tests cover the tag's type against
 * the class, the single-file editor, and the main window's history across a restart. The shell's
 * settings store is shared state, cleared before each test function and data row.
 */
#include "TestFiles.h"
#include "ToolPathEdits.h"
#include "app/PallatornCompare.h"
#include "app/TabSession.h"
#include "archive/ArchiveBrowseWidget.h"
#include "archive/ArchiveCompareWidget.h"
#include "content/BinaryCompareWidget.h"
#include "content/ImageCompareWidget.h"
#include "content/Mp3CompareWidget.h"
#include "content/TableCompareWidget.h"
#include "content/VersionCompareWidget.h"
#include "core/SettingsStores.h"
#include "disktools/ChecksumWidget.h"
#include "disktools/DiskUsageProbe.h"
#include "disktools/DuplicateFinderProbe.h"
#include "disktools/FolderSnapshotWidget.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldersync/FolderMergeWidget.h"
#include "foldersync/FolderSyncWidget.h"
#include "kit/DropLineEdit.h"
#include "session/OptionsJson.h"
#include "sources/GitSftpProbes.h"
#include "system/EnvSnapshotWidget.h"
#include "system/RegistryCompareWidget.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/StartupSnapshotWidget.h"
#include "text/TextCompareWidget.h"
#include "text/TextEditWidget.h"
#include "text/ThreeWayMergeProbe.h"
#include "text/ThreeWayMergeWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Types into a tool's fields as a user would.
using Typing = std::function<void(QWidget*)>;

// Gives every tool class a function of the same signature, which a map can hold; a constructor's
// address cannot be taken. The widget has no parent, so the caller owns it.
template <typename Tool>
QWidget* make()
{
    return new Tool;
}

// Every tool class a session is read from, by the type it records.
const QMap<QString, QWidget* (*)()>& toolMakers()
{
    // Built once, on the first call. The map is const, so looking up an unknown type yields a null
    // function pointer, and the tests call the result directly: each type named in a data row must
    // be a key here. The editor's "textedit" has no entry because its test constructs the widget
    // itself.
    static const QMap<QString, QWidget* (*)()> makers{
        {"text", make<TextCompareWidget>},        {"binary", make<BinaryCompareWidget>},
        {"table", make<TableCompareWidget>},      {"image", make<ImageCompareWidget>},
        {"folder", make<FolderCompareWidget>},    {"sync", make<FolderSyncWidget>},
        {"merge", make<ThreeWayMergeWidget>},     {"foldermerge", make<FolderMergeWidget>},
        {"registry", make<RegistryCompareWidget>}, {"version", make<VersionCompareWidget>},
        {"mp3", make<Mp3CompareWidget>},          {"checksum", make<ChecksumWidget>},
        {"archive", make<ArchiveCompareWidget>},  {"archivebrowse", make<ArchiveBrowseWidget>},
        {"git", make<GitCompareWidget>},          {"duplicate", make<DuplicateFinderWidget>},
        {"snapshot", make<FolderSnapshotWidget>}, {"env", make<EnvSnapshotWidget>},
        {"service", make<ServiceSnapshotWidget>}, {"startup", make<StartupSnapshotWidget>},
        {"diskusage", make<DiskUsageWidget>},     {"sftp", make<SftpCompareWidget>},
    };
    return makers;
}

// Types into the left and right path fields of a two-sided tool, and the base field of a
// three-way one.
template <typename Tool>
Typing sides(const QString& left, const QString& right)
{
    // The strings are captured by value because the closure is stored in a data row and runs long
    // after the arguments are gone.
    return [left, right](QWidget* widget) {
        // The cast is unchecked. The row's type string must map to the same class as the template
        // argument, for example "binary" with BinaryCompareWidget.
        auto* tool = static_cast<Tool*>(widget);
        pathEditOf(tool, Side::Left)->setText(left);
        pathEditOf(tool, Side::Right)->setText(right);
    };
}
template <typename Tool>
Typing threeWay(const QString& base, const QString& left, const QString& right)
{
    return [base, left, right](QWidget* widget) {
        sides<Tool>(left, right)(widget);
        static_cast<Tool*>(widget)->basePathEdit()->setText(base);
    };
}
// The merge tab's fields are its own parts: typed into through its probe.
Typing mergeFields(const QString& base, const QString& left, const QString& right)
{
    return [base, left, right](QWidget* widget) {
        ThreeWayMergeProbe(*static_cast<ThreeWayMergeWidget*>(widget)).setPaths(base, left, right);
    };
}
template <typename Tool, typename Probe>
Typing onePath(QLineEdit* (Probe::*field)() const, const QString& path)
{
    // The probe class is deduced from the member pointer, so callers spell out only the tool. The
    // temporary probe lives until the end of the full expression, long enough for the text to be
    // set.
    return [field, path](QWidget* widget) { (Probe(*static_cast<Tool*>(widget)).*field)()->setText(path); };
}

Typing git(const QString& repo, const QString& mode, const QString& leftRef, const QString& rightRef)
{
    return [=](QWidget* widget) {
        const GitCompareProbe probe(*static_cast<GitCompareWidget*>(widget));
        probe.repoPathEdit()->setText(repo);
        // The mode is found by the item's data, not its visible text or position. An unknown mode
        // gives index -1, which would leave the combo box with no selection.
        probe.modeCombo()->setCurrentIndex(probe.modeCombo()->findData(mode));
        probe.refEdit(Side::Left)->setText(leftRef);
        probe.refEdit(Side::Right)->setText(rightRef);
    };
}

Typing sftp(const QString& local, const QString& user, const QString& host, const QString& remote)
{
    return [=](QWidget* widget) {
        const SftpCompareProbe probe(*static_cast<SftpCompareWidget*>(widget));
        probe.localDirEdit()->setText(local);
        probe.userEdit()->setText(user);
        probe.hostEdit()->setText(host);
        probe.remoteDirEdit()->setText(remote);
    };
}

// The mode is the combo box index: the rows expect 0 to be captured as "manifest" and 1 as "full".
Typing archive(const QString& left, const QString& right, int mode)
{
    return [=](QWidget* widget) {
        sides<ArchiveCompareWidget>(left, right)(widget);
        ArchiveCompareProbe(*static_cast<ArchiveCompareWidget*>(widget)).modeCombo()->setCurrentIndex(mode);
    };
}

// Flattens the record in the order left, right, base, so that one comparison covers all three
// slots. The expected lists in the data rows must keep this order, although the helpers for
// three-way tools take the base first.
QStringList pathsOf(const SessionTabEntry& entry)
{
    return {entry.paths.path[Side::Left], entry.paths.path[Side::Right], entry.paths.base};
}

} // namespace

// Needed before the closure can be a test data column and be fetched again. The macro has to stand
// at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Typing)

class TestTabSession : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row as well as every test function. The main window tests count
    // history entries from zero, so entries left by an earlier row would break them.
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    // Each tool's own fields (typed with blanks around) give its type and paths.
    void captureFromFields_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QStringList>("captured"); // left, right, base
        // The result for tools with two plain sides. Some rows add blanks to one side and still
        // expect this list, which pins the trimming.
        const QStringList ab{"/a", "/b", ""};
        QTest::newRow("text") << "text" << sides<TextCompareWidget>("  /a/left.txt ", "/a/right.txt")
                              << QStringList{"/a/left.txt", "/a/right.txt", ""};
        // The right side must stay empty although the tag holds "/old/r". The tag's paths are not
        // used to fill single gaps once a live field has text.
        QTest::newRow("text, one side only") << "text" << sides<TextCompareWidget>(" /a/left.txt\t", "")
                                             << QStringList{"/a/left.txt", "", ""};
        QTest::newRow("binary") << "binary" << sides<BinaryCompareWidget>("/a ", " /b") << ab;
        QTest::newRow("table") << "table" << sides<TableCompareWidget>("/a", "/b") << ab;
        QTest::newRow("image") << "image" << sides<ImageCompareWidget>("/a", "/b ") << ab;
        QTest::newRow("folder") << "folder" << sides<FolderCompareWidget>(" /a", "/b") << ab;
        QTest::newRow("sync") << "sync" << sides<FolderSyncWidget>("/a", "/b") << ab;
        QTest::newRow("merge") << "merge" << mergeFields(" /base ", "/a", "/b")
                               << QStringList{"/a", "/b", "/base"};
        QTest::newRow("folder merge") << "foldermerge" << threeWay<FolderMergeWidget>("/base", "/a", "/b")
                                      << QStringList{"/a", "/b", "/base"};
        QTest::newRow("registry") << "registry" << sides<RegistryCompareWidget>("HKCU\\Software", "/b.hiv")
                                  << QStringList{"HKCU\\Software", "/b.hiv", ""};
        QTest::newRow("version") << "version" << sides<VersionCompareWidget>("/a", "/b") << ab;
        QTest::newRow("mp3") << "mp3" << sides<Mp3CompareWidget>("/a", "/b") << ab;
        // A side of blanks only counts as empty after trimming, and it is not replaced by the
        // tagged path either.
        QTest::newRow("checksum of one file") << "checksum" << sides<ChecksumWidget>("/a", "  ")
                                              << QStringList{"/a", "", ""};
        // An archive compare has no base path, so the record's base slot carries the mode instead.
        QTest::newRow("archive: quick list") << "archive" << archive("/a.zip", "/b.7z", 0)
                                             << QStringList{"/a.zip", "/b.7z", "manifest"};
        QTest::newRow("archive: full extract") << "archive" << archive("/a.zip", "/b.7z", 1)
                                               << QStringList{"/a.zip", "/b.7z", "full"};
        QTest::newRow("archive browse") << "archivebrowse"
                                        << onePath<ArchiveBrowseWidget>(&ArchiveBrowseProbe::archivePathEdit, " /a.zip ")
                                        << QStringList{"/a.zip", "", ""};
        QTest::newRow("git: working tree ignores typed refs")
            << "git" << git(" /repo ", "worktree", "v1", "v2") << QStringList{"/repo", "HEAD|WORKTREE", ""};
        // The repository takes the left slot and both refs share the right one, each trimmed and
        // then joined with a bar: " v1 " and "main" give "v1|main".
        QTest::newRow("git: two refs") << "git" << git("/repo", "refs", " v1 ", "main") << QStringList{"/repo", "v1|main", ""};
        QTest::newRow("duplicate finder")
            << "duplicate" << onePath<DuplicateFinderWidget>(&DuplicateFinderProbe::folderEdit, "/a ")
            << QStringList{"/a", "", ""};
        QTest::newRow("snapshot") << "snapshot" << sides<FolderSnapshotWidget>("/a", "/b") << ab;
        QTest::newRow("environment") << "env" << sides<EnvSnapshotWidget>("/a", "/b") << ab;
        QTest::newRow("services") << "service" << sides<ServiceSnapshotWidget>("/a", "/b") << ab;
        QTest::newRow("startup items") << "startup" << sides<StartupSnapshotWidget>("/a", "/b") << ab;
        QTest::newRow("disk usage") << "diskusage" << onePath<DiskUsageWidget>(&DiskUsageProbe::folderEdit, " /a")
                                    << QStringList{"/a", "", ""};
        QTest::newRow("sftp") << "sftp" << sftp(" /local", " me ", "host.example", "/srv/x ")
                              << QStringList{"/local", "me@host.example:/srv/x", ""};
        QTest::newRow("sftp without user keeps the at sign")
            << "sftp" << sftp("/local", "", "host", "") << QStringList{"/local", "@host:", ""};
    }
    void captureFromFields()
    {
        TabSessions sessions;
        QFETCH(QString, type);
        QFETCH(Typing, typing);
        QFETCH(QStringList, captured);
        std::unique_ptr<QWidget> widget(toolMakers()[type]());
        typing(widget.get());
        // An earlier run recorded other paths: the live fields win over them.
        sessions.tag(widget.get(), QString(), "/old/l", "/old/r", "/old/b");

        SessionTabEntry entry;
        // The tag was given an empty type, so the type checked below can only come from the
        // widget's class.
        QVERIFY(sessions.capture(widget.get(), "title", &entry));
        QCOMPARE(entry.name, QString("title"));
        QCOMPARE(entry.type, type);
        QCOMPARE(pathsOf(entry), captured);
        // The capture sets no time. An entry that went through the main window's history does have
        // one, as the history test checks.
        QVERIFY(!entry.timestamp.isValid());
        // Of the types in these rows, only text and folder add options. For "text" the expected
        // value is false, so options must be present; for "binary" it is true, so they must be
        // absent.
        QCOMPARE(entry.options.isEmpty(), type != "text" && type != "folder");
    }

    // A tool whose fields were emptied after a run is recorded with the run's paths, unless its
    // capture always says something (the git refs, the archive mode, the SFTP remote spec).
    void captureFromProperties_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("captured");
        const QStringList recorded{" /run/l ", "/run/r", "/run/b"}; // taken as recorded, not trimmed
        const QStringList alwaysSaySomething{"git", "archive", "sftp"};
        // Rows come from the map, so a tool added there is covered here without further edits. A
        // tool whose empty fields still produce some text must be added to the exclusion list and
        // given its own row.
        for (auto it = toolMakers().begin(); it != toolMakers().end(); ++it)
            if (!alwaysSaySomething.contains(it.key()))
                QTest::newRow(qPrintable(it.key())) << it.key() << recorded;
        // The right slot is never empty here, and that alone keeps the tagged "/run/l" out of the
        // empty left slot.
        QTest::newRow("git in the working-tree mode") << "git" << QStringList{"", "HEAD|WORKTREE", ""};
        QTest::newRow("archive") << "archive" << QStringList{"", "", "manifest"};
        // A new SFTP tool's remote folder is the root.
        QTest::newRow("sftp") << "sftp" << QStringList{"", "@:/", ""};
    }
    void captureFromProperties()
    {
        TabSessions sessions;
        QFETCH(QString, type);
        QFETCH(QStringList, captured);
        std::unique_ptr<QWidget> widget(toolMakers()[type]());
        // The fields are left untouched. The tagged base is expected back for two-sided tools too,
        // since all three recorded paths are taken together.
        sessions.tag(widget.get(), type, " /run/l ", "/run/r", "/run/b");
        SessionTabEntry entry;
        QVERIFY(sessions.capture(widget.get(), "t", &entry));
        QCOMPARE(entry.type, type);
        QCOMPARE(pathsOf(entry), captured);
    }

    // The folder compare's options carry its session settings.
    void folderCaptureCarriesTheOptions()
    {
        TabSessions sessions;
        FolderCompareWidget widget;
        SessionTabEntry entry;
        QVERIFY(sessions.capture(&widget, "t", &entry));
        QCOMPARE(entry.options, folderSessionSettingsToJson(widget.sessionSettings(), {}, {}));
    }

    void textCaptureCarriesTheOptions()
    {
        TabSessions sessions;
        TextCompareWidget widget;
        // Taken before the capture, so a capture that altered the widget's settings would show up
        // as a difference.
        const QJsonObject expected = textSessionSettingsToJson(widget.sessionSettings());
        SessionTabEntry entry;
        QVERIFY(sessions.capture(&widget, "t", &entry));
        QCOMPARE(entry.options, expected);
        // The default of -1 keeps a missing key from reading as 0 and passing by accident.
        QCOMPARE(entry.options.value("alignAlgorithm").toInt(-1), widget.sessionSettings().alignAlgorithm);
    }

    // The type property wins over the class; the paths still come from the live tool, and a tool
    // without options leaves the record's options alone.
    void typePropertyWinsOverClass()
    {
        TabSessions sessions;
        BinaryCompareWidget widget;
        pathEditOf(&widget, Side::Left)->setText("/x/a");
        sessions.tag(&widget, "text", "/p/l", "/p/r", "");
        SessionTabEntry entry;
        // Filled beforehand to show that the capture does not reset the field. Options follow the
        // widget and not the recorded type: this record ends up as "text" but gains no text
        // settings.
        entry.options = QJsonObject{{"kept", true}};
        QVERIFY(sessions.capture(&widget, "t", &entry));
        QCOMPARE(entry.type, QString("text"));
        QCOMPARE(pathsOf(entry), (QStringList{"/x/a", "", ""}));
        QCOMPARE(entry.options, (QJsonObject{{"kept", true}}));
    }

    // The single-file editor is captured as the file it shows, whatever its tab was recorded
    // with; a new document that shows none is captured from the tab's properties, and not at all
    // without a type.
    void editorTab_data()
    {
        QTest::addColumn<bool>("showsFile");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("captured");
        // The temporary file's path is known only at run time, so the rows use a marker that the
        // test replaces.
        QTest::addColumn<QString>("left"); // "shown" for the file it shows
        QTest::newRow("a file, registered as textedit") << true << "textedit" << true << "shown";
        QTest::newRow("a file, no type property") << true << "" << true << "shown";
        QTest::newRow("a new document, registered as textedit") << false << "textedit" << true << "/e/file.txt";
        QTest::newRow("a new document, no type property") << false << "" << false << "";
    }
    void editorTab()
    {
        TabSessions sessions;
        QFETCH(bool, showsFile);
        QFETCH(QString, type);
        QFETCH(bool, captured);
        QFETCH(QString, left);
        QTemporaryDir folder;
        const QString shown = folder.filePath("other.txt");
        QVERIFY(writeFileContent(shown, "shown\n"));
        // Declared after the temporary folder, so it is destroyed first and its file exists for as
        // long as the editor does.
        TextEditWidget editor;
        if (showsFile)
            QVERIFY(editor.loadFile(shown));
        sessions.tag(&editor, type, "/e/file.txt", "", "");
        SessionTabEntry entry;
        QCOMPARE(sessions.capture(&editor, "file.txt", &entry), captured);
        // The name is written even when the capture fails, as in the last row, where type and left
        // path stay empty.
        QCOMPARE(entry.name, QString("file.txt"));
        QCOMPARE(entry.type, captured ? QString("textedit") : type);
        QCOMPARE(entry.paths.path[Side::Left], left == QLatin1String("shown") ? shown : left);
        QVERIFY(!sessions.capture(nullptr, "x", &entry));
        QVERIFY(!sessions.capture(&editor, "x", nullptr));
    }

    // A folder compare is recorded when it starts, under the two folder names, and its tab
    // takes that name.
    void folderCompareStart_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("title");
        QTest::newRow("two folders") << "/data/left" << "/backup/right" << "left <--> right";
        // The title uses the last part of each path. A root has none, so only the separator
        // remains.
        QTest::newRow("two roots have empty names") << "/" << "/" << " <--> ";
        QTest::newRow("names as they are written") << "/x/Src" << "/y/src" << "Src <--> src";
    }
    void folderCompareStart()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, title);
        PallatornCompare window;
        auto* tabs = window.findChild<QTabWidget*>();
        QVERIFY(tabs);
        // Adding the widget to the tabs hands over ownership, so the test does not delete it.
        auto* folder = new FolderCompareWidget;
        const int index = tabs->addTab(folder, "Folder compare");
        connect(folder, &FolderCompareWidget::comparisonStarted, &window, &PallatornCompare::onFolderPairRunStarted);
        // Emitting the signal by hand runs no comparison, so the folders need not exist. The
        // connected slot is called directly, before the checks below.
        emit folder->comparisonStarted(left, right);

        QCOMPARE(tabs->tabText(index), title);
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
        const SessionTabEntry entry = window.sessionHistoryEntries().last();
        QCOMPARE(entry.type, QString("folder"));
        QCOMPARE(entry.name, title);
        QCOMPARE(pathsOf(entry), (QStringList{left, right, ""}));
        QCOMPARE(window.tabSessions().tagOf(folder).type, QString("folder"));
        QCOMPARE(window.tabSessions().tagOf(folder).paths.path[Side::Right], right);
    }

    // The main window tags the tool even when the run repeats the newest entry, and its history
    // lasts across starts.
    void historyOfTheMainWindow()
    {
        {
            // The inner scope destroys this window before the next is built, so the second can
            // only know the entries from what was stored.
            PallatornCompare window;
            QVERIFY(window.sessionHistoryEntries().isEmpty());
            BinaryCompareWidget tool;
            window.addSessionHistory("binary", "a <-> b", "/a", "/b", "", &tool);
            // Same type and paths under another name: this counts as a repeat, and the stored
            // entry keeps its first name, "a <-> b".
            window.addSessionHistory("binary", "renamed", "/a", "/b", "", &tool);
            QCOMPARE(window.sessionHistoryEntries().size(), 1);
            // Blanks the tagged paths, so that finding "/a" afterwards proves the repeated run
            // tagged the tool again without adding an entry.
            window.tabSessions().tag(&tool, "binary", "", "", "");
            window.addSessionHistory("binary", "again", "/a", "/b", "", &tool);
            QCOMPARE(window.sessionHistoryEntries().size(), 1);
            QCOMPARE(window.tabSessions().tagOf(&tool).paths.path[Side::Left], QString("/a"));
            // An entry can be added without a tool to tag. It is appended, so the history runs
            // from oldest to newest.
            window.addSessionHistory("text", "c <-> d", "/c", "/d", "", nullptr);
        }
        PallatornCompare restarted;
        const QList<SessionTabEntry> history = restarted.sessionHistoryEntries();
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.first().name, QString("a <-> b"));
        QCOMPARE(history.last().type, QString("text"));
        QVERIFY(history.last().timestamp.isValid());
    }
};

// Creates the application object that widgets require. The generated include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTabSession)
#include "tst_tabsession.moc"
