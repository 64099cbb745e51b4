// Reads and compares two registry sides of 100,000 keys and 1,000,000 values with 1% of the values
// changed (a live store against a hive snapshot), times GNU diff on the same data dumped one line
// per value in the text export's layout (the walk and compare again and diff in turns, best and
// median of 3 each, with the load average), and times the tool's tree filling for "Differences
// only" and "All" and the first opening of a key.
//
//   bench_registrycompare [keys] [values per key]
//
// Its files go to the temporary folder (TMPDIR).

#include "BestOf.h"
#include "ProcessStatus.h"

#include "platform/JsonRegistryBackend.h"
#include "system/engine/HiveHandle.h"
#include "system/engine/RegistryCompare.h"
#include "system/engine/RegistryDataText.h"
#include "system/engine/RegistryPaths.h"

#include "system/RegistryCompareProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <cstdio>

namespace {

using Key = JsonRegistryBackend::Key;

QByteArray dword(quint32 number)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(number, bytes.data());
    return bytes;
}

// `keys` keys in groups of 100 below the root, `perKey` values each; every 100th value of the
// right side differs.
Key makeTree(int keys, int perKey, bool right)
{
    Key root;
    int made = 0;
    int counter = 0;
    for (int group = 0; made < keys; ++group) {
        Key groupKey;
        groupKey.name = QStringLiteral("Group%1").arg(group);
        for (int k = 0; k < 100 && made < keys; ++k, ++made) {
            Key key;
            key.name = QStringLiteral("Key%1").arg(k);
            for (int v = 0; v < perKey; ++v, ++counter) {
                const bool changed = right && counter % 100 == 0;
                key.values.append({QStringLiteral("Value%1").arg(v), 4, dword(quint32(changed ? ~counter : counter))});
            }
            groupKey.subkeys.push_back(std::move(key));
        }
        root.subkeys.push_back(std::move(groupKey));
    }
    return root;
}

