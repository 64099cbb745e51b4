/*
 * Runs registry compares through RegistryCompareController without a window and checks its counts,
 * tree, messages and export. The tests write a JSON store that a FixtureRegistry serves as the
 * live registry, save snapshots as .hiv files, start a compare and read the outcome from the
 * arguments of compareFinished. That signal arrives through the event loop, so the tests wait for
 * it instead of reading the controller right after the start. An OpenGate stops a run at a chosen
 * key for the tests that cancel or overtake it, and hiveCopies() shows which loaded snapshots are
 * still held.
 */
#include "RegistryFixture.h"
#include "TestFiles.h"

#include "system/engine/RegistryCompareController.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The listed tree as lines "path [key status] value value…", the listed values of each key by
// name, parents before their subkeys.
QStringList listedLines(const RegistryCompareController& controller)
{
    const RegistryListedTree tree = controller.listedTree();
    QStringList lines;
    std::function<void(int, int)> add = [&](int node, int depth) {
        const RegistryTreeNode& entry = tree.nodes.at(node);
        QString line = QString(depth * 2, ' ') + entry.name;
        if (entry.key >= 0) {
            for (int row : controller.keys().at(entry.key).valueRows) {
                // The default value has an empty name and adds only a blank: with Count, New and
                // Path the root line reads "(root)  Count New Path", two blanks after the name.
                if (controller.isValueListed(controller.values().at(row)))
                    line += " " + controller.values().at(row).valueName;
            }
        }
        lines << line;
        for (int child : entry.children)
            add(child, depth + 1);
    };
    for (int top : tree.topNodes)
        add(top, 0);
    return lines;
}

} // namespace

// Qt Test uses one object for the whole run, so init() builds the registry and the controller
// afresh before each function and data row, while dir and its files carry on.
class RegistryCompareControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void anEmptySideStartsNothing_data();
    void anEmptySideStartsNothing();
    void countsAndListsALiveKeyAgainstASnapshot_data();
    void countsAndListsALiveKeyAgainstASnapshot();
    void aMissingSnapshotGivesItsMessage();
    void cancelEndsTheRunAsAFailure();
    void aNewerRunDropsTheOlderResult();
    void exportsEveryRowAndSaysWhyItCannot();

private:
    void writeStore(const RegKey& app);
    // Starts a compare and waits for its outcome; returns the arguments of compareFinished.
    QList<QVariant> compareAndWait(const QString& left, const QString& right);

    QTemporaryDir dir;
    std::shared_ptr<FixtureRegistry> registry;
    std::unique_ptr<RegistryCompareController> controller;
};

void RegistryCompareControllerTest::init()
{
    QVERIFY(dir.isValid());
    registry = std::make_shared<FixtureRegistry>(dir.filePath("registry.json"));
    setRegistryBackend(registry);
    writeStore(regKey({sz("", "default"), sz("Path", "a"), dword("Count", 42)}, {{"Sub", regKey({sz("Deep", "x")})}}));
    controller = std::make_unique<RegistryCompareController>();
}

void RegistryCompareControllerTest::cleanup()
{
    // The controller goes first, while the registry that its loaded snapshots came from is still
    // in place. The copies are awaited, as they may disappear a little later than the controller.
    controller.reset();
    setRegistryBackend(nullptr);
    registry.reset();
    QTRY_COMPARE(hiveCopies(), QStringList());
}

void RegistryCompareControllerTest::writeStore(const RegKey& app)
{
    // When QVERIFY fails it leaves only this helper: the test is marked as failed but runs on. The
    // fixture exists before the store is written, and tests rewrite the store between runs, so the
    // next compare must see the new contents.
    QVERIFY(writeBytes(dir.filePath("registry.json"),
                       storeDocument({{"HKEY_CURRENT_USER", regKey({}, {{"Software", regKey({}, {{"App", app}})}})}})));
}

QList<QVariant> RegistryCompareControllerTest::compareAndWait(const QString& left, const QString& right)
{
    QSignalSpy finished(controller.get(), &RegistryCompareController::compareFinished);
    controller->startCompare(PerSide<QString>{{left, right}});
    // wait() counts only signals that come while it runs. On a timeout or a second signal the
    // returned list is empty, so value(0).toBool() reads as false in the callers.
    if (!finished.wait(20000) || finished.size() != 1)
        return {};
    return finished.first();
}

