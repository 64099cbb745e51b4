#include "CancelOnTemporary.h"
#include "EntryKinds.h"
#include "FolderSyncProbe.h"
#include "FullDisk.h"
#include "ModalAnswers.h"
#include "ThemeContrast.h"
#include "TreeAttributes.h"
#include "core/FileSystemName.h"
#include "core/RunProgress.h"
#include "folder/FileOperations.h"
#include "folder/FolderEngine.h"
#include "folder/FolderFixture.h"
#include "foldersync/FolderSyncWidget.h"
#include "foldersync/engine/FolderSyncRun.h"
#include "kit/DropLineEdit.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr rlim_t kLowOpenFileLimit = 1024;

struct timespec folderTime(const QString& path)
{
    struct stat info = {};
    ::stat(fileSystemBytes(path).constData(), &info);
    return info.st_mtim;
}

// Every sync direction with the name of its rows.
const QList<QPair<const char*, SyncDirection>> kDirections{
    {"left to right", SyncDirection::LeftToRight},
    {"right to left", SyncDirection::RightToLeft},
    {"mirror", SyncDirection::MirrorSync},
    {"update newer", SyncDirection::UpdateNewer},
};

// Every step the plan asks for, in plan order.
QList<int> runnableSteps(const QList<SyncPlanItem>& plan)
{
    QList<int> indices;
    for (int i = 0; i < plan.size(); ++i) {
        if (plan.at(i).action != SyncAction::Skip)
            indices << i;
    }
    return indices;
}

struct SyncTool {
    FolderSyncWidget widget;
    FolderSyncProbe probe{widget};

    QString status() const { return probe.status(); }
    QString log() const { return probe.log(); }
    QTreeWidget* tree() const { return probe.planTree(); }
    QComboBox* directionCombo() const { return probe.directionCombo(); }
    QComboBox* filterCombo() const { return probe.filterCombo(); }

    bool analyse(const QString& left, const QString& right)
    {
        const int before = int(log().count(QLatin1String("Scan complete.")));
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        probe.analyse();
        return QTest::qWaitFor([&] { return log().count(QLatin1String("Scan complete.")) > before; }, 20000);
    }

    // Confirms the plan and waits for the run and the analysis after it.
    bool sync()
    {
        const int scans = int(log().count(QLatin1String("Scan complete.")));
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        probe.syncNow();
        return QTest::qWaitFor(
            [&] { return log().count(QLatin1String("Scan complete.")) > scans; }, 20000);
    }

    int failures() const
    {
        const QString text = log();
        const int at = int(text.lastIndexOf(QLatin1String("failed: ")));
        return at < 0 ? -1 : text.mid(at + 8).section(QLatin1Char('\n'), 0, 0).toInt();
    }
};

} // namespace

Q_DECLARE_METATYPE(TreeFeature)
Q_DECLARE_METATYPE(SyncDirection)

class FolderSyncTest : public QObject
{
    Q_OBJECT

private slots:
    // Copies go in batches of an eighth of the files the process may open: with a low limit, a
    // few hundred copies cross several batches, each handed over while the next is written.
    void initTestCase()
    {
        struct rlimit limit;
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        limit.rlim_cur = limit.rlim_max = std::min(limit.rlim_max, rlim_t(kLowOpenFileLimit));
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        QVERIFY(copyBatchFiles() < 200);
    }
    void planShowsFilteredRowsAndCounts();
    void syncLeavesExactlyWhatThePlanSays_data();
    void syncLeavesExactlyWhatThePlanSays();
    void aFailedCopyKeepsTheOldFile();
    void aChangedOrVanishedFileIsNotTouched();
    void aFolderGoesWholeOnlyWhenAllBelowItGoes_data();
    void aFolderGoesWholeOnlyWhenAllBelowItGoes();
    void aFolderKeepsWhatChangedSinceTheAnalysis_data();
    void aFolderKeepsWhatChangedSinceTheAnalysis();
    void namesThatAreNotUtf8AreSynced();
    void namesWithLineEndsStayOnOneLine();
    void aRootPointedElsewhereFailsTheRun();
    void relativeRootsKeepNamesThatAreNotUtf8();
    void createdFoldersTakeTheirSourceTime();
    void stepsReachTheLogAsTheRunGoes();
    void manyCopiesInBatchesSettleInPlanOrder();
    void aLinkIsAnEntryOfItsOwn_data();
    void aLinkIsAnEntryOfItsOwn();
    void nothingRunsBehindALink();
    void aFailedCopySaysWhy();
    void aFailedCopyLeavesNoFolderBehind_data();
    void aFailedCopyLeavesNoFolderBehind();
    void planColoursReadInTheDark_data();
    void planColoursReadInTheDark();
    void aNewFolderArrivesAsRsyncBringsIt_data();
    void aNewFolderArrivesAsRsyncBringsIt();
    void hiddenEntriesLeftInAFolderThatWasThereAreCounted();
    void linksThatLeadNowhereReachAFolderThatWasThereAsRsyncBringsThem_data();
    void linksThatLeadNowhereReachAFolderThatWasThereAsRsyncBringsThem();
    void linksThatLeadNowhereAreSyncedAsRsyncSyncsThem_data();
    void linksThatLeadNowhereAreSyncedAsRsyncSyncsThem();
    void anEntryNoListingShowsIsNamedInTheWay_data();
    void anEntryNoListingShowsIsNamedInTheWay();
    void aCancelStopsInsideALargeFile();
    void aCancelAfterACopyIsWrittenKeepsItsTarget_data();
    void aCancelAfterACopyIsWrittenKeepsItsTarget();
    void aTwoWaySyncLosesNothingWhateverTheKinds_data();
    void aTwoWaySyncLosesNothingWhateverTheKinds();
    void theLogFollowsItsLastLineUnlessScrolledUp();
    void aConflictIsShownAndToldWhenNothingRuns();
    void aSourceChangedWhileCopiedArrivesWholeOrNotAtAll_data();
    void aSourceChangedWhileCopiedArrivesWholeOrNotAtAll();
};

void FolderSyncTest::planColoursReadInTheDark_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("copy and delete on the right") << int(SyncDirection::LeftToRight) << QStringList{"→ Copy to right", "× Delete right"};
    QTest::newRow("copy and delete on the left") << int(SyncDirection::RightToLeft) << QStringList{"× Delete left", "← Copy to left"};
}

// Planned in the light theme and then shown in the dark one, every row's text reads on both row
// colours of the dark view, and keeps a colour of its own for each action.
void FolderSyncTest::planColoursReadInTheDark()
{
    QFETCH(int, direction);
    QFETCH(QStringList, actions);
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.txt", "R/b.txt"}));
    SyncTool tool;
    tool.directionCombo()->setCurrentIndex(direction);
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    struct LightAgain {
        ~LightAgain() { applyTheme(qApp, false); }
    } lightAgain;
    applyTheme(qApp, true);
    QTreeWidget* tree = tool.tree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QStringList shown;
    QSet<QRgb> colours;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = tree->topLevelItem(row);
        shown << item->text(1);
        const QColor text = item->data(0, Qt::ForegroundRole).value<QBrush>().color();
        colours.insert(text.rgb());
        for (const QPalette::ColorRole ground : {QPalette::Base, QPalette::AlternateBase}) {
            const QColor background = tree->palette().color(ground);
            const double ratio = contrastRatio(text, background);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), background.name()).arg(ratio)));
        }
    }
    QCOMPARE(shown, actions);
    QCOMPARE(colours.size(), 2);
}

void FolderSyncTest::planShowsFilteredRowsAndCounts()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/a.cpp", "L/b.H", "L/c.txt", "L/sub/", "R/d.cpp=other"}));
    SyncTool tool;
    QSignalSpy titles(&tool.widget, &FolderSyncWidget::tabTitleChanged);
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("Sync L <-> R"));
    QCOMPARE(tool.tree()->topLevelItemCount(), 5);
    QCOMPARE(tool.status(), QStringLiteral("Copy right: 4 | Copy left: 0 | Delete: 1 | Skip: 0 | Total: 5"));

    tool.filterCombo()->setCurrentText(QStringLiteral("*.cpp;*.h"));
    QStringList shown;
    for (int row = 0; row < tool.tree()->topLevelItemCount(); ++row)
        shown << tool.tree()->topLevelItem(row)->text(0);
    QCOMPARE(shown, (QStringList{"a.cpp", "b.H", "d.cpp", "sub"}));
    QCOMPARE(tool.status(), QStringLiteral("Copy right: 3 | Copy left: 0 | Delete: 1 | Skip: 0 | Total: 5"));

    tool.filterCombo()->setCurrentText(QStringLiteral("; ;"));
    QCOMPARE(tool.tree()->topLevelItemCount(), 5);

    // A direction change plans again, with the same rows the other way.
    tool.directionCombo()->setCurrentIndex(int(SyncDirection::RightToLeft));
    QTRY_COMPARE(tool.status(), QStringLiteral("Copy right: 0 | Copy left: 1 | Delete: 4 | Skip: 0 | Total: 5"));
}

