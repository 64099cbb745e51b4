/*
 * Adds a button row as the form's last row, wires it to accept and reject, and blocks until the
 * dialog closes.
 */
#include "app/FormDialog.h"

#include <QDialog>
#include <QFormLayout>

bool runFormDialog(QDialog& dialog, QFormLayout* form, QDialogButtonBox::StandardButtons buttons)
{
    auto* box = new QDialogButtonBox(buttons, &dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(box);
    return dialog.exec() == QDialog::Accepted;
}