void RegistryCompareControllerTest::anEmptySideStartsNothing_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("left empty") << "" << "HKCU\\Software";
    QTest::newRow("right empty") << "HKCU\\Software" << "";
}

void RegistryCompareControllerTest::anEmptySideStartsNothing()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    // The return value is the message to show, here the refusal; isComparing() then proves that no
    // run began behind it.
    QCOMPARE(controller->startCompare(PerSide<QString>{{left, right}}), "Enter both paths (registry path or .hiv snapshot file)");
    QVERIFY(!controller->isComparing());
}

void RegistryCompareControllerTest::countsAndListsALiveKeyAgainstASnapshot_data()
{
    QTest::addColumn<RegistryFilter>("filter");
    QTest::addColumn<QStringList>("listed");
    // Left is the live key as changed below, right the snapshot taken first.
    QTest::newRow("all") << RegistryFilter::All
                         << QStringList{"(root)  Count New Path", "Extra e", "Sub Deep"};
    QTest::newRow("differences") << RegistryFilter::Differences
                                 << QStringList{"(root) Count New Path", "Extra e"};
    QTest::newRow("same") << RegistryFilter::Same << QStringList{"(root) ", "Sub Deep"};
    QTest::newRow("left only") << RegistryFilter::LeftOnly << QStringList{"(root) New", "Extra e"};
    QTest::newRow("right only") << RegistryFilter::RightOnly << QStringList{"(root) Count"};
}

void RegistryCompareControllerTest::countsAndListsALiveKeyAgainstASnapshot()
{
    QFETCH(RegistryFilter, filter);
    QFETCH(QStringList, listed);
    const QString snapshot = dir.filePath("snap.hiv");
    QVERIFY(writeSnapshot(snapshot, regKey({sz("", "default"), sz("Path", "a"), dword("Count", 42)},
                                           {{"Sub", regKey({sz("Deep", "x")})}})));
    writeStore(regKey({sz("", "default"), sz("Path", "b"), sz("New", "n")},
                      {{"Sub", regKey({sz("Deep", "x")})}, {"Extra", regKey({dword("e", 1)})}}));

    const QList<QVariant> outcome = compareAndWait("HKCU\\Software\\App", snapshot);
    QCOMPARE(outcome.value(0).toBool(), true);
    // The default value and Deep match, Path holds b against a, New and e exist only on the left
    // and Count only on the right: 2 + 1 + 2 + 1 = 6.
    QCOMPARE(outcome.value(1).toString(), "6 values: 2 same, 1 different, 2 left only, 1 right only");
    QCOMPARE(outcome.value(2).toString(), QString());
    QCOMPARE(controller->countsText(), outcome.value(1).toString());
    QCOMPARE(hiveCopies().size(), 1); // the snapshot stays loaded with the result

    controller->setFilter(filter);
    QCOMPARE(listedLines(*controller), listed);
    QCOMPARE(RegistryCompareController::tabTitle(PerSide<QString>{{"HKCU\\Software\\App", snapshot}}), "App <-> snap.hiv");
}

void RegistryCompareControllerTest::aMissingSnapshotGivesItsMessage()
{
    // A good compare comes first, so that the empty lists below show a result being cleared and
    // not one that never was.
    QVERIFY(compareAndWait("HKCU\\Software\\App", "HKCU\\Software\\App").value(0).toBool());
    QVERIFY(!controller->keys().isEmpty());
    const QString gone = dir.filePath("gone.hiv");
    const QList<QVariant> outcome = compareAndWait("HKCU\\Software\\App", gone);
    QCOMPARE(outcome.value(0).toBool(), false);
    QCOMPARE(outcome.value(1).toString(), "Right error: Snapshot file not found: " + gone);
    // A failure leaves no result behind it.
    QVERIFY(controller->keys().isEmpty());
    QVERIFY(controller->values().isEmpty());
    QCOMPARE(controller->listedTree().topNodes, QList<int>());
}

