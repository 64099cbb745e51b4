// "Merge to...": the questions before the merged folder is written, and the writing.

#include "foldertools/FolderMergeWidget.h"

#include "core/Translate.h"
#include "foldertools/engine/MergedFolderWriter.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

// The merge's boxes carry this title.
QString mergeTitle()
{
    return trText("Merge");
}

} // namespace

QString FolderMergeWidget::chooseMergeOutput()
{
    if (conflictCount > 0) {
        const auto answer = QMessageBox::question(
            this, mergeTitle(),
            trText("%1 conflict(s) found: the conflicting files will be skipped.\nContinue?").arg(conflictCount),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return {};
    }
    const QString output = QFileDialog::getExistingDirectory(this, trText("Choose the merge output folder"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    if (output.isEmpty())
        return {};
    // Written into a compared folder, the merge would replace the very files it reads from, and
    // the next compare would find its own output there.
    for (const QString& root : {comparedRoots.base, comparedRoots.left, comparedRoots.right}) {
        if (pathsOverlap(output, root)) {
            QMessageBox::warning(this, mergeTitle(),
                                 trText("The output folder must not be one of the compared folders, lie inside "
                                        "one or contain one:\n%1")
                                     .arg(QDir::toNativeSeparators(root)));
            return {};
        }
    }
    // The merge deletes nothing, so what a folder held before would stay beside the merged files
    // and pass for part of them.
    if (!QDir(output).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const auto answer = QMessageBox::question(
            this, mergeTitle(),
            trText("The output folder is not empty: what it holds stays, beside the merged files, unless a merged "
                   "file of the same name replaces it.\nWrite the merged files into it anyway?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return {};
    }
    return output;
}

void FolderMergeWidget::onMerge()
{
    if (entries.isEmpty()) {
        QMessageBox::information(this, mergeTitle(), trText("Run a compare first"));
        return;
    }
    const QString output = chooseMergeOutput();
    if (output.isEmpty())
        return;
    setRunning(false, true);
    summaryLabel->setText(trText("Merging…"));
    mergeRun.startWithProgress(
        this,
        [roots = comparedRoots, entries = entries, output](const CancelFlag& cancel, RunProgress& progress) {
            return writeMergedFolder(roots, entries, output, &cancel, &progress);
        },
        [this](MergedFolderOutcome outcome) { onMerged(outcome); },
        [this](int percent) { summaryLabel->setText(trText("Merging… %1%").arg(percent)); });
}

void FolderMergeWidget::onMerged(const MergedFolderOutcome& outcome)
{
    setRunning(false, false);
    QString counts = trText("Copied %1 file(s), skipped %2").arg(outcome.copied).arg(outcome.skipped);
    // A file found changed after the compare was shown as mergeable: the user has to hear that it
    // was not written, and why.
    if (outcome.changedSinceCompare > 0)
        counts += QLatin1Char('\n')
                  + trText("%1 file(s) changed since the compare: conflicts now, not written. Compare again to see them.")
                        .arg(outcome.changedSinceCompare);
    if (outcome.cancelled) {
        summaryLabel->setText(trText("Merge cancelled: %1").arg(counts));
        return;
    }
    summaryLabel->setText(counts);
    QMessageBox box(QMessageBox::Information, trText("Merge finished"), counts, QMessageBox::Ok, this);
    // Each file that could not be written, with the reason.
    if (!outcome.failures.isEmpty())
        box.setDetailedText(outcome.failures.join(QLatin1Char('\n')));
    box.exec();
}
