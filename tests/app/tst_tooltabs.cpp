// The tool tabs of the real main window: New commands and their numbering, titles that tools ask
// for, the history entries of finished runs, the tabs other tools ask for, reopened sessions, and
// closing, which never loses unsaved edits without asking.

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
#include "core/UiLanguage.h"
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
#include "text/TextCompareProbe.h"
#include "text/TextEditWidget.h"
#include "text/ThreeWayMergeProbe.h"
#include "text/ThreeWayMergeWidget.h"

#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Finds the main tab widget by type, so callers need no access to the window's members. They use
// the result without a check, which makes the tab widget a precondition of every test here.
QTabWidget* tabsOf(PallatornCompare& window)
{
    return window.findChild<QTabWidget*>();
}

// Counting starts at 1 because a new window has its Home tab at index 0. The list therefore holds
// the tool titles in bar order, and it is empty for a window that has opened none. It fits just
// those tests that leave the Home tab in first place.
QStringList tabTitles(PallatornCompare& window)
{
    QStringList titles;
    QTabWidget* tabs = tabsOf(window);
    for (int i = 1; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Opening a tool makes its tab the current one, so right after an open this is the new tool.
// Before that it is the Home page.
QWidget* currentTool(PallatornCompare& window)
{
    return tabsOf(window)->currentWidget();
}

// The session a tab is tagged with: type, left, right, base.
QStringList tagsOf(PallatornCompare& window, const QWidget* tool)
{
    // The tag is what the window knows about the tab's session, which is not the same as what the
    // fields show. A tab can show two paths while its tag still holds just the type; pathsShown()
    // reads the other half.
    const TabSessionTag tag = window.tabSessions().tagOf(tool);
    return {tag.type, tag.paths.path[Side::Left], tag.paths.path[Side::Right], tag.paths.base};
}

// The two path fields of the tools that take two files.
QPair<QLineEdit*, QLineEdit*> pathEditsOf(QWidget* tool)
{
    // Each cast gives null for another class, so the first match decides. A tool of a class not
    // listed gets two null pointers; the callers pass text, hex and checksum tools.
    if (auto* text = qobject_cast<TextCompareWidget*>(tool))
        return {text->pathEdit(Side::Left), text->pathEdit(Side::Right)};
    if (auto* binary = qobject_cast<BinaryCompareWidget*>(tool))
        return {pathEditOf(binary, Side::Left), pathEditOf(binary, Side::Right)};
    if (auto* checksum = qobject_cast<ChecksumWidget*>(tool))
        return {pathEditOf(checksum, Side::Left), pathEditOf(checksum, Side::Right)};
    return {nullptr, nullptr};
}

// Returns whether the tool is of the given class and writes to the list just in that case. A miss
// leaves the list untouched, which is what lets pathsShown() try one class after another on the
// same list.
template <class Tool>
bool twoFields(QWidget* tool, QStringList* shown)
{
    auto* typed = qobject_cast<Tool*>(tool);
    if (typed)
        *shown = {pathEditOf(typed, Side::Left)->text(), pathEditOf(typed, Side::Right)->text()};
    return typed;
}

// The folder merge's fields: its sides, then its base.
bool folderMergeFields(QWidget* tool, QStringList* shown)
{
    // The sides come from the shared helper and the base is added after them, so the list has the
    // order left, right, base like the other merge.
    const bool found = twoFields<FolderMergeWidget>(tool, shown);
    if (found)
        *shown << qobject_cast<FolderMergeWidget*>(tool)->basePathEdit()->text();
    return found;
}

// Follows the contract of twoFields(): true and a filled list for a three-way merge, false and an
// untouched list for anything else. The order is left, right, base, while the calls that open or
// fill a merge take the base first.
bool mergeFields(QWidget* tool, QStringList* shown)
{
    auto* merge = qobject_cast<ThreeWayMergeWidget*>(tool);
    if (merge) {
        const ThreeWayMergeProbe probe(*merge);
        *shown = {probe.branchEdit(Side::Left)->text(), probe.branchEdit(Side::Right)->text(),
                  probe.baseEdit()->text()};
    }
    return merge;
}

// What a tool's fields show, as the left path, the right path and the base where it has one.
QStringList pathsShown(QWidget* tool)
{
    QStringList shown;
    // The chain stops at the first helper that knows the class, and by then the list is filled.
    // Pair tools give two entries, the two merges give three, and the tools handled further down
    // give one or two. An empty field counts as an empty entry, so a tool with two blank fields
    // still gives a list of two.
    if (twoFields<TextCompareWidget>(tool, &shown) || twoFields<BinaryCompareWidget>(tool, &shown)
        || twoFields<ChecksumWidget>(tool, &shown) || twoFields<FolderCompareWidget>(tool, &shown)
        || twoFields<TableCompareWidget>(tool, &shown) || twoFields<ImageCompareWidget>(tool, &shown)
        || twoFields<FolderSyncWidget>(tool, &shown) || twoFields<RegistryCompareWidget>(tool, &shown)
        || twoFields<VersionCompareWidget>(tool, &shown) || twoFields<Mp3CompareWidget>(tool, &shown)
        || twoFields<ArchiveCompareWidget>(tool, &shown) || twoFields<FolderSnapshotWidget>(tool, &shown)
        || twoFields<EnvSnapshotWidget>(tool, &shown) || twoFields<ServiceSnapshotWidget>(tool, &shown)
        || twoFields<StartupSnapshotWidget>(tool, &shown) || mergeFields(tool, &shown)
        || folderMergeFields(tool, &shown))
        return shown;
    // The editor is read through the first line edit found inside it, which is taken as its path
    // field.
    if (auto* editor = qobject_cast<TextEditWidget*>(tool))
        return {editor->findChild<QLineEdit*>()->text()};
    if (auto* git = qobject_cast<GitCompareWidget*>(tool)) {
        const GitCompareProbe probe(*git);
        // The two refs are joined the way a git session keeps them in its right path: refs v1 and
        // v2 read as v1|v2, so the result can be compared with a record directly.
        return {probe.repoPathEdit()->text(),
                probe.refEdit(Side::Left)->text() + '|' + probe.refEdit(Side::Right)->text()};
    }
    if (auto* archive = qobject_cast<ArchiveBrowseWidget*>(tool))
        return {ArchiveBrowseProbe(*archive).archivePathEdit()->text()};
    if (auto* finder = qobject_cast<DuplicateFinderWidget*>(tool))
        return {DuplicateFinderProbe(*finder).folderEdit()->text()};
    if (auto* usage = qobject_cast<DiskUsageWidget*>(tool))
        return {DiskUsageProbe(*usage).folderEdit()->text()};
    if (auto* sftp = qobject_cast<SftpCompareWidget*>(tool)) {
        const SftpCompareProbe probe(*sftp);
        // User, host and remote folder are put together as in an SFTP session's right path: me,
        // host and /srv give me@host:/srv. The arguments are replaced in one go, so a percent sign
        // in one field is not taken for a placeholder of the next.
        return {probe.localDirEdit()->text(), QStringLiteral("%1@%2:%3").arg(probe.userEdit()->text(),
                                                                           probe.hostEdit()->text(),
                                                                           probe.remoteDirEdit()->text())};
    }
    return shown;
}

// Name, type and the three paths of a history entry.
QStringList fieldsOf(const SessionTabEntry& entry)
{
    // Options and time stamp are left out, as the tests check them apart. Without its first item
    // the list has the layout of tagsOf(), so an entry and a tag can be compared with mid(1).
    return {entry.name, entry.type, entry.paths.path[Side::Left], entry.paths.path[Side::Right], entry.paths.base};
}

// Whether the tool's compare runs; the checksum tool computes at once.
bool isBusy(QWidget* tool)
{
    // Tools of a class not listed here count as idle, so waitUntilIdle() returns at once for them.
    // A test that waits on such a tool, the folder compare for one, learns nothing about a run
    // still going on.
    if (auto* text = qobject_cast<TextCompareWidget*>(tool))
        return text->isComparing();
    if (auto* binary = qobject_cast<BinaryCompareWidget*>(tool))
        return binary->isComparing();
    if (auto* checksum = qobject_cast<ChecksumWidget*>(tool))
        return checksum->isComputing();
    if (auto* archive = qobject_cast<ArchiveCompareWidget*>(tool))
        return archive->isRunning();
    if (auto* browse = qobject_cast<ArchiveBrowseWidget*>(tool))
        return browse->isRunning();
    if (auto* merge = qobject_cast<ThreeWayMergeWidget*>(tool))
        return merge->isMerging();
    return false;
}

// Keeps the event loop turning while it polls, which lets results from the background arrive. It
// gives up after 20 seconds and returns false, so callers wrap it in QVERIFY. The tool has to stay
// alive for the whole wait.
bool waitUntilIdle(QWidget* tool)
{
    return QTest::qWaitFor([tool] { return !isBusy(tool); }, 20000);
}

} // namespace

// Each test builds a window of its own. The indices and numbers expected below rest on that: Home
// is tab 0, the first tool is tab 1, and the first New command gets number 1.
class TestToolTabs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings(kShellStoreName, kShellStoreName).clear();
        QVERIFY(dir.isValid());
        // The two files are written again for each row, because some tests edit the left one or
        // replace it. Qt Test calls a data function before the init() of its rows, so the data
        // functions below build paths from the folder or use plain words and leave these two
        // members alone.
        left = writeTestFile(dir, QStringLiteral("left.txt"), "one\ntwo\nthree\n");
        right = writeTestFile(dir, QStringLiteral("right.txt"), "one\n2\nthree\n");
    }

    // One counter runs across all kinds of tool. New text and New binary take 1 and 2, the request
    // and the reopened session take none, and the last two New commands take 3 and 4, though they
    // are tabs 5 and 6.
    void newTabsShareOneCounter()
    {
        PallatornCompare window;
        window.openNewTool("text");
        window.openNewTool("binary");
        // Tabs opened for a request or a session take no number.
        window.onOpenTextCompare(left, right);
        // This session has a left path and no right one. It is opened under the name kept, but the
        // list below expects left.txt, because the checksum tool renames its tab when its digest
        // is ready.
        window.openSessionRecord({QStringLiteral("kept"), QStringLiteral("checksum"), {{left, {}}, {}}, {}, {}});
        window.openNewTool("checksum");
        window.openNewTool("text");
        // Tab 3 is the requested compare and tab 4 the checksum. Both have to be done before the
        // titles are read, or the checksum tab could still carry the name of its record.
        QTRY_VERIFY(!qobject_cast<TextCompareWidget*>(tabsOf(window)->widget(3))->isComparing());
        QVERIFY(waitUntilIdle(tabsOf(window)->widget(4)));
        QCOMPARE(tabTitles(window),
                 (QStringList{QStringLiteral("Text compare 1"), QStringLiteral("Binary compare 2"),
                              QStringLiteral("left.txt <-> right.txt"), QStringLiteral("left.txt"),
                              QStringLiteral("Checksum 3"), QStringLiteral("Text compare 4")}));
        QCOMPARE(tabsOf(window)->currentIndex(), 6);
        // The tab shows its tool's icon, and its whole title as a tool tip.
        QVERIFY(!tabsOf(window)->tabIcon(6).isNull());
        QCOMPARE(tabsOf(window)->tabToolTip(6), QStringLiteral("Text compare 4"));
        // A new tab is tagged with its type alone. The braces stand for null strings, which
        // compare equal to empty ones.
        QCOMPARE(tagsOf(window, currentTool(window)), (QStringList{QStringLiteral("text"), {}, {}, {}}));
    }

    void titleRequestsFollowAMovedTab()
    {
        PallatornCompare window;
        window.openNewTool("text");
        window.openNewTool("binary");
        auto* text = qobject_cast<TextCompareWidget*>(tabsOf(window)->widget(1));
        // Swaps the two tools, so the hex compare is tab 1 and the text compare tab 2. The title
        // asked for next must land on the tab that holds the sender now; an index remembered from
        // the opening would rename the hex compare.
        tabsOf(window)->tabBar()->moveTab(1, 2);
        emit text->tabTitleChanged(QStringLiteral("asked for"));
        QCOMPARE(tabTitles(window), (QStringList{QStringLiteral("Binary compare 2"), QStringLiteral("asked for")}));
    }

    void everyNewCommandOpensItsTool_data()
    {
        QTest::addColumn<QString>("newKeyword");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        // Tells whether a title the tool asks for replaces the one given at opening.
        QTest::addColumn<bool>("titleFollowsTool");
        QTest::newRow("text") << "text" << "Text compare 1" << "text" << true;
        QTest::newRow("text edit") << "textedit" << "Text edit 1" << "textedit" << true;
        // The folder compare is the one row whose title stays. Its tab is renamed when a compare
        // starts, as aFolderCompareIsRecordedWhenItStarts() shows.
        QTest::newRow("folder") << "folder" << "Folder compare 1" << "folder" << false;
        QTest::newRow("hex") << "binary" << "Binary compare 1" << "binary" << true;
        QTest::newRow("three-way merge") << "merge" << "Three-way merge 1" << "merge" << true;
        QTest::newRow("table") << "table" << "Table compare 1" << "table" << true;
        QTest::newRow("image") << "image" << "Image compare 1" << "image" << true;
        QTest::newRow("folder sync") << "sync" << "Folder sync 1" << "sync" << true;
        QTest::newRow("registry") << "registry" << "Registry compare 1" << "registry" << true;
        QTest::newRow("folder merge") << "foldermerge" << "Folder merge 1" << "foldermerge" << true;
        QTest::newRow("version") << "version" << "Version compare 1" << "version" << true;
        QTest::newRow("mp3") << "mp3" << "MP3 compare 1" << "mp3" << true;
        QTest::newRow("git") << "git" << "Git compare 1" << "git" << true;
        QTest::newRow("archive") << "archive" << "Archive compare 1" << "archive" << true;
        QTest::newRow("archive browse") << "archivebrowse" << "Archive browse 1" << "archivebrowse" << true;
        QTest::newRow("checksum") << "checksum" << "Checksum 1" << "checksum" << true;
        QTest::newRow("duplicates") << "duplicate" << "Duplicate finder 1" << "duplicate" << true;
        QTest::newRow("snapshot") << "snapshot" << "Folder snapshot 1" << "snapshot" << true;
        QTest::newRow("environment") << "env" << "Environment compare 1" << "env" << true;
        QTest::newRow("disk usage") << "diskusage" << "Disk usage 1" << "diskusage" << true;
        QTest::newRow("services") << "service" << "Services snapshot 1" << "service" << true;
        QTest::newRow("startup") << "startup" << "Startup items 1" << "startup" << true;
        QTest::newRow("sftp") << "sftp" << "SFTP compare 1" << "sftp" << true;
    }
    void everyNewCommandOpensItsTool()
    {
        QFETCH(QString, newKeyword);
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(bool, titleFollowsTool);
        PallatornCompare window;
        // The temporary byte array lives until the end of this statement, so the pointer is good
        // for the length of the call and no longer.
        window.openNewTool(newKeyword.toLatin1().constData());
        QCOMPARE(tabsOf(window)->count(), 2);
        QCOMPARE(tabsOf(window)->currentIndex(), 1);
        QCOMPARE(tabsOf(window)->tabText(1), title);
        QVERIFY(!tabsOf(window)->tabIcon(1).isNull());
        QCOMPARE(tabsOf(window)->tabToolTip(1), title);
        QWidget* tool = currentTool(window);
        QCOMPARE(tagsOf(window, tool), (QStringList{type, {}, {}, {}}));
        // A new tab is empty: nothing filled, nothing started.
        QVERIFY(pathsShown(tool).value(0).isEmpty());
        // The signal is looked up by name because the tool is known here just as a QWidget. Where
        // the class has no such signal nothing is sent and the title stays, so the last check
        // still demands that the row expects no change.
        if (tool->metaObject()->indexOfSignal("tabTitleChanged(QString)") >= 0)
            QVERIFY(QMetaObject::invokeMethod(tool, "tabTitleChanged", Q_ARG(QString, QStringLiteral("asked for"))));
        QCOMPARE(tabsOf(window)->tabText(1), titleFollowsTool ? QStringLiteral("asked for") : title);
    }

    void finishedRunsAreRecorded_data()
    {
        QTest::addColumn<QString>("newKeyword");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        // Name, type, left, right and base of the entry; empty when none is recorded.
        QTest::addColumn<QStringList>("entry");
        const QString a = QStringLiteral("/data/one/x.txt");
        const QString b = QStringLiteral("/data/two/y.txt");
        const QString one = QStringLiteral("/data/one/");
        const QString two = QStringLiteral("/data/two");
        const QString en = QStringLiteral("en_US");
        const QString zh = QStringLiteral("zh_CN");
        // Builds the row for a tool that compares two files and reports both. The row name joins
        // type and locale, such as text zh_CN, so the two text rows stay apart. The expected entry
        // is named after the two file names in either language.
        const auto pair = [&](const char* newKeyword, const char* type, const QString& locale = QStringLiteral("en_US")) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(type), locale)))
                << newKeyword << "comparisonFinished" << QStringList{a, b} << locale
                << QStringList{QStringLiteral("x.txt <-> y.txt"), QLatin1String(type), a, b, {}};
        };
        pair("text", "text");
        pair("text", "text", zh);
        pair("binary", "binary");
        pair("table", "table");
        pair("image", "image");
        pair("mp3", "mp3");
        pair("checksum", "checksum");
        // A path that ends in a separator has an empty file name, so the entry's name starts with
        // the arrow. The path itself is recorded unchanged.
        QTest::newRow("text, a path ending in a separator")
            << "text" << "comparisonFinished" << QStringList{one, b} << en
            << QStringList{QStringLiteral(" <-> y.txt"), QStringLiteral("text"), one, b, {}};
        QTest::newRow("saved file") << "textedit" << "fileSaved" << QStringList{a} << en
                                    << QStringList{QStringLiteral("x.txt"), QStringLiteral("textedit"), a, {}, {}};
        // Folder tools name the entry after the last folder, separator or not: /data/one/ gives
        // one. Compare the file tools above, where the same path gives an empty name.
        QTest::newRow("sync") << "sync" << "comparisonFinished" << QStringList{one, two} << en
                              << QStringList{QStringLiteral("Sync one <-> two"), QStringLiteral("sync"), one, two, {}};
        QTest::newRow("sync zh") << "sync" << "comparisonFinished" << QStringList{one, two} << zh
                                 << QStringList{QStringLiteral("同步 one <-> two"), QStringLiteral("sync"), one, two,
                                                {}};
        // The merge reports base, left, right, but an entry holds left, right, base. So base.txt,
        // a, b is recorded as a, b, base.txt, and the name is taken from the base.
        QTest::newRow("merge") << "merge" << "comparisonFinished"
                               << QStringList{QStringLiteral("/data/base.txt"), a, b} << en
                               << QStringList{QStringLiteral("Merge: base.txt"), QStringLiteral("merge"), a, b,
                                              QStringLiteral("/data/base.txt")};
        QTest::newRow("merge zh") << "merge" << "comparisonFinished"
                                  << QStringList{QStringLiteral("/data/base.txt"), a, b} << zh
                                  << QStringList{QStringLiteral("合并：base.txt"), QStringLiteral("merge"), a, b,
                                                 QStringLiteral("/data/base.txt")};
        // The same shift with three different paths: one, two, a becomes left two, right a and
        // base one. A path put on the wrong side would show here.
        QTest::newRow("folder merge") << "foldermerge" << "comparisonFinished" << QStringList{one, two, a} << en
                                      << QStringList{QStringLiteral("Folder merge: one"), QStringLiteral("foldermerge"),
                                                     two, a, one};
        // Both refs travel as one string and end up in the right path as they are. The name uses
        // the repository's folder alone and is the same text in Chinese.
        QTest::newRow("git zh") << "git" << "comparisonFinished"
                                << QStringList{QStringLiteral("/src/repo"), QStringLiteral("HEAD|WORKTREE")} << zh
                                << QStringList{QStringLiteral("Git: repo"), QStringLiteral("git"),
                                               QStringLiteral("/src/repo"), QStringLiteral("HEAD|WORKTREE"), {}};
        // The signal carries two strings, but the entry keeps the first; the second must not turn
        // up as a right path. The duplicate finder below behaves alike.
        QTest::newRow("archive browse") << "archivebrowse" << "comparisonFinished"
                                        << QStringList{QStringLiteral("/data/x.zip"), QStringLiteral("ignored")} << en
                                        << QStringList{QStringLiteral("Browse: x.zip"), QStringLiteral("archivebrowse"),
                                                       QStringLiteral("/data/x.zip"), {}, {}};
        QTest::newRow("duplicates") << "duplicate" << "comparisonFinished"
                                    << QStringList{one, QStringLiteral("ignored")} << en
                                    << QStringList{QStringLiteral("Duplicates: one"), QStringLiteral("duplicate"), one,
                                                   {}, {}};
        // The snapshot's name is a fixed word in the current language with no path in it.
        QTest::newRow("snapshot zh") << "snapshot" << "comparisonFinished" << QStringList{a, b} << zh
                                     << QStringList{QStringLiteral("快照"), QStringLiteral("snapshot"), a, b, {}};
        // An SFTP entry is named after the remote end, not after the local folder that forms its
        // left path.
        QTest::newRow("sftp zh") << "sftp" << "comparisonFinished"
                                 << QStringList{one, QStringLiteral("me@host:/srv")} << zh
                                 << QStringList{QStringLiteral("SFTP: me@host:/srv"), QStringLiteral("sftp"), one,
                                                QStringLiteral("me@host:/srv"), {}};
        QTest::newRow("environment") << "env" << "comparisonFinished" << QStringList{a, b} << en
                                     << QStringList{QStringLiteral("Environment compare"), QStringLiteral("env"), a,
                                                    b, {}};
        QTest::newRow("services") << "service" << "comparisonFinished" << QStringList{a, b} << en
                                  << QStringList{QStringLiteral("Services"), QStringLiteral("service"), a, b, {}};
        QTest::newRow("startup") << "startup" << "comparisonFinished" << QStringList{a, b} << en
                                 << QStringList{QStringLiteral("Startup items compare"), QStringLiteral("startup"),
                                                a, b, {}};
        // The disk usage tool reports through a signal of its own name with a single folder, so it
        // takes the one-argument branch of the test.
        QTest::newRow("disk usage") << "diskusage" << "analysisFinished" << QStringList{one} << en
                                    << QStringList{QStringLiteral("Disk usage: one"), QStringLiteral("diskusage"), one,
                                                   {}, {}};
        // The folder compare is recorded when it starts, not here.
        QTest::newRow("folder") << "folder" << "comparisonFinished" << QStringList{one, two} << en
                                << QStringList();
        // A tab registered under another tool's type is tagged but records nothing.
        QTest::newRow("hex registered as text") << QString() << "comparisonFinished" << QStringList{a, b} << en
                                                << QStringList();
    }
    void finishedRunsAreRecorded()
    {
        QFETCH(QString, newKeyword);
        QFETCH(QString, signal);
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(QStringList, entry);
        // The locale is set first, since installUiTranslator() is handed the application alone.
        // Both come before the window is built and the signal sent, because the entry's name is
        // worded in the language in force.
        setCurrentUiLocale(locale);
        installUiTranslator(qApp);
        PallatornCompare window;
        QWidget* tool = nullptr;
        if (!newKeyword.isEmpty()) {
            window.openNewTool(newKeyword.toLatin1().constData());
            tool = currentTool(window);
        } else {
            // A hex compare is put into a tab by hand and registered as a text tool. The tab
            // widget takes ownership of it. Its finished signal must then leave the history empty,
            // although the tag says text.
            tool = new BinaryCompareWidget;
            tabsOf(window)->addTab(tool, QStringLiteral("alien"));
            window.registerTab(tool, QStringLiteral("text"));
            QCOMPARE(tagsOf(window, tool), (QStringList{QStringLiteral("text"), {}, {}, {}}));
        }

        // Kept in a variable so that the pointer passed to invokeMethod() stays valid in each
        // branch.
        const QByteArray name = signal.toLatin1();
        const QString& first = arguments.at(0);
        // invokeMethod() finds a signal by name and argument list and returns false when they do
        // not match, so the number of arguments has to fit the tool. The rows give one, two or
        // three; the default branch is the one for three.
        switch (arguments.size()) {
        case 1:
            QVERIFY(QMetaObject::invokeMethod(tool, name.constData(), Q_ARG(QString, first)));
            break;
        case 2:
            QVERIFY(QMetaObject::invokeMethod(tool, name.constData(), Q_ARG(QString, first),
                                              Q_ARG(QString, arguments.at(1))));
            break;
        default:
            QVERIFY(QMetaObject::invokeMethod(tool, name.constData(), Q_ARG(QString, first),
                                              Q_ARG(QString, arguments.at(1)), Q_ARG(QString, arguments.at(2))));
        }
        // The locale goes back to English before the results are compared. A failing comparison
        // returns from the function at once, and the rows after it would otherwise run in Chinese.
        setCurrentUiLocale(QStringLiteral("en_US"));
        installUiTranslator(qApp);
        if (entry.isEmpty()) {
            QVERIFY(window.sessionHistoryEntries().isEmpty());
            return;
        }
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(fieldsOf(window.sessionHistoryEntries().last()), entry);
        QVERIFY(window.sessionHistoryEntries().last().timestamp.isValid());
        // Dropping the name leaves type, left, right and base, the layout of tagsOf(). The tab
        // must be tagged with exactly what the history recorded.
        QCOMPARE(tagsOf(window, tool), entry.mid(1));
    }

    void archiveEntriesRecordTheCompareMode_data()
    {
        // An archive session has no base file, so the base field of its entry carries the compare
        // mode.
        QTest::addColumn<QString>("mode");
        QTest::newRow("full extract") << "full";
        QTest::newRow("quick list") << "manifest";
    }
    void archiveEntriesRecordTheCompareMode()
    {
        QFETCH(QString, mode);
        PallatornCompare window;
        window.openNewTool("archive");
        auto* archive = qobject_cast<ArchiveCompareWidget*>(currentTool(window));
        QComboBox* modes = ArchiveCompareProbe(*archive).modeCombo();
        // The mode is picked by the item's data and not by its label, so the test does not depend
        // on the wording shown to the user.
        modes->setCurrentIndex(modes->findData(mode));
        // The signal is sent by hand, so neither archive has to exist and no extraction runs.
        emit archive->comparisonFinished(QStringLiteral("/data/a.zip"), QStringLiteral("/data/b.zip"));
        QCOMPARE(fieldsOf(window.sessionHistoryEntries().last()),
                 (QStringList{QStringLiteral("a.zip <-> b.zip"), QStringLiteral("archive"),
                              QStringLiteral("/data/a.zip"),
                              QStringLiteral("/data/b.zip"), mode}));
    }

    void aFolderCompareIsRecordedWhenItStarts()
    {
        PallatornCompare window;
        window.openNewTool("folder");
        auto* folder = qobject_cast<FolderCompareWidget*>(currentTool(window));
        // The right path ends in a separator. The title drops it and reads two, while the entry
        // and the tag keep /data/two/ as it came. No finished signal is needed for any of the
        // three.
        emit folder->comparisonStarted(QStringLiteral("/data/one"), QStringLiteral("/data/two/"));
        QCOMPARE(tabsOf(window)->tabText(1), QStringLiteral("one <--> two"));
        QCOMPARE(fieldsOf(window.sessionHistoryEntries().last()),
                 (QStringList{QStringLiteral("one <--> two"), QStringLiteral("folder"), QStringLiteral("/data/one"),
                              QStringLiteral("/data/two/"), {}}));
        QCOMPARE(tagsOf(window, folder), (QStringList{QStringLiteral("folder"), QStringLiteral("/data/one"),
                                              QStringLiteral("/data/two/"), {}}));
    }

    // Each tool's requests for further tabs reach the window; a text compare asked for by a folder
    // compare is not recorded on its own.
    void toolRequestsOpenTabs_data()
    {
        QTest::addColumn<QString>("newKeyword");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("opened");
        // The type the new tab is tagged with right after the request. An empty string means that
        // it has none.
        QTest::addColumn<QString>("tagged");
        // A text compare given binary files offers them to the hex compare.
        QTest::newRow("text, hex") << "text" << "openBinaryCompare" << "BinaryCompareWidget" << "binary";
        QTest::newRow("git, text") << "git" << "openTextCompare" << "TextCompareWidget" << "text";
        QTest::newRow("sftp, text") << "sftp" << "openTextCompare" << "TextCompareWidget" << "text";
        QTest::newRow("archive, text") << "archive" << "openTextCompare" << "TextCompareWidget" << "text";
        QTest::newRow("archive, folder") << "archive" << "openFolderCompare" << "FolderCompareWidget"
                                         << "folder";
        QTest::newRow("archive browse, text") << "archivebrowse" << "openTextCompare" << "TextCompareWidget"
                                              << "text";
        QTest::newRow("archive browse, hex") << "archivebrowse" << "openBinaryCompare" << "BinaryCompareWidget"
                                             << "binary";
        // The folder compare asks for this text compare, so the tab carries no type and is not
        // recorded as a session of its own. The same request from git, SFTP or an archive gives a
        // tab tagged text.
        QTest::newRow("folder, text") << "folder" << "openTextCompare" << "TextCompareWidget" << "";
        QTest::newRow("folder, folder") << "folder" << "openFolderCompare" << "FolderCompareWidget"
                                        << "folder";
        QTest::newRow("folder, sync") << "folder" << "openFolderSync" << "FolderSyncWidget" << "sync";
        // The merge that a folder merge asks for carries no type either, as it belongs to the
        // larger run.
        QTest::newRow("folder merge, merge") << "foldermerge" << "openThreeWayMerge" << "ThreeWayMergeWidget"
                                             << "";
    }
    void toolRequestsOpenTabs()
    {
        QFETCH(QString, newKeyword);
        QFETCH(QString, signal);
        QFETCH(QString, opened);
        QFETCH(QString, tagged);
        PallatornCompare window;
        window.openNewTool(newKeyword.toLatin1().constData());
        // Taken before the request goes out, because the requested tab becomes the current one.
        QWidget* requester = currentTool(window);
        // Nothing is ever created under these two names; the tab has to open and be tagged all the
        // same.
        const QString first = dir.filePath(QStringLiteral("first"));
        const QString second = dir.filePath(QStringLiteral("second"));
        // The merge reads its three files at once: the fixture's files, the left one as the base.
        if (signal == QLatin1String("openThreeWayMerge"))
            QVERIFY(QMetaObject::invokeMethod(requester, "openThreeWayMerge", Q_ARG(QString, left),
                                              Q_ARG(QString, left), Q_ARG(QString, right)));
        else
            QVERIFY(QMetaObject::invokeMethod(requester, signal.toLatin1().constData(), Q_ARG(QString, first),
                                              Q_ARG(QString, second)));
        // Home, the tool that asked and the tab it asked for.
        QCOMPARE(tabsOf(window)->count(), 3);
        QWidget* tool = currentTool(window);
        // The rows carry the class as text, so the comparison goes through the meta object and not
        // through a cast.
        QCOMPARE(QString::fromLatin1(tool->metaObject()->className()), opened);
        QCOMPARE(window.tabSessions().tagOf(tool).type, tagged);
        QVERIFY(waitUntilIdle(tool));
        // Requests leave the numbering of the New commands alone.
        window.openNewTool("checksum");
        // The asking tool took number 1, so the next New command gets 2 although two tabs are
        // already open.
        QCOMPARE(tabsOf(window)->tabText(3), QStringLiteral("Checksum 2"));
    }

    void requestedTabsNameTheirSides_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<QString>("rightName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fieldsFilled");
        QTest::newRow("text, both present") << false << "left.txt" << "right.txt" << "left.txt <-> right.txt"
                                            << QStringList{"left.txt", "right.txt"};
        // A path that is given but leads to no file is marked as missing in the title, and the
        // field still shows it.
        QTest::newRow("text, left deleted") << false << "gone.txt" << "right.txt"
                                            << "gone.txt (missing) <-> right.txt"
                                            << QStringList{"gone.txt", "right.txt"};
        // An empty side is titled as none and its field stays empty; the text compare does not
        // borrow the other path.
        QTest::newRow("text, right empty") << false << "left.txt" << "" << "left.txt <-> (none)"
                                           << QStringList{"left.txt", ""};
        QTest::newRow("text, both empty") << false << "" << "" << "(none) <-> (none)" << QStringList{"", ""};
        // The hex compare's tab is named after the left file alone.
        QTest::newRow("hex, both present") << true << "left.txt" << "right.txt" << "left.txt"
                                           << QStringList{"left.txt", "right.txt"};
        // An empty right side is filled from the left, so both fields show left.txt.
        QTest::newRow("hex, right empty compares the left with itself")
            << true << "left.txt" << "" << "left.txt" << QStringList{"left.txt", "left.txt"};
        // This does not work the other way round: an empty left side stays empty, and so does the
        // title taken from it.
        QTest::newRow("hex, left empty") << true << "" << "right.txt" << "" << QStringList{"", "right.txt"};
    }
    void requestedTabsNameTheirSides()
    {
        QFETCH(bool, hex);
        QFETCH(QString, leftName);
        QFETCH(QString, rightName);
        QFETCH(QString, title);
        QFETCH(QStringList, fieldsFilled);
        // An empty name has to stay empty, because filePath() would turn it into the path of the
        // folder itself and the row would no longer test a missing side.
        const auto inDir = [this](const QString& name) { return name.isEmpty() ? name : dir.filePath(name); };
        PallatornCompare window;
        // This tab takes index 1 and number 1. The request must therefore open as tab 2, and the
        // New command at the end must get number 2.
        window.openNewTool("checksum");
        if (hex)
            window.onOpenBinaryCompare(inDir(leftName), inDir(rightName));
        else
            window.onOpenTextCompare(inDir(leftName), inDir(rightName));
        QWidget* tool = currentTool(window);
        QCOMPARE(tabsOf(window)->tabText(2), title);
        QCOMPARE(tagsOf(window, tool).first(), hex ? QStringLiteral("binary") : QStringLiteral("text"));
        // Both expected names pass through the same lambda as the request, so an empty expected
        // field is compared with an empty string.
        QCOMPARE(pathsShown(tool), (QStringList{inDir(fieldsFilled.at(0)), inDir(fieldsFilled.at(1))}));
        QVERIFY(waitUntilIdle(tool));
        // The request leaves the numbering of the New commands alone.
        window.openNewTool("text");
        QCOMPARE(tabsOf(window)->tabText(3), QStringLiteral("Text compare 2"));
    }

    void folderAndMergeRequests_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("paths");
        // The tab's title (none when nothing opens), its tags and what its fields show.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tags");
        // What pathsShown() returns, so a merge is given here as left, right, base.
        QTest::addColumn<QStringList>("fields");
        // History entries: a request records nothing itself; a folder compare records its start.
        QTest::addColumn<int>("entries");
        const QString a = QStringLiteral("/data/one");
        const QString b = QStringLiteral("/data/two/");
        // A folder compare starts at once; its start names the tab after the two folders and
        // tags it with the pair it compares.
        QTest::newRow("folder pair") << "folder" << QStringList{a, b} << "one <--> two"
                                     << QStringList{"folder", a, b, ""} << QStringList{a, b} << 1;
        // A folder compare with one side empty uses the other for both: an empty left and
        // /data/two/ give /data/two/ against itself, in the title, the tags and the fields.
        QTest::newRow("folder, left empty") << "folder" << QStringList{"", b} << "two <--> two"
                                            << QStringList{"folder", b, b, ""} << QStringList{b, b} << 1;
        QTest::newRow("folder, right empty") << "folder" << QStringList{a, ""} << "one <--> one"
                                             << QStringList{"folder", a, a, ""} << QStringList{a, a} << 1;
        // A sync opens without running. Its tag has the type and no paths, and nothing is
        // recorded.
        QTest::newRow("sync") << "sync" << QStringList{a, b} << "Sync one <-> two" << QStringList{"sync", "", "", ""}
                              << QStringList{a, b} << 0;
        // Unlike the folder compare, a sync does not fill an empty side; no tab opens at all,
        // which the null title stands for.
        QTest::newRow("sync, a side empty") << "sync" << QStringList{a, ""} << QString() << QStringList()
                                            << QStringList() << 0;
        // The merge reads its files at once; the fixture's left file serves as the base too.
        const QString mine = dir.filePath(QStringLiteral("left.txt"));
        const QString theirs = dir.filePath(QStringLiteral("right.txt"));
        // The request takes base, left, right and the fields are read as left, right, base, so
        // mine, mine, theirs comes back as mine, theirs, mine.
        QTest::newRow("merge of one file") << "merge" << QStringList{mine, mine, theirs} << "Merge: left.txt"
                                           << QStringList{"", "", "", ""} << QStringList{mine, theirs, mine} << 0;
        // Three files apart, so that a path on the wrong field shows.
        const QString base = writeTestFile(dir, QStringLiteral("base.txt"), "one\ntwo\n");
        // The title is made from the left branch and not from the base, which this row can tell
        // apart: the base is base.txt and the title says left.txt.
        QTest::newRow("merge with a base of its own") << "merge" << QStringList{base, mine, theirs}
                                                      << "Merge: left.txt" << QStringList{"", "", "", ""}
                                                      << QStringList{mine, theirs, base} << 0;
    }
    void folderAndMergeRequests()
    {
        QFETCH(QString, request);
        QFETCH(QStringList, paths);
        QFETCH(QString, title);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, fields);
        QFETCH(int, entries);
        PallatornCompare window;
        if (request == QLatin1String("folder"))
            window.onOpenFolderCompare(paths.at(0), paths.at(1));
        else if (request == QLatin1String("sync"))
            window.onOpenFolderSync(paths.at(0), paths.at(1));
        else
            window.onOpenThreeWayMerge(paths.at(0), paths.at(1), paths.at(2));
        // Null and empty differ here. A null title means that no tab is expected beyond Home,
        // while an empty one would be a title to compare.
        if (title.isNull()) {
            QCOMPARE(tabsOf(window)->count(), 1);
            return;
        }
        QCOMPARE(tabsOf(window)->count(), 2);
        // Read straight after the request, without waiting. A merge that is done changes its title
        // to the two branch names, as aMergeIsTitledWithItsBranches() shows.
        QCOMPARE(tabsOf(window)->tabText(1), title);
        QCOMPARE(tagsOf(window, currentTool(window)), tags);
        QCOMPARE(pathsShown(currentTool(window)), fields);
        QCOMPARE(window.sessionHistoryEntries().size(), entries);
    }

    // A merge, opened for three files or started in a new tab, is titled with the names of its two
    // branches once it is done.
    void aMergeIsTitledWithItsBranches_data()
    {
        QTest::addColumn<bool>("requested");
        QTest::newRow("opened for three files") << true;
        QTest::newRow("started in a new tab") << false;
    }
    void aMergeIsTitledWithItsBranches()
    {
        QFETCH(bool, requested);
        const QString base = writeTestFile(dir, QStringLiteral("base.txt"), "one\ntwo\n");
        PallatornCompare window;
        // The request starts the merge by itself. In a new tab the paths are filled in first and
        // the merge is then started by its slot. Both ways pass the base first and must end in the
        // same title.
        if (requested) {
            window.onOpenThreeWayMerge(base, left, right);
        } else {
            window.openNewTool("merge");
            auto* merge = qobject_cast<ThreeWayMergeWidget*>(currentTool(window));
            QVERIFY(merge);
            ThreeWayMergeProbe(*merge).setPaths(base, left, right);
            merge->onMerge();
        }
        QVERIFY(waitUntilIdle(currentTool(window)));
        // Polled rather than compared once, so the title may arrive a little after the merge stops
        // being busy.
        QTRY_COMPARE(tabsOf(window)->tabText(1), QStringLiteral("left.txt  ⇔  right.txt"));
    }

    // Compares opened from paths on the command line or by a file manager's verbs: each call is
    // one command line, "left", "right" and "dir" standing for the fixture's paths.
    void pathOpenedComparesFillTheirSides_data()
    {
        // The outer list is a series of calls on one window, and each inner list is the words of
        // one call. Most rows make a single call; the verb rows make two, since the two sides come
        // one at a time.
        QTest::addColumn<QList<QStringList>>("calls");
        QTest::addColumn<QStringList>("fields");
        const QStringList pair{"left", "right"};
        QTest::newRow("two files") << QList<QStringList>{{"left", "right"}} << pair;
        QTest::newRow("two files the other way") << QList<QStringList>{{"right", "left"}}
                                                 << QStringList{"right", "left"};
        // These flags take two files and must fill left and right in the given order, so they
        // share one expected pair.
        for (const char* flag : {"--binary", "--table", "--image", "--checksum", "--version-compare"})
            QTest::addRow("%s of two files", flag) << QList<QStringList>{{flag, "left", "right"}} << pair;
        // The folder tools take folders only: the fixture's one folder, on both sides.
        const QStringList folders{"dir", "dir"};
        QTest::newRow("folder of two folders") << QList<QStringList>{{"--folder", "dir", "dir"}} << folders;
        QTest::newRow("sync of two folders") << QList<QStringList>{{"--sync", "dir", "dir"}} << folders;
        // With one file the right field stays empty and nothing is copied over from the left.
        QTest::newRow("checksum of one file") << QList<QStringList>{{"--checksum", "left"}}
                                              << QStringList{"left", ""};
        QTest::newRow("browse of one file") << QList<QStringList>{{"--browse", "left"}} << QStringList{"left"};
        QTest::newRow("duplicates of one folder") << QList<QStringList>{{"--duplicate", "dir"}}
                                                  << QStringList{"dir"};
        // The first call gives just the left side. After the second one a single compare has to be
        // open, holding both.
        QTest::newRow("verbs, left then right") << QList<QStringList>{{"--as-left", "left"}, {"--as-right", "right"}}
                                                << pair;
        // The first path comes as a right side with no left one waiting, so it is kept as the
        // left. The second path then becomes the right, and the fields read right, left.
        QTest::newRow("verbs, a right side alone becomes the left")
            << QList<QStringList>{{"--as-right", "right"}, {"--as-right", "left"}} << QStringList{"right", "left"};
    }
    void pathOpenedComparesFillTheirSides()
    {
        QFETCH(QList<QStringList>, calls);
        QFETCH(QStringList, fields);
        // Turns the three bare words into real paths and passes flags and empty strings through.
        // It works on a copy of the list and serves the calls and the expected fields alike, so
        // both sides use the same paths.
        const auto resolve = [this](QStringList words) {
            for (QString& word : words) {
                if (word == QLatin1String("left"))
                    word = left;
                else if (word == QLatin1String("right"))
                    word = right;
                else if (word == QLatin1String("dir"))
                    word = dir.path();
            }
            return words;
        };
        PallatornCompare window;
        // The first word takes the place of the program name, as handleArguments() is given a
        // whole command line.
        for (const QStringList& call : calls)
            window.handleArguments(QStringList{QStringLiteral("ombrelayne")} + resolve(call));
        // Counted after the last call, so this also shows that two verb calls open one tab between
        // them and not one each.
        QCOMPARE(tabsOf(window)->count(), 2);
        QCOMPARE(pathsShown(currentTool(window)), resolve(fields));
        QVERIFY(waitUntilIdle(currentTool(window)));
    }

    void aRequestedCompareIsStartedAndRecorded()
    {
        PallatornCompare window;
        window.onOpenTextCompare(left, right);
        // The entry is written when the run is over, so the test polls for it instead of looking
        // once.
        QTRY_COMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(fieldsOf(window.sessionHistoryEntries().last()),
                 (QStringList{QStringLiteral("left.txt <-> right.txt"), QStringLiteral("text"), left, right, {}}));
        // Two identical requests open two tabs; the second run repeats the newest entry.
        window.onOpenTextCompare(left, right);
        QCOMPARE(tabsOf(window)->count(), 3);
        QVERIFY(waitUntilIdle(currentTool(window)));
        QCOMPARE(tabsOf(window)->tabText(2), QStringLiteral("left.txt <-> right.txt"));
        // The second run has the same name, type and paths as the newest entry, so the history
        // still has one entry. The wait above matters: before the run is done the count would be 1
        // in any case.
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(tagsOf(window, currentTool(window)), (QStringList{QStringLiteral("text"), left, right, {}}));
    }

    void sessionRecordsReopen_data()
    {
        // The type stands before the name here, while the record built in the test takes the name
        // first.
        QTest::addColumn<QStringList>("record"); // type, name, left, right, base
        // The tab's title right after opening (none when nothing opens), its tags and its fields.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("fields");
        const QString a = QStringLiteral("/data/one");
        const QString b = QStringLiteral("/data/two");
        const QString c = QStringLiteral("/data/base");
        const QStringList none{"", "", ""};
        // Tags of a tab that knows its type but not yet its paths, as they are right after opening
        // for tools that tag the paths on a finished run.
        const auto tagged = [](const char* type) { return QStringList{QLatin1String(type), "", "", ""}; };
        // "left.txt" and "right.txt" stand for the two fixture files.
        QTest::newRow("text") << QStringList{"text", "kept", "left.txt", "right.txt", ""} << "kept" << tagged("text")
                              << QStringList{"left.txt", "right.txt"};
        QTest::newRow("text without a name") << QStringList{"text", "", "left.txt", "right.txt", ""} << ""
                                             << tagged("text") << QStringList{"left.txt", "right.txt"};
        // A text session without a left path is not opened at all, so title, tags and fields are
        // all blank.
        QTest::newRow("text without a left path") << QStringList{"text", "kept", "", "right.txt", ""} << QString()
                                                  << QStringList() << QStringList();
        QTest::newRow("hex") << QStringList{"binary", "kept", "left.txt", "right.txt", ""} << "kept"
                             << tagged("binary") << QStringList{"left.txt", "right.txt"};
        // The checksum tool names its tab after the file once its digests are in.
        QTest::newRow("checksum of one file") << QStringList{"checksum", "kept", "left.txt", "", ""} << "kept"
                                              << tagged("checksum") << QStringList{"left.txt", ""};
        // The record's name f does not last: a folder compare starts on opening, names the tab
        // after its two folders and tags it with their paths.
        QTest::newRow("folder") << QStringList{"folder", "f", a, b, ""} << "one <--> two" << QStringList{"folder", a, b, ""}
                                << QStringList{a, b};
        // The editor opens the file at once and would ask about one it cannot open.
        QTest::newRow("text edit") << QStringList{"textedit", "e", "left.txt", "", ""} << "left.txt" << tagged("textedit")
                                   << QStringList{"left.txt"};
        // The merge runs in the background, as the compares do.
        QTest::newRow("merge") << QStringList{"merge", "m", "left.txt", "right.txt", "left.txt"} << "m"
                               << tagged("merge")
                               << QStringList{"left.txt", "right.txt", "left.txt"};
        // A three-way merge without a base opens no tab, whereas the folder merge further down
        // opens even with all three paths empty.
        QTest::newRow("merge without a base") << QStringList{"merge", "m", a, b, ""} << QString() << QStringList()
                                              << QStringList();
        QTest::newRow("sync") << QStringList{"sync", "s", a, b, ""} << "s" << tagged("sync") << QStringList{a, b};
        QTest::newRow("table") << QStringList{"table", "t", a, b, ""} << "t" << tagged("table") << QStringList{a, b};
        QTest::newRow("image") << QStringList{"image", "i", a, b, ""} << "i" << tagged("image") << QStringList{a, b};
        // The registry compare has its paths in the tag right after opening, unlike the table and
        // image rows above. The version compare does the same.
        QTest::newRow("registry") << QStringList{"registry", "r", "HKCU\\A", "HKCU\\B", ""} << "r"
                                  << QStringList{"registry", "HKCU\\A", "HKCU\\B", ""}
                                  << QStringList{"HKCU\\A", "HKCU\\B"};
        // With an empty name the tab falls back to a title for its kind. The text row without a
        // name shows the contrast: there the title stays empty.
        QTest::newRow("folder merge, empty") << QStringList{"foldermerge", "", "", "", ""} << "Folder merge"
                                             << tagged("foldermerge") << none;
        QTest::newRow("folder merge") << QStringList{"foldermerge", "", a, b, c} << "Folder merge"
                                      << tagged("foldermerge") << QStringList{a, b, c};
        QTest::newRow("mp3") << QStringList{"mp3", "3", a, b, ""} << "3" << tagged("mp3") << QStringList{a, b};
        // A git record keeps both refs in its right path; opening splits them over the two ref
        // fields, and pathsShown() joins them again.
        QTest::newRow("git without a name") << QStringList{"git", "", a, "v1|v2", ""} << "Git compare"
                                            << tagged("git") << QStringList{a, "v1|v2"};
        // An archive compare warns about a name without an archive suffix: these name archives.
        QTest::newRow("archive") << QStringList{"archive", "z", a + ".zip", b + ".7z", "full"} << "z"
                                 << tagged("archive") << QStringList{a + ".zip", b + ".7z"};
        QTest::newRow("duplicates") << QStringList{"duplicate", "", a, "", ""} << "Duplicates" << tagged("duplicate")
                                    << QStringList{a};
        QTest::newRow("snapshot") << QStringList{"snapshot", "", a, b, ""} << "Snapshot" << tagged("snapshot")
                                  << QStringList{a, b};
        QTest::newRow("version") << QStringList{"version", "v", a, b, ""} << "v" << QStringList{"version", a, b, ""}
                                 << QStringList{a, b};
        QTest::newRow("sftp") << QStringList{"sftp", "", a, "me@host:/srv", ""} << "SFTP compare" << tagged("sftp")
                              << QStringList{a, "me@host:/srv"};
        QTest::newRow("environment, empty") << QStringList{"env", "", "", "", ""} << "Environment" << tagged("env")
                                            << QStringList{"", ""};
        // One side alone is enough here, and it stays on its own side: the left field remains
        // empty.
        QTest::newRow("environment, right only") << QStringList{"env", "", "", b, ""} << "Environment"
                                                 << tagged("env") << QStringList{"", b};
        QTest::newRow("services") << QStringList{"service", "", a, b, ""} << "Services" << tagged("service")
                                  << QStringList{a, b};
        QTest::newRow("startup") << QStringList{"startup", "", a, b, ""} << "Startup" << tagged("startup")
                                 << QStringList{a, b};
        QTest::newRow("disk usage") << QStringList{"diskusage", "", a, "", ""} << "Disk usage" << tagged("diskusage")
                                    << QStringList{a};
        // Browsing uses one archive. The right path of the record is dropped from the tag as well
        // as from the fields.
        QTest::newRow("archive browse") << QStringList{"archivebrowse", "", a, b, ""} << "Archive browse"
                                        << QStringList{"archivebrowse", a, "", ""} << QStringList{a};
        // Types are matched letter by letter, so Text with a capital is as unknown as diff in the
        // next row.
        QTest::newRow("type in another case") << QStringList{"Text", "kept", "left.txt", "right.txt", ""}
                                              << QString() << QStringList() << QStringList();
        QTest::newRow("unknown type") << QStringList{"diff", "kept", "left.txt", "right.txt", ""} << QString()
                                      << QStringList() << QStringList();
    }
    void sessionRecordsReopen()
    {
        QFETCH(QStringList, record);
        QFETCH(QString, title);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, fields);
        // Names that end in .txt are moved into the fixture folder; made-up paths such as
        // /data/one, registry keys and refs stay as they are. The expected fields go through it
        // too.
        const auto resolve = [this](QStringList paths) {
            for (QString& path : paths) {
                if (path.endsWith(QLatin1String(".txt")))
                    path = dir.filePath(path);
            }
            return paths;
        };
        const QStringList paths = resolve(record.mid(2));
        PallatornCompare window;
        // This tab takes index 1 and number 1. A record that opens becomes tab 2, and one that
        // does not leaves the count at 2.
        window.openNewTool("text");
        // Name and type change places here, since the row has the type first. The last two members
        // stay empty, so the tool gets no options from the record.
        window.openSessionRecord({record.at(1), record.at(0), paths.at(0), paths.at(1), paths.at(2), {}, {}});
        // A null title means that nothing opens. The text row without a name has an empty title
        // that is not null, so it goes on to the checks below.
        if (title.isNull()) {
            QCOMPARE(tabsOf(window)->count(), 2);
            return;
        }
        QCOMPARE(tabsOf(window)->count(), 3);
        QCOMPARE(tabsOf(window)->currentIndex(), 2);
        // Title, tags and fields are read before the wait, because a run that ends may rename the
        // tab and tag it with its paths.
        QCOMPARE(tabsOf(window)->tabText(2), title);
        QWidget* tool = currentTool(window);
        QCOMPARE(tagsOf(window, tool), tags);
        QCOMPARE(pathsShown(tool), resolve(fields));
        QVERIFY(waitUntilIdle(tool));
        // The restore records nothing itself and leaves the New numbering alone.
        window.openNewTool("checksum");
        // The text tab was number 1 and the reopened one took none, so this one is 2.
        QCOMPARE(tabsOf(window)->tabText(3), QStringLiteral("Checksum 2"));
    }

    // A reopened text or folder compare runs under the record's options; one without options
    // under the tool's stored defaults.
    void restoredOptionsComeBeforeTheRun_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withOptions");
        QTest::newRow("text with options") << "text" << true;
        QTest::newRow("text without options") << "text" << false;
        QTest::newRow("folder with options") << "folder" << true;
        QTest::newRow("folder without options") << "folder" << false;
    }
    void restoredOptionsComeBeforeTheRun()
    {
        QFETCH(QString, type);
        QFETCH(bool, withOptions);
        const bool text = type == QLatin1String("text");
        QJsonObject options;
        if (withOptions && text) {
            TextSessionSettings settings;
            settings.importantCharacterCase = false;
            // The ignore flags are worked out from the important ones. With character case
            // unimportant, ignoreCase comes out true, and that is the value checked after
            // reopening.
            settings.deriveIgnoreFlags();
            settings.readOnly[Side::Right] = true;
            options = textSessionSettingsToJson(settings);
        } else if (withOptions) {
            FolderSessionSettings settings;
            settings.readOnly[Side::Right] = true;
            // The excluded name travels beside the settings and not inside them, so it is checked
            // on its own further down.
            options = folderSessionSettingsToJson(settings, {QStringLiteral("junk")}, {});
        }
        PallatornCompare window;
        // Both types get the same two file paths. For the folder compare the test looks at its
        // settings and fields and not at a result.
        window.openSessionRecord({QStringLiteral("kept"), type, left, right, {}, options, {}});
        QWidget* tool = currentTool(window);
        if (auto* compare = qobject_cast<TextCompareWidget*>(tool)) {
            QVERIFY(compare->isComparing()); // the options were in force when it started
            // Each value has to equal withOptions, so the rows without options also prove that
            // nothing is carried over from an earlier row: the defaults are case-sensitive and
            // writable.
            QCOMPARE(compare->sessionSettings().ignoreCase, withOptions);
            QCOMPARE(compare->sessionSettings().readOnly[Side::Right], withOptions);
            QVERIFY(waitUntilIdle(tool));
        } else {
            auto* folder = qobject_cast<FolderCompareWidget*>(tool);
            QCOMPARE(folder->sessionSettings().readOnly[Side::Right], withOptions);
            // A read-only side has to reach the path field too, not just the stored settings.
            QCOMPARE(folder->pathEdit(Side::Right)->isReadOnly(), withOptions);
            QCOMPARE(folder->excludedNameSet().contains(QStringLiteral("junk")), withOptions);
        }
        QCOMPARE(pathsShown(tool), (QStringList{left, right}));
        // Saved again, the session keeps the options it was opened with.
        SessionTabEntry captured;
        QVERIFY(window.tabSessions().capture(tool, QStringLiteral("kept"), &captured));
        // A record without options has nothing to compare with, as a capture may then hold the
        // tool's own defaults.
        if (withOptions)
            QCOMPARE(captured.options, options);
    }

    // A session reopened and captured again gives back the record it was opened from.
    void aReopenedSessionCapturesAsRecorded_data()
    {
        // The order is that of tagsOf(), without a name. The name is the same for each row and is
        // checked apart.
        QTest::addColumn<QStringList>("record"); // type, left, right, base
        const QString a = QStringLiteral("/data/one");
        const QString b = QStringLiteral("/data/two");
        const QString c = QStringLiteral("/data/base");
        QTest::newRow("folder") << QStringList{"folder", a, b, ""};
        QTest::newRow("hex") << QStringList{"binary", a, b, ""};
        // The merge gets real files, because it reads them as soon as it is opened; the left file
        // serves as the base too.
        QTest::newRow("merge") << QStringList{"merge", dir.filePath(QStringLiteral("left.txt")),
                                              dir.filePath(QStringLiteral("right.txt")),
                                              dir.filePath(QStringLiteral("left.txt"))};
        QTest::newRow("sync") << QStringList{"sync", a, b, ""};
        QTest::newRow("table") << QStringList{"table", a, b, ""};
        QTest::newRow("image") << QStringList{"image", a, b, ""};
        QTest::newRow("registry") << QStringList{"registry", "HKCU\\A", "HKCU\\B", ""};
        QTest::newRow("folder merge") << QStringList{"foldermerge", a, b, c};
        QTest::newRow("version") << QStringList{"version", a, b, ""};
        QTest::newRow("mp3") << QStringList{"mp3", a, b, ""};
        // The refs are kept as one string with a bar between them. This row and the next make sure
        // that opening splits and capturing joins them without loss, for named refs as well as for
        // the working tree.
        QTest::newRow("git, refs") << QStringList{"git", a, "v1|v2", ""};
        QTest::newRow("git, working tree") << QStringList{"git", a, "HEAD|WORKTREE", ""};
        QTest::newRow("archive") << QStringList{"archive", a + ".zip", b + ".7z", "full"};
        QTest::newRow("checksum") << QStringList{"checksum", a, b, ""};
        QTest::newRow("duplicates") << QStringList{"duplicate", a, "", ""};
        QTest::newRow("snapshot") << QStringList{"snapshot", a, b, ""};
        QTest::newRow("sftp") << QStringList{"sftp", a, "me@host:/srv", ""};
        QTest::newRow("environment") << QStringList{"env", a, b, ""};
        QTest::newRow("services") << QStringList{"service", a, b, ""};
        QTest::newRow("startup") << QStringList{"startup", a, b, ""};
        QTest::newRow("disk usage") << QStringList{"diskusage", a, "", ""};
        QTest::newRow("archive browse") << QStringList{"archivebrowse", a, "", ""};
    }
    void aReopenedSessionCapturesAsRecorded()
    {
        QFETCH(QStringList, record);
        PallatornCompare window;
        window.openSessionRecord({QStringLiteral("kept"), record.at(0), record.at(1), record.at(2), record.at(3), {}, {}});
        QWidget* tool = currentTool(window);
        // A run under way could still change the tab's title, and the capture below takes its name
        // from there.
        QVERIFY(waitUntilIdle(tool));
        SessionTabEntry captured;
        QVERIFY(window.tabSessions().capture(tool, tabsOf(window)->tabText(1), &captured));
        // The extra parentheses keep the commas in the braces from being read by the macro as
        // further arguments.
        QCOMPARE((QStringList{captured.type, captured.paths.path[Side::Left], captured.paths.path[Side::Right], captured.paths.base}), record);
        // A folder compare's start renames its tab, as does a merge that ran (the others here have
        // no files to run on), and a capture takes the tab's name.
        const QString name = record.at(0) == QLatin1String("folder") ? QStringLiteral("one <--> two")
            : record.at(0) == QLatin1String("merge")                 ? QStringLiteral("left.txt  ⇔  right.txt")
                                                                     : QStringLiteral("kept");
        // Two kinds of tool replace the name kept as soon as they run; the others must hand it
        // back unchanged.
        QCOMPARE(captured.name, name);
    }

    void archiveRecordsChooseTheCompareMode_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("mode");
        QTest::newRow("full extract") << "full" << "full";
        QTest::newRow("quick list") << "manifest" << "manifest";
        // A mode the tool does not know is ignored. The expected value is then the one the combo
        // box starts with, the quick list.
        QTest::newRow("anything else keeps the tool's choice") << "deep" << "manifest";
    }
    void archiveRecordsChooseTheCompareMode()
    {
        QFETCH(QString, base);
        QFETCH(QString, mode);
        PallatornCompare window;
        window.openSessionRecord(
            {{}, QStringLiteral("archive"), QStringLiteral("/a.zip"), QStringLiteral("/b.zip"), base, {}, {}});
        auto* archive = qobject_cast<ArchiveCompareWidget*>(currentTool(window));
        QVERIFY(archive);
        // Reads the item's data, the same value the record's base field holds, and not the label.
        QCOMPARE(ArchiveCompareProbe(*archive).modeCombo()->currentData().toString(), mode);
    }

    void closingATabWhileItsCompareRuns_data()
    {
        QTest::addColumn<QString>("newKeyword");
        QTest::newRow("text") << "text";
        QTest::newRow("hex") << "binary";
    }
    void closingATabWhileItsCompareRuns()
    {
        QFETCH(QString, newKeyword);
        QByteArray big;
        // 200000 numbered lines keep the run going long enough to be closed in the middle. The
        // files are alike up to one extra line at the end of the right one, so the difference lies
        // at the very end.
        for (int i = 0; i < 200000; ++i)
            big += "line " + QByteArray::number(i) + '\n';
        const QString bigLeft = writeTestFile(dir, QStringLiteral("big-left.txt"), big);
        const QString bigRight = writeTestFile(dir, QStringLiteral("big-right.txt"), big + "tail\n");
        PallatornCompare window;
        window.openNewTool(newKeyword.toLatin1().constData());
        QPointer<QWidget> tool = currentTool(window);
        const auto edits = pathEditsOf(tool);
        edits.first->setText(bigLeft);
        edits.second->setText(bigRight);
        QVERIFY(QMetaObject::invokeMethod(tool, "onCompare"));
        // Without this check a run that had already ended would let the test pass without showing
        // anything.
        QVERIFY(isBusy(tool));
        window.onCloseTab(1);
        // The pointer clears itself when the widget is deleted. It is read straight after the
        // close, with no event loop turn between, so the tool has to be gone when onCloseTab()
        // returns.
        QVERIFY(!tool);
        QCOMPARE(tabsOf(window)->count(), 1);
        // Whatever the stopped run had got to, nothing of it arrives any more.
        QCoreApplication::processEvents();
        QVERIFY(window.sessionHistoryEntries().isEmpty());
    }

    void closingKeepsTheHomeTabAndItsIndex()
    {
        PallatornCompare window;
        window.openNewTool("text");
        window.openNewTool("binary");
        QTabWidget* tabs = tabsOf(window);
        // The order changes from Home, text, hex to text, hex, Home. Closing tab 0 then takes the
        // text compare away and moves Home from 2 to 1, so an index not adjusted on the close
        // would point past the end.
        tabs->tabBar()->moveTab(0, 2);
        window.onCloseTab(0);
        QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("homePage"));
        // The theme switch finds the Home tab by the index the close kept current.
        tabs->setTabIcon(1, QIcon());
        window.switchTheme(ThemeMode::Light);
        QVERIFY(!tabs->tabIcon(1).isNull());
        // The tool's tab keeps its tool's icon, not the Home one.
        QVERIFY(!tabs->tabIcon(0).isNull());
        QVERIFY(tabs->tabIcon(0).pixmap(16).toImage() != tabs->tabIcon(1).pixmap(16).toImage());
        // Neither the Home tab nor an index without a tab closes.
        tabs->setCurrentIndex(1);
        // The first call aims at the Home tab, the second at an index that has no tab. Both must
        // be ignored, which leaves the hex compare and Home.
        window.onCloseCurrentTab();
        window.onCloseTab(7);
        QCOMPARE(tabs->count(), 2);
    }

    void unsavedEditsAreAskedAboutOnClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("tabKept");
        QTest::addColumn<QByteArray>("fileAfter");
        // The helper types the word edited and a space at the start of the file, so saving changes
        // the first line and the other two answers leave the bytes on disk as they were.
        QTest::newRow("save") << int(QMessageBox::Save) << false << QByteArray("edited one\ntwo\nthree\n");
        QTest::newRow("discard") << int(QMessageBox::Discard) << false << QByteArray("one\ntwo\nthree\n");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << true << QByteArray("one\ntwo\nthree\n");
    }
    void unsavedEditsAreAskedAboutOnClose()
    {
        QFETCH(int, answer);
        QFETCH(bool, tabKept);
        QFETCH(QByteArray, fileAfter);
        PallatornCompare window;
        auto* text = editedTextTab(window);
        QVERIFY(text);
        window.openNewTool("checksum"); // the question shows the tab it is about

        // The answers have to be in place before the close, because the question is modal and the
        // call does not return until it is answered.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::StandardButton(answer))});
        UnexpectedDialogs unexpected;
        // Tells after the close whether the tab's widget still exists, which a plain pointer could
        // not.
        QPointer<QWidget> watch(text);
        window.onCloseTab(1);
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Unsaved changes")});
        // The question has to name the tab, so the user knows which edits it is about while
        // another tab was in front.
        QVERIFY(answers.texts.first().contains(QStringLiteral("left.txt <-> right.txt")));
        QCOMPARE(bool(watch), tabKept);
        QCOMPARE(readTestFile(left), fileAfter);
        // One question is all that may appear; any dialog beyond it fails the row.
        QVERIFY(unexpected.titles.isEmpty());
        if (tabKept)
            QCOMPARE(tabsOf(window)->currentWidget(), text);
    }

    void aSaveThatFailsKeepsTheTab()
    {
        PallatornCompare window;
        auto* text = editedTextTab(window);
        QVERIFY(text);
        // The compared file is gone and a folder stands in its place: it cannot be written.
        QVERIFY(QFile::remove(left));
        QVERIFY(QDir().mkdir(left));
        // A folder where the file was counts as a change on disk; overwriting it then fails.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Save), ModalAnswers::click(QMessageBox::Save),
                              ModalAnswers::click(QMessageBox::Ok)});
        window.onCloseTab(1);
        // The dialogs come in this order: the question about unsaved changes is answered with
        // Save, the notice that the file changed on disk again with Save, and the report of the
        // failure with Ok.
        QCOMPARE(answers.titles, (QStringList{QStringLiteral("Unsaved changes"), QStringLiteral("File changed on disk"),
                                              QStringLiteral("Save failed")}));
        QCOMPARE(tabsOf(window)->count(), 2);
        // The edit must still count as unsaved. If a failed write marked the side as saved, the
        // next close would drop the text without a question.
        QVERIFY(TextCompareWidgetTest(*text).dirty(Side::Left));
        // The folder has to go, since init() writes left.txt at this same path before the next
        // test.
        QVERIFY(QDir().rmdir(left));
    }

    void closingTheWindowAsksForEachEditedTab()
    {
        PallatornCompare window;
        window.show();
        QVERIFY(editedTextTab(window));
        window.openNewTool("binary");
        QVERIFY(editedTextTab(window));
        {
            // Discard for the first edited tab and Cancel for the second. The cancel stops the
            // whole close, and the tab already answered with Discard stays open as well: Home, two
            // text compares and the hex compare make four. The block ends this set of answers
            // before the next is made.
            ModalAnswers answers({ModalAnswers::click(QMessageBox::Discard), ModalAnswers::click(QMessageBox::Cancel)});
            QVERIFY(!window.close());
            QCOMPARE(answers.answered(), 2);
            QVERIFY(window.isVisible());
            QCOMPARE(tabsOf(window)->count(), 4);
        }
        // Both tabs are asked about again, so the Discard given in the cancelled attempt did not
        // count as an answer for good. The hex compare has no edits and is not asked about in
        // either round.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Discard), ModalAnswers::click(QMessageBox::Discard)});
        QVERIFY(window.close());
        QCOMPARE(answers.answered(), 2);
        QCOMPARE(readTestFile(left), QByteArray("one\ntwo\nthree\n"));
    }

    void newToolComparesEndToEnd_data()
    {
        QTest::addColumn<QString>("newKeyword");
        // The slot that starts the tool. The two compares share a name for it and the checksum has
        // its own, so it is called by name.
        QTest::addColumn<QString>("startSlot");
        QTest::addColumn<QString>("type");
        QTest::newRow("text compare") << "text" << "onCompare" << "text";
        QTest::newRow("hex compare") << "binary" << "onCompare" << "binary";
        QTest::newRow("checksum") << "checksum" << "onCompute" << "checksum";
    }
    void newToolComparesEndToEnd()
    {
        QFETCH(QString, newKeyword);
        QFETCH(QString, startSlot);
        QFETCH(QString, type);
        PallatornCompare window;
        window.show();
        window.openNewTool(newKeyword.toLatin1().constData());
        QWidget* tool = currentTool(window);
        const auto edits = pathEditsOf(tool);
        edits.first->setText(left);
        edits.second->setText(right);
        QVERIFY(QMetaObject::invokeMethod(tool, startSlot.toLatin1().constData()));
        // Waits for the entry, which marks the end of the run; title, tags and result are then
        // read without further waiting.
        QTRY_COMPARE(window.sessionHistoryEntries().size(), 1);

        QCOMPARE(fieldsOf(window.sessionHistoryEntries().last()),
                 (QStringList{QStringLiteral("left.txt <-> right.txt"), type, left, right, {}}));
        QCOMPARE(tabsOf(window)->tabText(1), QStringLiteral("left.txt <-> right.txt"));
        QCOMPARE(tagsOf(window, tool), (QStringList{type, left, right, {}}));
        QVERIFY(showsDifference(tool));
    }

