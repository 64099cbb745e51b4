// Session and workspace files of the real main window: what they keep through a save and a
// reopen, what a damaged or foreign file says, and that a failed write keeps the old file.

#include "ControllerRuns.h"
#include "FullDisk.h"
#include "ModalAnswers.h"
#include "ReadOnlyTarget.h"

#include "app/PallatornCompare.h"
#include "app/ShellDialogs.h"
#include "app/SingleInstance.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "app/WorkspaceFiles.h"
#include "content/BinaryCompareWidget.h"
#include "core/DamagedStore.h"
#include "core/FileSystemName.h"
#include "foldercompare/FolderCompareWidget.h"
#include "kit/ToolTab.h"
#include "session/OptionsJson.h"
#include "session/SessionHistory.h"
#include "sources/GitSftpProbes.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>

#include <QLocalSocket>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <thread>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// findChild searches the whole child tree and gives null when it finds nothing; the callers use
// the result unchecked. A fresh window already holds one tab, so in the tests a window that opened
// nothing counts 1 and the first tab opened sits at index 1.
QTabWidget* tabsOf(PallatornCompare& window)
{
    return window.findChild<QTabWidget*>();
}

// Clicks the given button of a dialog's button box.
ModalAnswers::Answer pressButton(QDialogButtonBox::StandardButton which)
{
    // The button is captured by value because the answer runs later, when the dialog is up. A
    // dialog without a button box, or whose box lacks that button, is rejected instead: it closes,
    // so its modal loop ends, and the test goes on to its own checks.
    return [which](QDialog* dialog) {
        auto* box = dialog->findChild<QDialogButtonBox*>();
        if (QPushButton* button = box ? box->button(which) : nullptr)
            button->click();
        else
            dialog->reject();
    };
}

// Every file chooser answers `path` while this lives.
struct ChooserAnswers {
    // Installs the answer for the whole process, so the object has to live across the call that
    // opens the chooser. The stored function keeps `this`, so the object must also stay where it
    // was built: a moved or copied one would leave the titles going to the old address.
    explicit ChooserAnswers(const QString& path)
    {
        // The second argument, the name the chooser proposes, is ignored here. A test that checks
        // it installs its own function, as aReadOnlySessionFileIsRefusedAndSavedElsewhere does.
        ShellDialogs::setFileAnswer([path, this](const QString& title, const QString&) {
            titles << title;
            return path;
        });
    }
    // Puts back an empty function, which drops the captured `this` before the object is gone.
    ~ChooserAnswers() { ShellDialogs::setFileAnswer({}); }
    // One title for each chooser opened, in order, so a test can compare both which choosers came
    // up and how many.
    QStringList titles;
};

// Returns void because QVERIFY leaves a failing function with a plain return. The failure is
// recorded for the running test, but it is this helper that returns, not its caller.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed when this local goes out of scope, so the bytes are flushed before the
    // caller opens the same path in a window.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened and a file without bytes both give an empty array.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The one copy a damaged file was kept as beside it, or empty.
QString keptCopyOf(const QString& path)
{
    // Looks in the file's own folder: for damaged.sqsession the pattern is
    // damaged.sqsession.damaged-*. The tests that expect a copy work in a temporary folder of
    // their own for each row, so a copy left by another row is not found here.
    const QFileInfo info(path);
    const QStringList copies = info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
    // Exactly one match counts. Two copies give an empty string just as none does, so a file
    // copied twice fails the checks that want a copy.
    return copies.size() == 1 ? info.dir().filePath(copies.first()) : QString();
}

// What the user is told of a damaged file: its reasons and the copy made of it.
QString damageNotice(const QString& path, const QStringList& reasons)
{
    // The wording comes from the program's own function, so the tests pin the reasons and the
    // copy's path, not the phrasing around them. The copy is looked up on disk at the moment of
    // the call, so call this after the file was opened.
    return damagedStoreNotice(path, reasons, keptCopyOf(path), QString());
}

// Reads the current tab into a record with the tab's text as its name, through the same
// tabSessions() object the window uses. Two such records, taken before a save and after a reopen,
// are what the round trip test compares.
SessionTabEntry captureCurrent(PallatornCompare& window)
{
    SessionTabEntry record;
    QTabWidget* tabs = tabsOf(window);
    window.tabSessions().capture(tabs->currentWidget(), tabs->tabText(tabs->currentIndex()), &record);
    return record;
}

} // namespace

// One temporary folder serves the whole run, and its two sides are made once in initTestCase. Qt
// Test calls that before any data function, so the data functions can already build paths from
// left and right. Tests that count files beside their own make a further folder. Each test builds
// its window after the stored history is set, and installs its dialog answers before the call that
// raises the dialogs.
class TestSessionFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Absolute paths of the two compared folders, set in initTestCase and left unchanged
    // afterwards. Tests add files to them, but a.txt keeps its content.
    QString left;
    QString right;

    // Options with the right side read-only. aWorkspaceReopensHistoryAndTabs looks for exactly
    // this setting in the reopened tab, so options lost on the way through the file would show
    // there.
    QJsonObject folderOptions()
    {
        FolderSessionSettings settings;
        settings.readOnly[Side::Right] = true;
        return folderSessionSettingsToJson(settings, {QStringLiteral("junk")}, {});
    }

    // Enough tabs for many turns of a restore; the benchmark restores a thousand.
    static constexpr int kTabs = 300;

    // A workspace of kTabs empty hex compare tabs, "tab 0" to "tab 299".
    QString writeManyTabsWorkspace(const QString& name)
    {
        // The records have a type, a name and a position but no paths, so they stand for tabs not
        // yet filled in. Names count from 0 and positions from 1: "tab 0" has tabIndex 1 and "tab
        // 299" has tabIndex 300.
        QJsonArray tabs;
        for (int i = 0; i < kTabs; ++i)
            tabs.append(QJsonObject{{"type", "binary"}, {"name", QStringLiteral("tab %1").arg(i)}, {"tabIndex", i + 1}});
        const QString path = dir.filePath(name);
        // The session list is present but empty, so the history is not asked about and a single
        // Yes, to restoring the tabs, is enough for the tests that use this file.
        writeFile(path, QJsonDocument(QJsonObject{{"version", 2}, {"sessions", QJsonArray{}}, {"openTabs", tabs}}).toJson());
        return path;
    }

