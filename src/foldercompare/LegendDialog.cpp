/*
 * Builds the scrollable legend of the folder compare, each row a picture beside its translated
 * text. Pictures of a single status are loaded from the resources by a key, which can be derived
 * from a colour, while folders of mixed status are painted at run time as a gradient inside a
 * folder outline. The constructor adds a fixed list of rows first, then one for each status look
 * that has a legend text of its own. Folder rows start at the left edge and file rows are
 * indented, so a file row reads as belonging to the folder above it.
 */
#include "foldercompare/LegendDialog.h"

#include "core/Translate.h"
#include "foldercompare/FolderStatusLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QPixmap paintFolder(const QLinearGradient& gradient, const QColor& penColour)
{
    QPixmap pixmap(24, 24);
    // A new pixmap holds uninitialised pixels; without the fill they would show around the folder
    // shape.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(gradient);
    painter.setPen(QPen(penColour.darker(130), 1));
    // The shape spans x 0 to 23 and y 3 to 21, with the tab rising from y 7 to y 3. The callers'
    // gradients run over the same y 3 to 21, so a change of height here has to be made there too.
    const QPolygon folder({QPoint(0, 7), QPoint(8, 7), QPoint(11, 3), QPoint(15, 3), QPoint(15, 7), QPoint(23, 7),
                           QPoint(23, 21), QPoint(0, 21)});
    painter.drawPolygon(folder, Qt::OddEvenFill);
    return pixmap;
}

} // namespace

QString legendStatusKey(const QColor& colour)
{
    // QColor::rgb() sets the alpha byte to 0xff; the mask clears it so that the value can match
    // the six-digit cases. QColor(200, 50, 50) becomes 0xc83232 and gives "modified".
    const QRgb rgb = colour.rgb() & 0xffffff;
    switch (rgb) {
    case 0xc8b450: case 0x000000: return QStringLiteral("equal");
    case 0xc83232: case 0xc80000: return QStringLiteral("modified");
    case 0x3264c8: case 0x0050c8: return QStringLiteral("leftonly");
    case 0x32b432: case 0x00a000: return QStringLiteral("rightonly");
    case 0x8c50b4: return QStringLiteral("filtered");
    // The identical folder's grey (180, 180, 180) is 0xb4b4b4, which no case lists: it gets its
    // "equal" picture from here.
    default: return QStringLiteral("equal");
    }
}

QPixmap legendStatusPixmap(bool folder, const QString& key)
{
    QPixmap pixmap(QStringLiteral(":/icons/%1_%2.png").arg(folder ? QStringLiteral("folder") : QStringLiteral("file"), key));
    if (pixmap.isNull()) {
        QPixmap empty(24, 24);
        empty.fill(Qt::transparent);
        return empty;
    }
    // Keeping the aspect ratio can leave one side shorter than 24: a 48 x 32 picture becomes 24 x
    // 16.
    if (pixmap.size() != QSize(24, 24))
        pixmap = pixmap.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

QPixmap paintTwoColourFolderIcon(const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 3, 0, 21);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    // The outline takes a darker shade of the top colour, down the whole height of the folder.
    return paintFolder(gradient, top);
}

QPixmap paintThreeColourFolderIcon()
{
    // Red sits at y 3, green at y 12 and blue at y 21, in the order in which the row's text names
    // newer/different, unique and older. The constructor repeats these values as newerFolder,
    // uniqueFolder and olderFolder, so both places change together.
    QLinearGradient gradient(0, 3, 0, 21);
    gradient.setColorAt(0, QColor(200, 50, 50));
    gradient.setColorAt(0.5, QColor(50, 180, 50));
    gradient.setColorAt(1, QColor(50, 100, 200));
    return paintFolder(gradient, QColor(200, 50, 50));
}

QWidget* makeLegendRow(const QPixmap& picture, const QString& text, int indent)
{
    // The row is made without a parent: the caller has to put it into a widget's layout, which
    // then takes ownership. The two labels pass to the row in the same way.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(indent, 2, 0, 2);
    layout->setSpacing(8);
    auto* pictureLabel = new QLabel;
    pictureLabel->setPixmap(picture);
    pictureLabel->setFixedSize(24, 24);
    pictureLabel->setAlignment(Qt::AlignCenter);
    pictureLabel->setScaledContents(true);
    layout->addWidget(pictureLabel, 0, Qt::AlignVCenter);
    auto* textLabel = new QLabel(text);
    // With wrapping and the stretch of 1 below, the text takes the width the picture leaves and
    // breaks long lines.
    textLabel->setWordWrap(true);
    textLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: none; }"));
    layout->addWidget(textLabel, 1, Qt::AlignVCenter);
    return row;
}

