#pragma once

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QString>

// Explains the folder and file pictures of the folder compare, one row per picture.
class LegendDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LegendDialog(QWidget* parent);
};

// The picture key ("equal", "modified", ...) that a legend colour stands for.
QString legendStatusKey(const QColor& colour);
// The 24 x 24 picture ":/icons/<folder|file>_<key>.png"; transparent when it does not load.
QPixmap legendStatusPixmap(bool folder, const QString& key);
QPixmap paintTwoColourFolderIcon(const QColor& top, const QColor& bottom);
QPixmap paintThreeColourFolderIcon();
QWidget* makeLegendRow(const QPixmap& picture, const QString& text, int indent);
