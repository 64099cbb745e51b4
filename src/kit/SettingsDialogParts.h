#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// What the session settings dialogs of the text and the folder compare share.

// A page laid out by `layout`, with the margins all pages share (12, 12, 12, 8).
QWidget* settingsPage(QBoxLayout* layout, int spacing);

// The two small path buttons: an arrow down onto a bar (copy one path to the other) and two
// opposite arrows (swap the paths); 30 x 26 with a 20 x 20 icon and no text.
QIcon copyPathIcon();
QIcon swapPathsIcon();
QPushButton* pathIconButton(const QIcon& icon, const QString& toolTip);

// "Last modified: %1" with the latest modification time of the trimmed paths that exist, or
// "Last modified:" when none does.
QString lastModifiedText(const QStringList& paths);

// Appends "OK" (the default button, accepting `dialog`) and "Cancel" (rejecting it) to `row`.
void addOkCancel(QDialog* dialog, QHBoxLayout* row);

// An editable path combo (typed text not added to its items, `items` offered, `path` shown in
// native separators, at least `minimumWidth` wide) with a "..." button beside it that asks
// `choose` for a path starting at the combo's text; a chosen path replaces the text.
QWidget* pathComboRow(QComboBox** combo, const QString& path, const QStringList& items, int minimumWidth,
                      std::function<QString(const QString& start)> choose);