void FolderSyncTest::syncLeavesExactlyWhatThePlanSays_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("failed");

    QTest::newRow("left to right copies new and changed files with their times, deletes one-sided ones")
        << int(SyncDirection::LeftToRight) << QString()
        << QStringList{"L/a.txt=new@5000", "L/n/deep/f.txt=f", "R/a.txt=old", "R/gone/x.txt", "R/gone/y/z.txt"}
        << QStringList{"L/", "L/a.txt=new", "L/n/", "L/n/deep/", "L/n/deep/f.txt=f", "R/", "R/a.txt=new", "R/n/",
                       "R/n/deep/", "R/n/deep/f.txt=f"}
        << 0;
    QTest::newRow("right to left mirrors the other way")
        << int(SyncDirection::RightToLeft) << QString() << QStringList{"L/a.txt=old", "L/only.txt", "R/a.txt=newer@9000"}
        << QStringList{"L/", "L/a.txt=newer", "R/", "R/a.txt=newer"} << 0;
    QTest::newRow("rows hidden by the filter are left out")
        << int(SyncDirection::LeftToRight) << QStringLiteral("*.txt") << QStringList{"L/a.txt", "L/b.dat", "R/c.dat"}
        << QStringList{"L/", "L/a.txt=x", "L/b.dat=x", "R/", "R/a.txt=x", "R/c.dat=x"} << 0;
    QTest::newRow("a folder on both sides keeps its hidden files")
        << int(SyncDirection::LeftToRight) << QString() << QStringList{"L/d/", "R/d/x.txt", "R/d/.keep=k"}
        << QStringList{"L/", "L/d/", "R/", "R/d/", "R/d/.keep=k"} << 0;
    QTest::newRow("a link to a folder goes alone")
        << int(SyncDirection::LeftToRight) << QString() << QStringList{"L/", "outside/keep.txt=k", "R/lnk->../outside"}
        << QStringList{"L/", "R/", "outside/", "outside/keep.txt=k"} << 0;
    QTest::newRow("mirror: a different folder lets each file go its own way")
        << int(SyncDirection::MirrorSync) << QString()
        << QStringList{"L/d/a.txt=newL@9000", "L/d/b.txt=oldL", "R/d/a.txt=oldR", "R/d/b.txt=newR@9000"}
        << QStringList{"L/", "L/d/", "L/d/a.txt=newL", "L/d/b.txt=newR", "R/", "R/d/", "R/d/a.txt=newL",
                       "R/d/b.txt=newR"}
        << 0;
    QTest::newRow("update newer: the newer file wins on each side")
        << int(SyncDirection::UpdateNewer) << QString() << QStringList{"L/a.txt=newL@9000", "R/a.txt=oldR", "R/b.txt=b"}
        << QStringList{"L/", "L/a.txt=newL", "L/b.txt=b", "R/", "R/a.txt=newL", "R/b.txt=b"} << 0;
}

void FolderSyncTest::syncLeavesExactlyWhatThePlanSays()
{
    QFETCH(int, direction);
    QFETCH(QString, filter);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, failed);

    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), before));
    QDir().mkpath(dir.filePath("L"));
    QDir().mkpath(dir.filePath("R"));
    SyncTool tool;
    tool.directionCombo()->setCurrentIndex(direction);
    if (!filter.isEmpty())
        tool.filterCombo()->setCurrentText(filter);
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QVERIFY(tool.sync());
    QCOMPARE(treeState(dir.path()), after);
    QCOMPARE(tool.failures(), failed);
    if (filter.isEmpty()) {
        // Times came along, so nothing is left to do.
        QCOMPARE(tool.tree()->topLevelItemCount(), 0);
        QVERIFY(!tool.probe.syncButton()->isEnabled());
    } else {
        QVERIFY(tool.log().contains(QLatin1String("2 actions hidden by the name filter are left out.")));
    }
}

void FolderSyncTest::aFailedCopyKeepsTheOldFile()
{
    FullDisk disk;
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    QTemporaryDir left;
    QVERIFY(buildTree(left.path(), {"a.txt=a new content that does not fit@5000"}));
    const QString right = disk.filePath(QStringLiteral("R"));
    QVERIFY(buildTree(right, {"a.txt=old"}));
    SyncTool tool;
    QVERIFY(tool.analyse(left.path(), right));
    QVERIFY(disk.fill());
    QVERIFY(tool.sync());
    disk.release();
    QCOMPARE(tool.failures(), 1);
    QVERIFY(tool.log().contains(QString::fromUtf8("✗ Copy failed: a.txt")));
    QCOMPARE(treeState(right), QStringList{"a.txt=old"});
}

// A copy that runs out of room part way through a file says why, in the system's words: a full
// disk, or the file-size limit that stands in for one.
void FolderSyncTest::aFailedCopySaysWhy()
{
    FullDisk disk;
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    QTemporaryDir left;
    QVERIFY(writeFileContent(left.filePath("big.bin"), QByteArray(256 * 1024, 'b')));
    const QString right = disk.filePath(QStringLiteral("R"));
    QVERIFY(buildTree(right, {"big.bin=old"}));
    const QList<SyncPlanItem> plan =
        buildSyncPlan(compareFolderTree(left.path(), right, QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    QVERIFY(disk.fill());
    // Some room again, less than the big file needs: its copy is cut short, not refused at once.
    QFile filler(disk.filePath(QStringLiteral("filler")));
    if (filler.exists())
        QVERIFY(filler.resize(filler.size() - 16384));
    const SyncRunOutcome outcome = runSyncPlan(plan, SyncDirection::LeftToRight, runnableSteps(plan), left.path(), right, nullptr, nullptr);
    disk.release();
    QStringList failed;
    for (const SyncStepOutcome& step : outcome.steps) {
        if (step.ok)
            continue;
        failed << plan.at(step.index).name;
        QVERIFY2(step.reason.contains(QLatin1String("No space left on device"))
                     || step.reason.contains(QLatin1String("File too large")),
                 qPrintable(plan.at(step.index).name + QLatin1String(": ") + step.reason));
    }
    QCOMPARE(failed, QStringList{"big.bin"});
    QCOMPARE(treeState(right), QStringList{"big.bin=old"});
}

void FolderSyncTest::aFailedCopyLeavesNoFolderBehind_data()
{
    QTest::addColumn<QString>("replacement"); // what stands at the source when the step runs, a buildTree line
    QTest::addColumn<QString>("reason");
    QTest::newRow("the source is gone") << QString() << QStringLiteral("The source no longer exists.");
    QTest::newRow("the source became a pipe")
        << QStringLiteral("L/d/e/f.txt|") << QStringLiteral("Not a file, a folder or a link.");
}

// A file's step that runs without its folders' steps makes the folders it needs, and takes them
// away again when the copy fails.
void FolderSyncTest::aFailedCopyLeavesNoFolderBehind()
{
    QFETCH(QString, replacement);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/d/e/f.txt=f", "R/"}));
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    QList<int> fileStep;
    for (int i = 0; i < plan.size(); ++i) {
        if (plan.at(i).name == QLatin1String("d/e/f.txt"))
            fileStep << i;
    }
    QCOMPARE(fileStep.size(), 1);
    QVERIFY(QFile::remove(dir.filePath("L/d/e/f.txt")));
    if (!replacement.isEmpty())
        QVERIFY(buildTree(dir.path(), {replacement}));
    const SyncRunOutcome outcome =
        runSyncPlan(plan, SyncDirection::LeftToRight, fileStep, dir.filePath("L"), dir.filePath("R"), nullptr, nullptr);
    QCOMPARE(outcome.failed, 1);
    QCOMPARE(outcome.steps.first().reason, reason);
    QCOMPARE(treeState(dir.filePath("R")), QStringList());
}

void FolderSyncTest::aChangedOrVanishedFileIsNotTouched()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/gone.txt=g@5000", "L/a.txt=new@5000", "L/b.txt=b", "R/a.txt=old",
                                   "R/ro.txt=readonly", "R/c.txt=c"}));
    QVERIFY(QFile::setPermissions(dir.filePath("R/ro.txt"), QFile::ReadOwner));
    SyncTool tool;
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    // Between the analysis and the run: a source vanishes, a target is edited.
    QVERIFY(QFile::remove(dir.filePath("L/gone.txt")));
    QVERIFY(writeFileContent(dir.filePath("R/a.txt"), "edited meanwhile"));
    QVERIFY(writeFileContent(dir.filePath("R/c.txt"), "edited too"));
    QVERIFY(tool.sync());
    QFile::setPermissions(dir.filePath("R/ro.txt"), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY2(tool.failures() == 4, qPrintable(tool.log()));
    QCOMPARE(treeState(dir.filePath("R")),
             (QStringList{"a.txt=edited meanwhile", "b.txt=b", "c.txt=edited too", "ro.txt=readonly"}));
    for (const char* line : {"✗ Copy failed: gone.txt", "✗ Copy failed: a.txt", "✗ Delete failed: c.txt",
                             "✗ Delete failed: ro.txt", "The file is read-only."})
        QVERIFY2(tool.log().contains(QString::fromUtf8(line)), qPrintable(tool.log()));
}

