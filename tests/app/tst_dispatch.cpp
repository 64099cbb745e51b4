// The command line as the main window reads it: modes from flags, pairs of paths, one path,
// session files, the file manager's two-step pairing and the report target.

#include "../HeadlessBrowser.h"
#include "../archive/ArchiveFixtures.h"
#include "app/CommandLine.h"
#include "app/PallatornCompare.h"
#include "app/SingleInstance.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "core/DamagedStore.h"
#include "core/FileSystemName.h"
#include "core/SettingsStores.h"
#include "core/Side.h"
#include "disktools/DiskUsageProbe.h"
#include "disktools/DuplicateFinderProbe.h"
#include "foldercompare/FolderCompareWidget.h"
#include "session/SessionTypes.h"
#include "sources/GitSftpProbes.h"
#include "system/RegistryCompareProbe.h"
#include "text/TextCompareProbe.h"

#include <QDir>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null if the window holds no tab widget, and callers use the result unchecked. The window is
// expected to have a single tab bar that matters here: findChild returns the first match, nearest
// levels first.
QTabWidget* tabsOf(PallatornCompare& window)
{
    return window.findChild<QTabWidget*>();
}

// Kind and title of every tool tab, in order.
QStringList toolTabs(PallatornCompare& window)
{
    // One string per tab, such as "TextCompareWidget: a.txt <-> b.txt". The class name comes from
    // the tab's meta object, so it is the real class of the page even though the tab widget hands
    // out a plain QWidget.
    QStringList tabs;
    QTabWidget* widget = tabsOf(window);
    // Index 0 is skipped because the window keeps a tab there that is no tool. A window in which
    // nothing was opened therefore gives an empty list, while tabsOf(window)->count() is 1.
    for (int i = 1; i < widget->count(); ++i)
        tabs << QStringLiteral("%1: %2").arg(QString::fromLatin1(widget->widget(i)->metaObject()->className()),
                                             widget->tabText(i));
    return tabs;
}

// Reads the temporary message only, the one set through showMessage. It is empty once that message
// is cleared or has timed out, so tests read it soon after the action that sets it.
QString statusOf(PallatornCompare& window)
{
    return window.statusBar()->currentMessage();
}

// The lines each side of a text compare shows, row by row.
PerSide<QStringList> shownLines(TextCompareWidgetTest& probe)
{
    // Both lists get one entry for each row, so they have equal length and the same index means
    // the same row on both sides. A row whose text is missing on one side still takes its place
    // there.
    PerSide<QStringList> lines;
    for (qsizetype row = 0; row < probe.rows().size(); ++row) {
        for (const Side side : kBothSides)
            lines[side] << probe.rows().text(row, side);
    }
    return lines;
}

} // namespace

// The tests drive a real PallatornCompare of their own, mostly through handleArguments, and judge
// it by its tabs, its status message and its session history. Because a new window is built for
// each data row, a left side still waiting for its pair cannot leak from one case into the next;
// only the files under root carry over.
class TestDispatch : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and removed with the test object, not between cases. A file left behind
    // by one case is seen by the next, which is why the tests that check whether a report exists
    // remove it afterwards.
    QTemporaryDir root;

    // Paths named in a table row by a short word: a.txt, b.txt, x.sqsession are files, d1, d2
    // folders; other words name nothing.
    QString at(const QString& name) const { return root.filePath(name); }
    // Builds an argument list as a program start would: the program name first, then options and
    // the language value "zh" as they are, and every other word as an absolute path below root.
    // {"--lang", "zh", "a.txt"} becomes "ombrelayne", "--lang", "zh", "<root>/a.txt". A word that
    // names nothing still becomes a path, and a file name starting with a dash cannot be passed
    // through here.
    QStringList resolved(const QStringList& words) const
    {
        QStringList arguments{QStringLiteral("ombrelayne")};
        for (const QString& word : words)
            arguments << (word.startsWith(QLatin1Char('-')) || word == QLatin1String("zh") ? word : at(word));
        return arguments;
    }

    // wideL and wideR: one level of `files` files each, every tenth of them different.
    bool makeWideFolders(int files) const
    {
        // File i holds its own number as text, and on the right side each tenth one gets an "x"
        // more: f20.txt is "20" on the left and "20x" on the right, while f21.txt is "21" on both.
        // With 45000 files, i = 0, 10, ... 44990 gives 4500 different ones. Returns false at the
        // first folder or file that cannot be made.
        for (const QString& side : {QStringLiteral("wideL"), QStringLiteral("wideR")}) {
            if (!QDir(root.path()).mkpath(side))
                return false;
            for (int i = 0; i < files; ++i) {
                const bool differs = i % 10 == 0 && side == QLatin1String("wideR");
                const QByteArray content = QByteArray::number(i) + (differs ? "x" : "");
                if (!writeFileContent(at(QStringLiteral("%1/f%2.txt").arg(side).arg(i)), content))
                    return false;
            }
        }
        return true;
    }

