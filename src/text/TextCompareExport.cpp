/*
 * Writes the compared rows as an HTML report, asking for a path again until a write succeeds or
 * the user gives up.
 */
#include "text/TextCompareExport.h"

#include "core/Translate.h"
#include "kit/SaveFailed.h"
#include "text/engine/TextCompareController.h"

#include <QFileDialog>
#include <QMessageBox>

void TextCompareExport::run()
{
    if (m_controller.rows().isEmpty()) {
        const auto asking = m_questions.holdOpen();
        QMessageBox::information(m_parent, trText("Export"), trText("No comparison result to export"));
        return;
    }
    const QString title = trText("Export diff report");
    const QString proposed = QStringLiteral("diff_report.html");
    const QString filter = trText("HTML (*.html)");
    // Held until the method returns, so it spans each repeated file dialog and failure prompt.
    const auto asking = m_questions.holdOpen();
    const auto choose = [&](const QString& start) {
        return m_chooser ? m_chooser(title, start, filter) : QFileDialog::getSaveFileName(m_parent, title, start, filter);
    };
    QString reason;
    // A cancelled dialog gives an empty path and ends the loop; a retry starts from the path that
    // failed.
    for (QString path = choose(proposed); !path.isEmpty(); path = choose(path)) {
        if (m_controller.writeHtmlReport(path, &reason) || !offerSaveAsAfterFailure(m_parent, path, reason))
            return;
    }
}
