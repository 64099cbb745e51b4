// The HTML report of a text compare, which the controller writes, and its Export button.

#include "text/TextCompareWidget.h"

#include "kit/SaveFailed.h"
#include "text/engine/TextCompareHtmlReport.h"
#include "core/Translate.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QScopedValueRollback>

// Uses the paths that were compared, not the path fields, which may have been edited since.
QString TextCompareWidget::buildHtmlReport() const
{
    return textCompareHtmlReport(compare.rows(), compare.side(Side::Left).comparedPath,
                                 compare.side(Side::Right).comparedPath);
}

bool TextCompareWidget::writeHtmlReport(const QString& path, QString* error) const
{
    return writeTextCompareHtmlReport(compare.rows(), compare.side(Side::Left).comparedPath,
                                      compare.side(Side::Right).comparedPath, path, error);
}

void TextCompareWidget::onExportHtml()
{
    // Also true after comparing two empty files, not just before the first compare.
    if (compare.rows().isEmpty()) {
        const auto asking = questions.holdOpen();
        QMessageBox::information(this, trText("Export"), trText("No comparison result to export"));
        return;
    }
    const QString title = trText("Export diff report");
    const QString proposed = QStringLiteral("diff_report.html");
    const QString filter = trText("HTML (*.html)");
    // Held to the end of the method, through retries too, so that no compare started by a focus
    // change replaces the rows before they are written.
    const auto asking = questions.holdOpen();
    const auto choose = [&](const QString& start) {
        return chooseSaveFile ? chooseSaveFile(title, start, filter)
                              : QFileDialog::getSaveFileName(this, title, start, filter);
    };
    QString reason;
    // Ends on a written file, a declined retry or an empty choice. If writing a.html fails and the
    // user agrees to try again, the dialog reopens at a.html; choosing b.html then writes there.
    for (QString path = choose(proposed); !path.isEmpty(); path = choose(path)) {
        if (writeHtmlReport(path, &reason) || !offerSaveAsAfterFailure(this, path, reason))
            return;
    }
}