private:
    // A text compare tab of the two files whose left side the user has edited.
    TextCompareWidget* editedTextTab(PallatornCompare& window)
    {
        // Returns null when the compare fails or the typing leaves the left side unchanged, and
        // callers check for it. QVERIFY cannot be used in here, because it returns without a
        // value. The tab opened is left as the current one.
        window.openNewTool("text");
        auto* text = qobject_cast<TextCompareWidget*>(currentTool(window));
        TextCompareWidgetTest probe(*text);
        if (!probe.compare(left, right))
            return nullptr;
        probe.editButton()->setChecked(true);
        // The cursor goes to the start of the document, so the typed text always lands before the
        // first line, where the expected file contents have it.
        probe.pane(Side::Left)->moveCursor(QTextCursor::Start);
        QTest::keyClicks(probe.pane(Side::Left), QStringLiteral("edited "));
        return probe.dirty(Side::Left) ? text : nullptr;
    }

    // The tool shows that the second line differs.
    static bool showsDifference(QWidget* tool)
    {
        if (auto* text = qobject_cast<TextCompareWidget*>(tool)) {
            const QList<DiffLine> rows = TextCompareWidgetTest(*text).rows().toList();
            // The left file has two on its second line and the right one has 2. A row with two on
            // its left that is not marked equal is that difference.
            return std::any_of(rows.begin(), rows.end(), [](const DiffLine& row) {
                return row.text[Side::Left] == QLatin1String("two") && row.kind != DiffLineKind::Equal;
            });
        }
        if (auto* binary = qobject_cast<BinaryCompareWidget*>(tool)) {
            // Steps to the next difference from the start; landing on index 0 means that at least
            // one was found.
            binary->onNextDiff();
            return binary->currentDiff() == 0;
        }
        // What remains is the checksum tool, which reports its result in a label. The wording is
        // the English one, so this relies on the locale being English when the test runs.
        for (const QLabel* label : tool->findChildren<QLabel*>()) {
            if (label->text() == QLatin1String("Checksums differ"))
                return true;
        }
        return false;
    }

    // One folder serves the whole run, so files written by one test are still there for the next,
    // and it is removed with this object. The two paths below are set in init().
    QTemporaryDir dir;
    QString left;
    QString right;
};

// Supplies main() with an application object and runs the private slots. The include after it is
// needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestToolTabs)
#include "tst_tooltabs.moc"
