/*
 * Asks in a modal box what to do after a failed write and waits for the answer.
 */
#include "kit/SaveFailed.h"

#include "core/Translate.h"

#include <QAbstractButton>
#include <QMessageBox>

bool offerSaveAsAfterFailure(QWidget* parent, const QString& path, const QString& reason)
{
    QMessageBox box(QMessageBox::Warning, trText("Save failed"),
                    trText("Cannot write file: %1").arg(path) + QLatin1Char('\n') + reason,
                    QMessageBox::Save | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(trText("Save as..."));
    box.setDefaultButton(QMessageBox::Save);
    // Closing the box or pressing Escape counts as Cancel and gives false.
    return box.exec() == QMessageBox::Save;
}