void FolderSyncTest::aFolderGoesWholeOnlyWhenAllBelowItGoes_data()
{
    QTest::addColumn<QString>("kept");       // the row set to Skip, or empty
    QTest::addColumn<QString>("unreadable"); // the row marked as not listed, or empty
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("succeeded");
    QTest::addColumn<int>("failed");

    QTest::newRow("everything listed below goes, the rows below count as done; the hidden entry keeps the folder")
        << QString() << QString() << QStringList{"g/", "g/.hidden=h"} << 3 << 1;
    QTest::newRow("a file kept by the user keeps its folders")
        << QStringLiteral("g/s/b.txt") << QString()
        << QStringList{"g/", "g/.hidden=h", "g/s/", "g/s/b.txt=b"} << 1 << 2;
    QTest::newRow("a folder that could not be listed keeps everything in it")
        << QString() << QStringLiteral("g/s")
        << QStringList{"g/", "g/.hidden=h", "g/s/", "g/s/b.txt=b"} << 1 << 2;
}

void FolderSyncTest::aFolderGoesWholeOnlyWhenAllBelowItGoes()
{
    QFETCH(QString, kept);
    QFETCH(QString, unreadable);
    QFETCH(QStringList, after);
    QFETCH(int, succeeded);
    QFETCH(int, failed);

    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/", "R/g/a.txt=a", "R/g/s/b.txt=b", "R/g/.hidden=h"}));
    QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    QList<int> indices;
    for (int i = 0; i < plan.size(); ++i) {
        if (plan.at(i).name == kept)
            plan[i].action = SyncAction::Skip;
        if (plan.at(i).name == unreadable)
            plan[i].error = QStringLiteral("Permission denied");
        // The engine lists nothing below a folder it could not list.
        const bool belowUnreadable =
            !unreadable.isEmpty() && plan.at(i).name.startsWith(unreadable + QLatin1Char('/'));
        if (plan.at(i).action != SyncAction::Skip && !belowUnreadable)
            indices << i;
    }
    const SyncRunOutcome outcome = runSyncPlan(plan, SyncDirection::LeftToRight, indices, dir.filePath("L"), dir.filePath("R"), nullptr, nullptr);
    QCOMPARE(treeState(dir.filePath("R")), after);
    QCOMPARE(outcome.succeeded, succeeded);
    QCOMPARE(outcome.failed, failed);
}

void FolderSyncTest::aFolderKeepsWhatChangedSinceTheAnalysis_data()
{
    QTest::addColumn<QStringList>("removed"); // entries of R removed between the plan and the run
    QTest::addColumn<QStringList>("written"); // then written there, as buildTree lines
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("succeeded");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QString>("folderReason"); // why the folder's own row failed; empty: it went

    const QString keptSome = QStringLiteral("Something in it changed or appeared since the analysis and was kept.");
    // What no listing showed may have been there all along: the reason says no more than that.
    const QString unlisted = QStringLiteral("It holds entries the analysis did not list, which were kept.");
    // Planned: delete old, old/a.txt, old/sub and old/sub/b.txt on the right; old/.hidden is never
    // listed, so no row speaks for it.
    QTest::newRow("nothing changed: every listed entry goes, the hidden one keeps its folder")
        << QStringList{} << QStringList{} << QStringList{"k=k", "old/", "old/.hidden=h"} << 3 << 1 << unlisted;
    QTest::newRow("an edited file stays, with its folder")
        << QStringList{} << QStringList{"R/old/a.txt=edited meanwhile"}
        << QStringList{"k=k", "old/", "old/.hidden=h", "old/a.txt=edited meanwhile"} << 2 << 2 << keptSome;
    QTest::newRow("a new file stays, with the folders above it")
        << QStringList{} << QStringList{"R/old/sub/new.txt=new"}
        << QStringList{"k=k", "old/", "old/.hidden=h", "old/sub/", "old/sub/new.txt=new"} << 2 << 2 << unlisted;
    QTest::newRow("an edit and a new file: only the untouched file goes")
        << QStringList{} << QStringList{"R/old/a.txt=edited meanwhile", "R/old/sub/new.txt=new"}
        << QStringList{"k=k", "old/", "old/.hidden=h", "old/a.txt=edited meanwhile", "old/sub/", "old/sub/new.txt=new"}
        << 1 << 3 << keptSome;
    QTest::newRow("a file that became a folder stays")
        << QStringList{"R/old/sub/b.txt"} << QStringList{"R/old/sub/b.txt/inner=i"}
        << QStringList{"k=k", "old/", "old/.hidden=h", "old/sub/", "old/sub/b.txt/", "old/sub/b.txt/inner=i"} << 1
        << 3 << keptSome;
    QTest::newRow("a renamed file stays under its new name; its old row finds nothing")
        << QStringList{"R/old/a.txt"} << QStringList{"R/old/c.txt=a"}
        << QStringList{"k=k", "old/", "old/.hidden=h", "old/c.txt=a"} << 2 << 2 << unlisted;
    QTest::newRow("a hidden entry, which no analysis lists, keeps its folder")
        << QStringList{} << QStringList{"R/old/sub/.cache=c"}
        << QStringList{"k=k", "old/", "old/.hidden=h", "old/sub/", "old/sub/.cache=c"} << 2 << 2 << unlisted;
}

// A folder planned for deletion is checked whole when its step runs: where anything below it
// changed, appeared or was never listed, its step removes nothing and says why, and each row below
// goes or stays by its own step, which says what became of its entry.
void FolderSyncTest::aFolderKeepsWhatChangedSinceTheAnalysis()
{
    QFETCH(QStringList, removed);
    QFETCH(QStringList, written);
    QFETCH(QStringList, after);
    QFETCH(int, succeeded);
    QFETCH(int, failed);
    QFETCH(QString, folderReason);

    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/k=k", "R/k=k", "R/old/a.txt=a", "R/old/sub/b.txt=b", "R/old/.hidden=h"}));
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    QCOMPARE(runnableSteps(plan).size(), 4);
    for (const QString& entry : removed)
        QVERIFY(QFile::remove(dir.filePath(entry)));
    QVERIFY(buildTree(dir.path(), written));

    const SyncRunOutcome outcome =
        runSyncPlan(plan, SyncDirection::LeftToRight, runnableSteps(plan), dir.filePath("L"), dir.filePath("R"), nullptr, nullptr);
    QCOMPARE(treeState(dir.filePath("R")), after);
    QCOMPARE(outcome.succeeded, succeeded);
    QCOMPARE(outcome.failed, failed);
    QCOMPARE(outcome.steps.size(), 4);
    QCOMPARE(plan.at(outcome.steps.first().index).name, QStringLiteral("old"));
    QCOMPARE(outcome.steps.first().reason, folderReason);
}

