// Checks the three-way merge against git's on real histories. Run by hand:
//   bench_mergepeer REPO [MAX_CASES] [versions]      (MERGEPEER_DUMP=DIR keeps both results)
// By default the cases are REPO's real merges: for every merge commit, each file that both
// parents changed from their merge base is a case, the merge base its base, the first parent
// its left branch and the second its right branch. With "versions", each run of three
// consecutive versions of a file of HEAD is a case instead: the middle version is the base, the
// newer one the left branch and the older one the right branch (a change and a revert of the
// change before it). Each case is merged by `git merge-file -p` and by the merge tab's path
// (read, merge, write in the inputs' form), and the bytes are compared: where git merges
// cleanly the two must be equal; where git reports a conflict ours must too.
// Prints one line per difference and per case both find conflicts in, then the counts.

#include "diff/MergeInput.h"
#include "diff/ThreeWayMerge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

struct Counts {
    int cases = 0;
    int cleanEqual = 0;
    int cleanDiffer = 0;
    int bothConflict = 0;
    int onlyGitConflicts = 0;
    int onlyOursConflicts = 0;
    int skipped = 0;
};

// Merges `file` as it is at `middle` (the base) with its versions at `newer` (left) and `older`
// (right).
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
                                        {QStringLiteral("merge-file"), QStringLiteral("-p"), leftPath, basePath,
                                         rightPath},
                                        &gitConflicts);
    MergeInputFile inputs[3];
    QString error;
    if (!readMergeFileLines(basePath, &inputs[0], &error) || !readMergeFileLines(leftPath, &inputs[1], &error)
        || !readMergeFileLines(rightPath, &inputs[2], &error) || gitConflicts < 0) {
        ++counts->skipped;
        return;
    }
    const ThreeWayMergeResult merge = mergeThreeWayWithRows(inputs[0].lines, inputs[1].lines, inputs[2].lines);
    const QList<ConflictBlock>& conflicts = merge.conflicts;
    const QStringList& merged = merge.mergedLines;
    const MergedFileFormat format = mergedFileFormat(inputs[0], inputs[1], inputs[2]);
    const QByteArray ours = encodeMergedText(
        mergedTextOf(merged, merge.sources, {&inputs[1], &inputs[0], &inputs[2]}), format);
    ++counts->cases;
    // With MERGEPEER_DUMP set to a folder, both results of every case are written there, git's in
    // the same marker layout as ours, to be read side by side.
    const QString dump = qEnvironmentVariable("MERGEPEER_DUMP");
    if (!dump.isEmpty()) {
        const QString name = QString(file).replace(QLatin1Char('/'), QLatin1Char('_')) + QLatin1Char('.') + newer.left(7);
        writeBytes(dump + QLatin1Char('/') + name + QStringLiteral(".ours"), ours);
        writeBytes(dump + QLatin1Char('/') + name + QStringLiteral(".git"),
                   runGit(work.path(),
                          {QStringLiteral("merge-file"), QStringLiteral("-p"), QStringLiteral("--diff3"),
                           QStringLiteral("-L"), QStringLiteral("LEFT"), QStringLiteral("-L"), QStringLiteral("BASE"),
                           QStringLiteral("-L"), QStringLiteral("RIGHT"), leftPath, basePath, rightPath}));
    }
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
        std::printf("both report conflicts (git %d, ours %lld): %s\n", gitConflicts, qlonglong(conflicts.size()),
                    qPrintable(what));
    } else if (gitConflicts > 0) {
        ++counts->onlyGitConflicts;
        std::printf("only git reports a conflict (%d): %s\n", gitConflicts, qPrintable(what));
    } else {
        ++counts->onlyOursConflicts;
        std::printf("only ours reports a conflict (%lld): %s\n", qlonglong(conflicts.size()), qPrintable(what));
    }
}

QStringList gitLines(const QString& repo, const QStringList& arguments)
{
    return QString::fromUtf8(runGit(repo, arguments)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void checkMerges(const QString& repo, int maxCases, const QTemporaryDir& work, Counts* counts)
{
    for (const QString& merge : gitLines(repo, {QStringLiteral("log"), QStringLiteral("--merges"),
                                                QStringLiteral("--format=%H")})) {
        const QStringList parents =
            gitLines(repo, {QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%P"), merge})
                .value(0)
                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parents.size() != 2)
            continue;
        const QString base = gitLines(repo, {QStringLiteral("merge-base"), parents[0], parents[1]}).value(0);
        if (base.isEmpty())
            continue;
        const auto changed = [&](const QString& parent) {
            return gitLines(repo, {QStringLiteral("diff"), QStringLiteral("--name-only"), QStringLiteral("--no-renames"),
                                   QStringLiteral("--diff-filter=M"), base, parent});
        };
        const QStringList leftFiles = changed(parents[0]);
        for (const QString& file : changed(parents[1])) {
            if (counts->cases >= maxCases)
                return;
            if (leftFiles.contains(file))
                checkCase(repo, file, parents[0], base, parents[1], work, counts);
        }
    }
}

void checkVersions(const QString& repo, int maxCases, const QTemporaryDir& work, Counts* counts)
{
    for (const QString& file : gitLines(repo, {QStringLiteral("ls-files")})) {
        if (counts->cases >= maxCases)
            return;
        const QStringList versions =
            gitLines(repo, {QStringLiteral("log"), QStringLiteral("--format=%H"), QStringLiteral("--"), file});
        for (int i = 0; i + 2 < versions.size() && counts->cases < maxCases; ++i)
            checkCase(repo, file, versions[i], versions[i + 1], versions[i + 2], work, counts);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_mergepeer REPO [MAX_CASES] [versions]\n");
        return 2;
    }
    const QString repo = QDir(args[1]).absolutePath();
    const int maxCases = args.size() > 2 ? args[2].toInt() : 1000;
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    Counts counts;
    if (args.value(3) == QLatin1String("versions"))
        checkVersions(repo, maxCases, work, &counts);
    else
        checkMerges(repo, maxCases, work, &counts);
    std::printf("cases %d: clean and equal %d, clean but different %d, both conflict %d, only git conflicts %d, "
                "only ours conflicts %d; skipped %d\n",
                counts.cases, counts.cleanEqual, counts.cleanDiffer, counts.bothConflict, counts.onlyGitConflicts,
                counts.onlyOursConflicts, counts.skipped);
    return 0;
}