private slots:
    // A QVERIFY that fails in initTestCase makes Qt Test skip the test functions, so none of them
    // runs without the two folders.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The folder names matter: the folder compare titles its tab after them, and a later test
        // expects "left <--> right".
        left = dir.filePath(QStringLiteral("left"));
        right = dir.filePath(QStringLiteral("right"));
        QVERIFY(QDir().mkpath(left));
        QVERIFY(QDir().mkpath(right));
        // The two files differ but have the same length, 4 bytes.
        writeFile(left + QStringLiteral("/a.txt"), "one\n");
        writeFile(right + QStringLiteral("/a.txt"), "two\n");
    }

    // Runs before each test row and empties the stored history, so that the counts of entries
    // start from nothing. A test that needs earlier entries stores them itself before it builds
    // its window.
    void init() { storeSessionHistory({}); }

    // Saved from a tab and opened again, a session gives a tab that captures as the first did.
    void aSavedSessionReopensAsItWas_data()
    {
        // The version column is the number expected in the written file: 2 when the session
        // carries options, 1 when it does not.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("below"); // a folder below both sides to compare instead
        QTest::newRow("folder with options") << "folder" << true << 2 << QByteArray();
        QTest::newRow("hex compare") << "binary" << false << 1 << QByteArray();
        // Kept as the bytes they are: the file holds such a name in a form that reads back whole.
        QTest::newRow("folders named in bytes that are not UTF-8") << "folder" << true << 2 << QByteArray("lat\xe9in");
    }
    // Opens a record, captures its tab, saves it through the dialogs, opens the written file and
    // captures again. The two captures must agree in type and options, and the paths must equal
    // the ones first given.
    void aSavedSessionReopensAsItWas()
    {
        QFETCH(QString, type);
        QFETCH(bool, withOptions);
        QFETCH(int, version);
        QFETCH(QByteArray, below);
        // A folder compare takes the two folders themselves, the hex compare a file in each.
        const bool folder = type == QLatin1String("folder");
        QString l = folder ? left : left + QStringLiteral("/a.txt");
        QString r = folder ? right : right + QStringLiteral("/a.txt");
        if (!below.isEmpty()) {
            // Works through pointers so that l and r themselves change; the comparisons at the end
            // then use the longer paths too.
            for (QString* side : {&l, &r}) {
                *side = fileSystemString(fileSystemBytes(*side) + '/' + below);
                // The folder is made with the raw bytes of its name. One that already exists is as
                // good as a new one, so EEXIST passes.
                QVERIFY(::mkdir(fileSystemBytes(*side).constData(), 0700) == 0 || errno == EEXIST);
            }
        }
        // No history question or other dialog is expected while the record opens, so the answers
        // are installed only before the save.
        PallatornCompare window;
        window.openSessionRecord({QStringLiteral("mine"), type, {{l, r}, {}}, withOptions ? folderOptions() : QJsonObject(), {}});
        const SessionTabEntry before = captureCurrent(window);

        // Typed with the extension in capitals: no second extension.
        const QString path = dir.filePath(QStringLiteral("saved-%1.SQSESSION").arg(type));
        // Both folder rows use the same file name, saved-folder.SQSESSION, so the later one saves
        // over the file of the earlier.
        ChooserAnswers chooser(path);
        ModalAnswers answers({pressButton(QDialogButtonBox::Save)});
        window.onSaveSessionFile();
        // The save goes through two steps that are recorded apart: a dialog of the window,
        // answered by ModalAnswers, and then the file chooser, answered by ChooserAnswers.
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Save session file as")});
        QCOMPARE(chooser.titles, QStringList{QStringLiteral("Save session")});
        // The message repeats the typed path unchanged. With a second extension added it would
        // differ.
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Session saved: %1").arg(path));

        // The file is read as plain JSON here, not through the program's own reader, so an error
        // made alike in writing and reading cannot hide.
        const QJsonObject written = QJsonDocument::fromJson(readFile(path)).object();
        QCOMPARE(written.value(QStringLiteral("version")).toInt(), version);
        QCOMPARE(written.contains(QStringLiteral("options")), withOptions);

        QVERIFY(window.openSessionFile(path));
        // The starting tab, the one opened from the record and the one reopened from the file.
        QCOMPARE(tabsOf(window)->count(), 3);
        const SessionTabEntry after = captureCurrent(window);
        QCOMPARE(after.type, before.type);
        QCOMPARE(after.paths.path[Side::Left], l);
        QCOMPARE(after.paths.path[Side::Right], r);
        QCOMPARE(after.options, before.options);
    }

    // A file that is not a session says so and opens nothing, records nothing.
    void aDamagedSessionFileOpensNothing_data()
    {
        // An empty damage column means the bytes are a sound JSON object whose fields do not make
        // a session. Those rows expect the bare message and no copy beside the file; the others
        // expect both a reason and a copy.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("damage"); // why its bytes hold no session, said as for a workspace
        const QString invalid = QStringLiteral("Invalid session file format.");
        const QString noType = QStringLiteral("Session file is missing the type field.");
        // Byte positions in the reasons count from 1, so text that fails at once fails at byte 1.
        QTest::newRow("not JSON") << QByteArray("hello") << invalid
                                  << QStringLiteral("it does not read as JSON from byte 1 on");
        // The content is 32 bytes long and ends inside a string, so the position named, 33, is the
        // one just past the end.
        QTest::newRow("cut short") << QByteArray("{\"type\": \"text\", \"leftPath\": \"/a") << invalid
                                   << QStringLiteral("it does not read as JSON from byte 33 on");
        // This reads as JSON without error, so it has a reason of its own: the top level is a
        // list, not an object.
        QTest::newRow("an array") << QByteArray("[{\"type\": \"text\"}]") << invalid
                                  << QStringLiteral("it holds no JSON object");
        QTest::newRow("zero-filled") << QByteArray(64, '\0') << invalid << QStringLiteral("it holds zero bytes");
        QTest::newRow("empty") << QByteArray() << invalid << QStringLiteral("it is empty");
        QTest::newRow("no type") << QByteArray("{\"leftPath\": \"/a\"}") << noType << QString();
        // A type that is null or a number is reported just like one that is absent.
        QTest::newRow("null type") << QByteArray("{\"type\": null, \"leftPath\": \"/a\"}") << noType << QString();
        QTest::newRow("number type") << QByteArray("{\"type\": 3, \"leftPath\": \"/a\"}") << noType << QString();
        // Here the type is fine, so the message names the field that is wrong.
        QTest::newRow("a path as a number") << QByteArray("{\"type\": \"text\", \"leftPath\": 5, \"rightPath\": \"/b\"}")
                                            << QStringLiteral("The session's \"leftPath\" is not text.") << QString();
        QTest::newRow("options as a list") << QByteArray("{\"type\": \"text\", \"leftPath\": \"/a\", \"options\": []}")
                                           << QStringLiteral("The session's \"options\" is not an object.") << QString();
    }
    void aDamagedSessionFileOpensNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QString, damage);
        // A folder for this row alone: keptCopyOf searches it, and no copy from another row may be
        // in it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("damaged.sqsession"));
        writeFile(path, content);
        PallatornCompare window;
        // One answer is given because one message box is expected; the titles and texts recorded
        // below confirm the count.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        QVERIFY(!window.openSessionFile(path));
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Open session")});
        // Damaged bytes are named as a workspace's are, and kept in a copy beside the file.
        QCOMPARE(answers.texts, QStringList{damage.isEmpty() ? message
                                                             : message + QStringLiteral("\n\n")
                                                                   + damageNotice(path, {damage})});
        // Holds in both directions: a copy exists when there is damage, and none exists when there
        // is not.
        QCOMPARE(keptCopyOf(path).isEmpty(), damage.isEmpty());
        // The refused file itself keeps its bytes, also when a copy of it was made.
        QCOMPARE(readFile(path), content);
        QCOMPARE(tabsOf(window)->count(), 1);
        QVERIFY(window.sessionHistoryEntries().isEmpty());
    }

    // A file is opened by its name's bytes, whether or not they are UTF-8.
    void aSessionFileNamedInBytesOpens()
    {
        // The byte 0xE9 followed by "in" is not valid UTF-8, so the name cannot pass through an
        // ordinary conversion to text. fileSystemString gives a string from which fileSystemBytes
        // gets the bytes back.
        const QString path = fileSystemString(QFile::encodeName(dir.path()) + QByteArray("/lat\xe9in.sqsession"));
        const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("binary")},
                                                           {QStringLiteral("leftPath"), left + QStringLiteral("/a.txt")},
                                                           {QStringLiteral("rightPath"), right + QStringLiteral("/a.txt")}})
                                     .toJson();
        const QByteArray name = fileSystemBytes(path);
        // fopen takes the name as bytes. writeFile would hand the string to QFile, which does its
        // own encoding of names.
        FILE* raw = std::fopen(name.constData(), "wb");
        QVERIFY(raw);
        QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), raw), size_t(bytes.size()));
        // Closed before the window opens it, since the bytes may still be in the stream's buffer
        // until then.
        std::fclose(raw);
        PallatornCompare window;
        QVERIFY(window.openSessionFile(path));
        QCOMPARE(tabsOf(window)->count(), 2);
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
        // Removed by its bytes here, not left for the temporary folder's own clean-up to find.
        std::remove(name.constData());
    }

    // A session or workspace file of tens of megabytes, opened from the menu or named by a start,
    // is read while the window goes on: a timer of the window's thread fires before it is opened,
    // and before any question about it is asked. A start's session file named after it waits for
    // its turn and opens after it.
    void aBigFileIsReadWhileTheWindowGoesOn_data()
    {
        // Two flags give the four ways in: the kind of file, and whether a menu action or a
        // start's arguments name it.
        QTest::addColumn<bool>("workspace");
        QTest::addColumn<bool>("started"); // named by a start, not opened from the menu
        QTest::newRow("session from the menu") << false << false;
        QTest::newRow("workspace from the menu") << true << false;
        QTest::newRow("session named by a start") << false << true;
        QTest::newRow("workspace named by a start") << true << true;
    }
    // The opens return before the file is read, so the outcome is followed from outside: status
    // messages tell when each file is done, and a timer on the window's thread counts how often
    // the event loop turned before that.
    void aBigFileIsReadWhileTheWindowGoesOn()
    {
        QFETCH(bool, workspace);
        QFETCH(bool, started);
        // The size comes from the name alone, 32 MiB of one letter. That is still below the 64 MB
        // limit at which aFileNoSessionHoldsIsRefusedUnread sees files refused.
        const QJsonObject session{{QStringLiteral("type"), QStringLiteral("binary")},
                                  {QStringLiteral("name"), QString(32 * 1024 * 1024, QLatin1Char('n'))},
                                  {QStringLiteral("leftPath"), left + QStringLiteral("/a.txt")},
                                  {QStringLiteral("rightPath"), right + QStringLiteral("/a.txt")}};
        const QString path = dir.filePath(workspace ? QStringLiteral("big.sqworkspace") : QStringLiteral("big.sqsession"));
        // The workspace holds the session as a history entry and has no open tabs, so loading it
        // adds no tab when its question is answered No.
        const QJsonObject top = workspace ? QJsonObject{{QStringLiteral("version"), 2},
                                                        {QStringLiteral("sessions"), QJsonArray{session}}}
                                          : session;
        writeFile(path, QJsonDocument(top).toJson(QJsonDocument::Compact));
        const QString next = dir.filePath(QStringLiteral("next.sqsession"));
        // Starts as a copy of the big session and then gets a short name and swapped sides, so it
        // is quick to read and its history entry differs from the first one.
        QJsonObject small = session;
        small[QStringLiteral("name")] = QStringLiteral("next");
        small[QStringLiteral("leftPath")] = session[QStringLiteral("rightPath")];
        small[QStringLiteral("rightPath")] = session[QStringLiteral("leftPath")];
        writeFile(next, QJsonDocument(small).toJson());
        PallatornCompare window;
        const QString done = workspace ? QStringLiteral("Workspace loaded: %1").arg(path)
                                       : QStringLiteral("Session opened: %1").arg(path);
        const QString nextDone = QStringLiteral("Session opened: %1").arg(next);
        QStringList opened;
        // Other status messages are passed over. The list keeps the order in which the two files
        // were reported, which is what the started rows check.
        connect(window.statusBar(), &QStatusBar::messageChanged, &window, [&](const QString& message) {
            if (message == done || message == nextDone)
                opened << message;
        });
        int ticksWhileReading = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, &window, [&] {
            // Adds 1 when nothing has been opened yet and no dialog is up, otherwise 0. Turns of
            // the event loop under an open question are not counted, since a modal dialog runs a
            // loop of its own and would let the timer fire anyway.
            ticksWhileReading += opened.isEmpty() && !QApplication::activeModalWidget();
        });
        // An interval of 0 fires whenever the event loop has nothing else waiting, so a single
        // return to the loop during the read is enough to count.
        ticker.start(0);
        ChooserAnswers chooser(path);
        // Used by the workspace rows, which ask one question. The session rows ask none, as the
        // empty list of titles at the end checks.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::No)});
        if (started) {
            // The first argument stands for the program's name, as on a command line. The second
            // call follows at once, while the big file is still waiting to be read, so the small
            // file would come first if it did not wait its turn.
            window.handleArguments({QStringLiteral("ombrelayne"), path});
            window.handleArguments({QStringLiteral("ombrelayne"), next});
        } else if (workspace) {
            window.workspaceFiles().open();
        } else {
            window.onOpenSessionFile();
        }
        const QStringList order = started ? QStringList{done, nextDone} : QStringList{done};
        // Spins the event loop until both messages are in, in this order. Reading tens of
        // megabytes can take a while on a slow machine, hence the long limit.
        QTRY_COMPARE_WITH_TIMEOUT(opened, order, 60000);
        QVERIFY(ticksWhileReading > 0);
        QCOMPARE(window.sessionHistoryEntries().size(), started ? 2 : 1);
        // A session adds a tab to the starting one, the workspace adds none, and the second file
        // of a start adds one more: 2 and 1 from the menu, 3 and 2 from a start.
        QCOMPARE(tabsOf(window)->count(), (workspace ? 1 : 2) + (started ? 1 : 0));
        QCOMPARE(answers.titles, workspace ? QStringList{QStringLiteral("Open workspace")} : QStringList());
    }

    void aMissingFileSaysWhy_data()
    {
        // The messages keep their %1 until the test fills in the path, which it builds from the
        // name.
        QTest::addColumn<bool>("workspace");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("session") << false << "none.sqsession" << "Cannot open session file %1: No such file or directory";
        QTest::newRow("workspace") << true << "none.sqworkspace"
                                   << "Cannot open workspace file %1: No such file or directory";
        // "plain" is written as a regular file, so looking for something below it fails with "Not
        // a directory" and not with "No such file".
        QTest::newRow("session in a file taken for a folder")
            << false << "plain/none.sqsession" << "Cannot open session file %1: Not a directory";
    }

    // The status line names the file and the system's reason.
    void aMissingFileSaysWhy()
    {
        QFETCH(bool, workspace);
        QFETCH(QString, name);
        QFETCH(QString, message);
        writeFile(dir.filePath(QStringLiteral("plain")), "a file, no folder");
        const QString path = dir.filePath(name);
        PallatornCompare window;
        // Both ways of opening return false. No dialog answers are installed, because this kind of
        // failure is told in the status line alone.
        QVERIFY(!(workspace ? window.workspaceFiles().openFile(path) : window.openSessionFile(path)));
        QCOMPARE(window.statusBar()->currentMessage(), message.arg(path));
    }

    // An unnamed session takes the file's name up to its last dot.
    void anUnnamedSessionIsNamedAfterItsFile()
    {
        // The name has two dots: a cut at the first would give "a", a cut at the last gives "a.b".
        const QString path = dir.filePath(QStringLiteral("a.b.sqsession"));
        writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("binary")},
                                                  {QStringLiteral("leftPath"), left + QStringLiteral("/a.txt")},
                                                  {QStringLiteral("rightPath"), right + QStringLiteral("/a.txt")}})
                            .toJson());
        PallatornCompare window;
        QVERIFY(window.openSessionFile(path));
        QCOMPARE(tabsOf(window)->tabText(tabsOf(window)->currentIndex()), QStringLiteral("a.b"));
        // A newly recorded entry goes to the end of the history, so the last one is the session
        // just opened.
        QCOMPARE(window.sessionHistoryEntries().constLast().name, QStringLiteral("a.b"));
    }

    // A name far longer than a title shows (megabytes of it, in a file under the size limit) is
    // cut when read, never half a character, and the cut is marked; a name that fits stays whole.
    void aLongNameIsCutWhenRead_data()
    {
        // kept is what both the tab and the history must show. Lengths are in QString units of 16
        // bits, where a character such as an emoji takes two.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        const QString ellipsis(QChar(0x2026));
        // One unit is given up to the ellipsis: max - 1 letters and the mark make exactly the
        // maximum.
        QTest::newRow("ten megabytes") << QString(10 * 1024 * 1024, QLatin1Char('n'))
                                       << QString(kSessionNameMaxChars - 1, QLatin1Char('n')) + ellipsis;
        // The emoji fills units max - 1 and max. Keeping max - 1 units, as in the row above, would
        // leave its first half alone at the end, so the cut moves one unit earlier and the result
        // is max - 1 units long with its ellipsis.
        QTest::newRow("a character of two halves at the cut")
            << QString(kSessionNameMaxChars - 2, QLatin1Char('n')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "tail"
            << QString(kSessionNameMaxChars - 2, QLatin1Char('n')) + ellipsis;
        // A name of exactly the maximum is within the limit and gets no mark.
        QTest::newRow("just short enough") << QString(kSessionNameMaxChars, QLatin1Char('n'))
                                           << QString(kSessionNameMaxChars, QLatin1Char('n'));
    }
    // Checks the cut at three places: the tab title, the history entry made by opening the file,
    // and an entry put straight into the stored history.
    void aLongNameIsCutWhenRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("long.sqsession"));
        writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("binary")},
                                                  {QStringLiteral("name"), name},
                                                  {QStringLiteral("leftPath"), left + QStringLiteral("/a.txt")},
                                                  {QStringLiteral("rightPath"), right + QStringLiteral("/a.txt")}})
                            .toJson());
        PallatornCompare window;
        QVERIFY(window.openSessionFile(path));
        QTabWidget* tabs = tabsOf(window);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), kept);
        QCOMPARE(window.sessionHistoryEntries().constLast().name, kept);
        // So is a history entry another program stored.
        storeSessionHistory({{name, QStringLiteral("text"), {{QStringLiteral("/x"), QStringLiteral("/y")}, {}}, {},
                              QDateTime::currentDateTime()}});
        // Stored whole through storeSessionHistory and read back through storedSessionHistory:
        // whatever is stored, the name that comes out is short.
        QCOMPARE(storedSessionHistory().constFirst().name, kept);
    }

    // A tab of a workspace keeps its saved name, not the title its tool gives its run, and a
    // workspace saved again keeps it too: for every kind of tool that titles its runs.
    void aRestoredTabKeepsItsSavedName_data()
    {
        // The paths, each the name of a file in the left or right folder, "." for the folder
        // itself, or empty for none; the base is in the left folder.
        QTest::addColumn<QString>("type");
        // Names are resolved against the left and right folders in the test itself, so one table
        // serves file tools, folder tools and tools with one side.
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<QString>("rightName");
        QTest::addColumn<QString>("baseName");
        const QString a = QStringLiteral("a.txt");
        const QString folder = QStringLiteral(".");
        QTest::newRow("text") << "text" << a << a << QString();
        QTest::newRow("folder") << "folder" << folder << folder << QString();
        QTest::newRow("hex") << "binary" << a << a << QString();
        QTest::newRow("merge") << "merge" << a << a << a;
        QTest::newRow("table") << "table" << "t.csv" << "t.csv" << QString();
        QTest::newRow("image") << "image" << "i.png" << "i.png" << QString();
        QTest::newRow("sync") << "sync" << folder << folder << QString();
        QTest::newRow("folder merge") << "foldermerge" << folder << folder << folder;
        // Duplicates, disk usage and checksum work on one place, so their right side stays empty.
        QTest::newRow("duplicates") << "duplicate" << folder << QString() << QString();
        QTest::newRow("disk usage") << "diskusage" << folder << QString() << QString();
        QTest::newRow("version") << "version" << a << a << QString();
        QTest::newRow("mp3") << "mp3" << a << a << QString();
        QTest::newRow("checksum") << "checksum" << a << QString() << QString();
    }
    void aRestoredTabKeepsItsSavedName()
    {
        QFETCH(QString, type);
        QFETCH(QString, leftName);
        QFETCH(QString, rightName);
        QFETCH(QString, baseName);
        // Three cases, for the left folder: an empty name gives an empty path, "." gives the
        // folder itself and "a.txt" gives the file below it.
        const auto in = [](const QString& folder, const QString& name) {
            return name.isEmpty() ? QString() : name == QLatin1String(".") ? folder : folder + QLatin1Char('/') + name;
        };
        // Sample files for the table and image rows are written for every row, so each row can be
        // run by itself.
        writeFile(left + QStringLiteral("/t.csv"), "a,b\n1,2\n");
        writeFile(right + QStringLiteral("/t.csv"), "a,b\n1,3\n");
        // Same size, different colour, so that the two images can be compared and differ.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(left + QStringLiteral("/i.png")));
        image.fill(Qt::blue);
        QVERIFY(image.save(right + QStringLiteral("/i.png")));
        const QString name = QStringLiteral("T1 spaces");
        const QString path = dir.filePath(QStringLiteral("named.sqworkspace"));
        // The record is built with the program's own function and then given the position, which
        // belongs to a workspace's tab and not to the session in it.
        QJsonObject tab = sessionEntryToJson(
            {name, type, {{in(left, leftName), in(right, rightName)}, in(left, baseName)}, {}, {}});
        tab.insert(QStringLiteral("tabIndex"), 1);
        writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("version"), 2},
                                                  {QStringLiteral("sessions"), QJsonArray()},
                                                  {QStringLiteral("openTabs"), QJsonArray{tab}},
                                                  {QStringLiteral("activeTabIndex"), 1}})
                            .toJson());
        PallatornCompare window;
        QTabWidget* tabs = tabsOf(window);
        {
            // The answers live in this block, so they are gone before the save further down, which
            // raises no dialog of its own and needs only the chooser.
            ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
            QVERIFY(window.workspaceFiles().openFile(path));
            QCOMPARE(tabs->count(), 2);
        }
        // Index 1 is the first place after the starting tab.
        QWidget* restored = tabs->widget(1);
        // A tool titles its run when the run ends, the folder compare when it starts: the name is
        // looked at after that.
        if (auto* folders = qobject_cast<FolderCompareWidget*>(restored)) {
            QTRY_VERIFY_WITH_TIMEOUT(!folders->controller().isBusy(), 30000);
        } else {
            // The signal is named as text because the tool's class differs from row to row and
            // only a QWidget pointer is at hand. The spy is made after the open returned, so it
            // relies on the run ending later, from the event loop.
            QSignalSpy titled(restored, SIGNAL(tabTitleChanged(QString)));
            // A tool without this signal fails here at once and does not wait out the 30 seconds.
            QVERIFY(titled.isValid());
            QTRY_VERIFY_WITH_TIMEOUT(titled.count() > 0, 30000);
        }
        // Looked at after the tool has offered its own title, so a title that replaced the saved
        // name would be seen.
        QCOMPARE(tabs->tabText(1), name);
        const QString again = dir.filePath(QStringLiteral("named-again.sqworkspace"));
        ChooserAnswers chooser(again);
        window.workspaceFiles().save();
        // The second file is read as plain JSON: the name must also have survived in what is
        // written, not just on the tab.
        const QJsonArray saved = QJsonDocument::fromJson(readFile(again)).object().value(QStringLiteral("openTabs")).toArray();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().toObject().value(QStringLiteral("name")).toString(), name);
    }

    // A session from a file does not start a tool that would run an outside program, and its
    // tab says what would.
    void aSessionFromAFileWaitsBeforeRunningOutsidePrograms_data()
    {
        // The button column is the label the status text tells the user to press; it differs
        // between the tools.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rightPath");
        QTest::addColumn<QString>("button");
        // The right path of a git session holds the two refs, parted by a bar: "v1|v2" fills the
        // left field with v1 and the right one with v2.
        QTest::newRow("git") << "git" << "v1|v2" << "Compare";
        QTest::newRow("archive") << "archive" << "b.zip" << "Compare archives";
        QTest::newRow("archive browse") << "archivebrowse" << "" << "Refresh list";
        QTest::newRow("sftp") << "sftp" << "me@host:/srv" << "Compare";
    }

    // None of the paths needs to exist, since nothing may be run: the fields are filled in and the
    // tool waits. The text of the status label is the sign that it did not start.
    void aSessionFromAFileWaitsBeforeRunningOutsidePrograms()
    {
        QFETCH(QString, type);
        QFETCH(QString, rightPath);
        QFETCH(QString, button);
        const QString path = dir.filePath(type + QStringLiteral(".sqsession"));
        writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("type"), type},
                                                  {QStringLiteral("leftPath"), QStringLiteral("a.zip")},
                                                  {QStringLiteral("rightPath"), rightPath}})
                            .toJson());
        PallatornCompare window;
        QVERIFY(window.openSessionFile(path));
        QWidget* tool = tabsOf(window)->currentWidget();
        auto* status = tool->findChild<QLabel*>(QStringLiteral("statusLabel"));
        QVERIFY(status);
        // The whole text is compared, so the tab has to name its own button and not a general one.
        QCOMPARE(status->text(), QStringLiteral("Filled in from the session file, not started. Press %1 to run it.")
                                     .arg(button));
        if (auto* git = qobject_cast<GitCompareWidget*>(tool)) {
            // A started tool would have made the path absolute; this one holds it as given, with
            // the refs mode the refs name.
            const GitCompareProbe probe(*git);
            QCOMPARE(probe.repoPathEdit()->text(), QStringLiteral("a.zip"));
            // The mode is checked by the item's data and not by its label, so a change of wording
            // does not matter here.
            QCOMPARE(probe.modeCombo()->currentData().toString(), QStringLiteral("refs"));
            // The session file names no mode of its own, just the two refs; the mode and the
            // usable ref fields have to follow from them.
            QVERIFY(probe.refEdit(Side::Left)->isEnabled());
            QCOMPARE(probe.refEdit(Side::Left)->text(), QStringLiteral("v1"));
            QCOMPARE(probe.refEdit(Side::Right)->text(), QStringLiteral("v2"));
        }
    }

    // A git session with saved refs, opened from a file, compares those refs when Compare is
    // pressed: the change set git lists between them, not the working tree's.
    void aRestoredRefsSessionComparesItsRefs()
    {
        const QString repo = dir.filePath(QStringLiteral("refs-repo"));
        QVERIFY(QDir().mkpath(repo));
        // Runs git in the repository and says whether it ended with exit code 0. A git that does
        // not start, or does not finish within 60 seconds, counts as failed. The output is taken
        // only when a caller asks for it.
        const auto git = [&repo](const QStringList& args, QByteArray* output = nullptr) {
            QProcess process;
            process.setWorkingDirectory(repo);
            // Name and mail address are given on the command line, so the commits work on a
            // machine where git has no user set up.
            process.start(QStringLiteral("git"), QStringList{"-c", "user.name=T", "-c", "user.email=t@example.org"}
                                                     + args);
            const bool ok = process.waitForFinished(60000) && process.exitCode() == 0;
            if (output)
                *output = process.readAllStandardOutput();
            return ok;
        };
        // Stops git from looking for a repository above the temporary folder. It is set for this
        // process, so both the git calls here and those the tool makes inherit it.
        qputenv("GIT_CEILING_DIRECTORIES", QFile::encodeName(dir.path()));
        QVERIFY(git({"init", "-q"}));
        // Commit n writes its number into f0 to fn, so each commit changes the earlier files and
        // adds one. HEAD~3 holds f0 alone and HEAD~1 holds f0, f1 and f2; between them f0 changed
        // and the other two are new, which makes 3 rows. f3 comes with the last commit and must
        // not appear.
        for (int commit = 0; commit < 4; ++commit) {
            for (int file = 0; file <= commit; ++file)
                writeFile(repo + QStringLiteral("/f%1.txt").arg(file), QByteArray::number(commit));
            QVERIFY(git({"add", "-A"}));
            QVERIFY(git({"commit", "-q", "-m", "c"}));
        }
        // A change that is not committed. A comparison with the working tree would see this file,
        // so its result could not be taken for the one between the refs.
        writeFile(repo + QStringLiteral("/f0.txt"), "worktree");
        const QString path = dir.filePath(QStringLiteral("refs.sqsession"));
        writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("git")},
                                                  {QStringLiteral("leftPath"), repo},
                                                  {QStringLiteral("rightPath"), QStringLiteral("HEAD~3|HEAD~1")}})
                            .toJson());
        PallatornCompare window;
        QVERIFY(window.openSessionFile(path));
        auto* tool = qobject_cast<GitCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(tool);
        auto* tree = tool->findChild<QTreeWidget*>(QStringLiteral("resultTree"));
        // Nothing is listed before the button is pressed, since a session from a file waits.
        QCOMPARE(tree->topLevelItemCount(), 0);
        // The spy has to be there before the click, so that the end of the run cannot be missed.
        QSignalSpy finished(tool, &GitCompareWidget::comparisonFinished);
        QPushButton* compare = nullptr;
        // The button is found by its label, the same one the status text of a waiting git tab
        // names.
        for (QPushButton* button : tool->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("Compare"))
                compare = button;
        }
        QVERIFY(compare);
        compare->click();
        QTRY_COMPARE(finished.count(), 1);
        // The second argument of the signal carries the refs that were compared, in the form they
        // have in the session file.
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("HEAD~3|HEAD~1"));
        QByteArray reference;
        // git itself is asked for the same range and serves as a reference that does not depend on
        // the tool.
        QVERIFY(git({"diff", "--name-status", "HEAD~3", "HEAD~1"}, &reference));
        QStringList rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << tree->topLevelItem(i)->text(1);
        // Column 1 holds the file names. The comparison also fixes their order.
        QCOMPARE(rows, (QStringList{"f0.txt", "f1.txt", "f2.txt"}));
        // --name-status prints one line for each file, so counting line ends counts files: 3 on
        // both sides.
        QCOMPARE(reference.count('\n'), rows.size());
    }

    // A write that fails reports it and keeps the old file as it was.
    void aFailedSaveKeepsTheOldFile()
    {
        // Where such a disk cannot be set up, the reason is given and the test is skipped instead
        // of failing.
        FullDisk disk;
        if (!disk.reason().isEmpty())
            QSKIP(qPrintable(disk.reason()));
        const QString path = disk.filePath(QStringLiteral("old.sqsession"));
        // Written while there is still room: the test needs an old file that could be lost.
        writeFile(path, "old");
        PallatornCompare window;
        window.openSessionRecord({QStringLiteral("mine"), QStringLiteral("folder"), {{left, right}, {}}, {}, {}});
        // Filled after the window and its tab are ready, so that the save is what meets the full
        // disk.
        QVERIFY(disk.fill());
        ChooserAnswers chooser(path);
        // Save answers the dialog that starts the save; Cancel answers the failure message and
        // ends the attempt without another file.
        ModalAnswers answers({pressButton(QDialogButtonBox::Save), ModalAnswers::click(QMessageBox::Cancel)});
        window.onSaveSessionFile();
        // The room is given back before the checks, so a check that fails and returns does not
        // leave the disk full.
        disk.release();
        // value(1) gives an empty string when there was no second dialog, so a missing message
        // fails the comparison and does not end the program.
        QCOMPARE(answers.titles.value(1), QStringLiteral("Save failed"));
        QCOMPARE(answers.texts.value(1), QStringLiteral("Cannot write file: %1\n%2").arg(path, disk.writeFailure()));
        // The point of the test: a write that truncated the target first would have left less than
        // "old".
        QCOMPARE(readFile(path), QByteArray("old"));
    }

    // A session file the user may not write is not replaced: the save says why and another
    // file may be chosen, which then holds the session. The name proposed for the folder
    // compare's session ("left <--> right") is one every system accepts.
    void aReadOnlySessionFileIsRefusedAndSavedElsewhere()
    {
        // Where the file cannot be made unwritable for this user, the reason says so and the test
        // is skipped.
        ReadOnlyTarget locked(QStringLiteral("locked.sqsession"), "old");
        if (!locked.reason().isEmpty())
            QSKIP(qPrintable(locked.reason()));
        PallatornCompare window;
        window.openSessionRecord({QStringLiteral("mine"), QStringLiteral("folder"), {{left, right}, {}}, {}, {}});
        // Waited for because the folder compare sets its title once its run starts. The save takes
        // that title as the session's name, so saving earlier could store "mine".
        QTRY_COMPARE(tabsOf(window)->tabText(tabsOf(window)->currentIndex()), QStringLiteral("left <--> right"));
        const QString elsewhere = locked.elsewhere(QStringLiteral("kept.sqsession"));
        // The answers are used up one by one: first the locked file, then the other. takeFirst
        // needs an entry, so a third chooser would not be answered from this list.
        QStringList chosen{locked.path(), elsewhere};
        QStringList proposed;
        // ChooserAnswers gives the same path each time, so this test installs its own function. It
        // refers to local lists, which is why it is removed right after the save.
        ShellDialogs::setFileAnswer([&](const QString&, const QString& name) {
            proposed << name;
            return chosen.takeFirst();
        });
        // The second Save is the answer to the failure message and leads back to the chooser.
        ModalAnswers answers({pressButton(QDialogButtonBox::Save), ModalAnswers::click(QMessageBox::Save)});
        window.onSaveSessionFile();
        ShellDialogs::setFileAnswer({});
        // The characters < and > are replaced by underscores, so "<-->" becomes "_--_"; the rest
        // of the title stays.
        QCOMPARE(proposed.value(0), QStringLiteral("left _--_ right.sqsession"));
        // The second chooser starts from the file that was refused.
        QCOMPARE(proposed.value(1), locked.path());
        QCOMPARE(answers.titles, (QStringList{QStringLiteral("Save session file as"), QStringLiteral("Save failed")}));
        QCOMPARE(answers.texts.value(1),
                 QStringLiteral("Cannot write file: %1\n%2").arg(locked.path(), locked.writeFailure()));
        QCOMPARE(readFile(locked.path()), QByteArray("old"));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Session saved: %1").arg(elsewhere));
        // The replacement concerns the file name alone. Inside the file the session keeps its full
        // title.
        QCOMPARE(QJsonDocument::fromJson(readFile(elsewhere)).object().value(QStringLiteral("name")).toString(),
                 QStringLiteral("left <--> right"));
    }

    // A session of a type this version does not know (a later version's) says which type it is,
    // opens nothing and records nothing.
    void anUnknownSessionTypeIsNamed()
    {
        // The file is a sound session in form, so it is the type's value that is refused, not the
        // file's shape.
        const QString path = dir.filePath(QStringLiteral("later.sqsession"));
        writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("hologram")},
                                                  {QStringLiteral("leftPath"), left}})
                            .toJson());
        PallatornCompare window;
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        QVERIFY(!window.openSessionFile(path));
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Open session")});
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Unknown session type \"hologram\": this version cannot open it.")});
        QCOMPARE(tabsOf(window)->count(), 1);
        QVERIFY(window.sessionHistoryEntries().isEmpty());
        // The window's status line may say something else, but not that the session was opened.
        QVERIFY(!window.statusBar()->currentMessage().startsWith(QStringLiteral("Session opened")));
    }

    // Saved with open tabs and no history, a workspace brings its tabs back and keeps the current
    // history.
    void aWorkspaceWithTabsAndNoHistoryReopensItsTabs()
    {
        const QString path = dir.filePath(QStringLiteral("tabs-only.sqworkspace"));
        // Two tabs at positions 1 and 2, with position 1 as the active one, so the folder compare
        // has to be current after the restore although the hex compare is opened last.
        QJsonObject folders = sessionEntryToJson({QStringLiteral("folders"), QStringLiteral("folder"), {{left, right}, {}}, {}, {}});
        folders.insert(QStringLiteral("tabIndex"), 1);
        QJsonObject hex = sessionEntryToJson({QStringLiteral("hex"), QStringLiteral("binary"), {{left + QStringLiteral("/a.txt"),
                                              right + QStringLiteral("/a.txt")}, {}}, {}, {}});
        hex.insert(QStringLiteral("tabIndex"), 2);
        writeFile(path, QJsonDocument(QJsonObject{{QStringLiteral("version"), 2},
                                                  {QStringLiteral("sessions"), QJsonArray()},
                                                  {QStringLiteral("openTabs"), QJsonArray{folders, hex}},
                                                  {QStringLiteral("activeTabIndex"), 1}})
                            .toJson());

        const QList<SessionTabEntry> kept{{QStringLiteral("kept"), QStringLiteral("text"), {{QStringLiteral("/x"),
                                           QStringLiteral("/y")}, {}}, {}, QDateTime::currentDateTime()}};
        storeSessionHistory(kept);
        PallatornCompare window;
        // One answer: the empty session list raises no question about replacing the history.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        window.workspaceFiles().openFile(path);
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Restore 2 saved open tab(s)?")});
        QTabWidget* tabs = tabsOf(window);
        QCOMPARE(tabs->count(), 3);
        QVERIFY(qobject_cast<FolderCompareWidget*>(tabs->currentWidget()));
        // The history is not replaced by the workspace's empty one.
        QCOMPARE(window.sessionHistoryEntries().first().name, QStringLiteral("kept"));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Workspace loaded: %1").arg(path));
    }

    // A workspace brings back the history and the open tabs; the saved current tab is current
    // again even when other tabs were open before.
    void aWorkspaceReopensHistoryAndTabs()
    {
        const QString path = dir.filePath(QStringLiteral("work.sqworkspace"));
        storeSessionHistory({{QStringLiteral("folders"), QStringLiteral("folder"), left, right, {}, {},
                              QDateTime(QDate(2019, 3, 3), QTime(9, 0))}});
        {
            // The first window lives in this block and is gone before the second is built, so what
            // the second shows comes from the file and the stored history.
            PallatornCompare window;
            window.openSessionRecord({QStringLiteral("folders"), QStringLiteral("folder"), {{left, right}, {}}, folderOptions(), {}});
            window.openSessionRecord({QStringLiteral("hex"), QStringLiteral("binary"), {{left + QStringLiteral("/a.txt"),
                                      right + QStringLiteral("/a.txt")}, {}}, {}, {}});
            // Makes the folder compare current, which is not the tab opened last. The file should
            // then say 1.
            tabsOf(window)->setCurrentIndex(1);
            // The chooser answers without an extension; the message below expects .sqworkspace
            // added to it.
            ChooserAnswers chooser(dir.filePath(QStringLiteral("work")));
            window.workspaceFiles().save();
            // Two tabs are counted although three are open: the starting tab is not saved.
            QCOMPARE(window.statusBar()->currentMessage(),
                     QStringLiteral("Workspace saved: %1 (2 open tabs)").arg(path));
        }
        const QJsonObject written = QJsonDocument::fromJson(readFile(path)).object();
        QCOMPARE(written.value(QStringLiteral("version")).toInt(), 2);
        QCOMPARE(written.value(QStringLiteral("activeTabIndex")).toInt(), 1);
        const QJsonArray sessions = written.value(QStringLiteral("sessions")).toArray();
        QVERIFY(!sessions.isEmpty());
        // QJsonObject gives its keys sorted. The list has no "options", so an entry without
        // options is written without that member.
        QCOMPARE(sessions.first().toObject().keys(),
                 (QStringList{"basePath", "leftPath", "name", "rightPath", "timestamp", "type"}));

        // A different history is stored in between, so that replacing it can be seen.
        storeSessionHistory({{QStringLiteral("other"), QStringLiteral("text"), {{QStringLiteral("/x"),
                              QStringLiteral("/y")}, {}}, {}, QDateTime::currentDateTime()}});
        PallatornCompare window;
        window.openNewTool("checksum"); // already open: the saved index 1 is this tab now
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes), ModalAnswers::click(QMessageBox::Yes)});
        window.workspaceFiles().openFile(path);
        // The two questions come in this order, history first and tabs second.
        QCOMPARE(answers.texts,
                 (QStringList{QStringLiteral("Replace current session history with %1 session(s) from the workspace?")
                                  .arg(sessions.size()),
                              QStringLiteral("Restore 2 saved open tab(s)?")}));
        QCOMPARE(int(window.sessionHistoryEntries().size()), int(sessions.size()));
        QCOMPARE(window.sessionHistoryEntries().first().name, QStringLiteral("folders"));
        QTabWidget* tabs = tabsOf(window);
        // The starting tab, the checksum tab and the two restored ones.
        QCOMPARE(tabs->count(), 4);
        // Restored tabs go after those already open: the folder compare lands at 2 and the hex
        // compare at 3. The saved index 1 has to be carried over to the folder's new place, since
        // index 1 is now the checksum tab.
        QCOMPARE(tabs->currentIndex(), 2);
        auto* folder = qobject_cast<FolderCompareWidget*>(tabs->currentWidget());
        QVERIFY(folder);
        QVERIFY(folder->sessionSettings().readOnly[Side::Right]);
        // A lambda called on the spot, so the record can be filled through a pointer and still be
        // constant afterwards.
        const SessionTabEntry hex = [&] {
            SessionTabEntry record;
            window.tabSessions().capture(tabs->widget(3), tabs->tabText(3), &record);
            return record;
        }();
        QCOMPARE(hex.type, QStringLiteral("binary"));
        QCOMPARE(hex.paths.path[Side::Left], left + QStringLiteral("/a.txt"));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Workspace loaded: %1").arg(path));
        // A reopened tab's run that the workspace's history holds is not recorded again; the
        // hex compare's, which it lacks, is.
        QTRY_VERIFY(!folder->controller().isBusy());
        QTRY_COMPARE(int(window.sessionHistoryEntries().size()), int(sessions.size()) + 1);
        // Waits until nothing is running and then counts again, so a run recorded late a second
        // time would still be caught.
        QVERIFY(waitForEveryRunToEnd());
        const QList<SessionTabEntry> history = window.sessionHistoryEntries();
        QCOMPARE(int(history.size()), int(sessions.size()) + 1);
        QCOMPARE(history.last().type, QStringLiteral("binary"));
    }

    // A reopened tab's run that the workspace's history already holds, anywhere in it, is not
    // recorded again: opening a workspace of N sessions leaves N entries.
    void aReopenedRunIsRecordedOnce()
    {
        const QString path = dir.filePath(QStringLiteral("once.sqworkspace"));
        const QString a = left + QStringLiteral("/a.txt");
        const QString b = right + QStringLiteral("/a.txt");
        // The same object serves as history entry and, with a position added, as open tab, so the
        // tab's run matches the entry.
        const QJsonObject hex{{"type", "binary"}, {"name", "hex"}, {"leftPath", a}, {"rightPath", b}, {"basePath", ""}};
        QJsonObject tab = hex;
        tab.insert(QStringLiteral("tabIndex"), 1);
        // Stands after the matching entry, so that a search that looked at the newest entry alone
        // would miss the match and add a third.
        const QJsonObject later{{"type", "text"}, {"name", "later"}, {"leftPath", "/p"}, {"rightPath", "/q"},
                                {"basePath", ""}, {"timestamp", "2019-03-04T09:00:00"}};
        writeFile(path, QJsonDocument(QJsonObject{{"version", 2}, {"sessions", QJsonArray{hex, later}},
                                                  {"openTabs", QJsonArray{tab}}, {"activeTabIndex", 1}})
                            .toJson());
        PallatornCompare window;
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        window.workspaceFiles().openFile(path);
        QCOMPARE(tabsOf(window)->count(), 2);
        auto* tool = qobject_cast<BinaryCompareWidget*>(tabsOf(window)->widget(1));
        QVERIFY(tool);
        // Waits for the tool's own comparison and then for all other runs, because a run is
        // recorded when it ends; counting earlier would pass too easily.
        QTRY_VERIFY(!tool->isComparing());
        QVERIFY(waitForEveryRunToEnd());
        // The two sessions of the file and nothing added.
        QCOMPARE(int(window.sessionHistoryEntries().size()), 2);
    }

    // Every tool's empty tab, saved in a workspace, comes back as an empty tab of its tool under
    // its title, without a word, and is not started.
    void anEmptyTabComesBackEmpty_data()
    {
        // The rows are made from the program's own table of tools, so a new tool is tested without
        // a change here.
        QTest::addColumn<QString>("keyword");
        for (const ToolKind& kind : toolKinds())
            QTest::newRow(kind.keyword) << QString::fromLatin1(kind.keyword);
    }
    // Saves a window with one untouched tab of the tool, opens the file in a second window and
    // compares the two captures field by field.
    void anEmptyTabComesBackEmpty()
    {
        QFETCH(QString, keyword);
        const QString path = dir.filePath(keyword + QStringLiteral("-empty.sqworkspace"));
        QString title;
        SessionTabEntry saved;
        {
            PallatornCompare window;
            // The table is asked again for the tool's own keyword, because the column holds it as
            // a QString. The lookup finds it, since the rows were made from the same table.
            window.openNewTool(toolKindOf(keyword)->keyword);
            title = tabsOf(window)->tabText(1);
            QVERIFY(window.tabSessions().capture(tabsOf(window)->widget(1), title, &saved));
            ChooserAnswers chooser(path);
            window.workspaceFiles().save();
            QCOMPARE(window.statusBar()->currentMessage(),
                     QStringLiteral("Workspace saved: %1 (1 open tab)").arg(path));
        }
        PallatornCompare window;
        // One question is expected. The second answer is there so that an unwanted message would
        // be closed and then show up in the recorded texts.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes), ModalAnswers::click(QMessageBox::Ok)});
        window.workspaceFiles().openFile(path);
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Restore 1 saved open tab(s)?")});
        QTabWidget* tabs = tabsOf(window);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(1), title);
        ToolTab* tool = toolTabOf(tabs->widget(1));
        QVERIFY(tool);
        QCOMPARE(tool->toolKind(), keyword);
        // Its fields are as they were: empty, or the tool's own defaults.
        SessionTabEntry record;
        QVERIFY(window.tabSessions().capture(tabs->widget(1), title, &record));
        QCOMPARE(record.type, keyword);
        // The left path has to be empty. The right path and the base are compared with what the
        // untouched tab gave, as a tool may fill in defaults of its own.
        QVERIFY(saved.paths.path[Side::Left].isEmpty());
        QCOMPARE(record.paths.path[Side::Left], saved.paths.path[Side::Left]);
        QCOMPARE(record.paths.path[Side::Right], saved.paths.path[Side::Right]);
        QCOMPARE(record.paths.base, saved.paths.base);
    }

    // Saved tabs that cannot come back are named, with why, after the others are restored.
    void skippedTabsAreNamed()
    {
        const QString path = dir.filePath(QStringLiteral("skips.sqworkspace"));
        const QJsonObject text{{"type", "text"}, {"name", "kept"}, {"leftPath", left + QStringLiteral("/a.txt")},
                               {"rightPath", right + QStringLiteral("/a.txt")}, {"tabIndex", 1}};
        // Six entries, of which the first alone can be restored. Messages about damage count
        // places in this list, not tabIndex: the bare 7 is "open tab 4", although the merge after
        // it has tabIndex 4.
        const QJsonArray tabs{text, QJsonObject{{"name", "typeless"}, {"tabIndex", 2}},
                              QJsonObject{{"type", "hologram"}, {"name", "future"}, {"tabIndex", 3}}, 7,
                              // Records that do not suit their tool: a merge without its base, a
                              // folder compare with a right side alone.
                              QJsonObject{{"type", "merge"}, {"name", "baseless"}, {"leftPath", left},
                                          {"rightPath", right}, {"tabIndex", 4}},
                              QJsonObject{{"type", "folder"}, {"name", "one-sided"}, {"rightPath", right},
                                          {"tabIndex", 5}}};
        writeFile(path, QJsonDocument(QJsonObject{{"version", 2}, {"sessions", QJsonArray{}}, {"openTabs", tabs}}).toJson());
        PallatornCompare window;
        // Three boxes in order: the damage, the question about restoring, and the list of tabs
        // that did not come back.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok), ModalAnswers::click(QMessageBox::Yes),
                              ModalAnswers::click(QMessageBox::Ok)});
        window.workspaceFiles().openFile(path);
        QCOMPARE(tabsOf(window)->count(), 2);
        QCOMPARE(answers.titles, (QStringList{"Open workspace", "Open workspace", "Open workspace"}));
        // A record without a type or that is no record at all is damage, said before the rest.
        QCOMPARE(answers.texts.value(0), damageNotice(path, {"open tab 2: Session file is missing the type field.",
                                                             "open tab 4 is not a record"}));
        // The question counts all six entries, including those already reported as damage.
        QCOMPARE(answers.texts.value(1), QStringLiteral("Restore 6 saved open tab(s)?"));
        // Five lines for five entries, in the order of the file. Entries that are damage and
        // entries that do not suit their tool appear here together.
        QCOMPARE(answers.texts.value(2), QStringLiteral("5 of 6 saved tabs could not be restored:\n"
                                                         "typeless: Session file is missing the type field.\n"
                                                         "future: unknown session type \"hologram\"\n"
                                                         "(no name): not a saved tab\n"
                                                         "baseless: no base path\n"
                                                         "one-sided: no left path"));
    }

    // A workspace of many tabs comes back a few at a time with its progress shown: meanwhile the
    // window takes a second start at once and opens it after the last saved tab.
    void manyTabsComeBackWhileTheWindowAnswers()
    {
        const QString path = writeManyTabsWorkspace(QStringLiteral("many.sqworkspace"));
        PallatornCompare window;
        window.show();
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});

        // A second start speaks once the restore is under way: the first byte it gets back says
        // whether the window answered while it was restoring.
        std::atomic<bool> restoring{false};
        // Shared between the test's thread and the thread that plays the second start, hence
        // atomic.
        std::atomic<bool> answered{false};
        std::atomic<bool> finished{false};
        // Not atomic itself: the other thread writes it and sets finished as its last step, and
        // this thread reads it after seeing finished.
        QByteArray replies;
        const QString name = singleInstanceServerName();
        // Two existing files, so the second start asks for a comparison that ends and is recorded.
        const QStringList second{QStringLiteral("ombrelayne"), left + QStringLiteral("/a.txt"),
                                 right + QStringLiteral("/a.txt")};
        QTimer watch;
        int shownAt = -1;
        // Polls for the progress dialog from the window's thread. The timer can fire during the
        // restore only if the restore lets events through. The number of tabs is noted before the
        // flag is set, so it belongs to the moment the other thread is let go.
        QObject::connect(&watch, &QTimer::timeout, [&]() {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress && progress->isVisible() && !restoring) {
                shownAt = tabsOf(window)->count();
                restoring = true;
            }
        });
        watch.start(10);
        // Plays the second process with blocking socket calls, which must not run on the window's
        // thread, as that is the one that has to answer.
        std::thread start([&]() {
            while (!restoring)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            QLocalSocket socket;
            socket.connectToServer(name);
            // Without a connection the thread ends with finished still false, and the wait below
            // then fails the test.
            if (!socket.waitForConnected(10000))
                return;
            socket.write(instanceMessage(second) + kInstanceMessageEnd);
            socket.waitForBytesWritten(10000);
            // Takes the first byte by itself, so the quick reply is received before waiting for
            // whatever follows.
            if (socket.waitForReadyRead(10000))
                replies += socket.read(1);
            answered = true;
            // Goes on until the window closes the connection, so any further reply would be added
            // and spoil the comparison with a single byte.
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(120000))
                replies += socket.readAll();
            finished = true;
        });
        // Runs on every way out, also when a check fails and returns: destroying a thread that was
        // not joined ends the program. The flag is set first, because the thread could otherwise
        // wait for it without end.
        const auto joined = qScopeGuard([&]() {
            restoring = true;
            start.join();
        });
        const bool opened = window.workspaceFiles().openFile(path);
        // The held start goes out from the window's event loop.
        QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
        watch.stop();
        QVERIFY(opened);
        // The dialog was seen with fewer than 300 tabs open, so it came up during the restore and
        // not after it.
        QVERIFY(shownAt >= 0 && shownAt < kTabs);
        QVERIFY(answered);
        // Taken at once while the tabs came back, opened once they were all there.
        QCOMPARE(replies, QByteArray(1, kInstanceStartTaken));
        // The starting tab, the 300 restored ones and the second start's: 302.
        QTRY_COMPARE(tabsOf(window)->count(), kTabs + 2);
        // With the starting tab at 0, index 300 holds "tab 299". The last saved tab thus comes
        // before the second start's tab.
        QCOMPARE(tabsOf(window)->tabText(kTabs), QStringLiteral("tab %1").arg(kTabs - 1));
        // Recorded once its run is done.
        QTRY_COMPARE_WITH_TIMEOUT(window.sessionHistoryEntries().size(), 1, 20000);
        QCOMPARE(window.sessionHistoryEntries().first().paths.path[Side::Left], left + QStringLiteral("/a.txt"));
    }

    // A restore the user stops says so, with the number of tabs it opened, and not that the
    // workspace was loaded.
    void aStoppedRestoreSaysHowFarItCame()
    {
        const QString path = writeManyTabsWorkspace(QStringLiteral("stopped.sqworkspace"));
        PallatornCompare window;
        window.show();
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        QTimer stopper;
        // Presses cancel from a timer while openFile is still running. It waits for more than 3
        // tabs, that is, for at least 3 restored ones, so there is a number to report.
        QObject::connect(&stopper, &QTimer::timeout, [&]() {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress && progress->isVisible() && tabsOf(window)->count() > 3)
                progress->cancel();
        });
        stopper.start(5);
        // A restore stopped by the user still counts as an opened workspace: the result is true,
        // and the status line tells the difference.
        QVERIFY(window.workspaceFiles().openFile(path));
        stopper.stop();
        const int opened = tabsOf(window)->count() - 1;
        // At least 3 tabs came back and not all 300, so the stop took effect in the middle.
        QVERIFY(opened > 2 && opened < kTabs);
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Workspace restore stopped: %1 of %2 saved tabs opened.").arg(opened).arg(kTabs));
    }

    // What is no session or workspace of ours is refused before anything reads it, with its
    // reason: a pipe's open would block the window, a file of gigabytes read whole would end it.
    void aFileNoSessionHoldsIsRefusedUnread_data()
    {
        QTest::addColumn<bool>("workspace");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Each of the three kinds is tried as a session and as a workspace, six rows in all, with
        // the kind of file at the front of the row's name.
        for (const bool workspace : {false, true}) {
            const char* file = workspace ? "workspace: " : "session: ";
            // The joined name is a temporary that lasts to the end of the statement; newRow keeps
            // a copy of its own. The sizes in the reason count in steps of 1024, so the file of 10
            // * 1024 * 1024 * 1024 bytes reads as 10.00 GB.
            QTest::newRow(QByteArray(file).append("10 GB sparse").constData())
                << workspace << "sparse" << "it is 10.00 GB, more than such a file ever holds (64.00 MB)";
            QTest::newRow(QByteArray(file).append("named pipe").constData())
                << workspace << "pipe" << "it is not a regular file but a device, a named pipe or a socket";
            QTest::newRow(QByteArray(file).append("folder").constData()) << workspace << "folder" << "it is a folder";
        }
    }
    void aFileNoSessionHoldsIsRefusedUnread()
    {
        QFETCH(bool, workspace);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = folder.filePath(workspace ? QStringLiteral("big.sqworkspace") : QStringLiteral("big.sqsession"));
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("sparse")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sparse: no disk is used, but the size is what a reader sees.
            QVERIFY(file.resize(qint64(10) * 1024 * 1024 * 1024));
        } else if (kind == QLatin1String("pipe")) {
            // Nobody opens the other end, so an ordinary open for reading would wait for a writer
            // and the test would hang.
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else {
            QVERIFY(QDir().mkdir(path));
        }
        const QList<SessionTabEntry> history{{QStringLiteral("kept"), QStringLiteral("text"), {{QStringLiteral("/x"),
                                              QStringLiteral("/y")}, {}}, {}, QDateTime::currentDateTime()}};
        storeSessionHistory(history);
        PallatornCompare window;
        // Used by the single box that names the reason.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        const bool opened = workspace ? window.workspaceFiles().openFile(path) : window.openSessionFile(path);
        QVERIFY(!opened);
        const QString title = workspace ? QStringLiteral("Open workspace") : QStringLiteral("Open session");
        const QString file = workspace ? QStringLiteral("workspace") : QStringLiteral("session");
        QCOMPARE(answers.titles, QStringList{title});
        QCOMPARE(answers.texts, QStringList{QStringLiteral("The %1 file %2 is not opened: %3.").arg(file, path, reason)});
        QCOMPARE(tabsOf(window)->count(), 1);
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
        // A refused file is not treated as a damaged one, so no copy is made; for the sparse file
        // that would mean copying 10 GB.
        QVERIFY(keptCopyOf(path).isEmpty());
    }

    // A damaged or empty workspace says why and changes nothing; a damaged one is kept aside first.
    void aDamagedWorkspaceChangesNothing_data()
    {
        // The title tells how the rows end: "Open failed" for bytes that hold no workspace object,
        // "Open workspace" for an object with nothing to load.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("damage");
        const QString invalid = QStringLiteral("Invalid workspace file format.");
        const QString empty = QStringLiteral("This workspace has no saved sessions.");
        // The content is 40 bytes long and stops inside a string, so the reason names byte 41,
        // just past the end.
        QTest::newRow("cut short") << QByteArray("{\"version\": 2, \"sessions\": [{\"type\": \"te")
                                   << "Open failed" << invalid
                                   << QStringList{"it does not read as JSON from byte 41 on"};
        QTest::newRow("an array") << QByteArray("[]") << "Open failed" << invalid
                                  << QStringList{"it holds no JSON object"};
        QTest::newRow("garbage") << QByteArray("\x93\xffk\x01q") << "Open failed" << invalid
                                 << QStringList{"it does not read as JSON from byte 1 on"};
        QTest::newRow("zero-filled") << QByteArray(64, '\0') << "Open failed" << invalid
                                     << QStringList{"it holds zero bytes"};
        QTest::newRow("empty") << QByteArray() << "Open failed" << invalid << QStringList{"it is empty"};
        // A sound object with nothing in it is not damage: the reasons are empty and no copy is
        // expected.
        QTest::newRow("no sessions") << QByteArray("{\"version\": 2}") << "Open workspace" << empty << QStringList();
        // An object with a member of the wrong type gives two messages, the damage and then that
        // there is nothing to load.
        QTest::newRow("sessions not a list") << QByteArray("{\"sessions\": {\"type\": \"text\"}}")
                                             << "Open workspace" << empty
                                             << QStringList{"its \"sessions\" is not a list"};
        QTest::newRow("only entries without a type")
            << QByteArray("{\"sessions\": [{\"name\": \"x\"}, 3], \"openTabs\": [{\"name\": \"y\"}]}")
            << "Open workspace" << empty
            << QStringList{"saved session 1: Session file is missing the type field.", "saved session 2 is not a record",
                           "open tab 1: Session file is missing the type field."};
    }
    // Builds the expected messages from the row and compares them with the boxes that came up,
    // then checks that tabs, history and the file are as before.
    void aDamagedWorkspaceChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, damage);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("damaged.sqworkspace"));
        writeFile(path, content);
        const QList<SessionTabEntry> history{{QStringLiteral("kept"), QStringLiteral("text"), {{QStringLiteral("/x"),
                                              QStringLiteral("/y")}, {}}, {}, QDateTime::currentDateTime()}};
        storeSessionHistory(history);
        PallatornCompare window;
        // Two answers cover the longest case; rows with one message leave the second unused.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok), ModalAnswers::click(QMessageBox::Ok)});
        window.workspaceFiles().openFile(path);
        QStringList titles{title};
        QStringList texts{message};
        // Three outcomes: unreadable bytes give one box, with the damage added under the message;
        // a readable object with damage gives two, the damage first; no damage leaves the plain
        // message alone.
        if (!damage.isEmpty() && title == QLatin1String("Open failed")) {
            texts = QStringList{message + QStringLiteral("\n\n") + damageNotice(path, damage)};
        } else if (!damage.isEmpty()) {
            titles.prepend(QStringLiteral("Open workspace"));
            texts.prepend(damageNotice(path, damage));
        }
        QCOMPARE(answers.titles, titles);
        QCOMPARE(answers.texts, texts);
        QCOMPARE(tabsOf(window)->count(), 1);
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(window.sessionHistoryEntries().first().name, QStringLiteral("kept"));
        // Opening wrote nothing to the file; a damaged one was copied as it was.
        QCOMPARE(readFile(path), content);
        // The copy exists exactly when a reason was given, and it must hold the same bytes as the
        // file.
        QCOMPARE(keptCopyOf(path).isEmpty(), damage.isEmpty());
        if (!damage.isEmpty())
            QCOMPARE(readFile(keptCopyOf(path)), content);
    }

    // A workspace with a member of the wrong type or out of range is kept aside and said so in a
    // message that stays, and what reads of it comes back: its whole entries and tabs.
    void aDamagedWorkspaceIsReadAsFarAsItReads_data()
    {
        // The tabs column counts those beyond the starting one. Rows without a usable list of open
        // tabs expect 1 as well, once the question after the damage notice is answered Yes.
        QTest::addColumn<QJsonObject>("workspace");
        QTest::addColumn<QStringList>("damage");
        QTest::addColumn<int>("history"); // entries once the reopened runs are recorded
        QTest::addColumn<int>("tabs");
        // The base record of the rows: a text comparison of the two a.txt files, used as a history
        // entry and, with a position, as an open tab.
        const QJsonObject good{{"type", "text"}, {"name", "good"}, {"leftPath", left + QStringLiteral("/a.txt")},
                               {"rightPath", right + QStringLiteral("/a.txt")}};
        QJsonObject goodTab = good;
        goodTab.insert(QStringLiteral("tabIndex"), 1);
        QTest::newRow("tabs as text") << QJsonObject{{"sessions", QJsonArray{good}}, {"openTabs", "x"}}
                                      << QStringList{"its \"openTabs\" is not a list"} << 1 << 1;
        QTest::newRow("a tab record that is not an object")
            << QJsonObject{{"sessions", QJsonArray{good}}, {"openTabs", QJsonArray{goodTab, 5}}}
            << QStringList{"open tab 2 is not a record"} << 1 << 1;
        // The number is dropped, so the history starts empty, and its one entry comes from the
        // reopened tab's run.
        QTest::newRow("history a number") << QJsonObject{{"sessions", 5}, {"openTabs", QJsonArray{goodTab}}}
                                          << QStringList{"its \"sessions\" is not a list"} << 1 << 1;
        QTest::newRow("a path as a number")
            << QJsonObject{{"sessions", QJsonArray{good, QJsonObject{{"type", "text"}, {"leftPath", 5}}}}}
            << QStringList{"saved session 2: The session's \"leftPath\" is not text."} << 1 << 1;
        // This file has no "sessions" at all, and the reasons do not mention that: a missing list
        // is not damage, a list of the wrong type is.
        QTest::newRow("a tab's options as a list")
            << QJsonObject{{"openTabs", QJsonArray{goodTab, QJsonObject{{"type", "text"}, {"options", QJsonArray{}}}}}}
            << QStringList{"open tab 2: The session's \"options\" is not an object."} << 1 << 1;
        // Differs from the first record in both paths, so the two are separate entries in the
        // history.
        QJsonObject secondGood{{"type", "text"}, {"name", "second"}, {"leftPath", left + QStringLiteral("/b.txt")},
                               {"rightPath", right + QStringLiteral("/b.txt")}};
        // The whole entries are kept; the reopened tab's run is one of them and is not added again.
        QTest::newRow("two whole entries beside a damaged one, a whole tab beside a damaged one")
            << QJsonObject{{"sessions", QJsonArray{good, secondGood, QJsonObject{{"type", "text"}, {"leftPath", 5}}}},
                           {"openTabs",
                            QJsonArray{goodTab, QJsonObject{{"type", "text"}, {"options", QJsonArray{}}}}}}
            << QStringList{"saved session 3: The session's \"leftPath\" is not text.",
                           "open tab 2: The session's \"options\" is not an object."}
            << 2 << 1;
        // The text "2" is not taken for the number 2. The version is reported, yet the entries are
        // still read.
        QTest::newRow("version as text") << QJsonObject{{"version", "2"}, {"sessions", QJsonArray{good}}}
                                         << QStringList{"its \"version\" is not a version this program reads"} << 1
                                         << 1;
        QTest::newRow("version from later") << QJsonObject{{"version", 99}, {"sessions", QJsonArray{good}}}
                                            << QStringList{"its \"version\" is not a version this program reads"}
                                            << 1 << 1;
        // JSON numbers may be far larger than an int can hold, so the value has to be checked
        // before it is converted.
        QTest::newRow("version beyond any integer") << QJsonObject{{"version", 1e300}, {"sessions", QJsonArray{good}}}
                                                    << QStringList{"its \"version\" is not a version this program reads"}
                                                    << 1 << 1;
        QTest::newRow("active tab as text")
            << QJsonObject{{"activeTabIndex", "x"}, {"openTabs", QJsonArray{goodTab}}}
            << QStringList{"its \"activeTabIndex\" is not a whole number"} << 1 << 1;
        // A negative position is reported, but the tab itself comes back, so the row still expects
        // one.
        QJsonObject farTab = goodTab;
        farTab.insert(QStringLiteral("tabIndex"), -4);
        QTest::newRow("tab index out of range") << QJsonObject{{"openTabs", QJsonArray{farTab}}}
                                                << QStringList{"open tab 1: its \"tabIndex\" is not a whole number"}
                                                << 1 << 1;
    }
    // Opens each file with the damage notice first in line, then waits for the history to reach
    // the expected size and checks the tabs, the file and its copy.
    void aDamagedWorkspaceIsReadAsFarAsItReads()
    {
        QFETCH(QJsonObject, workspace);
        QFETCH(QStringList, damage);
        QFETCH(int, history);
        QFETCH(int, tabs);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("damaged.sqworkspace"));
        const QByteArray content = QJsonDocument(workspace).toJson();
        writeFile(path, content);
        PallatornCompare window;
        // The damage notice, the question, and one spare for rows that also list tabs that did not
        // come back.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok), ModalAnswers::click(QMessageBox::Yes),
                              ModalAnswers::click(QMessageBox::Ok)});
        window.workspaceFiles().openFile(path);
        // first() needs an entry, so an empty list has to fail here.
        QVERIFY(!answers.titles.isEmpty());
        QCOMPARE(answers.titles.first(), QStringLiteral("Open workspace"));
        QCOMPARE(answers.texts.first(), damageNotice(path, damage));
        // A tab reopened from a workspace whose history lacks its run records that run when it ends.
        QTRY_COMPARE(window.sessionHistoryEntries().size(), history);
        QCOMPARE(tabsOf(window)->count(), 1 + tabs);
        // Loading what could be read does not repair the file: it keeps its bytes, and the copy
        // beside it has the same.
        QCOMPARE(readFile(path), content);
        QVERIFY(!keptCopyOf(path).isEmpty());
        QCOMPARE(readFile(keptCopyOf(path)), content);
    }
};

// Gives a main function with a QApplication, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSessionFiles)
#include "tst_sessionfiles.moc"