private slots:
    // The history lasts across windows in the shell's store; each case starts without one.
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    // Runs once before all the other tests, so the names made here can be used in any table row. A
    // failure here makes Qt Test skip the rest, as nothing below could work without these files.
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QVERIFY(writeFileContent(at(QStringLiteral("a.txt")), "one\n"));
        QVERIFY(writeFileContent(at(QStringLiteral("b.txt")), "two\n"));
        QVERIFY(writeFileContent(at(QStringLiteral("c.txt")), "three\n"));
        for (const char* name : {"a.zip", "b.zip", "c.zip"})
            QVERIFY(writeFileContent(at(QLatin1String(name)), craftZip({craftedFile("member.txt", name)})));
        // The two paths inside name files that are not made here. The test that opens this session
        // looks only at the tab that appears, so the compare itself need not succeed.
        QVERIFY(writeFileContent(at(QStringLiteral("x.sqsession")),
                                 "{\"type\": \"text\", \"leftPath\": \"l.txt\", \"rightPath\": \"r.txt\", \"name\": \"\"}"));
        // d1 and d2 must stay empty: other tests count on a scan of d2 finding 0 files and on a
        // compare of d1 with d2 leaving no report. Tests that need content in a folder use f1 and
        // f2 or make their own.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("d1")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("d2")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("f1")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("f2")));
        // The ampersand is there for the folder report, which has to write it as &amp; in its
        // HTML. f2 gets no such file, so the compare of f1 with f2 has exactly one item, found on
        // the left only.
        QVERIFY(writeFileContent(at(QStringLiteral("f1/only & left.txt")), "left\n"));
    }

    // The words go through resolved() before the window sees them, and the tabs are in the form
    // toolTabs() gives. An empty list of tabs means that the window must open nothing.
    void dispatchOpens_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("tabs");
        const QString text = QStringLiteral("TextCompareWidget: a.txt <-> b.txt");
        // A folder compare joins its two names with "<-->", a text compare with "<->". The
        // expected titles have to keep that difference.
        const QString folders = QStringLiteral("FolderCompareWidget: d1 <--> d2");
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << QStringList{text};
        QTest::newRow("two folders") << QStringList{"d1", "d2"} << QStringList{folders};
        // A mixed pair goes to the text compare, not to the folder compare, even though the folder
        // comes first.
        QTest::newRow("a folder and a file") << QStringList{"d1", "b.txt"}
                                             << QStringList{"TextCompareWidget: d1 <-> b.txt"};
        // Both flags choose a mode and the last one wins. If the first did, the two files would
        // meet --folder, which takes folders only, and no text tab would open.
        QTest::newRow("a later flag overrides") << QStringList{"--folder", "--diff", "a.txt", "b.txt"}
                                                << QStringList{text};
        QTest::newRow("snapshot of two folders") << QStringList{"--snapshot", "d1", "d2"}
                                                 << QStringList{"FolderSnapshotWidget: d1 <-> d2"};
        QTest::newRow("snapshot of one folder") << QStringList{"--snapshot", "d1"}
                                                << QStringList{"FolderSnapshotWidget: d1"};
        QTest::newRow("hex") << QStringList{"--binary", "a.txt", "b.txt"}
                             << QStringList{"BinaryCompareWidget: a.txt <-> b.txt"};
        // "zh" has to be consumed together with --lang. Counted as a path, it would become the
        // left side, push a.txt to the right and leave b.txt over.
        QTest::newRow("language value is no path") << QStringList{"--lang", "zh", "a.txt", "b.txt"}
                                                   << QStringList{text};
        QTest::newRow("further positionals are ignored") << QStringList{"a.txt", "b.txt", "c.txt"}
                                                         << QStringList{text};
        // b.txt and c.txt would make a valid pair on their own, so the single expected tab shows
        // that a session file makes the window drop the other paths. The title "x" is the base
        // name of the session file.
        QTest::newRow("a session file comes first") << QStringList{"x.sqsession", "b.txt", "c.txt"}
                                                    << QStringList{"TextCompareWidget: x"};
        // The title keeps the name that was given, a.txt, although the tool works on the folder
        // that holds it; gitWithAFileSetsItsFolder checks the folder itself.
        QTest::newRow("git with a file opens its folder")
            << QStringList{"--git", "a.txt"} << QStringList{"GitCompareWidget: Git: a.txt"};
        QTest::newRow("nothing but the program") << QStringList{} << QStringList{};
        QTest::newRow("one file waits for its pair") << QStringList{"a.txt"} << QStringList{};
        QTest::newRow("an unknown option is ignored") << QStringList{"--frobnicate", "a.txt", "b.txt"}
                                                      << QStringList{text};
        QTest::newRow("diff") << QStringList{"--diff", "a.txt", "b.txt"} << QStringList{text};
        QTest::newRow("table") << QStringList{"--table", "a.txt", "b.txt"}
                               << QStringList{"TableCompareWidget: a.txt <-> b.txt"};
        QTest::newRow("image") << QStringList{"--image", "a.txt", "b.txt"}
                               << QStringList{"ImageCompareWidget: a.txt <-> b.txt"};
        QTest::newRow("checksum of two files") << QStringList{"--checksum", "a.txt", "b.txt"}
                                               << QStringList{"ChecksumWidget: a.txt <-> b.txt"};
        QTest::newRow("checksum of one file") << QStringList{"--checksum", "a.txt"}
                                              << QStringList{"ChecksumWidget: a.txt"};
        QTest::newRow("sync") << QStringList{"--sync", "d1", "d2"} << QStringList{"FolderSyncWidget: Sync d1 <-> d2"};
        QTest::newRow("version") << QStringList{"--version-compare", "a.txt", "b.txt"}
                                 << QStringList{"VersionCompareWidget: a.txt <-> b.txt"};
        // Two paths are accepted, but only the first one shows in the title.
        QTest::newRow("git of a folder") << QStringList{"--git", "d1", "d2"}
                                         << QStringList{"GitCompareWidget: Git: d1"};
        QTest::newRow("browse of a file") << QStringList{"--browse", "a.txt"}
                                          << QStringList{"ArchiveBrowseWidget: Browse: a.txt"};
    }
    // Compares the complete list of tabs, so a tab too many fails just as a missing one does.
    void dispatchOpens()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, tabs);
        PallatornCompare window;
        window.handleArguments(resolved(words));
        // A session file is read on a thread of its own and opens its tab when read.
        QTRY_COMPARE_WITH_TIMEOUT(toolTabs(window), tabs, 30000);
    }

    // Every mode opens its own tool with the paths given, none included, keeps the lone path of a
    // pair as the left side waiting for its right one, or refuses them with the reason and opens
    // nothing: never another tool.
    void modeOpensItsToolOrRefuses_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("tool"); // the class of the one tab opened; empty: none
        QTest::addColumn<bool>("keptAsLeft"); // none opened: the path waits for its pair, not refused
        // fewest and most bound the number of paths with which the tool opens at once. No paths at
        // all is allowed for every mode and is not covered by fewest.
        struct Mode {
            const char* flag;
            const char* tool;
            int fewest;
            int most;
            // Paths of the kind the tool opens, and of the kind it refuses (none: it opens any).
            QStringList fit;
            // Empty for the modes without a kind to refuse (registry, git and snapshot); these get
            // no row for the wrong kind.
            QStringList misfit;
        };
        // Each list holds three names, one more than any mode takes, so that the row with 3 paths
        // has one too many.
        const QStringList files{"a.txt", "b.txt", "c.txt"};
        const QStringList archives{"a.zip", "b.zip", "c.zip"};
        const QStringList folders{"d1", "d2", "f1"};
        const std::vector<Mode> modes = {
            {"diff", "TextCompareWidget", 2, 2, files, folders},
            {"folder", "FolderCompareWidget", 2, 2, folders, files},
            {"sync", "FolderSyncWidget", 2, 2, folders, files},
            {"binary", "BinaryCompareWidget", 2, 2, files, folders},
            {"table", "TableCompareWidget", 2, 2, files, folders},
            {"image", "ImageCompareWidget", 2, 2, files, folders},
            {"version-compare", "VersionCompareWidget", 2, 2, files, folders},
            {"archive", "ArchiveCompareWidget", 2, 2, archives, folders},
            {"registry", "RegistryCompareWidget", 2, 2, folders, {}},
            {"git", "GitCompareWidget", 1, 2, folders, {}},
            {"checksum", "ChecksumWidget", 1, 2, files, folders},
            {"duplicate", "DuplicateFinderWidget", 1, 1, folders, files},
            {"snapshot", "FolderSnapshotWidget", 1, 2, folders, {}},
            {"diskusage", "DiskUsageWidget", 1, 1, folders, files},
            {"browse", "ArchiveBrowseWidget", 1, 1, archives, folders},
        };
        for (const Mode& mode : modes) {
            const QString flag = QStringLiteral("--") + QLatin1String(mode.flag);
            for (int count = 0; count <= 3; ++count) {
                // One path for a mode that needs two is half a pair, which the window keeps. For a
                // mode with fewest == 1 the same single path is complete and opens the tool.
                const bool kept = count == 1 && mode.fewest == 2;
                // For diff (2 to 2), 0 paths open the empty tool, 1 is kept, 2 open and 3 are
                // refused. For checksum (1 to 2), 0, 1 and 2 open and 3 are refused. For browse (1
                // to 1), 0 and 1 open, 2 and 3 are refused.
                const bool opens = count == 0 || (count >= mode.fewest && count <= mode.most);
                QTest::addRow("%s, %d paths", mode.flag, count)
                    << (QStringList{flag} + mode.fit.mid(0, count)) << QString::fromLatin1(opens ? mode.tool : "")
                    << kept;
            }
            // As many paths as the mode takes at most, so the count is right and only their kind
            // can be the reason for the refusal.
            if (!mode.misfit.isEmpty())
                QTest::addRow("%s, paths of the wrong kind", mode.flag)
                    << (QStringList{flag} + mode.misfit.mid(0, mode.most)) << QString() << false;
            // A path that names nothing is the tool's to tell.
            QTest::addRow("%s, missing paths", mode.flag)
                << (QStringList{flag} + QStringList{"gone1.zip", "gone2.zip"}.mid(0, mode.most))
                << QString::fromLatin1(mode.tool) << false;
        }
    }
    // A row has one of three outcomes: a path kept as the left side, a refusal, or exactly one tab
    // of the expected class. All three are checked without waiting, so the window has to decide
    // within handleArguments.
    void modeOpensItsToolOrRefuses()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, tool);
        QFETCH(bool, keptAsLeft);
        PallatornCompare window;
        window.handleArguments(resolved(words));
        QStringList classes;
        for (int i = 1; i < tabsOf(window)->count(); ++i)
            classes << QString::fromLatin1(tabsOf(window)->widget(i)->metaObject()->className());
        // The kept case is tested first because its tool is empty too; the next branch would
        // otherwise demand a refusal message from it.
        if (keptAsLeft) {
            QCOMPARE(classes, QStringList{});
            QVERIFY2(statusOf(window).startsWith(QLatin1String("Left ")), qPrintable(statusOf(window)));
        } else if (tool.isEmpty()) {
            QCOMPARE(classes, QStringList{});
            // The first word is the flag itself, so a refusal reads like "--diff opens ..." and
            // names the mode that was asked for.
            QVERIFY2(statusOf(window).startsWith(words.first() + QLatin1String(" opens ")), qPrintable(statusOf(window)));
        } else {
            QCOMPARE(classes, QStringList{tool});
        }
        // Only a kept path pairs with a later right side.
        window.handleArguments(resolved({QStringLiteral("--as-right"), QStringLiteral("c.txt")}));
        // The count includes the tab at index 0. If a path was kept, c.txt completes the pair and
        // opens a tab: 0 + 2 = 2. If the tool had opened, c.txt only becomes a waiting left side
        // and adds none: 1 + 1 = 2. After a refusal the count stays 0 + 1 = 1, which shows that
        // the refused path was not remembered.
        QCOMPARE(tabsOf(window)->count(), classes.size() + (keptAsLeft ? 2 : 1));
    }

    // The names are given relative and without resolved(), so that the window has to complete them
    // itself.
    void openedPathsAreAbsoluteAndStarted()
    {
        PallatornCompare window;
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process. It is root only while the arguments are
        // handled and is put back before anything is checked, so a path left relative would name
        // nothing by the time the compare reads it.
        QDir::setCurrent(root.path());
        window.handleArguments({QStringLiteral("ombrelayne"), QStringLiteral("a.txt"), QStringLiteral("b.txt")});
        QDir::setCurrent(before);
        auto* tool = qobject_cast<TextCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(tool);
        QCOMPARE(tool->pathEdit(Side::Left)->text(), at(QStringLiteral("a.txt")));
        QCOMPARE(tool->pathEdit(Side::Right)->text(), at(QStringLiteral("b.txt")));
        TextCompareWidgetTest probe(*tool);
        QVERIFY(probe.waitIdle());
        // One start makes one history entry, also after the compare has run to its end.
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
    }

    // Names that are not UTF-8 reach the tools as the bytes they are, as a folder compare lists
    // them: two such files open a text compare of them, two such folders a folder compare.
    void namesThatAreNotUtf8AreTakenAsTheyAre()
    {
        // The names are handled as bytes throughout. Built as a QString, they would pass through a
        // text decoding that has no character for a lone 0xE9.
        const QByteArray folder = QFile::encodeName(root.path()) + '/';
        // 0xE9 opens a three-byte sequence in UTF-8, and neither "i" nor "-" can continue it, so
        // these names are invalid there. A hex escape in C++ takes in all hex digits that follow:
        // a letter from a to f straight after \xE9 would change the byte.
        QByteArrayList names{"lat\xE9in-a.txt", "lat\xE9in-b.txt", "d\xE9-1", "d\xE9-2"};
        const auto write = [](const QByteArray& path, const QByteArray& content) {
            const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // A failed open gives -1 and ends the condition before the write. The close of -1 then
            // fails as well, so the result is false; it is also false after a short write.
            const bool written = file >= 0 && ::write(file, content.constData(), size_t(content.size())) == content.size();
            return ::close(file) == 0 && written;
        };
        QVERIFY(write(folder + names.at(0), "one\n") && write(folder + names.at(1), "two\n"));
        QVERIFY(::mkdir((folder + names.at(2)).constData(), 0700) == 0);
        QVERIFY(::mkdir((folder + names.at(3)).constData(), 0700) == 0);
        // Only the first element names std::tuple; its types are deduced there and the second
        // element is converted to them. The numbers are indexes into names: 0 and 1 the files, 2
        // and 3 the folders.
        for (const auto& [first, second, tool] : {std::tuple{0, 1, "TextCompareWidget"}, {2, 3, "FolderCompareWidget"}}) {
            // The pointers below point into these arrays, so argv must outlive them and must not
            // be changed once they are taken.
            QByteArrayList argv{"ombrelayne", folder + names.at(first), folder + names.at(second)};
            std::vector<char*> pointers;
            for (QByteArray& argument : argv)
                pointers.push_back(argument.data());
            PallatornCompare window;
            // Goes through commandLineArguments, the step that turns the raw bytes of a start into
            // strings. Strings made in the test would skip the very conversion that has to keep
            // the bytes.
            window.handleArguments(commandLineArguments(int(pointers.size()), pointers.data()));
            QCOMPARE(toolTabs(window).size(), 1);
            // Only the class at the start of the entry is compared, since the title holds names
            // without a proper text form.
            QVERIFY2(toolTabs(window).first().startsWith(QLatin1String(tool)), qPrintable(toolTabs(window).first()));
            // Runs for the pair of files only. Finding "one" and "two" shows that both files were
            // really opened under their odd names; a tab alone would not prove that.
            if (auto* text = qobject_cast<TextCompareWidget*>(tabsOf(window)->currentWidget())) {
                TextCompareWidgetTest probe(*text);
                QVERIFY(probe.waitIdle());
                const PerSide<QStringList> sides = shownLines(probe);
                QVERIFY2(sides[Side::Left].contains(QStringLiteral("one")), qPrintable(probe.status()));
                QVERIFY2(sides[Side::Right].contains(QStringLiteral("two")), qPrintable(probe.status()));
            }
        }
    }

    // Paths as the system allows them: one longer than a single call takes, reached from the
    // current folder a folder at a time, is compared; one the system cannot reach at all is refused
    // with its reason, never taken for two missing files.
    void longPathsAsTheSystemAllowsThem_data()
    {
        QTest::addColumn<int>("depth");        // folders of kLongName bytes down to the files
        QTest::addColumn<int>("nameBytes");    // bytes of the left file's name
        QTest::addColumn<QString>("status");   // what the compare says, empty for a compare run
        QTest::addColumn<bool>("inside");      // started in the deepest folder, the files named alone
        // 25 folder names of 200 bytes with a slash after each make 5025 bytes before the file
        // name, well over 4096, while no single name goes beyond 255.
        QTest::newRow("over the system's length, given relative") << 25 << 5 << QString() << false;
        QTest::newRow("started in a folder deeper than the system's length") << 25 << 5 << QString() << true;
        // One folder keeps the whole path short, so the 300 bytes of the name alone cause the
        // refusal.
        QTest::newRow("a name longer than any the system takes") << 1 << 300 << QStringLiteral("File name too long")
                                                                 << false;
    }
    // Builds the tree, names the two files to the window either by a long relative path or from
    // inside the deepest folder, checks the result and takes the tree down again by hand.
    void longPathsAsTheSystemAllowsThem()
    {
        QFETCH(int, depth);
        QFETCH(int, nameBytes);
        QFETCH(QString, status);
        QFETCH(bool, inside);
        constexpr int kLongName = 200;
        QTemporaryDir top;
        QVERIFY(top.isValid());
        // Made a folder at a time, as a shell's `cd` goes: the whole path is too long for one call.
        QByteArrayList parts;
        // O_PATH gives a handle that serves only as a starting point for the calls below (mkdirat,
        // openat, renameat, unlinkat, fchdir). Each of those then gets one short name and never
        // the whole path.
        int folder = ::open(QFile::encodeName(top.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        // folders has one entry more than parts: folders[level] is the folder that holds
        // parts[level], and the last entry is the deepest folder, where the files lie. The removal
        // at the end relies on this pairing.
        std::vector<int> folders{folder};
        for (int level = 0; level < depth; ++level) {
            // The letter changes with the level ("aaa...", "bbb..."), so the folders can be told
            // apart.
            parts << QByteArray(kLongName, char('a' + level % 26));
            QVERIFY(::mkdirat(folder, parts.last().constData(), 0700) == 0);
            folder = ::openat(folder, parts.last().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(folder >= 0);
            folders.push_back(folder);
        }
        // nameBytes counts the ".txt" as well and must be at least 4: 5 gives "l.txt", 300 gives
        // 296 letters and the extension.
        const QByteArray leftName = QByteArray(nameBytes - 4, 'l') + ".txt";
        // The left file is made under a short name first, because its final name may be one that
        // no call accepts.
        for (const auto& [name, content] : {std::pair{QByteArray("left.txt"), QByteArray("one\n")},
                                            {QByteArray("b.txt"), QByteArray("two\n")}}) {
            const int file = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            QVERIFY(file >= 0);
            QCOMPARE(::write(file, content.constData(), size_t(content.size())), content.size());
            ::close(file);
        }
        // For 5 bytes the file is renamed to "l.txt". For 300 the rename is left out, as it could
        // only fail; the window is then given a name that no file can have.
        if (leftName != "left.txt" && leftName.size() < 256)
            QVERIFY(::renameat(folder, "left.txt", folder, leftName.constData()) == 0);
        // For depth 25 this is 25 * 200 bytes plus 24 slashes between the names and one at the
        // end, 5025 in all. Started inside, the files are given by their bare names and only the
        // current folder is deep.
        const QString down = inside ? QString() : QString::fromLatin1(parts.join('/')) + QLatin1Char('/');
        PallatornCompare window;
        const QString before = QDir::currentPath();
        QDir::setCurrent(top.path());
        // The deepest folder is entered through its handle, since its path is too long to be
        // passed to a change of folder. It replaces the folder set on the line before.
        if (inside)
            QVERIFY(::fchdir(folder) == 0);
        window.handleArguments({QStringLiteral("ombrelayne"), down + QString::fromLatin1(leftName),
                                down + QStringLiteral("b.txt")});
        QDir::setCurrent(before);
        auto* tool = qobject_cast<TextCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(tool);
        TextCompareWidgetTest probe(*tool);
        QVERIFY(probe.waitIdle());
        if (status.isEmpty()) {
            const PerSide<QStringList> sides = shownLines(probe);
            QVERIFY2(sides[Side::Left].contains(QStringLiteral("one")), qPrintable(probe.status()));
            QVERIFY2(sides[Side::Right].contains(QStringLiteral("two")), qPrintable(probe.status()));
        } else {
            // The text is the system's own wording for the error. A message about a missing file
            // would not contain it and fails the test.
            QVERIFY2(probe.status().contains(status), qPrintable(probe.status()));
        }
        // The folders go as they came, a folder at a time.
        for (const char* name : {"left.txt", "b.txt", leftName.constData()})
            ::unlinkat(folders.back(), name, 0);
        // Goes from the deepest level up, as only an empty folder can be removed. At depth 25 the
        // first step removes parts[24] through folders[24]; the files have to be gone by then.
        for (int level = depth - 1; level >= 0; --level)
            QVERIFY(::unlinkat(folders.at(size_t(level)), parts.at(level).constData(), AT_REMOVEDIR) == 0);
        // Closed last, because the removal above works through these handles.
        for (const int handle : folders)
            ::close(handle);
    }

    // A name may end with a blank: such a file is compared as it is named, not as the name
    // without it.
    void aPathEndingInABlankIsKept()
    {
        QVERIFY(writeFileContent(at(QStringLiteral("pad.txt ")), "padded\n"));
        PallatornCompare window;
        window.handleArguments(resolved({QStringLiteral("pad.txt "), QStringLiteral("a.txt")}));
        auto* tool = qobject_cast<TextCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(tool);
        TextCompareWidgetTest probe(*tool);
        QVERIFY(probe.waitIdle());
        // "padded" is only in the file whose name ends in a blank. If the name were trimmed, there
        // would be no such file and the line would be missing.
        QStringList left;
        for (qsizetype row = 0; row < probe.rows().size(); ++row)
            left << probe.rows().text(row, Side::Left);
        QVERIFY2(left.contains(QStringLiteral("padded")), qPrintable(probe.status()));
        SessionTabEntry record;
        // The record is what a saved tab is restored from. It has to keep the blank too, or the
        // session would reopen with another path.
        QVERIFY(window.tabSessions().capture(tool, QStringLiteral("t"), &record));
        QCOMPARE(record.paths.path[Side::Left], at(QStringLiteral("pad.txt ")));
    }

    // Registry key paths name no file: they reach the registry compare as they were given.
    void registryKeysAreNotMadeIntoPaths()
    {
        PallatornCompare window;
        window.handleArguments({QStringLiteral("ombrelayne"), QStringLiteral("--registry"),
                                QStringLiteral("HKCU\\Software\\X"), QStringLiteral("HKEY_CURRENT_USER\\Software\\Y")});
        auto* tool = qobject_cast<RegistryCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(tool);
        const RegistryCompareProbe probe(*tool);
        QCOMPARE(probe.pathEdit(Side::Left)->text(), QStringLiteral("HKCU\\Software\\X"));
        QCOMPARE(probe.pathEdit(Side::Right)->text(), QStringLiteral("HKEY_CURRENT_USER\\Software\\Y"));
        // Named by the keys' own names, and recorded as it opens.
        QCOMPARE(toolTabs(window), QStringList{QStringLiteral("RegistryCompareWidget: X <-> Y")});
        QCOMPARE(window.sessionHistoryEntries().size(), 1);
        QCOMPARE(window.sessionHistoryEntries().last().type, QStringLiteral("registry"));
    }

    // The one-folder tools scan what they are given, retitle their tabs and reach the history.
    void folderToolsScanTheirFolder()
    {
        PallatornCompare window;
        window.handleArguments(resolved({QStringLiteral("--diskusage"), QStringLiteral("d1")}));
        auto* usage = qobject_cast<DiskUsageWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(usage);
        window.handleArguments(resolved({QStringLiteral("--duplicate"), QStringLiteral("d2")}));
        auto* finder = qobject_cast<DuplicateFinderWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(finder);
        QTRY_COMPARE(toolTabs(window), (QStringList{QStringLiteral("DiskUsageWidget: Disk: d1"),
                                                    QStringLiteral("DuplicateFinderWidget: Duplicates: d2")}));
        // Results are read only after both tools are idle; before that the tree and the label may
        // show an unfinished scan.
        QTRY_VERIFY(!usage->isScanning() && !finder->isBusy());
        // d1 is empty, so the one row at the top level cannot be something found in it.
        QCOMPARE(DiskUsageProbe(*usage).usageTree()->model()->rowCount(), 1);
        QCOMPARE(DuplicateFinderProbe(*finder).statusLabel()->text(), QStringLiteral("0 files, 0 duplicate groups (0 files involved)"));
        QStringList recorded;
        for (const SessionTabEntry& entry : window.sessionHistoryEntries())
            recorded << entry.type + QLatin1Char(' ') + entry.paths.path[Side::Left];
        // Sorted so that the check does not depend on the order in which the two scans reached the
        // history.
        recorded.sort();
        QCOMPARE(recorded, (QStringList{QStringLiteral("diskusage ") + at(QStringLiteral("d1")),
                                        QStringLiteral("duplicate ") + at(QStringLiteral("d2"))}));
    }

    // The status is only compared when the row gives one; the row with an existing file checks
    // just the folder field.
    void gitWithAFileSetsItsFolder_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("field"); // relative to the test's folder
        QTest::addColumn<QString>("status"); // the start of what the tool says
        QTest::newRow("a file sets its folder") << "a.txt" << "" << "";
        QTest::newRow("a path that names nothing is shown with the reason")
            << "missing" << "missing" << "Repository folder does not exist: ";
    }

    void gitWithAFileSetsItsFolder()
    {
        QFETCH(QString, given);
        QFETCH(QString, field);
        QFETCH(QString, status);
        PallatornCompare window;
        window.handleArguments(resolved({QStringLiteral("--git"), given}));
        auto* git = qobject_cast<GitCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(git);
        const GitCompareProbe probe(*git);
        // A row without a field expects the test's folder itself, which holds a.txt. The path that
        // does not exist is shown as it was given and not replaced by its parent.
        QCOMPARE(probe.repoPathEdit()->text(), field.isEmpty() ? root.path() : at(field));
        // The reason appears in the label when the tool has finished, so the check of the status
        // has to wait for that.
        QTRY_VERIFY(!git->isBusy());
        if (!status.isEmpty())
            QVERIFY(probe.statusLabel()->text().startsWith(status));
    }

    void verbsPairLeftThenRight_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("tab");
        QTest::newRow("two folders") << "d1" << "d2" << "FolderCompareWidget: d1 <--> d2";
        QTest::newRow("two files") << "a.txt" << "b.txt" << "TextCompareWidget: a.txt <-> b.txt";
        QTest::newRow("a folder and a file") << "d1" << "b.txt" << "TextCompareWidget: d1 <-> b.txt";
    }
    // The two starts go to the same window, which has to remember the left side between them. No
    // tab may open after the first one.
    void verbsPairLeftThenRight()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, tab);
        PallatornCompare window;
        window.handleArguments(resolved({QStringLiteral("--as-left"), left}));
        QVERIFY(toolTabs(window).isEmpty());
        // The message says whether a folder or a file was picked; isFolderWord() tells from the
        // word in the table which of the two to expect.
        QVERIFY(statusOf(window).startsWith(isFolderWord(left) ? QStringLiteral("Left folder selected: ")
                                                               : QStringLiteral("Left file selected: ")));
        window.handleArguments(resolved({QStringLiteral("--as-right"), right}));
        QCOMPARE(toolTabs(window), QStringList{tab});
        QCOMPARE(statusOf(window), QStringLiteral("Compare opened"));
    }

    // Without a left side to pair with, a right side is not refused but takes the role of the
    // left. The title at the end shows the order: b.txt came first and stays on the left, although
    // both came with --as-right.
    void aRightSideAloneBecomesTheLeft()
    {
        PallatornCompare window;
        window.handleArguments(resolved({QStringLiteral("--as-right"), QStringLiteral("b.txt")}));
        QVERIFY(toolTabs(window).isEmpty());
        QCOMPARE(statusOf(window), QStringLiteral("Left file selected: %1 — right-click another item and choose "
                                                  "Compare as right side")
                                       .arg(at(QStringLiteral("b.txt"))));
        window.handleArguments(resolved({QStringLiteral("--as-right"), QStringLiteral("a.txt")}));
        QCOMPARE(toolTabs(window), QStringList{QStringLiteral("TextCompareWidget: b.txt <-> a.txt")});
    }

    // A report target serves the compare it came with, once: a later compare writes nothing.
    void aReportServesItsOwnCompareOnly()
    {
        PallatornCompare window;
        window.handleArguments(resolved({QStringLiteral("--report"), QStringLiteral("out.html"),
                                         QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        // The compare just started is the current tab. The pointer stays in use after a second tab
        // opens below, as the first tab is not closed.
        auto* tool = qobject_cast<TextCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(tool);
        TextCompareWidgetTest probe(*tool);
        QVERIFY(probe.waitIdle());
        const QString report = at(QStringLiteral("out.html"));
        // The report may still be missing when the compare becomes idle, so its file is waited for
        // and not checked once.
        QTRY_VERIFY(QFileInfo::exists(report));
        QVERIFY(readTestFile(report).contains(">one</td>"));
        // Rendering needs a browser on the machine. Without one these checks are left out and the
        // test relies on the raw HTML read above.
        if (!HeadlessBrowser::program().isEmpty()) {
            const QString dom = HeadlessBrowser::render(report);
            QVERIFY(dom.contains(QStringLiteral(">two</td>")));
            QVERIFY(dom.contains(QStringLiteral("<div class=\"summary\">Diff summary: ")));
        }
        // Has to go before the second half: only then does the absence of the file at the end
        // prove that nothing wrote it again.
        QVERIFY(QFile::remove(report));

        // Two later compares are tried, the same tab run again and a new pair in another tab.
        // Neither may pick up the target of the first start.
        tool->onCompare();
        QVERIFY(probe.waitIdle());
        window.handleArguments(resolved({QStringLiteral("a.txt"), QStringLiteral("c.txt")}));
        QVERIFY(TextCompareWidgetTest(*qobject_cast<TextCompareWidget*>(tabsOf(window)->currentWidget())).waitIdle());
        // Lets anything still queued by the finished compare run, so that a late write would show
        // in the check below.
        QCoreApplication::processEvents();
        QVERIFY(!QFileInfo::exists(report));
    }

    // A report that cannot be written says so.
    void reportsThatAreNotWrittenSayWhy_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("message");
        QTest::newRow("text report in a missing folder")
            << QStringList{QStringLiteral("--report"), QStringLiteral("nowhere/out.html"), QStringLiteral("a.txt"),
                           QStringLiteral("b.txt")}
            << QStringLiteral("Cannot write file: %1").arg(at(QStringLiteral("nowhere/out.html")));
        QTest::newRow("folder report in a missing folder")
            << QStringList{QStringLiteral("--folder"), QStringLiteral("--report"), QStringLiteral("nowhere/dirs.html"),
                           QStringLiteral("f1"), QStringLiteral("f2")}
            << QStringLiteral("Cannot write file: %1").arg(at(QStringLiteral("nowhere/dirs.html")));
    }
    void reportsThatAreNotWrittenSayWhy()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, message);
        PallatornCompare window;
        window.handleArguments(resolved(words));
        // Only the start is compared, so the message may go on after the path. A folder compare
        // has to list and compare first, hence the long wait.
        QTRY_VERIFY_WITH_TIMEOUT(statusOf(window).startsWith(message), 20000);
        // The word after --report is the target. The check makes sure that the message does not
        // come along with a file.
        QVERIFY(!QFileInfo::exists(at(words.at(words.indexOf(QStringLiteral("--report")) + 1))));
    }

    // A start handed to the running window that asks for a report ends with that report's
    // outcome, as a start with no window running does: the reason on its terminal and a failure
    // status when the report cannot be written, success once the file is there.
    void aHandedOverReportEndsWithItsOutcome_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("a file over the size limit")
            << QStringList{"--report", "big.html", "big.txt", "a.txt"} << 1 << "File too large";
        QTest::newRow("a report folder that does not exist")
            << QStringList{"--report", "nowhere/r.html", "a.txt", "b.txt"} << 1
            << QStringLiteral("Cannot write file: %1").arg(at(QStringLiteral("nowhere/r.html")));
        QTest::newRow("a text report") << QStringList{"--report", "text.html", "a.txt", "b.txt"} << 0 << QString();
        QTest::newRow("a folder report") << QStringList{"--folder", "--report", "dirs.html", "f1", "f2"} << 0
                                         << QString();
    }
    // Starts the real program as a second process while a window lives in this one, and checks the
    // process from outside: its exit code, its error output and the file it asked for.
    void aHandedOverReportEndsWithItsOutcome()
    {
        QFETCH(QStringList, words);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        // Made only for the row that names it.
        if (words.contains(QStringLiteral("big.txt"))) {
            QFile big(at(QStringLiteral("big.txt")));
            // Sparse: 51 MiB of nothing cost no disk.
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(51 * 1024 * 1024));
        }
        const QString target = at(words.at(words.indexOf(QStringLiteral("--report")) + 1));
        PallatornCompare window; // listens for later starts
        QProcess start;
        // The first entry of resolved() is the program name, which QProcess supplies by itself;
        // mid(1) drops it so that it does not arrive as a path.
        start.start(QStringLiteral(OMBRELAYNE_EXE), resolved(words).mid(1));
        // The wait has to keep the event loop of this process running, because the window that
        // does the work lives here. Blocking in waitForFinished would keep the window from
        // answering, and the start would wait for it in vain.
        QTRY_COMPARE_WITH_TIMEOUT(start.state(), QProcess::NotRunning, 60000);
        QCOMPARE(start.exitStatus(), QProcess::NormalExit);
        const QString error = QString::fromUtf8(start.readAllStandardError());
        // Exit code and text are checked together, so a failure prints what the process said.
        QVERIFY2(start.exitCode() == exitCode && error.contains(said), qPrintable(error));
        // The file and the exit code must agree in both directions: 0 with a file, 1 without one.
        QCOMPARE(QFileInfo::exists(target), exitCode == 0);
        // The compare was this window's.
        QCOMPARE(toolTabs(window).size(), 1);
        // The result is ignored, since the rows that fail leave no file to remove.
        QFile::remove(target);
    }

    // Starts handed to the running window one after another, each asking for the report of a
    // compare whose level holds many thousand rows (the view places such a level over several
    // turns of the event loop): each ends once its whole file is there, or with the reason.
    void handedOverReportsOfLargeComparesEndWithTheirFiles_data()
    {
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("one report") << QStringList{"wide.html"} << 0 << QString();
        QTest::newRow("three reports queued") << QStringList{"wide1.html", "wide2.html", "wide3.html"} << 0
                                              << QString();
        QTest::newRow("a report folder that does not exist")
            << QStringList{"nowhere/wide.html"} << 1
            << QStringLiteral("Cannot write file: %1").arg(at(QStringLiteral("nowhere/wide.html")));
    }
    void handedOverReportsOfLargeComparesEndWithTheirFiles()
    {
        QFETCH(QStringList, targets);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        // The totals expected in the report are derived from this number. It has to stay a
        // multiple of 10, or kFiles / 10 no longer equals the number of files that
        // makeWideFolders() makes different.
        constexpr int kFiles = 45000;
        // Making 90000 files takes time, so the first row makes them and the later rows find them
        // in root.
        if (!QFileInfo::exists(at(QStringLiteral("wideR"))))
            QVERIFY(makeWideFolders(kFiles));
        PallatornCompare window; // listens for later starts
        // Shown, as a real window is: dropping the rows of a shown level takes its time.
        window.show();
        // QProcess can be neither copied nor moved, so the vector holds pointers.
        std::vector<std::unique_ptr<QProcess>> starts;
        // All processes are started before any is waited for, so that with three targets the
        // requests can pile up in the window instead of arriving one by one.
        for (const QString& target : std::as_const(targets)) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->start(QStringLiteral(OMBRELAYNE_EXE),
                                 resolved({QStringLiteral("--folder"), QStringLiteral("--report"), target,
                                           QStringLiteral("wideL"), QStringLiteral("wideR")})
                                     .mid(1));
        }
        for (qsizetype i = 0; i < targets.size(); ++i) {
            QProcess& start = *starts.at(i);
            // The time allowed covers a wait in the queue as well: a process may have to sit
            // through the reports asked for before its own. The other starts go on being served
            // while this one is waited for.
            QTRY_COMPARE_WITH_TIMEOUT(start.state(), QProcess::NotRunning, 240000);
            QCOMPARE(start.exitStatus(), QProcess::NormalExit);
            const QString error = QString::fromUtf8(start.readAllStandardError());
            QVERIFY2(start.exitCode() == exitCode && error.contains(said), qPrintable(error));
            const QString report = at(targets.at(i));
            QCOMPARE(QFileInfo::exists(report), exitCode == 0);
            // The row that fails has no file, so there is no content to check.
            if (exitCode != 0)
                continue;
            const QString html = QString::fromUtf8(readTestFile(report));
            // For 45000 files: 45000 / 10 = 4500 different and 45000 - 4500 = 40500 the same. A
            // report taken before the view had placed all its rows could not reach these totals.
            QVERIFY(html.contains(QStringLiteral("Total: %1 items | Same: %2 | Different: %3 | Left only: 0 | "
                                                 "Right only: 0")
                                      .arg(kFiles)
                                      .arg(kFiles - kFiles / 10)
                                      .arg(kFiles / 10)));
            // The closing tag is the last thing in the file, so finding it shows that the process
            // did not end while the report was still being written.
            QVERIFY(html.endsWith(QStringLiteral("</html>\n")));
            QVERIFY(QFile::remove(report));
        }
        // Each compare was this window's.
        QCOMPARE(toolTabs(window).size(), targets.size());
    }

    // "--folder A B --report out.html" writes the folder report once the compare of the tab's
    // own method has followed the listing; two empty folders leave no file.
    void folderReportFromTheCommandLine()
    {
        PallatornCompare window;
        window.handleArguments(resolved({QStringLiteral("--folder"), QStringLiteral("--report"),
                                         QStringLiteral("dirs.html"), QStringLiteral("f1"), QStringLiteral("f2")}));
        const QString report = at(QStringLiteral("dirs.html"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(report), 20000);
        const QString html = QString::fromUtf8(readTestFile(report));
        // The name on disk holds a plain "&"; the report has to escape it.
        QVERIFY(html.contains(QStringLiteral("only &amp; left.txt")));
        // A single item is counted as "1 item", without the plural.
        QVERIFY(html.contains(QStringLiteral("Total: 1 item | Same: 0 | Different: 0 | Left only: 1 | Right only: 0")));
        QVERIFY(QFile::remove(report));

        window.handleArguments(resolved({QStringLiteral("--folder"), QStringLiteral("--report"),
                                         QStringLiteral("empty.html"), QStringLiteral("d1"), QStringLiteral("d2")}));
        // The second start opened its own tab and made it current, so this is the compare of the
        // two empty folders and not the one above.
        auto* folder = qobject_cast<FolderCompareWidget*>(tabsOf(window)->currentWidget());
        QVERIFY(folder);
        // That no file appears can be checked only once the compare is over. The events processed
        // after it give a report still queued its chance to be written.
        QTRY_VERIFY_WITH_TIMEOUT(!folder->controller().isBusy(), 20000);
        QCoreApplication::processEvents();
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("empty.html"))));
    }

    // The report carries the compare's verdicts at every depth, not the listing's "Same".
    void folderReportCarriesTheVerdicts()
    {
        for (const char* side : {"n1", "n2"}) {
            QVERIFY(QDir(root.path()).mkpath(QStringLiteral("%1/deep/er").arg(QLatin1String(side))));
            QVERIFY(writeFileContent(at(QStringLiteral("%1/deep/er/same.txt").arg(QLatin1String(side))), "same\n"));
            QVERIFY(writeFileContent(at(QStringLiteral("%1/top.txt").arg(QLatin1String(side))), "top\n"));
        }
        // The two texts differ in length as well as in content, so the files count as different by
        // either measure.
        QVERIFY(writeFileContent(at(QStringLiteral("n1/deep/er/diff.txt")), "one\n"));
        QVERIFY(writeFileContent(at(QStringLiteral("n2/deep/er/diff.txt")), "three\n"));
        PallatornCompare window;
        window.handleArguments(resolved({QStringLiteral("--folder"), QStringLiteral("--report"),
                                         QStringLiteral("verdicts.html"), QStringLiteral("n1"), QStringLiteral("n2")}));
        const QString report = at(QStringLiteral("verdicts.html"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(report), 20000);
        const QString html = QString::fromUtf8(readTestFile(report));
        // Checks one whole table row: the file that differs must carry the modified status itself,
        // indented as an entry below its two folders.
        QVERIFY(html.contains(QStringLiteral("<tr class=\"status-modified\"><td style=\"padding-left: 50px\">"
                                             "\U0001F4C4 diff.txt</td>")));
        // The five items are deep, er, same.txt, diff.txt and top.txt. same.txt and top.txt are
        // the same; diff.txt differs, and so do the two folders that hold it, which makes 3.
        QVERIFY(html.contains(QStringLiteral("Total: 5 items | Same: 2 | Different: 3 | Left only: 0 | Right only: 0")));
    }

    // The first two rows are not a JSON object at all, the last two are one without a usable type.
    // Only the first kind is reported as damage, with the place or the reason.
    void badSessionFilesSayWhy_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("damage"); // what is said of bytes that hold no session
        QTest::newRow("an array") << QByteArray("[1, 2]") << "Invalid session file format."
                                  << "(it holds no JSON object)";
        // The text is 12 bytes long and ends inside a string, so the position reported lies just
        // behind its last byte. A change to the content changes this number.
        QTest::newRow("truncated") << QByteArray("{\"type\": \"te") << "Invalid session file format."
                                   << "(it does not read as JSON from byte 13 on)";
        QTest::newRow("no type") << QByteArray("{\"leftPath\": \"a\"}") << "Session file is missing the type field."
                                 << QString();
        QTest::newRow("a number for the type") << QByteArray("{\"type\": 3}")
                                               << "Session file is missing the type field." << QString();
    }
    void badSessionFilesSayWhy()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QString, damage);
        const QString path = at(QStringLiteral("bad.sqsession"));
        QVERIFY(writeFileContent(path, content));
        PallatornCompare window;
        // Has to stand before openSessionFile, which shows its message box modally: nothing after
        // the call would run until the box is answered.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        QVERIFY(!window.openSessionFile(path));
        QCOMPARE(answers.texts.size(), 1);
        // A file that parses but lacks its type gets the plain message. For damage, a blank line,
        // the path and the reason follow, and the text may go on after that, hence startsWith.
        if (damage.isEmpty())
            QCOMPARE(answers.texts.first(), message);
        else
            QVERIFY2(answers.texts.first().startsWith(message + QStringLiteral("\n\n") + path + QStringLiteral(" is damaged ")
                                                      + damage),
                     qPrintable(answers.texts.first()));
        QVERIFY(toolTabs(window).isEmpty());
        // A session that could not be opened must leave no trace in the history either.
        QVERIFY(window.sessionHistoryEntries().isEmpty());
    }

    // A message over the channel with a relative path opens nothing and records nothing: taken
    // against the window's own folder it would name a file no one meant.
    void aRelativePathOverTheChannelIsRefused()
    {
        PallatornCompare window;
        // Calls the slot by name, as the test cannot reach it directly; invokeMethod returns false
        // if the name or the argument types no longer match. The extra parentheses keep the commas
        // of the list from splitting the macro's arguments, and the empty ReportAnswerPtr stands
        // for a start that waits for no report.
        QVERIFY(QMetaObject::invokeMethod(&window, "onInstanceMessage",
                                          Q_ARG(QStringList, (QStringList{QStringLiteral("ombrelayne"), at(QStringLiteral("a.txt")),
                                                                          QStringLiteral("../../../../etc/passwd")})),
                                          Q_ARG(ReportAnswerPtr, ReportAnswerPtr())));
        // a.txt is absolute and exists, yet it is not opened either: one relative path makes the
        // window turn down the whole message.
        QVERIFY(toolTabs(window).isEmpty());
        QVERIFY(window.sessionHistoryEntries().isEmpty());
        QCOMPARE(statusOf(window), QStringLiteral("A start sent the relative path ../../../../etc/passwd, which names "
                                                  "no file here: it is not opened."));
    }

    void aMissingSessionFileIsReported()
    {
        PallatornCompare window;
        // Unlike a file with bad content, a missing one is told in the status bar and not in a
        // message box, so no answer is prepared here.
        QVERIFY(!window.openSessionFile(at(QStringLiteral("none.sqsession"))));
        QCOMPARE(statusOf(window), QStringLiteral("Cannot open session file %1: No such file or directory")
                                       .arg(at(QStringLiteral("none.sqsession"))));
    }

    // A workspace file on the command line opens the workspace, as the menu command does, and
    // wins over the paths beside it; a damaged one says why and is no pending left side either.
    void aWorkspaceFileOpensTheWorkspace_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("damage"); // why the file is kept aside, empty for a whole one
        // Left without its closing brace on purpose. The history entry closes it at once with "}",
        // while the open tab first adds its tabIndex.
        const QByteArray pair = "{\"name\": \"pair\", \"type\": \"text\", \"leftPath\": \"" + at("a.txt").toUtf8()
            + "\", \"rightPath\": \"" + at("b.txt").toUtf8() + "\"";
        QTest::newRow("history and a tab") << ("{\"version\": 2, \"sessions\": [" + pair + "}], \"openTabs\": [" + pair
                                               + ", \"tabIndex\": 1}], \"activeTabIndex\": 1}")
                                           << QStringList{"Restore 1 saved open tab(s)?"}
                                           << QStringList{"TextCompareWidget: pair"}
                                           << "Workspace loaded: " + at("ws.sqworkspace") << QString();
        // The content breaks off after 14 bytes, inside the array. The position in the expected
        // text belongs to exactly this content.
        QTest::newRow("damaged") << QByteArray("{\"sessions\": [") << QStringList{"Invalid workspace file format."}
                                 << QStringList{} << "Ready" << "it does not read as JSON from byte 14 on";
    }
    void aWorkspaceFileOpensTheWorkspace()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, tabs);
        QFETCH(QString, status);
        QFETCH(QString, damage);
        const QString path = at(QStringLiteral("ws.sqworkspace"));
        QVERIFY(writeFileContent(path, content));
        PallatornCompare window;
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        // c.txt is a valid path on its own. Had it been kept as a waiting left side, the status at
        // the end would speak of a selected file and not of the workspace or "Ready".
        window.handleArguments(resolved({QStringLiteral("ws.sqworkspace"), QStringLiteral("c.txt")}));
        // The file is read on a thread of its own; what it says comes when it is read.
        QTRY_COMPARE_WITH_TIMEOUT(answers.texts.size(), texts.size(), 30000);
        // A damaged file is kept aside as it was, and the message says where.
        const QStringList copies = QDir(root.path()).entryList({QStringLiteral("ws.sqworkspace.damaged-*")}, QDir::Files);
        // The name of the copy ends in a part that is not known beforehand, so it is looked up by
        // pattern. A whole file must leave no copy at all.
        QCOMPARE(copies.size(), damage.isEmpty() ? 0 : 1);
        if (!damage.isEmpty()) {
            // The expected notice is built by the same function that the program uses, since it
            // contains the name of the copy, which is known only now.
            texts.last() += QStringLiteral("\n\n") + damagedStoreNotice(path, {damage}, at(copies.first()), QString());
            QFile copy(at(copies.first()));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            // The copy must hold the bytes exactly as they were. It is removed afterwards, so that
            // another row would not count it as its own.
            QCOMPARE(copy.readAll(), content);
            QVERIFY(copy.remove());
        }
        QCOMPARE(answers.texts, texts);
        QCOMPARE(toolTabs(window), tabs);
        QCOMPARE(statusOf(window), status);
        // The history holds one entry for the workspace that loads and none for the damaged one,
        // the same numbers as the tabs. Both sides are cast because QCOMPARE wants two values of
        // one type.
        QCOMPARE(int(window.sessionHistoryEntries().size()), int(tabs.size()));
    }