LegendDialog::LegendDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(trText("Legend"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(300);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea;
    // The content follows the width of the scroll area, so the wrapped texts adapt when the dialog
    // is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(0);

    // Through folderOf and fileOf a colour only selects a picture, so a value changed here but not
    // in legendStatusKey falls back to "equal". The gradients paint with the colours themselves.
    const QColor unknownFolder(200, 180, 80), unknownFile(160, 160, 160), identicalFolder(180, 180, 180),
        identicalFile(0, 0, 0), olderFolder(50, 100, 200), olderFile(0, 80, 200), uniqueFolder(50, 180, 50),
        newerFolder(200, 50, 50), newerFile(200, 0, 0), filtered(140, 80, 180);
    // QT_TRANSLATE_NOOP only marks a text for extraction; the translation happens here, when the
    // row is made.
    const auto folder = [&](const char* text, const QPixmap& picture) {
        rows->addWidget(makeLegendRow(picture, trText(text), 0));
    };
    const auto file = [&](const char* text, const QPixmap& picture) {
        rows->addWidget(makeLegendRow(picture, trText(text), 20));
    };
    // For example, filtered (140, 80, 180) is 0x8c50b4, which gives the key "filtered" and the
    // picture folder_filtered.png.
    const auto folderOf = [](const QColor& colour) { return legendStatusPixmap(true, legendStatusKey(colour)); };
    const auto fileOf = [](const QColor& colour) { return legendStatusPixmap(false, legendStatusKey(colour)); };
    const QPixmap uniqueFile = legendStatusPixmap(false, QStringLiteral("unique"));

    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Unknown; open to scan"), folderOf(unknownFolder));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Unknown file"), fileOf(unknownFile));
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Unknown; scanning"), folderOf(unknownFolder));
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains identical files only"), folderOf(identicalFolder));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Identical file"), fileOf(identicalFile));
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains older files"), folderOf(olderFolder));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Older file"), fileOf(olderFile));
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains unique files"), folderOf(uniqueFolder));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Unique file"), uniqueFile);
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains newer or different files"), folderOf(newerFolder));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Newer or different file"), fileOf(newerFile));
    // The file rows after a mixed folder repeat the kinds of file it stands for.
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains unique and older files"), paintTwoColourFolderIcon(uniqueFolder, olderFolder));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Unique file"), uniqueFile);
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Older file"), fileOf(olderFile));
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains newer/different and older files"), paintTwoColourFolderIcon(newerFolder, olderFolder));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Newer or different file"), fileOf(newerFile));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Older file"), fileOf(olderFile));
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains newer/different and unique files"), paintTwoColourFolderIcon(newerFolder, uniqueFolder));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Newer or different file"), fileOf(newerFile));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Unique file"), uniqueFile);
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains newer/different, unique, and older files"), paintThreeColourFolderIcon());
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Newer or different file"), fileOf(newerFile));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Unique file"), uniqueFile);
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Older file"), fileOf(olderFile));
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Unique folder (one side only)"), legendStatusPixmap(true, QStringLiteral("unique")));
    folder(QT_TRANSLATE_NOOP("Ombrelayne", "Contains filtered files only"), folderOf(filtered));
    file(QT_TRANSLATE_NOOP("Ombrelayne", "Filtered file"), fileOf(filtered));
    // The statuses that have no colour of the legend above show with their own pictures.
    for (const FolderStatusLook& look : folderStatusLooks()) {
        // Tests the first character, so an empty text leaves the status out; the pointer itself
        // must not be null.
        if (*look.legendFileText)
            file(look.legendFileText, legendStatusPixmap(false, QLatin1String(look.fileIconKey)));
    }
    // Takes up the spare height, so the rows stay together at the top of a tall dialog.
    rows->addStretch();

    // Qt wants the content's layout set before this call, which also hands the content over to the
    // scroll area.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close = new QPushButton(trText("Close"));
    close->setFixedWidth(80);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    bottom->addStretch();
    outer->addLayout(bottom);
    resize(320, 520);
}
