// Notices of the start: shown in a message of their own that stays until the user closes it,
// never in the status line, where the next text would replace them before they are read. The
// message does not block the window, so a later start is not held back behind it.

#include "app/PallatornCompare.h"

#include "core/Translate.h"

#include <QMessageBox>

void PallatornCompare::showStartNotices(const QStringList& notices)
{
    if (notices.isEmpty())
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, trText("Ombrelayne"), notices.join(QStringLiteral("\n\n")),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("startNotices"));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->show();
}