void FolderSyncTest::namesThatAreNotUtf8AreSynced()
{
    QTemporaryDir dir;
    const QByteArray root = fileSystemBytes(dir.path());
    // Latin-1 bytes (0xE9) and a stray 0xFF: neither is UTF-8.
    QVERIFY(buildByteTree(root, {"L/caf\xE9.txt=new@5000", "L/n\xE9w/f\xFF.txt=f", "R/caf\xE9.txt=old",
                                 "R/gone\xFF.txt=g", "R/old\xFF/x.txt=x", "R/same.txt=s", "L/same.txt=s"}));
    SyncTool tool;
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QCOMPARE(tool.status(), QStringLiteral("Copy right: 3 | Copy left: 0 | Delete: 3 | Skip: 0 | Total: 6"));
    QVERIFY(tool.sync());
    QVERIFY2(tool.failures() == 0, qPrintable(tool.log()));
    QCOMPARE(byteTreeState(dir.filePath("R")),
             (QStringList{"caf\\xE9.txt=new", "n\\xE9w/", "n\\xE9w/f\\xFF.txt=f", "same.txt=s"}));
    // The log names them readably, and the second analysis finds nothing left.
    QVERIFY2(tool.log().contains(QString::fromUtf8("→ caf\\xE9.txt")), qPrintable(tool.log()));
    QVERIFY(tool.log().contains(QLatin1String("Deleted on right: old\\xFF")));
    QCOMPARE(tool.tree()->topLevelItemCount(), 0);
    // QTemporaryDir cannot remove what it cannot name.
    QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()}), 0);
}

// The tool runs its plan only in the folders it analysed: a root that is a link pointed
// elsewhere since fails every step with the reason, and the tree it now leads to is untouched.
void FolderSyncTest::aRootPointedElsewhereFailsTheRun()
{
    QTemporaryDir dir;
    const QStringList right{"R1/a.txt=old", "R1/gone.txt=g"};
    QVERIFY(buildTree(dir.path(), {"L/a.txt=new@5000"}));
    QVERIFY(buildTree(dir.path(), right));
    QVERIFY(buildTree(dir.path(), {"R2/a.txt=old", "R2/gone.txt=g"}));
    QVERIFY(QFile::link(dir.filePath("R1"), dir.filePath("R")));
    SyncTool tool;
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QVERIFY(QFile::remove(dir.filePath("R")));
    QVERIFY(QFile::link(dir.filePath("R2"), dir.filePath("R")));
    QVERIFY(tool.sync());
    QVERIFY2(tool.failures() == 2, qPrintable(tool.log()));
    QVERIFY2(tool.log().contains(QStringLiteral("is no longer the folder that was analysed")), qPrintable(tool.log()));
    QCOMPARE(treeState(dir.filePath("R2")), (QStringList{"a.txt=old", "gone.txt=g"}));
}

// A name with line ends is synced like any other, and its plan row and log lines stay one line
// each, the line ends shown as the folder tree shows bytes that are not UTF-8.
void FolderSyncTest::namesWithLineEndsStayOnOneLine()
{
    QTemporaryDir dir;
    QVERIFY(buildByteTree(fileSystemBytes(dir.path()), {"L/two\nlines.txt=n@5000", "R/gone\r\n.txt=g", "L/k=k", "R/k=k"}));
    SyncTool tool;
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QStringList rows;
    for (int row = 0; row < tool.tree()->topLevelItemCount(); ++row)
        rows << tool.tree()->topLevelItem(row)->text(0);
    rows.sort();
    QCOMPARE(rows, (QStringList{"gone\\x0D\\x0A.txt", "two\\x0Alines.txt"}));
    QVERIFY(tool.sync());
    QVERIFY2(tool.failures() == 0, qPrintable(tool.log()));
    QCOMPARE(readTestFile(dir.filePath("R/two\nlines.txt")), QByteArray("n"));
    const QStringList lines = tool.log().split(QLatin1Char('\n'));
    QVERIFY2(lines.filter(QString::fromUtf8("→ two\\x0Alines.txt")).size() == 1, qPrintable(tool.log()));
    QVERIFY2(lines.filter(QStringLiteral("Deleted on right: gone\\x0D\\x0A.txt")).size() == 1, qPrintable(tool.log()));
}

// Roots given relative to the current folder reach the same entries as absolute ones, whatever
// bytes their names hold.
void FolderSyncTest::relativeRootsKeepNamesThatAreNotUtf8()
{
    QTemporaryDir dir;
    const QByteArray root = fileSystemBytes(dir.path());
    QVERIFY(buildByteTree(root, {"L/caf\xE9.txt=new@5000", "L/n\xE9w/f\xFF.txt=f", "R/caf\xE9.txt=old",
                                 "R/old\xFF/x.txt=x"}));
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QList<SyncPlanItem> plan =
        buildSyncPlan(compareFolderTree(QStringLiteral("L"), QStringLiteral("R"), QString(), CompareMethod::Rules, nullptr, 0, {}),
                      SyncDirection::LeftToRight);
    const SyncRunOutcome outcome =
        runSyncPlan(plan, SyncDirection::LeftToRight, runnableSteps(plan), QStringLiteral("L"), QStringLiteral("R"), nullptr, nullptr);
    QVERIFY(QDir::setCurrent(current));
    QCOMPARE(outcome.failed, 0);
    QCOMPARE(byteTreeState(dir.filePath("R")), (QStringList{"caf\\xE9.txt=new", "n\\xE9w/", "n\\xE9w/f\\xFF.txt=f"}));
    QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()}), 0);
}

void FolderSyncTest::createdFoldersTakeTheirSourceTime()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/n/g.txt", "L/n/deep/f.txt@4000", "L/n/@3000", "L/n/deep/@7000",
                                   "L/e/@-9000", "R/"}));
    SyncTool tool;
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QVERIFY(tool.sync());
    QCOMPARE(tool.failures(), 0);
    for (const char* folder : {"n", "n/deep", "e"}) {
        const struct timespec source = folderTime(dir.filePath(QStringLiteral("L/") + QLatin1String(folder)));
        const struct timespec copy = folderTime(dir.filePath(QStringLiteral("R/") + QLatin1String(folder)));
        QVERIFY2(source.tv_sec == copy.tv_sec && source.tv_nsec == copy.tv_nsec, folder);
    }
    QCOMPARE(tool.tree()->topLevelItemCount(), 0);
}

void FolderSyncTest::stepsReachTheLogAsTheRunGoes()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/b.txt", "L/c.txt", "R/a-gone.txt"}));
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    QCOMPARE(plan.size(), 3);
    // The first settled step is handed over while the run goes on: stopping the run there leaves
    // the later steps undone, which the run hands over as such when it ends.
    CancelFlag cancel(false);
    QList<QList<SyncStepOutcome>> batches;
    const SyncRunOutcome outcome =
        runSyncPlan(plan, SyncDirection::LeftToRight, runnableSteps(plan), dir.filePath("L"), dir.filePath("R"), &cancel, nullptr,
                    [&](const QList<SyncStepOutcome>& steps) {
                        batches << steps;
                        cancel.store(true);
                    });
    QVERIFY(outcome.cancelled);
    QCOMPARE(batches.size(), 2);
    QCOMPARE(batches.at(0).size(), 1);
    QCOMPARE(plan.at(batches.at(0).at(0).index).name, QStringLiteral("a-gone.txt"));
    QVERIFY(batches.at(0).at(0).ok);
    // The rest come last, as not done.
    QCOMPARE(batches.at(1).size(), 2);
    for (const SyncStepOutcome& step : batches.at(1))
        QVERIFY(step.notDone && !step.ok);
    QCOMPARE(treeState(dir.filePath("R")), QStringList());
}

void FolderSyncTest::manyCopiesInBatchesSettleInPlanOrder()
{
    // More copies than one batch holds, with failures among them; every step is handed over once,
    // in plan order, with the outcome the run reports.
    QTemporaryDir dir;
    QStringList lines{"R/"};
    for (int i = 0; i < 450; ++i)
        lines << QStringLiteral("L/f%1.txt=%1").arg(i, 3, 10, QLatin1Char('0'));
    lines << QStringLiteral("R/f100.txt=old@2000") << QStringLiteral("R/zz.txt=z");
    QVERIFY(buildTree(dir.path(), lines));
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    // Made to fail between the analysis and the run: a vanished source, a target edited meanwhile.
    QVERIFY(QFile::remove(dir.filePath("L/f007.txt")));
    QVERIFY(writeFileContent(dir.filePath("R/f100.txt"), "edited"));
    QList<SyncStepOutcome> handed;
    const SyncRunOutcome outcome =
        runSyncPlan(plan, SyncDirection::LeftToRight, runnableSteps(plan), dir.filePath("L"), dir.filePath("R"), nullptr, nullptr,
                    [&](const QList<SyncStepOutcome>& steps) { handed << steps; });
    QCOMPARE(outcome.failed, 2);
    QCOMPARE(outcome.succeeded, 449);
    QCOMPARE(handed.size(), outcome.steps.size());
    for (int i = 0; i < handed.size(); ++i) {
        QCOMPARE(handed.at(i).index, i);
        QCOMPARE(handed.at(i).ok, outcome.steps.at(i).ok);
        QCOMPARE(handed.at(i).reason, outcome.steps.at(i).reason);
        const QString name = plan.at(i).name;
        QCOMPARE(handed.at(i).ok, name != QLatin1String("f007.txt") && name != QLatin1String("f100.txt"));
    }
    QCOMPARE(readTestFile(dir.filePath("R/f449.txt")), QByteArray("449"));
    QCOMPARE(readTestFile(dir.filePath("R/f100.txt")), QByteArray("edited"));
    QVERIFY(!QFileInfo::exists(dir.filePath("R/zz.txt")));
}

