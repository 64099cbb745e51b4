#include "app/DialogTitleFit.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// What a title bar takes beside its text: the window's icon, its buttons and the margins.
constexpr int kTitleBarRoom = 140;

} // namespace

void widenForTitle(QWidget* dialog)
{
    if (!qobject_cast<QDialog*>(dialog) || qobject_cast<QMessageBox*>(dialog))
        return;
    QString title = dialog->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (title.isEmpty())
        return;
    if (!program.isEmpty() && !title.contains(program))
        title += QStringLiteral(" \u2014 ") + program;
    // Title bars mostly use a bold face of the desktop's font.
    QFont font = dialog->font();
    font.setBold(true);
    int width = QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
    if (const QScreen* screen = dialog->screen())
        width = std::min(width, screen->availableGeometry().width());
    if (dialog->width() < width)
        dialog->resize(width, dialog->height());
}
