// "Merge to...": the questions before the merged folder is written, and what the writing did.

#include "foldersync/FolderMergeWidget.h"

#include "core/CountText.h"
#include "core/Translate.h"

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
    const int conflictCount = controller.conflictCount();
    if (conflictCount > 0) {
        // What one folder could not read is left out too: the user has to know before writing.
        const int unreadable = controller.unreadableConflictCount();
        const QString question =
            unreadable > 0
                ? countText(conflictCount,
                            QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflict found, %2 because a file or a folder could not "
                                                            "be read: the conflicting file will be skipped.\nContinue?"),
                            QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflicts found, %2 of them because a file or a folder "
                                                            "could not be read: the conflicting files will be "
                                                            "skipped.\nContinue?"))
                      .arg(unreadable)
                : countText(conflictCount,
                            QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflict found: the conflicting file will be "
                                                            "skipped.\nContinue?"),
                            QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflicts found: the conflicting files will be "
                                                            "skipped.\nContinue?"));
        const auto answer = QMessageBox::question(this, mergeTitle(), question, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return {};
    }
    const QString output = QFileDialog::getExistingDirectory(this, trText("Choose the merge output folder"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    if (output.isEmpty())
        return {};
    const QString overlapping = controller.overlappingRoot(output);
    if (!overlapping.isEmpty()) {
        QMessageBox::warning(this, mergeTitle(),
                             trText("The output folder must not be one of the compared folders, lie inside "
                                    "one or contain one:\n%1")
                                 .arg(QDir::toNativeSeparators(overlapping)));
        return {};
    }
    if (FolderMergeController::holdsEntries(output)) {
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
    if (controller.entries().isEmpty()) {
        QMessageBox::information(this, mergeTitle(), trText("Run a compare first"));
        return;
    }
    const QString output = chooseMergeOutput();
    if (!output.isEmpty())
        controller.startMerge(output);
}

void FolderMergeWidget::onMerged(const MergedFolderOutcome& outcome)
{
    // The conflicts were shown before the merge; failed writes were not: they are counted apart,
    // so that a full disk cannot pass for a merge with many conflicts.
    const bool failed = outcome.failed > 0;
    QString counts = failed ? trText("Merge finished with failures: copied %1, failed %2, conflicts skipped %3")
                                  .arg(outcome.copied)
                                  .arg(outcome.failed)
                                  .arg(outcome.conflicts)
                            : countText(outcome.copied, QT_TRANSLATE_NOOP("Ombrelayne", "Copied %1 file, skipped %2"),
                                        QT_TRANSLATE_NOOP("Ombrelayne", "Copied %1 files, skipped %2"))
                                  .arg(outcome.skipped);
    // Conflicts the user knows from the compare; those left out because something could not be
    // read are told apart.
    if (outcome.unreadable > 0)
        counts += QLatin1Char('\n')
                  + countText(outcome.conflicts,
                              QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflict left out, %2 because a file or a folder "
                                                              "could not be read."),
                              QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflicts left out, %2 of them because a file or a "
                                                              "folder could not be read."))
                        .arg(outcome.unreadable);
    // A file found changed after the compare was shown as mergeable: the user has to hear that it
    // was not written, and why.
    if (outcome.changedSinceCompare > 0)
        counts += QLatin1Char('\n')
                  + countText(outcome.changedSinceCompare,
                              QT_TRANSLATE_NOOP("Ombrelayne", "%1 file changed since the compare: a conflict now, not "
                                                              "written. Compare again to see it."),
                              QT_TRANSLATE_NOOP("Ombrelayne", "%1 files changed since the compare: conflicts now, not "
                                                              "written. Compare again to see them."));
    if (outcome.cancelled) {
        summaryLabel->setText(trText("Merge cancelled: %1").arg(counts));
        return;
    }
    summaryLabel->setText(counts);
    const bool warn = failed || outcome.changedSinceCompare > 0;
    QMessageBox box(warn ? QMessageBox::Warning : QMessageBox::Information,
                    warn ? trText("Merge finished with failures") : trText("Merge finished"), counts, QMessageBox::Ok,
                    this);
    // Each file that could not be written, with the reason, then what the user has to know of
    // the files written (a move the merge could not follow).
    const QStringList details = outcome.failures + outcome.notes;
    if (!details.isEmpty())
        box.setDetailedText(details.join(QLatin1Char('\n')));
    box.exec();
}