void RegistryCompareControllerTest::cancelEndsTheRunAsAFailure()
{
    const QString snapshot = dir.filePath("app.hiv");
    QVERIFY(writeSnapshot(snapshot, regKey({sz("a", "b")})));
    // The left snapshot is loaded before the right key is opened, so holding at the right key
    // stops the run halfway, with one hive loaded.
    OpenGate gate;
    gate.holdAt(*registry, "Software\\App");
    QSignalSpy finished(controller.get(), &RegistryCompareController::compareFinished);
    QCOMPARE(controller->startCompare(PerSide<QString>{{snapshot, "HKCU\\Software\\App"}}), "Reading and comparing…");
    QVERIFY(controller->isComparing());
    QTRY_VERIFY(gate.reached());
    // The request alone ends nothing: the run is stuck at the gate and can act on it only after
    // the release.
    controller->requestCancel();
    QVERIFY(controller->isComparing()); // until its outcome comes
    gate.release();
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(!controller->isComparing());
    QCOMPARE(finished.first().value(0).toBool(), false);
    QCOMPARE(finished.first().value(1).toString(), "Failed to read right side or cancelled");
    // The left snapshot stays loaded with the controller until the next outcome.
    QCOMPARE(hiveCopies().size(), 1);
    // Two live keys need no hive, so taking in this result must let go of the snapshot.
    QVERIFY(compareAndWait("HKCU\\Software", "HKCU\\Software").value(0).toBool());
    QCOMPARE(hiveCopies(), QStringList());
}

void RegistryCompareControllerTest::aNewerRunDropsTheOlderResult()
{
    // The first run holds two loaded snapshots: were its result taken, they would stay loaded.
    const QString snapshot = dir.filePath("app.hiv");
    QVERIFY(writeSnapshot(snapshot, regKey({}, {{"k", regKey({})}})));
    OpenGate gate;
    // Both snapshots hold a key named k, while the second run's Sub has none, so only the first
    // run stops here.
    gate.holdAt(*registry, "k");
    QSignalSpy finished(controller.get(), &RegistryCompareController::compareFinished);
    controller->startCompare(PerSide<QString>{{snapshot, snapshot}});
    QTRY_VERIFY(gate.reached());
    QCOMPARE(hiveCopies().size(), 2);
    controller->startCompare(PerSide<QString>{{"HKCU\\Software\\App\\Sub", "HKCU\\Software\\App\\Sub"}});
    gate.release();
    QTRY_COMPARE(hiveCopies(), QStringList());
    // Two starts, one signal: its text and the counts of Sub, with the one value Deep on both
    // sides, show that it belongs to the newer run.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().value(1).toString(), "1 value: 1 same, 0 different, 0 left only, 0 right only");
    QCOMPARE(controller->counts().same, 1);
    QCOMPARE(controller->keys().size(), 1);
}

void RegistryCompareControllerTest::exportsEveryRowAndSaysWhyItCannot()
{
    writeStore(regKey({sz("Path", "a")}, {{"Sub", regKey({dword("Deep", 7)})}}));
    // The start keys lie at different levels: the left root has Path and Sub, the right root only
    // Deep. Deep therefore appears twice, as right only in the root and as left only in Sub.
    QVERIFY(compareAndWait("HKCU\\Software\\App", "HKCU\\Software\\App\\Sub").value(0).toBool());
    controller->setFilter(RegistryFilter::RightOnly); // the export ignores the filter
    const QString out = dir.filePath("out.txt");
    QString error;
    QVERIFY(controller->exportResult(out, PerSide<QString>{{" left ", "right"}}, &error));
    // Paths are written as given, blanks included, and an absent side as -=-. The empty last entry
    // makes the text end in a line break.
    QCOMPARE(QString::fromUtf8(readTestFile(out)), QStringList({"Registry comparison results", "Left:  left ", "Right: right", "",
                                        "[Different] (root)",
                                        "  Right only | Deep | L:-=- | R:REG_DWORD=0x00000007 (7)",
                                        "  Left only | Path | L:REG_SZ=a | R:-=-",
                                        "[Left only] Sub", "  Left only | Deep | L:REG_DWORD=0x00000007 (7) | R:-=-",
                                        ""})
                               .join("\r\n"));

    // The folder does not exist, and the export must report that instead of creating it.
    const QString nowhere = dir.filePath("missing/out.txt");
    QVERIFY(!controller->exportResult(nowhere, PerSide<QString>{{"a", "b"}}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(nowhere));
}

QTEST_GUILESS_MAIN(RegistryCompareControllerTest)
#include "tst_registrycomparecontroller.moc"