void dump(const RegistryTree& tree, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QTextStream out(&file);
    for (auto key = tree.cbegin(); key != tree.cend(); ++key) {
        out << '[' << key.key() << "]\n";
        for (const RegistryValue& value : key.value())
            out << "  " << value.name << " | " << registryTypeName(value.type) << '='
                << registryDataText(int(value.type), value.data) << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The tool is filled as on screen, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int keys = argc > 1 ? atoi(argv[1]) : 100000;
    const int perKey = argc > 2 ? atoi(argv[2]) : 10;
    QTemporaryDir dir;
    const QString store = dir.filePath("registry.json");
    const QString hive = dir.filePath("right.hiv");
    {
        const QByteArray left = JsonRegistryBackend::hiveDocument(makeTree(keys, perKey, false));
        QFile file(store);
        file.open(QIODevice::WriteOnly);
        // The left tree becomes the key HKEY_CURRENT_USER\Bench of the store.
        const QByteArray keyObject = left.mid(left.indexOf("\"key\":") + 6).chopped(1);
        file.write(R"({"format":"ombrelayne-registry-store","roots":{"HKEY_CURRENT_USER":{"subkeys":[{"name":"Bench",)"
                   + keyObject.mid(1) + "]}}}");
        QFile right(hive);
        right.open(QIODevice::WriteOnly);
        right.write(JsonRegistryBackend::hiveDocument(makeTree(keys, perKey, true)));
    }
    setRegistryBackend(std::make_shared<JsonRegistryBackend>(store));
    std::printf("%d keys, %d values per side; store %lld MB, hive %lld MB\n", keys, keys * perKey,
                QFileInfo(store).size() >> 20, QFileInfo(hive).size() >> 20);

    QElapsedTimer timer;
    timer.start();
    RegistryKey root = kNoRegistryKey;
    QString subkey;
    parseRegistryRoot("HKCU\\Bench", &root, &subkey);
    registryBackend().closeKey(registryBackend().openKey(root, subkey));
    const qint64 storeLoad = timer.restart();
    HiveHandle right;
    loadHiveSnapshot(hive, &right);
    const qint64 hiveLoad = timer.restart();
    RegistryTree leftTree;
    RegistryTree rightTree;
    readRegistryTree(root, subkey, &leftTree);
    const qint64 walkLeft = timer.restart();
    readRegistryTree(right.key(), QString(), &rightTree);
    const qint64 walk = walkLeft + timer.restart();
    std::printf("walk left (store) %lld ms, right (hive) %lld ms\n", walkLeft, walk - walkLeft);
    RegistryCompareResult result;
    compareRegistryTrees(leftTree, rightTree, &result);
    const qint64 compare = timer.restart();
    std::printf("load: store %lld ms, hive %lld ms (copy and parse)\n", storeLoad, hiveLoad);
    std::printf("walk both %lld ms, compare %lld ms, walk + compare %lld ms\n", walk, compare, walk + compare);
    std::printf("result: %d same, %d different, %d left only, %d right only\n", result.sameCount,
                result.differentCount, result.leftOnlyCount, result.rightOnlyCount);
    std::printf("peak resident %lld MB\n", statusKiB("VmHWM") / 1024);

    dump(leftTree, dir.filePath("left.txt"));
    dump(rightTree, dir.filePath("right.txt"));
    // The tool, shown, given the result with "Differences only" chosen; then "All"; then a key
    // of "All" opened for the first time.
    RegistryCompareWidget tool;
    tool.resize(1200, 800);
    tool.show();
    auto* filter = tool.findChild<QComboBox*>("filterCombo");
    auto* tree = tool.findChild<QTreeWidget*>("resultTree");
    filter->setCurrentIndex(1);
    QCoreApplication::processEvents();
    result.ok = true;
    timer.restart();
    RegistryCompareProbe(tool).controller().takeResult(std::move(result));
    QCoreApplication::processEvents();
    const qint64 differencesFill = timer.restart();
    const int differencesItems = tree->topLevelItemCount();
    filter->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const qint64 allFill = timer.restart();
    QTreeWidgetItem* group = tree->topLevelItem(tree->topLevelItemCount() - 1);
    QTreeWidgetItem* key = group->childCount() > 0 ? group->child(group->childCount() - 1) : group;
    timer.restart();
    key->setExpanded(true);
    QCoreApplication::processEvents();
    const qint64 expand = timer.restart();
    std::printf("tool: \"Differences only\" %lld ms (%d top rows), \"All\" %lld ms (%d top rows), "
                "first opening of a key %lld ms (%d rows)\n",
                differencesFill, differencesItems, allFill, tree->topLevelItemCount(), expand, key->childCount());
    std::printf("peak resident with the tool filled %lld MB\n", statusKiB("VmHWM") / 1024);

    // The walk and the compare again, in turns with GNU diff of the dumps: the load weighs on both.
    RegistryTree walkedLeft;
    RegistryTree walkedRight;
    RegistryCompareResult compared;
    const TurnTimes times = timeInTurns(
        kLeastTurns,
        [&] {
            walkedLeft = RegistryTree();
            walkedRight = RegistryTree();
            compared = RegistryCompareResult();
            return secondsOf([&] {
                readRegistryTree(root, subkey, &walkedLeft);
                readRegistryTree(right.key(), QString(), &walkedRight);
                compareRegistryTrees(walkedLeft, walkedRight, &compared);
                return true;
            });
        },
        [&] {
            return secondsOf([&] {
                QProcess diff;
                diff.setStandardOutputFile(QProcess::nullDevice());
                diff.start("diff", {dir.filePath("left.txt"), dir.filePath("right.txt")});
                return diff.waitForFinished(-1) && diff.exitStatus() == QProcess::NormalExit;
            });
        });
    const QByteArray what = QStringLiteral("walk + compare (GNU diff of the dumps, %1 MB each)")
                                .arg(QFileInfo(dir.filePath("left.txt")).size() >> 20)
                                .toUtf8();
    printTurns(what.constData(), "GNU diff", times);
    return 0;
}