// A link inside a root is one entry, as rsync -a --delete sees it: the sync leaves each tree as
// `rsync -a --delete L/ R/` (left to right) or `R/ L/` (right to left) does, and the folder behind
// the link, outside both roots, keeps what it held. The expected trees are what rsync left.
void FolderSyncTest::aLinkIsAnEntryOfItsOwn_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    const QStringList outside{"outside/", "outside/sub/", "outside/sub/p.txt=p"};
    const QStringList linked = QStringList{"L/", "L/dlink->../outside", "R/", "R/dlink->../outside"} + outside;
    const QStringList folders = QStringList{"L/", "L/dlink/", "L/dlink/k.txt=k", "R/", "R/dlink/", "R/dlink/k.txt=k"} + outside;
    const QStringList none = QStringList{"L/", "R/"} + outside;
    const QStringList source{"outside/sub/p.txt=p"};
    QTest::newRow("link on the left meets a folder, left to right: the folder becomes the link")
        << int(SyncDirection::LeftToRight) << source + QStringList{"L/dlink->../outside", "R/dlink/k.txt=k"} << linked;
    QTest::newRow("link on the left meets a folder, right to left: the link becomes the folder")
        << int(SyncDirection::RightToLeft) << source + QStringList{"L/dlink->../outside", "R/dlink/k.txt=k"} << folders;
    QTest::newRow("link on the right meets a folder, left to right: the link becomes the folder")
        << int(SyncDirection::LeftToRight) << source + QStringList{"R/dlink->../outside", "L/dlink/k.txt=k"} << folders;
    QTest::newRow("link on the right meets a folder, right to left: the folder becomes the link")
        << int(SyncDirection::RightToLeft) << source + QStringList{"R/dlink->../outside", "L/dlink/k.txt=k"} << linked;
    QTest::newRow("link on the left only, left to right: copied as a link")
        << int(SyncDirection::LeftToRight) << source + QStringList{"L/dlink->../outside", "R/"} << linked;
    QTest::newRow("link on the left only, right to left: the link alone is deleted")
        << int(SyncDirection::RightToLeft) << source + QStringList{"L/dlink->../outside", "R/"} << none;
    QTest::newRow("link on the right only, left to right: the link alone is deleted")
        << int(SyncDirection::LeftToRight) << source + QStringList{"R/dlink->../outside", "L/"} << none;
    QTest::newRow("link on the right only, right to left: copied as a link")
        << int(SyncDirection::RightToLeft) << source + QStringList{"R/dlink->../outside", "L/"} << linked;
    QTest::newRow("a file copied over a link to a file replaces the link")
        << int(SyncDirection::RightToLeft) << source + QStringList{"L/f.txt->../outside/sub/p.txt", "R/f.txt=mine"}
        << QStringList{"L/", "L/f.txt=mine", "R/", "R/f.txt=mine"} + outside;
    QTest::newRow("a link to a file copied over a file")
        << int(SyncDirection::LeftToRight) << source + QStringList{"L/f.txt->../outside/sub/p.txt", "R/f.txt=mine"}
        << QStringList{"L/", "L/f.txt->../outside/sub/p.txt", "R/", "R/f.txt->../outside/sub/p.txt"} + outside;
}

void FolderSyncTest::aLinkIsAnEntryOfItsOwn()
{
    QFETCH(int, direction);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), before));
    SyncTool tool;
    tool.directionCombo()->setCurrentIndex(direction);
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QVERIFY(tool.sync());
    QCOMPARE(byteTreeState(dir.path()), after);
    QVERIFY2(tool.failures() == 0, qPrintable(tool.log()));
    // The log tells the link's own step and nothing below it.
    QVERIFY2(!tool.log().contains(QLatin1String("dlink/")), qPrintable(tool.log()));
    QVERIFY2(tool.tree()->topLevelItemCount() == 0, qPrintable(tool.log()));
}

// Rows that describe what lies behind a link never run: the compare lists none, a plan made of
// such rows anyway keeps them at Skip and marks them, and a run handed them (the link's own row
// set to Skip) writes and deletes nothing there and says why, while the folder behind the link
// stays as it was.
void FolderSyncTest::nothingRunsBehindALink()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"outside/sub/p.txt=p", "L/dlink->../outside", "R/k.txt=k"}));
    for (const SyncDirection direction : {SyncDirection::LeftToRight, SyncDirection::RightToLeft}) {
        QList<FolderDiffItem> rows =
            compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {});
        QCOMPARE(rows.constFirst().name, QStringLiteral("dlink"));
        // What the link leads to, as rows below it.
        const QList<FolderDiffItem> behind = compareFolderTree(dir.filePath("outside"), dir.filePath("none"),
                                                               QStringLiteral("dlink"), CompareMethod::Rules, nullptr, 0, {});
        QCOMPARE(behind.size(), 2);
        for (qsizetype i = 0; i < behind.size(); ++i)
            rows.insert(1 + i, behind.at(i));
        QList<SyncPlanItem> plan = buildSyncPlan(rows, direction);
        QList<int> indices;
        for (int i = 0; i < plan.size(); ++i) {
            SyncPlanItem& item = plan[i];
            if (item.name == QLatin1String("dlink")) {
                QVERIFY(item.isLink[Side::Left]);
                item.action = SyncAction::Skip;
                continue;
            }
            if (item.name.startsWith(QLatin1String("dlink/"))) {
                QCOMPARE(item.insideLink, QStringLiteral("dlink"));
                QCOMPARE(int(item.action), int(SyncAction::Skip));
                item.action = direction == SyncDirection::LeftToRight ? SyncAction::CopyToRight : SyncAction::DeleteLeft;
            }
            if (item.action != SyncAction::Skip)
                indices << i;
        }
        const SyncRunOutcome outcome =
            runSyncPlan(plan, direction, indices, dir.filePath("L"), dir.filePath("R"), nullptr, nullptr);
        QCOMPARE(byteTreeState(dir.filePath("outside")), (QStringList{"sub/", "sub/p.txt=p"}));
        QCOMPARE(byteTreeState(dir.filePath("L")), QStringList{"dlink->../outside"});
        for (const SyncStepOutcome& step : outcome.steps) {
            const QString& name = plan.at(step.index).name;
            QCOMPARE(step.ok, !name.startsWith(QLatin1String("dlink/")));
            if (!step.ok)
                QVERIFY2(step.reason.contains(QLatin1String("link dlink")), qPrintable(step.reason));
        }
    }
    // Nothing from behind the link reached the right side (its own k.txt went left to right).
    QCOMPARE(byteTreeState(dir.filePath("R")), QStringList{});
    QVERIFY(buildTree(dir.path(), {"R/k.txt=k"}));

    // The list shows the link as one entry.
    SyncTool tool;
    tool.directionCombo()->setCurrentIndex(int(SyncDirection::RightToLeft));
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QStringList actions;
    for (int row = 0; row < tool.tree()->topLevelItemCount(); ++row)
        actions << tool.tree()->topLevelItem(row)->text(0) + QLatin1Char(' ') + tool.tree()->topLevelItem(row)->text(1);
    QCOMPARE(actions, (QStringList{QString::fromUtf8("dlink × Delete left"), QString::fromUtf8("k.txt ← Copy to left")}));
    QVERIFY(tool.sync());
    QVERIFY2(tool.log().contains(QString::fromUtf8("× Deleted on left: dlink")), qPrintable(tool.log()));
    QVERIFY2(!tool.log().contains(QLatin1String("dlink/")), qPrintable(tool.log()));
    QCOMPARE(tool.failures(), 0);
    QCOMPARE(byteTreeState(dir.filePath("outside")), (QStringList{"sub/", "sub/p.txt=p"}));
}

