// Times a three-way merge of a large base with two branches of scattered edits. Run by hand:
//   bench_threewaymerge [LINES] [EDITS] [DIR]   LINES base lines (default 100000), EDITS edits per
//                                               branch (default 500); with DIR, also writes
//                                               base.txt, left.txt and right.txt there so that
//                                               the same inputs can be timed elsewhere, and
//                                               times reading, merging and encoding them

#include "diff/MergeInput.h"
#include "diff/ThreeWayMerge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

QStringList makeBase(int lines)
{
    QStringList base;
    base.reserve(lines);
    for (int i = 0; i < lines; ++i)
        base << QStringLiteral("    value_%1 = compute(%2, \"item %3\");").arg(i).arg(i % 97).arg(i * 7);
    return base;
}

// Changes, inserts or deletes a line at `edits` places spread over the text.
QStringList makeBranch(const QStringList& base, int edits, quint32 seed, const QString& tag)
{
    QRandomGenerator random(seed);
    QStringList branch = base;
    const int stride = qMax(1, int(base.size()) / qMax(1, edits));
    for (int e = edits - 1; e >= 0; --e) {
        const int at = qMin(int(branch.size()) - 1, e * stride + int(random.bounded(stride)));
        if (at < 0)
            break;
        switch (random.bounded(3)) {
        case 0:
            branch[at] += QStringLiteral(" // %1 %2").arg(tag).arg(e);
            break;
        case 1:
            branch.insert(at, QStringLiteral("    extra_%1_%2();").arg(tag).arg(e));
            break;
        default:
            branch.removeAt(at);
            break;
        }
    }
    return branch;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = args.size() > 1 ? args[1].toInt() : 100000;
    const int edits = args.size() > 2 ? args[2].toInt() : 500;

    const QStringList base = makeBase(lines);
    const QStringList left = makeBranch(base, edits, 1, QStringLiteral("left"));
    const QStringList right = makeBranch(base, edits, 2, QStringLiteral("right"));
    if (args.size() > 3) {
        const QString dir = args[3];
        if (!writeLines(dir + "/base.txt", base) || !writeLines(dir + "/left.txt", left)
            || !writeLines(dir + "/right.txt", right)) {
            std::fprintf(stderr, "cannot write the inputs to %s\n", qPrintable(dir));
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    QList<ConflictBlock> conflicts;
    const QStringList merged = mergeThreeWay(base, left, right, &conflicts);
    std::printf("merge of %d base lines, %d edits per branch: %.1f ms, %lld merged lines, %lld conflicts\n",
                lines, edits, timer.nsecsElapsed() / 1e6, qlonglong(merged.size()), qlonglong(conflicts.size()));
    if (args.size() > 3) {
        // What `git merge-file -p` does with the same files: read the three, merge, give the bytes.
        const QString dir = args[3];
        timer.restart();
        MergeInputFile inputs[3];
        QString error;
        const char* names[] = {"/base.txt", "/left.txt", "/right.txt"};
        for (int i = 0; i < 3; ++i) {
            if (!readMergeFileLines(dir + QLatin1String(names[i]), &inputs[i], &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
        const ThreeWayMergeResult fromFiles = mergeThreeWayWithRows(inputs[0].lines, inputs[1].lines, inputs[2].lines);
        const MergedFileFormat format = mergedFileFormat(inputs[0], inputs[1], inputs[2]);
        const QByteArray bytes = encodeMergedText(
            mergedTextOf(fromFiles.mergedLines, fromFiles.sources, {&inputs[1], &inputs[0], &inputs[2]}), format);
        std::printf("read, merge and encode of the files: %.1f ms, %lld bytes\n", timer.nsecsElapsed() / 1e6,
                    qlonglong(bytes.size()));
    }
    return 0;
}
