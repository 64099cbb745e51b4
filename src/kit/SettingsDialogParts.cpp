/*
 * Builds the pieces that settings dialogs are put together from: painted icons, the scope combo,
 * path rows and the block that ties two paths together. Most builders return widgets without a
 * parent, which the layout they are added to hands to its own widget. In the path block the
 * buttons only change the combos' text, and the text's change signal refreshes the time label, so
 * typing, browsing, copying and swapping share one update. The scope combo's item order is an
 * agreement between the three functions that fill, read and extend it.
 */
#include "kit/SettingsDialogParts.h"

#include "core/Translate.h"
#include "kit/Theme.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <initializer_list>

namespace {

// The swap icon's grey cannot be read on the dark background: dark has a light grey of its own.
const QColor kSwapIconLight(90, 90, 90);
const QColor kSwapIconDark(200, 200, 200);

// A 20 x 20 icon of straight strokes in one colour.
QIcon strokeIcon(const QColor& colour, std::initializer_list<QLine> lines)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (const QLine& line : lines)
        painter.drawLine(line);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QWidget* settingsPage(QBoxLayout* layout, int spacing)
{
    auto* page = new QWidget;
    // The page owns the layout from here on, so `layout` must not be installed on another widget.
    page->setLayout(layout);
    layout->setContentsMargins(12, 12, 12, 8);
    layout->setSpacing(spacing);
    return page;
}

QIcon copyPathIcon()
{
    // The shaft runs down to (10, 13), where the two strokes of the head meet; the bar lies below
    // at y 16.
    return strokeIcon(QColor(212, 160, 23), {QLine(10, 3, 10, 13), QLine(10, 13, 5, 8), QLine(10, 13, 15, 8),
                                             QLine(4, 16, 16, 16)});
}

QIcon swapPathsIcon()
{
    // The theme is read when the icon is made: an existing icon keeps its grey after a theme
    // switch. The upper arrow has its tip at (14, 7), the lower one at (6, 13).
    return strokeIcon(isDarkTheme() ? kSwapIconDark : kSwapIconLight,
                      {QLine(4, 7, 14, 7), QLine(14, 7, 11, 4), QLine(14, 7, 11, 10), QLine(16, 13, 6, 13),
                       QLine(6, 13, 9, 10), QLine(6, 13, 9, 16)});
}

QPushButton* pathIconButton(const QIcon& icon, const QString& toolTip)
{
    auto* button = new QPushButton;
    button->setFixedSize(30, 26);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    return button;
}

QString lastModifiedText(const QStringList& paths)
{
    QDateTime latest;
    for (const QString& text : paths) {
        const QString path = text.trimmed();
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        // The first existing path sets the time, as `latest` is still invalid, and a later one
        // replaces it only when newer: 10:00, 12:00, 11:00 ends at 12:00.
        if (info.exists() && (!latest.isValid() || info.lastModified() > latest))
            latest = info.lastModified();
    }
    return latest.isValid() ? trText("Last modified: %1").arg(latest.toString(QStringLiteral("yyyy/M/d h:mm:ss")))
                            : trText("Last modified:");
}

QComboBox* settingsScopeCombo(const QString& thisViewText, const QStringList& presets)
{
    auto* combo = new QComboBox;
    combo->setToolTip(trText("Where these settings apply"));
    // This view has to stay at index 0 and the defaults at 1, with presets from 2 on, because
    // settingsScopeOf goes by position.
    combo->addItem(thisViewText);
    combo->addItem(trText("Save as default settings"));
    for (const QString& name : presets)
        combo->addItem(trText("Preset: %1").arg(name), name);
    return combo;
}

SettingsScope settingsScopeOf(const QComboBox* combo)
{
    // Items: this view only, the defaults, then one per stored preset with its name as data.
    const int index = combo->currentIndex();
    // Also takes in -1, the index of a combo with no current item.
    if (index <= 0)
        return {};
    if (index == 1)
        return {SettingsScope::Keep::AsDefaults, QString()};
    // The name comes from the item's data, since the visible text is translated and has a prefix.
    return {SettingsScope::Keep::AsPreset, combo->itemData(index).toString()};
}

void addPresetToScopeCombo(QComboBox* combo, const QString& name)
{
    // Starts behind the two fixed items, which carry no preset name. Names that differ only in
    // case count as different presets.
    for (int i = 2; i < combo->count(); ++i) {
        if (combo->itemData(i).toString() == name)
            return;
    }
    combo->addItem(trText("Preset: %1").arg(name), name);
}

void addOkCancel(QDialog* dialog, QHBoxLayout* row)
{
    auto* ok = new QPushButton(trText("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(trText("Cancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QWidget* pathComboRow(QComboBox** combo, const QString& path, const QStringList& items, int minimumWidth,
                      std::function<QString(const QString& start)> choose)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* target = new QComboBox;
    target->setEditable(true);
    target->setInsertPolicy(QComboBox::NoInsert);
    target->setMinimumWidth(minimumWidth);
    target->addItems(items);
    // Comes after addItems, because filling an empty combo selects its first item and would
    // overwrite this text.
    target->setCurrentText(QDir::toNativeSeparators(path));
    layout->addWidget(target, 1);
    auto* browse = new QPushButton(QStringLiteral("..."));
    browse->setFixedWidth(34);
    layout->addWidget(browse);
    // `choose` is copied into the connection, so whatever it refers to must live as long as the
    // combo.
    QObject::connect(browse, &QPushButton::clicked, target, [target, choose] {
        const QString chosen = choose(target->currentText());
        // An empty answer leaves the present path as it is.
        if (!chosen.isEmpty())
            target->setCurrentText(QDir::toNativeSeparators(chosen));
    });
    *combo = target;
    return row;
}

PathPairControls addPathPairBlock(QBoxLayout* layout, const PathPairTexts& texts,
                                  const std::function<QWidget*(QComboBox** combo, Side side)>& pathRow)
{
    PathPairControls c;
    layout->addWidget(new QLabel(texts.labels[Side::Left]));
    // `pathRow` must have set the combo by the time it returns: the connections below use that
    // pointer.
    layout->addWidget(pathRow(&c.paths[Side::Left], Side::Left));
    auto* leftRow = new QHBoxLayout;
    c.readOnly[Side::Left] = new QCheckBox(texts.readOnly[Side::Left]);
    c.readOnly[Side::Left]->setToolTip(trText("Prevent editing the left path in the main window"));
    leftRow->addWidget(c.readOnly[Side::Left]);
    leftRow->addStretch();
    QPushButton* copy = pathIconButton(copyPathIcon(), trText("Copy left path to right"));
    QPushButton* swap = pathIconButton(swapPathsIcon(), trText("Swap left and right paths"));
    leftRow->addWidget(copy);
    leftRow->addWidget(swap);
    layout->addLayout(leftRow);

    layout->addWidget(new QLabel(texts.labels[Side::Right]));
    layout->addWidget(pathRow(&c.paths[Side::Right], Side::Right));
    c.readOnly[Side::Right] = new QCheckBox(texts.readOnly[Side::Right]);
    c.readOnly[Side::Right]->setToolTip(trText("Prevent editing the right path in the main window"));
    layout->addWidget(c.readOnly[Side::Right]);

    layout->addWidget(new QLabel(texts.descriptionLabel));
    c.description = new QTextEdit;
    c.description->setMinimumHeight(texts.descriptionHeight);
    // The stretch gives the page's spare height to the description.
    layout->addWidget(c.description, 1);
    c.lastModified = new QLabel;
    layout->addWidget(c.lastModified);

    // The lambdas below outlive the local `c`, so they capture copies of the pointers.
    const PerSide<QComboBox*> paths = c.paths;
    QLabel* label = c.lastModified;
    QObject::connect(copy, &QPushButton::clicked, paths[Side::Right],
                     [paths] { paths[Side::Right]->setCurrentText(paths[Side::Left]->currentText()); });
    QObject::connect(swap, &QPushButton::clicked, paths[Side::Left], [paths] {
        // Saved first, because the next line overwrites the left text. With A and B, both sides
        // read B for a moment before the right one becomes A.
        const QString text = paths[Side::Left]->currentText();
        paths[Side::Left]->setCurrentText(paths[Side::Right]->currentText());
        paths[Side::Right]->setCurrentText(text);
    });
    const auto update = [paths, label] {
        label->setText(lastModifiedText({paths[Side::Left]->currentText(), paths[Side::Right]->currentText()}));
    };
    for (QComboBox* combo : paths)
        QObject::connect(combo, &QComboBox::currentTextChanged, label, update);
    // The combos got their first text before the signals were connected, so the label needs one
    // call by hand.
    update();
    return c;
}