// Every sync direction brings a folder that exists on one side only as rsync brings it: every
// entry, dot-named ones and links that lead nowhere included, with modes, special bits, times to
// the nanosecond, holes, extended attributes and hard links. A pipe is named as not copied.
void FolderSyncTest::aNewFolderArrivesAsRsyncBringsIt_data()
{
    QTest::addColumn<SyncDirection>("direction");
    QTest::addColumn<TreeFeature>("feature");
    for (const auto& [direction, value] : kDirections) {
        for (const auto& [name, feature] : kTreeFeatures)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(direction, name))) << value << feature;
    }
}

void FolderSyncTest::aNewFolderArrivesAsRsyncBringsIt()
{
    QFETCH(SyncDirection, direction);
    QFETCH(TreeFeature, feature);
    if (!canBuildFeatureTree(feature))
        QSKIP("Only root may give a file to another account");
    QTemporaryDir dir;
    const QString left = dir.filePath("L");
    const QString right = dir.filePath("R");
    QVERIFY(QDir().mkpath(left) && QDir().mkpath(right));
    const bool toLeft = direction == SyncDirection::RightToLeft;
    const QString from = (toLeft ? right : left) + "/new";
    const QString to = (toLeft ? left : right) + "/new";
    QVERIFY(buildFeatureTree(from, feature));
    QVERIFY(rsyncReference(from, dir.filePath("ref")));
    const QList<SyncPlanItem> plan =
        buildSyncPlan(compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {}), direction);
    const SyncRunOutcome outcome = runSyncPlan(plan, direction, runnableSteps(plan), left, right, nullptr, nullptr);
    QCOMPARE(outcome.failed, 0);
    QCOMPARE(describeTree(to), describeTree(dir.filePath("ref")));
    if (feature == TreeFeature::SpecialFile)
        QCOMPARE(outcome.notes.specialLeft.value(from), QStringList({"pipe"}));
    else
        QVERIFY(outcome.notes.isEmpty());
}

// What the listing left out of a folder present on both sides is left as it is, and the run says
// how much and where, also in its closing lines.
void FolderSyncTest::hiddenEntriesLeftInAFolderThatWasThereAreCounted()
{
    QTemporaryDir dir;
    const QString left = dir.filePath("L");
    const QString right = dir.filePath("R");
    QVERIFY(buildTree(left, {"docs/a.txt=new", "docs/.env=e", "docs/.git/config=c"}));
    QVERIFY(buildTree(right, {"docs/"}));
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    const SyncRunOutcome outcome = runSyncPlan(plan, SyncDirection::LeftToRight, runnableSteps(plan), left, right, nullptr, nullptr);
    QCOMPARE(outcome.failed, 0);
    QCOMPARE(treeState(right), QStringList({"docs/", "docs/a.txt=new"}));
    QCOMPARE(outcome.notes.hiddenLeft, (QMap<QString, int>{{left + "/docs", 2}}));
    QVERIFY2(outcome.notes.lines().join('\n').contains(QLatin1String("2 hidden entries were left as they are")),
             qPrintable(outcome.notes.lines().join('\n')));
}

// A sync brings a link that leads nowhere or to itself into a folder present on both sides as
// rsync -a does: as a link, with its own time, whether the run writes
// anything else into that folder (an older file there) or not (the run's one other step leaves it),
// down in the tree as at the root. The folder's own line is left out, as the sync keeps the time
// of a folder that was there.
void FolderSyncTest::linksThatLeadNowhereReachAFolderThatWasThereAsRsyncBringsThem_data()
{
    QTest::addColumn<SyncDirection>("direction");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("writtenInto");
    for (const auto& [name, direction] : kDirections) {
        QTest::newRow(qPrintable(QStringLiteral("%1: a folder written into").arg(name)))
            << direction << QStringLiteral("/docs") << true;
        QTest::newRow(qPrintable(QStringLiteral("%1: a folder nothing else goes into").arg(name)))
            << direction << QStringLiteral("/docs") << false;
        QTest::newRow(qPrintable(QStringLiteral("%1: the root, nothing else going into it").arg(name)))
            << direction << QString() << false;
    }
}

void FolderSyncTest::linksThatLeadNowhereReachAFolderThatWasThereAsRsyncBringsThem()
{
    QFETCH(SyncDirection, direction);
    QFETCH(QString, folder);
    QFETCH(bool, writtenInto);
    QTemporaryDir dir;
    const QString left = dir.filePath("L");
    const QString right = dir.filePath("R");
    const bool toLeft = direction == SyncDirection::RightToLeft;
    const bool oneWay = toLeft || direction == SyncDirection::LeftToRight;
    const QString toRoot = toLeft ? left : right;
    const QString from = (toLeft ? right : left) + folder;
    const QString to = toRoot + folder;
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(left) && QDir().mkpath(right));
    QVERIFY(buildFeatureTree(from, TreeFeature::DanglingLink));
    QVERIFY(buildTree(to, {writtenInto ? "plain.txt=old" : "plain.txt=plain"}));
    // The run has a step in any case, at the root, which leaves the root of `to` as it is: a file
    // there alone is deleted (one way) or copied to the other side (both ways).
    QVERIFY(buildTree(toRoot, {"extra.txt=x"}));
    const QByteArray source = QFile::encodeName(from + "/plain.txt");
    const QByteArray target = QFile::encodeName(to + "/plain.txt");
    struct stat plain = {};
    QCOMPARE(::stat(source.constData(), &plain), 0);
    const struct timespec older[2] = {{1600000000, 0}, {1600000000, 0}};
    const struct timespec same[2] = {plain.st_atim, plain.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, target.constData(), writtenInto ? older : same, 0), 0);
    QVERIFY(rsyncReference(from, dir.filePath("ref")));
    const QList<SyncPlanItem> plan =
        buildSyncPlan(compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {}), direction);
    const SyncRunOutcome outcome = runSyncPlan(plan, direction, runnableSteps(plan), left, right, nullptr, nullptr);
    QCOMPARE(outcome.failed, 0);
    QStringList arrived = describeTree(to).mid(1);
    if (!oneWay)
        arrived.removeIf([](const QString& line) { return line.startsWith(QLatin1String("extra.txt")); });
    QCOMPARE(arrived, describeTree(dir.filePath("ref")).mid(1));
    QVERIFY(outcome.notes.isEmpty());
}

// What rsync -a (--delete with `withDelete`) makes of `to` from `from`, made at `reference`.
static bool rsyncOnto(const QString& from, const QString& to, bool withDelete, const QString& reference)
{
    if (!rsyncReference(to, reference))
        return false;
    QProcess rsync;
    QStringList arguments{QStringLiteral("-a")};
    if (withDelete)
        arguments << QStringLiteral("--delete");
    rsync.start(QStringLiteral("rsync"), arguments << from + QLatin1Char('/') << reference);
    return rsync.waitForFinished(60000) && rsync.exitStatus() == QProcess::NormalExit && rsync.exitCode() == 0;
}

static QStringList linkLines(const QStringList& lines)
{
    QStringList links;
    for (const QString& line : lines) {
        if (line.contains(QLatin1String(" link=")))
            links << line;
    }
    return links;
}

// A link that leads nowhere (or round to itself) is an entry like any link: planned, copied as a
// link with its own time, replacing or replaced by what stands under its name, and removed as an
// extra entry, each by a step of its own, as rsync -a (--delete one way) does, also when nothing
// else is to be done.
void FolderSyncTest::linksThatLeadNowhereAreSyncedAsRsyncSyncsThem_data()
{
    QTest::addColumn<SyncDirection>("direction");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<bool>("toRight");
    QTest::newRow("left to right: one-sided, nothing else to do")
        << SyncDirection::LeftToRight << QStringList{"b->nowhere", "loop->loop"} << QStringList{"f"} << true;
    QTest::newRow("update newer: one-sided, nothing else to do")
        << SyncDirection::UpdateNewer << QStringList{"b->nowhere"} << QStringList{} << true;
    QTest::newRow("mirror sync: one-sided on the right")
        << SyncDirection::MirrorSync << QStringList{} << QStringList{"b->nowhere"} << false;
    QTest::newRow("left to right: an extra one on the target goes")
        << SyncDirection::LeftToRight << QStringList{"f"} << QStringList{"f", "x->nowhere", "d/y->y"} << true;
    QTest::newRow("right to left: an extra one on the target goes")
        << SyncDirection::RightToLeft << QStringList{"x->nowhere", "d/f"} << QStringList{"d/f"} << false;
    QTest::newRow("left to right: one of another text is replaced")
        << SyncDirection::LeftToRight << QStringList{"b->nowhere"} << QStringList{"b->elsewhere"} << true;
    QTest::newRow("left to right: a file and a link that leads nowhere replace each other")
        << SyncDirection::LeftToRight << QStringList{"b->nowhere", "c=data"} << QStringList{"b=data", "c->nowhere"}
        << true;
    QTest::newRow("update newer: into a folder that was there and a folder made")
        << SyncDirection::UpdateNewer << QStringList{"d/b->nowhere", "n/c->c"} << QStringList{"d/"} << true;
}