private:
    // Works on the words of the tables only, where d1 and d2 are the folders in use. It looks at
    // the first letter and not at the disk, so f1 or a file such as dirs.html would be judged
    // wrongly.
    static bool isFolderWord(const QString& word) { return word.startsWith(QLatin1Char('d')); }

    // A second start that comes while a modal question is open is told at once that it was taken,
    // so it ends; the tab the question is about stays current, and the start opens, in the order
    // the starts came, once the question is answered.
    void aStartDuringAModalQuestionOpensAfterIt()
    {
        PallatornCompare window;
        window.show();
        window.openCompare(toolKindOf(QLatin1String(SessionType::Text)), at(QStringLiteral("a.txt")), at(QStringLiteral("b.txt")));
        QTabWidget* tabs = tabsOf(window);
        const int count = tabs->count();
        QWidget* asked = tabs->currentWidget();

        const QList<QStringList> starts{{QStringLiteral("ombrelayne"), at(QStringLiteral("b.txt")), at(QStringLiteral("c.txt"))},
                                        {QStringLiteral("ombrelayne"), at(QStringLiteral("c.txt")), at(QStringLiteral("a.txt"))}};
        QList<char> answersWhileOpen;
        bool keptWhileOpen = false;
        ModalAnswers answers({[&](QDialog* dialog) {
            for (const QStringList& start : starts) {
                QLocalSocket sender;
                sender.connectToServer(singleInstanceServerName());
                if (!sender.waitForConnected(2000))
                    break;
                sender.write(instanceMessage(start) + kInstanceMessageEnd);
                sender.flush();
                char answer = 0;
                const bool answered = QTest::qWaitFor([&]() { return sender.bytesAvailable() > 0; }, 5000);
                answersWhileOpen << (answered && sender.getChar(&answer) ? answer : '\0');
            }
            keptWhileOpen = tabs->count() == count && tabs->currentWidget() == asked;
            static_cast<QMessageBox*>(dialog)->button(QMessageBox::No)->click();
        }});
        QMessageBox::question(&window, QStringLiteral("Unsaved changes"), QStringLiteral("Save?"),
                              QMessageBox::Yes | QMessageBox::No);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answersWhileOpen, (QList<char>{kInstanceStartTaken, kInstanceStartTaken}));
        QVERIFY(keptWhileOpen);
        QTRY_COMPARE(tabs->count(), count + 2);
        QCOMPARE(tabs->tabText(count), QStringLiteral("b.txt <-> c.txt"));
        QCOMPARE(tabs->tabText(count + 1), QStringLiteral("c.txt <-> a.txt"));
    }

    // Once the window begins to quit (its close is accepted) it takes no start: a later start
    // finds no channel and opens its own window.
    void aClosingWindowTakesNoStarts()
    {
        PallatornCompare window;
        window.show();
        QLocalSocket before;
        before.connectToServer(singleInstanceServerName());
        QVERIFY(before.waitForConnected(2000));
        before.abort();
        QVERIFY(window.close());
        QVERIFY(forwardToRunningInstance({QStringLiteral("ombrelayne"), at(QStringLiteral("a.txt"))})
                == Handover::NoInstance);
        QCOMPARE(tabsOf(window)->count(), 1);
    }
};

// Supplies main() with a QApplication, which the windows need. The include after it brings in the
// meta-object code of the class, as a class with Q_OBJECT that is defined in a source file
// requires.
QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
