// The folder compare's state and commands without a window: roots, runs, filters and the guard
// on changes, driven as the tab's views drive them.
#include "ControllerRuns.h"

#include "folder/FolderFixture.h"
#include "foldercompare/engine/FolderCompareController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sorted and with forward slashes, so that comparisons depend neither on the order of the rows nor
// on the platform's separator.
QStringList rowNames(const FolderCompareController& controller)
{
    QStringList names;
    for (const FolderDiffItem& row : controller.rows())
        names << QDir::fromNativeSeparators(row.name);
    names.sort();
    return names;
}

} // namespace

// The tests share two small trees that are made once and only read afterwards; tests that need
// other files build their own temporary folder. Each test makes its own controller, so roots, rows
// and settings do not carry over.
class FolderCompareControllerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString left;
    QString right;

    // Runs on the roots and waits for the run's end; false when it never ended.
    static bool run(FolderCompareController& controller,
                    FolderCompareController::RunKind kind = FolderCompareController::RunKind::Listing)
    {
        // The spy must exist before startRun, or an early end would be missed. wait() only notices
        // a signal that arrives while it waits, so the count catches a run that had already ended.
        QSignalSpy finished(&controller, &FolderCompareController::runFinished);
        // Binary is passed for listings too, but it does not decide their verdicts:
        // aRefreshAfterASaveDecidesByTheBasis expects rule results for basis 0 through this same
        // call.
        controller.startRun(kind, CompareMethod::Binary);
        return finished.wait(10000) || finished.count() == 1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        left = dir.filePath("l");
        right = dir.filePath("r");
        // The text after "=" is the file's contents and the number after "@" a time offset in
        // milliseconds. Together the trees give an equal pair, a different pair, one file on each
        // side alone and a folder with an equal file: six rows, which the tests below list by
        // name.
        QVERIFY(buildTree(left, {"same.txt=one", "changed.txt=aaa", "left.txt", "docs/inner.txt"}));
        QVERIFY(buildTree(right, {"same.txt=one", "changed.txt=bbbb@9000", "right.txt", "docs/inner.txt"}));
    }

    void rootsAreTakenOnlyWhenNew()
    {
        FolderCompareController controller;
        // One empty root is enough for a refusal, and the valid left root is not kept either.
        QVERIFY(!controller.takeRoots(left, QString()));
        QVERIFY(!controller.hasRoots());
        QVERIFY(controller.takeRoots(left, right));
        QCOMPARE(controller.root(Side::Left), left);
        QCOMPARE(controller.root(Side::Right), right);
        // The same pair again is not new and returns false, while the swapped pair below counts as
        // new.
        QVERIFY(!controller.takeRoots(left, right));
        QVERIFY(controller.takeRoots(right, left));
        QCOMPARE(controller.root(Side::Left), right);
    }

    // A listing holds the rows it found; while it runs the roots stay as they are.
    void aListingHoldsItsRows()
    {
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(left, right));
        QSignalSpy busy(&controller, &FolderCompareController::busyChanged);
        QSignalSpy finished(&controller, &FolderCompareController::runFinished);
        controller.startRun(FolderCompareController::RunKind::Listing, CompareMethod::Rules);
        // Busy is already set when startRun returns, before the event loop has run.
        QVERIFY(controller.isBusy());
        // An idle controller accepts a swapped pair, as rootsAreTakenOnlyWhenNew shows, so this
        // refusal comes from the running listing alone.
        QVERIFY(!controller.takeRoots(right, left));
        QVERIFY(finished.wait(10000));
        QVERIFY(!controller.isBusy());
        // One change when the run starts and one when it ends.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(finished.first().at(1).toBool(), false);
        QCOMPARE(rowNames(controller), (QStringList{"changed.txt", "docs", "docs/inner.txt", "left.txt",
                                                   "right.txt", "same.txt"}));
        const FolderTreeIndex layout = finished.first().at(0).value<FolderTreeIndex>();
        // Five of the six rows: docs/inner.txt lies below docs and is not at the top level.
        QCOMPARE(layout.topLevel.size(), 5);
        QCOMPARE(controller.runKind(), FolderCompareController::RunKind::Listing);
    }

    // A listing decides what the session's basis decides without reading, and a refresh after a
    // file is saved decides it again the same way: by the date and size rules every pair, by the
    // content methods all but pairs of one size, which wait for a content compare.
    void aRefreshAfterASaveDecidesByTheBasis_data()
    {
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("expected");
        // The product is 189,216,000,000 ms, far beyond a 32-bit int; starting with a qint64 makes
        // the whole multiplication 64 bits wide.
        const QString sixYearsLater = QStringLiteral("@%1").arg(qint64(6) * 365 * 24 * 3600 * 1000);
        // `saved` is the buildTree entry written on the right before the second run. byRules is
        // the result expected for basis 0, byContents the one for bases 1 and 2.
        struct Case {
            const char* name;
            int tolerance;
            QString saved;
            FolderItemStatus byRules;
            FolderItemStatus byContents;
        };
        // The left file is "aaa", so "bbb" has the same size but other contents. The rules still
        // say Same, as they do not read the files. With a tolerance of 2 seconds, 2900 ms is still
        // within and 3000 ms beyond, which fits a difference cut to whole seconds: 2 is allowed, 3
        // is not.
        const QList<Case> cases{
            {"same size, same time", 0, "f.txt=bbb", FolderItemStatus::Same, FolderItemStatus::NotCompared},
            {"same size, six years apart", 0, "f.txt=bbb" + sixYearsLater, FolderItemStatus::Different,
             FolderItemStatus::NotCompared},
            {"different size", 0, "f.txt=bbbbb", FolderItemStatus::Different, FolderItemStatus::Different},
            {"same size, times within the tolerance", 2, "f.txt=bbb@2900", FolderItemStatus::Same,
             FolderItemStatus::NotCompared},
            {"same size, times beyond the tolerance", 2, "f.txt=bbb@3000", FolderItemStatus::Different,
             FolderItemStatus::NotCompared},
        };
        for (int basis : {0, 1, 2}) {
            for (const Case& c : cases) {
                QTest::addRow("basis %d: %s", basis, c.name)
                    << basis << c.tolerance << c.saved << int(basis == 0 ? c.byRules : c.byContents);
            }
        }
    }
    void aRefreshAfterASaveDecidesByTheBasis()
    {
        QFETCH(int, basis);
        QFETCH(int, tolerance);
        QFETCH(QString, saved);
        QFETCH(int, expected);
        // A folder of its own, because the test overwrites a file and the shared trees must stay
        // as they are.
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString leftRoot = here.filePath("l");
        const QString rightRoot = here.filePath("r");
        QVERIFY(buildTree(leftRoot, {"d/f.txt=aaa"}));
        // Two bytes against three, so the first run finds Different under every basis. A Same or
        // NotCompared later on can then only come from the second run.
        QVERIFY(buildTree(rightRoot, {"d/f.txt=bb"}));
        FolderCompareController controller;
        // Starts from the controller's own settings, so that only the basis and the tolerance are
        // changed.
        FolderSessionSettings settings = controller.settings();
        settings.compareBasis = basis;
        settings.timeToleranceSec = tolerance;
        controller.setSettings(settings);
        QVERIFY(controller.takeRoots(leftRoot, rightRoot));
        const auto statusOf = [&controller](const QString& name) {
            for (const FolderDiffItem& row : controller.rows()) {
                if (QDir::fromNativeSeparators(row.name) == name)
                    return int(row.status);
            }
            // -1 means that no row has this name.
            return -1;
        };
        QVERIFY(run(controller));
        QCOMPARE(statusOf("d/f.txt"), int(FolderItemStatus::Different));
        // Written into the existing d, so it replaces f.txt. The next run uses the roots already
        // taken; takeRoots would return false for the same pair.
        QVERIFY(buildTree(rightRoot + "/d", {saved}));
        QVERIFY(run(controller));
        QCOMPARE(statusOf("d/f.txt"), expected);
        // f.txt is the only entry in d, so the folder takes over its status.
        QCOMPARE(statusOf("d"), expected);
    }

    // A stopped run never reports: a run started after it is the one whose rows arrive.
    void aStoppedRunNeverReports()
    {
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(left, right));
        QSignalSpy finished(&controller, &FolderCompareController::runFinished);
        controller.startRun(FolderCompareController::RunKind::ContentCompare, CompareMethod::Binary);
        controller.stopRun();
        // The controller is free at once, even if the stopped work is still winding down in the
        // background.
        QVERIFY(!controller.isBusy());
        // Without this wait a count of 0 would prove little, as a late report could still be on
        // its way.
        QVERIFY(waitForEveryRunToEnd());
        QCOMPARE(finished.count(), 0);
        QVERIFY(run(controller));
        // This spy has watched since before the stopped run, so a late report from that one would
        // make the count 2.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(controller.contentMethod(), CompareMethod::Binary);
    }

    // A long run tells how far it has come: entries (and for contents, bytes) done of those known,
    // never more done than known, never going back, and at its end all of them.
    void aRunCountsItsEntriesAndBytes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("listing") << int(FolderCompareController::RunKind::Listing);
        QTest::newRow("content compare") << int(FolderCompareController::RunKind::ContentCompare);
    }
    void aRunCountsItsEntriesAndBytes()
    {
        QFETCH(int, kind);
        // 20 folders with 30 files of 4096 bytes make 2,457,600 bytes on each side.
        constexpr int kFolders = 20;
        constexpr int kFilesPerFolder = 30;
        constexpr qint64 kFileBytes = 4096;
        QTemporaryDir large;
        QVERIFY(large.isValid());
        for (const char* side : {"l", "r"}) {
            for (int folder = 0; folder < kFolders; ++folder) {
                const QString path = large.filePath(QStringLiteral("%1/d%2").arg(QLatin1String(side)).arg(folder));
                QVERIFY(QDir().mkpath(path));
                for (int file = 0; file < kFilesPerFolder; ++file) {
                    QFile out(QStringLiteral("%1/f%2.bin").arg(path).arg(file));
                    QVERIFY(out.open(QIODevice::WriteOnly));
                    QByteArray bytes(kFileBytes, 'x');
                    // On the right, files 0, 7, 14, 21 and 28 of each folder differ in their first
                    // byte. All sizes are equal, so only reading can tell the pairs apart.
                    bytes[0] = (file % 7 == 0 && side[0] == 'r') ? 'y' : 'x';
                    QCOMPARE(out.write(bytes), kFileBytes);
                }
            }
        }
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(large.filePath("l"), large.filePath("r")));
        QSignalSpy counted(&controller, &FolderCompareController::runCounted);
        QVERIFY(run(controller, FolderCompareController::RunKind(kind)));

        QVERIFY(!counted.isEmpty());
        RunCounts::Figures before;
        for (const QList<QVariant>& signal : std::as_const(counted)) {
            const auto figures = signal.at(0).value<RunCounts::Figures>();
            QVERIFY(figures.entriesDone <= figures.entriesTotal);
            QVERIFY(figures.bytesDone <= figures.bytesTotal);
            // The totals may grow while the run goes on, but neither they nor the done figures may
            // fall from one signal to the next.
            QVERIFY(figures.entriesDone >= before.entriesDone && figures.entriesTotal >= before.entriesTotal);
            QVERIFY(figures.bytesDone >= before.bytesDone && figures.bytesTotal >= before.bytesTotal);
            before = figures;
        }
        const qint64 rows = controller.rows().size();
        // Folders are rows too: 20 * (30 + 1) = 620.
        QCOMPARE(rows, qint64(kFolders * (kFilesPerFolder + 1)));
        // Both sides count: 2 * 20 * 30 * 4096 = 4,915,200 bytes. Pairs that differ in their first
        // byte are included in full, so the figures still reach the total. A listing reads no
        // contents and stays at 0.
        const qint64 bytes = kind == int(FolderCompareController::RunKind::ContentCompare)
            ? 2 * kFolders * kFilesPerFolder * kFileBytes
            : 0;
        QCOMPARE(before, (RunCounts::Figures{rows, rows, bytes, bytes}));
    }

    void viewModesAndFilters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("nameFilter");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"changed.txt", "docs", "docs/inner.txt", "left.txt", "right.txt", "same.txt"};
        QTest::newRow("everything") << int(ShowMode::All) << "*.*" << all;
        // docs/inner.txt is equal and disappears, but its folder stays although nothing in it is
        // shown.
        QTest::newRow("differences keep folders")
            << int(ShowMode::Differences) << "*.*"
            << QStringList{"changed.txt", "docs", "left.txt", "right.txt"};
        QTest::newRow("identical keeps the folder holding one")
            << int(ShowMode::Identical) << "*.*"
            << QStringList{"docs", "docs/inner.txt", "same.txt"};
        // Only same.txt matches the pattern; docs stays without matching, while docs/inner.txt is
        // filtered out.
        QTest::newRow("name filter spares folders")
            << int(ShowMode::All) << "s*.txt" << QStringList{"docs", "same.txt"};
    }

    void viewModesAndFilters()
    {
        QFETCH(int, mode);
        QFETCH(QString, nameFilter);
        QFETCH(QStringList, shown);
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(left, right));
        // A listing leaves every pair undecided: the modes need the verdicts of a content compare.
        QVERIFY(run(controller, FolderCompareController::RunKind::ContentCompare));
        controller.setViewMode(ShowMode(mode));
        // An empty result means the filter was accepted; otherwise the test would go on with the
        // wrong filter.
        QVERIFY(controller.setNameFilter(nameFilter).isEmpty());
        QStringList visible;
        // rows() still contains the hidden rows, and rowVisible takes an index into that full
        // list.
        for (int row = 0; row < controller.rows().size(); ++row) {
            if (controller.rowVisible(row))
                visible << QDir::fromNativeSeparators(controller.rows().at(row).name);
        }
        visible.sort();
        // Joined into one string, so that a failure prints both lists in full.
        QCOMPARE(visible.join(","), shown.join(","));
    }

    // A change below a side locked read-only is refused with the path; the other side is free.
    void aReadOnlySideRefusesChanges()
    {
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(left, right));
        FolderSessionSettings settings;
        settings.readOnly[Side::Right] = true;
        // No run has taken place: the lock must work from the settings and the roots alone.
        controller.setSettings(settings);
        // An empty text means that the change is allowed. Only a path is passed, so the controller
        // has to find the side from the root above it.
        QVERIFY(controller.changeRefusal(left + "/left.txt").isEmpty());
        const QString refusal = controller.changeRefusal(right + "/right.txt");
        QVERIFY(refusal.contains("read-only"));
        QVERIFY(refusal.contains("right.txt"));
    }
};

// Runs with a QCoreApplication only, so the controller must not create widgets: Qt aborts when one
// is made without a QApplication.
QTEST_GUILESS_MAIN(FolderCompareControllerTest)
#include "tst_foldercomparecontroller.moc"