void FolderSyncTest::linksThatLeadNowhereAreSyncedAsRsyncSyncsThem()
{
    QFETCH(SyncDirection, direction);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(bool, toRight);
    QTemporaryDir dir;
    const QString leftRoot = dir.filePath("L");
    const QString rightRoot = dir.filePath("R");
    QVERIFY(buildTree(leftRoot, left) && buildTree(rightRoot, right));
    // Links made within one second are the same age to rsync, which then leaves the time of a
    // link it makes: the links are given an older time of their own.
    const struct timespec old[2] = {{1600000000, 123456789}, {1600000000, 123456789}};
    for (const QString& line : left + right) {
        if (!line.contains(QLatin1String("->")))
            continue;
        const QString name = line.section(QLatin1String("->"), 0, 0);
        for (const QString& root : {leftRoot, rightRoot}) {
            const QByteArray path = QFile::encodeName(root + QLatin1Char('/') + name);
            struct stat own;
            if (::lstat(path.constData(), &own) == 0)
                QCOMPARE(::utimensat(AT_FDCWD, path.constData(), old, AT_SYMLINK_NOFOLLOW), 0);
        }
    }
    const QString from = toRight ? leftRoot : rightRoot;
    const QString to = toRight ? rightRoot : leftRoot;
    const bool oneWay = direction == SyncDirection::LeftToRight || direction == SyncDirection::RightToLeft;
    QVERIFY(rsyncOnto(from, to, oneWay, dir.filePath("ref")));
    const QList<SyncPlanItem> plan =
        buildSyncPlan(compareFolderTree(leftRoot, rightRoot, QString(), CompareMethod::Rules, nullptr, 0, {}), direction);
    const SyncRunOutcome outcome = runSyncPlan(plan, direction, runnableSteps(plan), leftRoot, rightRoot, nullptr, nullptr);
    QStringList reasons;
    QStringList stepNames;
    for (const SyncStepOutcome& step : outcome.steps) {
        stepNames << plan.at(step.index).name;
        if (!step.ok)
            reasons << plan.at(step.index).name + QLatin1String(": ") + step.reason;
    }
    QVERIFY2(outcome.failed == 0, qPrintable(reasons.join('\n')));
    // Each link is logged by its own step.
    for (const QString& line : left + right) {
        if (line.contains(QLatin1String("->")))
            QVERIFY2(stepNames.contains(line.section(QLatin1String("->"), 0, 0)), qPrintable(stepNames.join(' ')));
    }
    QCOMPARE(byteTreeState(to), byteTreeState(dir.filePath("ref")));
    QCOMPARE(linkLines(describeTree(to)), linkLines(describeTree(dir.filePath("ref"))));
    QVERIFY(outcome.notes.isEmpty());
}

// Makes at `path` the entry no listing shows named `kind`; why it cannot where it cannot.
static QString makeSpecialEntry(const QString& kind, const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(bytes.constData(), 0600) == 0 ? QString() : QStringLiteral("mkfifo failed");
    if (kind == QLatin1String("device"))
        return ::mknod(bytes.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? QString()
                                                                              : QStringLiteral("Only root makes a device");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (fd < 0 || size_t(bytes.size()) >= sizeof address.sun_path)
        return QStringLiteral("no socket");
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const bool bound = ::bind(fd, reinterpret_cast<const struct sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound ? QString() : QStringLiteral("no socket");
}

// A pipe, a socket or a device where a copy would go is named as what it is, and stays: the
// sync's step and the folder tab's copy both fail with that reason, whatever the copy brings.
void FolderSyncTest::anEntryNoListingShowsIsNamedInTheWay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source"); // a buildTree line for "b"
    QTest::addColumn<QString>("reason");
    const QList<QPair<const char*, const char*>> kinds{{"pipe", "A named pipe is in the way."},
                                                       {"socket", "A socket is in the way."},
                                                       {"device", "A device is in the way."}};
    const QList<QPair<const char*, const char*>> sources{{"a file", "b=data"},
                                                         {"a link that leads nowhere", "b->nowhere"},
                                                         {"a folder", "b/f"}};
    for (const auto& [kind, reason] : kinds) {
        for (const auto& [name, line] : sources)
            QTest::newRow(qPrintable(QStringLiteral("%1 in the way of %2").arg(kind, name))) << kind << line << reason;
    }
}

void FolderSyncTest::anEntryNoListingShowsIsNamedInTheWay()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString left = dir.filePath("L");
    const QString right = dir.filePath("R");
    QVERIFY(buildTree(left, {source}) && QDir().mkpath(right));
    const QString target = right + "/b";
    if (const QString refused = makeSpecialEntry(kind, target); !refused.isEmpty())
        QSKIP(qPrintable(refused));
    struct stat before;
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &before), 0);
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    const SyncRunOutcome outcome = runSyncPlan(plan, SyncDirection::LeftToRight, runnableSteps(plan), left, right, nullptr, nullptr);
    QStringList failed;
    for (const SyncStepOutcome& step : outcome.steps) {
        if (!step.ok)
            failed << plan.at(step.index).name + QLatin1String(": ") + step.reason;
    }
    // What lies below a folder in the way fails with it.
    QVERIFY(!failed.isEmpty());
    QCOMPARE(failed.first(), QStringLiteral("b: ") + reason);
    for (const QString& step : std::as_const(failed))
        QVERIFY2(step.startsWith(QLatin1String("b/")) || step == failed.first(), qPrintable(step));
    FileOperationRun run;
    QVERIFY(!copyPathRecursive(left + "/b", target, &run));
    QVERIFY2(run.reason.endsWith(reason), qPrintable(run.reason));
    struct stat after;
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
}

// A cancel inside a large file stops its copy there: the old target stays, no temporary file is
// left, and the run is cancelled.
void FolderSyncTest::aCancelStopsInsideALargeFile()
{
    QTemporaryDir dir;
    const QString left = dir.filePath("L");
    const QString right = dir.filePath("R");
    QVERIFY(buildTree(right, {"big.bin=old"}));
    QVERIFY(QDir().mkpath(left));
    QVERIFY(writeLargeFile(left + "/big.bin", 256));
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    CancelOnTemporary watch(right);
    const SyncRunOutcome outcome = runSyncPlan(plan, SyncDirection::LeftToRight, runnableSteps(plan), left, right, &watch.cancel, nullptr);
    QVERIFY(watch.stop());
    QVERIFY(outcome.cancelled);
    QCOMPARE(readTestFile(right + "/big.bin"), QByteArray("old"));
    QCOMPARE(temporariesIn(right), QStringList());
}

void FolderSyncTest::aCancelAfterACopyIsWrittenKeepsItsTarget_data()
{
    QTest::addColumn<QStringList>("right");
    QTest::newRow("a file to replace keeps its old content") << QStringList{"big.bin=old"};
    QTest::newRow("a new file does not arrive") << QStringList{"other.txt=o"};
}

// A cancel that comes once a file's copy is written, before it takes its target's place, still
// stops that step: the run says it was cancelled and that the step was not done (it did not
// fail), and the target is as it was.
void FolderSyncTest::aCancelAfterACopyIsWrittenKeepsItsTarget()
{
    QFETCH(QStringList, right);
    QTemporaryDir dir;
    const QString left = dir.filePath("L");
    const QString target = dir.filePath("R");
    QVERIFY(buildTree(left, {"big.bin=new content"}));
    QVERIFY(buildTree(target, right));
    const QStringList before = treeState(target);
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(left, target, QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
    QList<int> steps;
    for (int i = 0; i < plan.size(); ++i) {
        if (plan.at(i).name == QLatin1String("big.bin"))
            steps << i;
    }
    QCOMPARE(steps.size(), 1);
    CancelFlag cancel(false);
    // The run tells its progress once the step is through with its file, which then waits to
    // take its place: the cancel comes exactly then.
    RunProgress progress([&cancel](int) { cancel.store(true); });
    const SyncRunOutcome outcome =
        runSyncPlan(plan, SyncDirection::LeftToRight, steps, left, target, &cancel, &progress);
    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.succeeded, 0);
    QCOMPARE(outcome.failed, 0);
    QCOMPARE(treeState(target), before);
    QCOMPARE(temporariesIn(target), QStringList());
}

