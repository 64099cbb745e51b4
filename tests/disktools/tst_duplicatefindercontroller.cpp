// The duplicate tab's state without its widgets: the folder its field names, the searches and
// deletions it runs, what it says of them and what it asks before deleting.

#include "ControllerRuns.h"
#include "DuplicateFixtures.h"
#include "TestFiles.h"
#include "disktools/engine/DuplicateFinderController.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(DeletionPrompt::Kind)

namespace {

// One group of three copies and one of two; "other" shares the size of the first.
// A controller with an ear on what it tells the main window.
struct ListenedController {
    DuplicateFinderController controller;
    QSignalSpy titles{&controller, &DuplicateFinderController::tabTitleChanged};
    QSignalSpy finished{&controller, &DuplicateFinderController::comparisonFinished};
};

// The groups as the view would take them, with the copies named checked and the rest kept.
QList<CopiesToDelete> choices(const QList<DuplicateFinderGroup>& groups, const QString& root, const QStringList& checked)
{
    QList<CopiesToDelete> all;
    for (const DuplicateFinderGroup& group : groups) {
        CopiesToDelete copies;
        for (const QString& path : group.paths)
            (checked.contains(QDir(root).relativeFilePath(path)) ? copies.checked : copies.kept) << path;
        all << copies;
    }
    return all;
}

// Searches `folder` and waits for the outcome; false when it does not come.
bool searched(DuplicateFinderController& controller, const QString& folder)
{
    controller.setFolderText(folder);
    controller.startSearch();
    return QTest::qWaitFor([&controller] { return !controller.isBusy(); }, 10000);
}

} // namespace

class DuplicateFinderControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldNamingNoFolderIsRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("missing folder") << QStringLiteral("gone");
        QTest::newRow("a file") << QStringLiteral("a1");
    }

    void fieldNamingNoFolderIsRefused()
    {
        QFETCH(QString, field);
        QTemporaryDir dir;
        QVERIFY(makeGroups(dir));
        ListenedController listened;
        DuplicateFinderController& controller = listened.controller;
        QVERIFY(searched(controller, dir.path()));
        QCOMPARE(controller.groups().size(), 2);

        QSignalSpy groupsChanged(&controller, &DuplicateFinderController::groupsChanged);
        controller.setFolderText(field.isEmpty() || field.trimmed().isEmpty() ? field : dir.filePath(field));
        controller.startSearch();
        QVERIFY(!controller.isBusy());
        QCOMPARE(controller.statusText(), "Select a valid folder");
        // What the last search found stays, and may still be deleted from.
        QCOMPARE(groupsChanged.count(), 0);
        QCOMPARE(controller.groups().size(), 2);
        QVERIFY(controller.canDelete());
        QCOMPARE(listened.finished.count(), 1);
    }

    void searchReportsTheFolderItStartedOn()
    {
        QTemporaryDir dir;
        QVERIFY(makeGroups(dir));
        ListenedController listened;
        DuplicateFinderController& controller = listened.controller;
        controller.setFolderText(dir.path() + " ");
        QCOMPARE(controller.folder(), dir.path());
        controller.startSearch();
        QVERIFY(controller.isBusy());
        QVERIFY(!controller.canDelete());
        // An edit during the search does not rename what was searched.
        controller.setFolderText("/elsewhere");
        QTRY_VERIFY(!controller.isBusy());
        QCOMPARE(controller.statusText(), "6 files, 2 duplicate groups (5 files involved)");
        QVERIFY(controller.canDelete());
        QCOMPARE(controller.groups().first().paths.size(), 3);
        QCOMPARE(listened.titles.count(), 1);
        QCOMPARE(listened.titles.first().first().toString(), "Duplicates: " + QDir(dir.path()).dirName());
        QCOMPARE(listened.finished.count(), 1);
        QCOMPARE(listened.finished.first(), (QList<QVariant>{dir.path(), QString()}));
    }

    void newerSearchDropsTheStaleOne()
    {
        QTemporaryDir withGroups;
        QVERIFY(makeGroups(withGroups));
        QTemporaryDir without;
        QVERIFY(!writeTestFile(without, "single", "alone").isEmpty());
        ListenedController listened;
        DuplicateFinderController& controller = listened.controller;
        controller.setFolderText(withGroups.path());
        controller.startSearch();
        controller.setFolderText(without.path());
        controller.startSearch();
        QTRY_VERIFY(!controller.isBusy());
        // The first search's result, were it delivered late, would be in by the end of its thread.
        QVERIFY(waitForEveryRunToEnd());
        QCOMPARE(listened.finished.count(), 1);
        QCOMPARE(listened.finished.first().first().toString(), without.path());
        QVERIFY(controller.groups().isEmpty());
        QVERIFY(!controller.canDelete());
        QCOMPARE(controller.statusText(), "1 file, 0 duplicate groups (0 files involved)");
    }

    void cancelledSearchEndsQuietly()
    {
        // Enough equal bytes that the search is still reading when it is cancelled.
        QTemporaryDir dir;
        const QByteArray content(2 * 1024 * 1024, 'c');
        for (int i = 0; i < 24; ++i)
            QVERIFY(!writeTestFile(dir, QStringLiteral("copy%1").arg(i), content).isEmpty());
        ListenedController listened;
        DuplicateFinderController& controller = listened.controller;
        controller.setFolderText(dir.path());
        controller.startSearch();
        controller.cancel();
        QVERIFY(controller.isBusy());
        QTRY_VERIFY(!controller.isBusy());
        QVERIFY2(controller.statusText().startsWith("Cancelled. Scanned "), qPrintable(controller.statusText()));
        QCOMPARE(listened.titles.count() + listened.finished.count(), 0);
    }

    void deletionPrompt_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<DeletionPrompt::Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        QTest::newRow("every copy of a group checked")
            << QStringList{"b1", "a1", "sub/a2", "a3"} << DeletionPrompt::Kind::Refusal << "Delete"
            << "Keep at least one unchecked copy per group.";
        QTest::newRow("nothing checked")
            << QStringList() << DeletionPrompt::Kind::Hint << "Delete" << "Check copies to delete (keep one per group).";
        QTest::newRow("copies of both groups checked")
            << QStringList{"a1", "a3", "b1"} << DeletionPrompt::Kind::Confirmation << "Confirm delete"
            << "Permanently delete 3 file(s)?";
    }

    void deletionPrompt()
    {
        QFETCH(QStringList, checked);
        QFETCH(DeletionPrompt::Kind, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(makeGroups(dir));
        const DuplicateSearchResult found = findDuplicates(dir.path(), nullptr);
        const DeletionPrompt prompt = DuplicateFinderController::deletionPrompt(choices(found.groups, dir.path(), checked));
        QCOMPARE(prompt.kind, kind);
        QCOMPARE(prompt.title, title);
        QCOMPARE(prompt.text, text);
    }

    // The deletion marks are the controller's: they part each group's copies into those to delete
    // and those to keep, say when they change, and go with the groups they were set on, so that
    // a new search never inherits a mark by its place.
    void marksBelongToTheGroupsShown()
    {
        QTemporaryDir dir;
        QVERIFY(makeGroups(dir));
        DuplicateFinderController controller;
        QVERIFY(searched(controller, dir.path()));
        QSignalSpy changed(&controller, &DuplicateFinderController::markChanged);
        const QStringList marked{"a1", "b1", "sub/b2"};
        const QList<DuplicateFinderGroup> groups = controller.groups();
        for (int group = 0; group < groups.size(); ++group) {
            for (int copy = 0; copy < groups.at(group).paths.size(); ++copy) {
                if (marked.contains(QDir(dir.path()).relativeFilePath(groups.at(group).paths.at(copy))))
                    controller.setMarked(group, copy, true);
            }
        }
        // Neither the same mark again nor a place outside the groups is a change.
        controller.setMarked(1, 0, true);
        controller.setMarked(0, 3, true);
        controller.setMarked(2, 0, true);
        controller.setMarked(-1, 0, true);
        QCOMPARE(changed.count(), 3);
        QVERIFY(!controller.isMarked(0, 3));

        const QList<CopiesToDelete> expected = choices(groups, dir.path(), marked);
        const QList<CopiesToDelete> copies = controller.markedCopies();
        QCOMPARE(copies.size(), expected.size());
        for (qsizetype group = 0; group < copies.size(); ++group) {
            QCOMPARE(copies.at(group).checked, expected.at(group).checked);
            QCOMPARE(copies.at(group).kept, expected.at(group).kept);
        }
        QCOMPARE(DuplicateFinderController::deletionPrompt(copies).kind, DeletionPrompt::Kind::Refusal);
        controller.setMarked(1, 1, false);
        QCOMPARE(DuplicateFinderController::deletionPrompt(controller.markedCopies()).text,
                 "Permanently delete 2 file(s)?");

        // The same folder searched again finds the same groups, none of their copies marked.
        controller.startSearch();
        QTRY_VERIFY(!controller.isBusy());
        QCOMPARE(controller.groups().size(), groups.size());
        for (int group = 0; group < groups.size(); ++group) {
            for (int copy = 0; copy < groups.at(group).paths.size(); ++copy)
                QVERIFY(!controller.isMarked(group, copy));
        }
        QCOMPARE(DuplicateFinderController::deletionPrompt(controller.markedCopies()).kind, DeletionPrompt::Kind::Hint);
    }

    // The deletion is followed by a search of what the field names by then, its status after the
    // deletion's summary.
    void deletionSearchesTheFieldAgain_data()
    {
        QTest::addColumn<bool>("fieldEmptied");
        QTest::addColumn<QString>("status");

        QTest::newRow("same folder") << false
                                     << "Delete done: 3 ok, 0 failed — 3 files, 0 duplicate groups (0 files involved)";
        QTest::newRow("field emptied meanwhile") << true << "Delete done: 3 ok, 0 failed — Select a valid folder";
    }

    void deletionSearchesTheFieldAgain()
    {
        QFETCH(bool, fieldEmptied);
        QFETCH(QString, status);
        QTemporaryDir dir;
        QVERIFY(makeGroups(dir));
        DuplicateFinderController controller;
        QVERIFY(searched(controller, dir.path()));

        controller.startDeletion(choices(controller.groups(), dir.path(), {"a1", "a3", "b1"}));
        QVERIFY(controller.isBusy());
        QVERIFY(!controller.canDelete());
        QCOMPARE(controller.statusText(), "Deleting…");
        if (fieldEmptied)
            controller.setFolderText(QString());
        QTRY_VERIFY(!controller.isBusy());
        for (const QString name : {"a1", "a3", "b1"})
            QVERIFY(!QFile::exists(dir.filePath(name)));
        for (const QString name : {"sub/a2", "other", "sub/b2"})
            QVERIFY(QFile::exists(dir.filePath(name)));
        QCOMPARE(controller.statusText(), status);
        // The groups a refused search leaves on show are gone from the disk in part.
        QVERIFY(!controller.canDelete());
    }
};

QTEST_MAIN(DuplicateFinderControllerTest)
#include "tst_duplicatefindercontroller.moc"
