// Checks the three-way merge against git's on real histories. Run by hand:
//   bench_mergepeer REPO [MAX_CASES]
// For every file of REPO's HEAD with at least three versions in its history, each run of three
// consecutive versions gives a case: the middle version is the base, the newer one the left
// branch and the older one the right branch (a change and a revert of the change before it,
// two real edits of one text). Each case is merged by `git merge-file -p --diff3` and by the
// merge tab's path (read, merge, write in the inputs' form), and the bytes are compared: where
// git merges cleanly the two must be equal; where git reports a conflict ours must too.
// Prints one line per difference and the counts.

#include "diff/DiffEngine.h"
#include "diff/MergeInput.h"
#include "diff/ThreeWayMerge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <climits>
#include <cstdio>

namespace {

QByteArray runGit(const QString& repo, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess git;
    git.setWorkingDirectory(repo);
    git.start(QStringLiteral("git"), arguments);
    git.waitForFinished(-1);
    if (exitCode)
        *exitCode = git.exitStatus() == QProcess::NormalExit ? git.exitCode() : -1;
    return git.readAllStandardOutput();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The base positions a branch touched: 2k for base line k (changed or deleted), 2k - 1 for an
// insertion just before it (2n - 1 after the last line).
QList<int> touchedPositions(const QStringList& base, const QStringList& branch)
{
    QList<int> touched;
    int baseSeen = 0;
    for (const DiffLine& row : diffLines(base, branch, threeWayMergeDiffOptions())) {
        if (row.leftLine >= 1)
            baseSeen = row.leftLine;
        if (row.kind == Added)
            touched << 2 * baseSeen - 1;
        else if (row.kind != Equal && row.leftLine >= 1)
            touched << 2 * (row.leftLine - 1);
    }
    return touched;
}

// Why git sees a conflict where the line-keyed merge sees none: the same base line or gap
// edited by both (the same way), edits on neighbouring lines, or edits further apart (the two
// diffs align the lines differently).
QString conflictReason(const QStringList& base, const QStringList& left, const QStringList& right)
{
    const QList<int> ours = touchedPositions(base, left);
    const QList<int> theirs = touchedPositions(base, right);
    int nearest = INT_MAX;
    for (const int a : ours) {
        for (const int b : theirs)
            nearest = qMin(nearest, qAbs(a - b));
    }
    if (nearest == 0)
        return QStringLiteral("the same edit on both sides");
    if (nearest <= 2)
        return QStringLiteral("edits on neighbouring lines");
    return QStringLiteral("edits further apart");
}

struct Counts {
    int cases = 0;
    int cleanEqual = 0;
    int cleanDiffer = 0;
    int bothConflict = 0;
    int onlyGitConflicts = 0;
    int onlyOursConflicts = 0;
    int skipped = 0;
};

void checkCase(const QString& repo, const QString& file, const QString& newer, const QString& middle,
               const QString& older, const QTemporaryDir& work, Counts* counts)
{
    const QString basePath = work.filePath(QStringLiteral("base"));
    const QString leftPath = work.filePath(QStringLiteral("left"));
    const QString rightPath = work.filePath(QStringLiteral("right"));
    int status = 0;
    const QByteArray base = runGit(repo, {QStringLiteral("show"), middle + QLatin1Char(':') + file}, &status);
    int leftStatus = 0;
    const QByteArray left = runGit(repo, {QStringLiteral("show"), newer + QLatin1Char(':') + file}, &leftStatus);
    int rightStatus = 0;
    const QByteArray right = runGit(repo, {QStringLiteral("show"), older + QLatin1Char(':') + file}, &rightStatus);
    if (status != 0 || leftStatus != 0 || rightStatus != 0 || !writeBytes(basePath, base)
        || !writeBytes(leftPath, left) || !writeBytes(rightPath, right)) {
        ++counts->skipped;
        return;
    }
    int gitConflicts = 0;
    const QByteArray gitMerged = runGit(work.path(),
                                        {QStringLiteral("merge-file"), QStringLiteral("-p"), QStringLiteral("--diff3"),
                                         QStringLiteral("-L"), QStringLiteral("LEFT"), QStringLiteral("-L"),
                                         QStringLiteral("BASE"), QStringLiteral("-L"), QStringLiteral("RIGHT"),
                                         leftPath, basePath, rightPath},
                                        &gitConflicts);
    MergeInputFile inputs[3];
    QString error;
    if (!readMergeFileLines(basePath, &inputs[0], &error) || !readMergeFileLines(leftPath, &inputs[1], &error)
        || !readMergeFileLines(rightPath, &inputs[2], &error) || gitConflicts < 0) {
        ++counts->skipped;
        return;
    }
    QList<ConflictBlock> conflicts;
    const QStringList merged = mergeThreeWay(inputs[0].lines, inputs[1].lines, inputs[2].lines, &conflicts);
    const QByteArray ours = encodeMergedText(merged.join(QLatin1Char('\n')),
                                             mergedFileFormat(inputs[0], inputs[1], inputs[2]));
    ++counts->cases;
    const QString what = QStringLiteral("%1 %2..%3..%4").arg(file, older.left(7), middle.left(7), newer.left(7));
    if (gitConflicts == 0 && conflicts.isEmpty()) {
        if (ours == gitMerged) {
            ++counts->cleanEqual;
        } else {
            ++counts->cleanDiffer;
            std::printf("clean merges differ: %s\n", qPrintable(what));
        }
    } else if (gitConflicts > 0 && !conflicts.isEmpty()) {
        ++counts->bothConflict;
    } else if (gitConflicts > 0) {
        ++counts->onlyGitConflicts;
        std::printf("only git reports a conflict (%d): %s: %s\n", gitConflicts, qPrintable(what),
                    qPrintable(conflictReason(inputs[0].lines, inputs[1].lines, inputs[2].lines)));
    } else {
        ++counts->onlyOursConflicts;
        std::printf("only ours reports a conflict (%lld): %s\n", qlonglong(conflicts.size()), qPrintable(what));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_mergepeer REPO [MAX_CASES]\n");
        return 2;
    }
    const QString repo = QDir(args[1]).absolutePath();
    const int maxCases = args.size() > 2 ? args[2].toInt() : 1000;
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    Counts counts;
    const QStringList files = QString::fromUtf8(runGit(repo, {QStringLiteral("ls-files")})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& file : files) {
        if (counts.cases >= maxCases)
            break;
        const QStringList versions =
            QString::fromUtf8(runGit(repo, {QStringLiteral("log"), QStringLiteral("--format=%H"), QStringLiteral("--"), file}))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int i = 0; i + 2 < versions.size() && counts.cases < maxCases; ++i)
            checkCase(repo, file, versions[i], versions[i + 1], versions[i + 2], work, &counts);
    }
    std::printf("cases %d: clean and equal %d, clean but different %d, both conflict %d, only git conflicts %d, "
                "only ours conflicts %d; skipped %d\n",
                counts.cases, counts.cleanEqual, counts.cleanDiffer, counts.bothConflict, counts.onlyGitConflicts,
                counts.onlyOursConflicts, counts.skipped);
    return 0;
}