void FolderSyncTest::aTwoWaySyncLosesNothingWhateverTheKinds_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("leftNewer");
    for (const auto& [mode, direction] : {qMakePair("mirror", SyncDirection::MirrorSync),
                                          qMakePair("update newer", SyncDirection::UpdateNewer)}) {
        for (const auto& left : entrykinds::kKinds) {
            for (const auto& right : entrykinds::kKinds) {
                if (left.second.isEmpty() && right.second.isEmpty())
                    continue;
                for (const bool leftNewer : {true, false}) {
                    QTest::addRow("%s: %s against %s, the %s newer", mode, left.first, right.first,
                                  leftNewer ? "left" : "right")
                        << int(direction) << QString::fromLatin1(left.first) << QString::fromLatin1(right.first)
                        << leftNewer;
                }
            }
        }
    }
}

// A two-way sync copies what is newer but never lets an entry of one kind take the place of
// another's: such a pair is a conflict in the plan, and neither side is touched. Whatever the
// pair, every file is on some side after the run, in its newest version, and nothing was written
// through a link.
void FolderSyncTest::aTwoWaySyncLosesNothingWhateverTheKinds()
{
    QFETCH(int, direction);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, leftNewer);
    QTemporaryDir dir;
    QVERIFY(entrykinds::buildKindPair(dir.path(), left, right, leftNewer));
    const entrykinds::FileCensus before = entrykinds::FileCensus::of(dir.path());
    const QStringList outside = entrykinds::entryState(dir.filePath("out"));
    const PerSide<QStringList> sides{{entrykinds::entryState(dir.filePath("L")), entrykinds::entryState(dir.filePath("R"))}};

    const SyncDirection mode = SyncDirection(direction);
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {}), mode);
    const SyncRunOutcome outcome =
        runSyncPlan(plan, mode, runnableSteps(plan), dir.filePath("L"), dir.filePath("R"), nullptr, nullptr);

    QCOMPARE(entrykinds::FileCensus::lost(before, entrykinds::FileCensus::of(dir.path())), QStringList());
    QCOMPARE(entrykinds::entryState(dir.filePath("out")), outside);
    // The kinds a listing tells apart: a folder, a file and a link (of whatever target).
    const auto kindOf = [](const QString& kind) {
        return entrykinds::isFolderKind(kind)       ? 1
               : kind.startsWith(QLatin1String("a link to")) ? 2
               : kind == QLatin1String("a file")             ? 3
                                                             : 0;
    };
    if (kindOf(left) == 0 || kindOf(right) == 0 || kindOf(left) == kindOf(right))
        return;
    const auto row = std::find_if(plan.cbegin(), plan.cend(),
                                  [](const SyncPlanItem& item) { return item.name == entrykinds::kName; });
    QVERIFY(row != plan.cend());
    QVERIFY(row->action == SyncAction::Skip);
    QCOMPARE(outcome.succeeded + outcome.failed, 0);
    QCOMPARE(entrykinds::entryState(dir.filePath("L")), sides[Side::Left]);
    QCOMPARE(entrykinds::entryState(dir.filePath("R")), sides[Side::Right]);
}

// New lines show while the log is at its end; a user who scrolled up to read keeps the place.
void FolderSyncTest::theLogFollowsItsLastLineUnlessScrolledUp()
{
    SyncTool tool;
    tool.widget.resize(800, 600);
    auto* log = tool.widget.findChild<QTextEdit*>(QStringLiteral("syncLog"));
    QVERIFY(log);
    QScrollBar* bar = log->verticalScrollBar();
    FolderSyncController& controller = tool.probe.controller();
    // As a run's settled steps come: many lines at a time, a long log laid out bit by bit.
    for (int batch = 0; batch < 4; ++batch) {
        QStringList lines;
        for (int i = 0; i < 3000; ++i)
            lines << QStringLiteral("  ✗ Copy failed: line %1 of batch %2").arg(i).arg(batch);
        emit controller.logged(lines);
    }
    tool.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tool.widget));
    QVERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    emit controller.logged({QStringLiteral("one more line")});
    QCOMPARE(bar->value(), place);
}

// A pair a two-way sync leaves alone reads as a conflict in the plan, with its reason, and a
// plan of nothing else says so when asked to run.
void FolderSyncTest::aConflictIsShownAndToldWhenNothingRuns()
{
    QTemporaryDir dir;
    QVERIFY(buildTree(dir.path(), {"L/d=file@5000", "R/d/in.txt=i"}));
    SyncTool tool;
    tool.directionCombo()->setCurrentIndex(int(SyncDirection::UpdateNewer));
    QVERIFY(tool.analyse(dir.filePath("L"), dir.filePath("R")));
    QCOMPARE(tool.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = tool.tree()->topLevelItem(0);
    QCOMPARE(row->text(0), QStringLiteral("d"));
    QCOMPARE(row->text(1), QStringLiteral("⚠ Conflict"));
    QVERIFY2(row->toolTip(1).contains(QLatin1String("a file")) && row->toolTip(1).contains(QLatin1String("a folder")),
             qPrintable(row->toolTip(1)));
    tool.probe.syncNow();
    const QStringList lines = tool.log().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 2 && lines.at(lines.size() - 2).endsWith(QLatin1String("No sync actions to run."))
                 && lines.constLast().endsWith(QLatin1String("1 conflict is left alone.")),
             qPrintable(tool.log()));
    QCOMPARE(entrykinds::entryState(dir.filePath("R")), (QStringList{"/", "/d/", "/d/in.txt=i"}));
}

QTEST_MAIN(FolderSyncTest)
void FolderSyncTest::aSourceChangedWhileCopiedArrivesWholeOrNotAtAll_data()
{
    QTest::addColumn<SyncDirection>("direction");
    QTest::addColumn<int>("changes"); // how many of the file's copies the source changes under
    for (const auto& [name, direction] : kDirections) {
        QTest::newRow(qPrintable(QStringLiteral("%1: changed once").arg(name))) << direction << 1;
        QTest::newRow(qPrintable(QStringLiteral("%1: changes every time").arg(name))) << direction << INT_MAX;
    }
}

// A sync says done only of a whole file: a source written to while its bytes are copied is copied
// again, and one written to every time fails its step and keeps the old file, with no temporary
// file beside it, while the other steps go on.
void FolderSyncTest::aSourceChangedWhileCopiedArrivesWholeOrNotAtAll()
{
    QFETCH(SyncDirection, direction);
    QFETCH(int, changes);
    QTemporaryDir dir;
    const bool toLeft = direction == SyncDirection::RightToLeft;
    const QString source = dir.filePath(toLeft ? "R" : "L");
    const QString target = dir.filePath(toLeft ? "L" : "R");
    QVERIFY(buildTree(source, {"a.txt=a", "sub/b.txt=b", "z.txt=new@5000"}));
    QVERIFY(buildTree(target, {"z.txt=old"}));
    const QList<SyncPlanItem> plan = buildSyncPlan(
        compareFolderTree(dir.filePath("L"), dir.filePath("R"), QString(), CompareMethod::Rules, nullptr, 0, {}), direction);
    int changed = 0;
    SyncRunChecks checks;
    checks.afterContent = growUnderItsCopy(QStringLiteral("z.txt"), changes, &changed);
    const SyncRunOutcome outcome = runSyncPlan(plan, direction, runnableSteps(plan), dir.filePath("L"),
                                               dir.filePath("R"), nullptr, nullptr, {}, checks);
    QStringList failed;
    for (const SyncStepOutcome& step : outcome.steps) {
        if (!step.ok)
            failed << plan.at(step.index).name + QLatin1String(": ") + step.reason;
    }
    if (changes == 1) {
        QCOMPARE(failed, QStringList());
        QCOMPARE(treeState(target), QStringList({"a.txt=a", "sub/", "sub/b.txt=b", "z.txt=new!"}));
        return;
    }
    QCOMPARE(failed, QStringList{QStringLiteral("z.txt: ") + sourceChangedWhileCopied(source + "/z.txt")});
    QCOMPARE(treeState(target), QStringList({"a.txt=a", "sub/", "sub/b.txt=b", "z.txt=old"}));
}

#include "tst_foldersync.moc"
