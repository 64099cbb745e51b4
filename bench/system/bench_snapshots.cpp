// Two environment snapshots of 100,000 variables each, a tenth of them changed or one-sided:
// load, compare and fill the list as the Compare button does, against `sort` and `diff` over the
// same entries written as lines, the two in turns, best and median of 5 each, with the load
// average. Usage: bench_snapshots [entries]

#include "BestOf.h"
#include "ProcessStatus.h"
#include "system/EnvSnapshotWidget.h"
#include "system/SnapshotCompareProbe.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Builds both sides in memory once and writes each in two forms, JSON for the tool and
// `name=value` lines for `sort` and `diff`, so that both contenders work on the same entries.
void writeSides(const QTemporaryDir& dir, int entries)
{
    QJsonObject left;
    QJsonObject right;
    QByteArray leftLines;
    QByteArray rightLines;
    for (int i = 0; i < entries; ++i) {
        // With the default 100,000 entries, which share no factor with 7919, the remainder takes
        // each number once, so names are unique but scattered: i = 1 gives VARIABLE_007919, i = 13
        // gives VARIABLE_002947.
        const QString name = QStringLiteral("VARIABLE_%1").arg(i * 7919 % entries, 6, 10, QLatin1Char('0'));
        const QString value = QStringLiteral("/usr/local/lib/value/%1:/opt/tool/%2").arg(i).arg(i * 31);
        // Of every 20 entries, remainder 0 is on the right only, 1 on the left only and 2 on both
        // with different values. 100,000 entries thus give 5,000 of each kind and 95,000 entries a
        // side.
        if (i % 20 != 0)
            left.insert(name, value);
        if (i % 20 != 1)
            right.insert(name, i % 20 == 2 ? value + QLatin1String(":changed") : value);
    }
    // The lines come from the finished object, not from the loop above: a name inserted twice
    // keeps its last value and so counts once in both forms.
    for (auto it = left.constBegin(); it != left.constEnd(); ++it)
        leftLines += (it.key() + '=' + it.value().toString() + '\n').toUtf8();
    for (auto it = right.constBegin(); it != right.constEnd(); ++it)
        rightLines += (it.key() + '=' + it.value().toString() + '\n').toUtf8();
    const auto put = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    put("left.sqenv", QJsonDocument(left).toJson());
    put("right.sqenv", QJsonDocument(right).toJson());
    put("left.txt", leftLines);
    put("right.txt", rightLines);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Text that is not a number gives 0; the loop in writeSides then never runs, so its remainder
    // by `entries` is not taken.
    const int entries = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    writeSides(dir, entries);

    EnvSnapshotWidget tool;
    const TurnTimes times = timeInTurns(
        5,
        [&] {
            // No event loop turns in here, so the time is that of the call alone.
            return secondsOf([&] {
                tool.setPathsAndCompare(dir.filePath(QStringLiteral("left.sqenv")),
                                        dir.filePath(QStringLiteral("right.sqenv")));
                return true;
            });
        },
        [&] {
            // diff answers 1 for sides that differ, which they do.
            return shellSeconds(QStringLiteral("sort left.txt > l.sorted && sort right.txt > r.sorted && "
                                               "diff l.sorted r.sorted > /dev/null; true")
                                    .replace(QLatin1String("left.txt"), dir.filePath("left.txt"))
                                    .replace(QLatin1String("right.txt"), dir.filePath("right.txt"))
                                    .replace(QLatin1String("l.sorted"), dir.filePath("l.sorted"))
                                    .replace(QLatin1String("r.sorted"), dir.filePath("r.sorted")));
        });
    // Read after the turns, because the rows are those the last compare left in the tool.
    const QByteArray what = QStringLiteral("%1 entries a side, %2 rows: load + compare + list")
                                .arg(entries)
                                .arg(SnapshotCompareProbe(tool).resultTree()->topLevelItemCount())
                                .toUtf8();
    printTurns(what.constData(), "sort + sort + diff", times);
    // The peak covers the whole process, including the objects writeSides built, but not `sort`
    // and `diff`, which are processes of their own.
    std::printf("peak resident %lld MiB\n", statusKiB("VmHWM") / 1024);
    return 0;
}
