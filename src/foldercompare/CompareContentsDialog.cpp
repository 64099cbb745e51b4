/*
 * Builds a modal choice between three ways of comparing contents, above which both sides' file,
 * folder and byte counts are shown. The constructor makes every widget and then counts both
 * folders, so the dialog can appear only after the counting is over. Start and Cancel just end the
 * dialog with a result; the caller reads the chosen method afterwards, while the dialog object
 * still exists.
 */
#include "foldercompare/CompareContentsDialog.h"
#include "foldercompare/FolderTexts.h"

#include "core/CountText.h"
#include "core/Translate.h"
#include "folder/FolderEngine.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Draws the small picture between the two summaries: a bar on either side of a dividing line, with
// "=?" below. The colours are fixed and the background is white, so it looks the same in a dark
// theme.
QPixmap selectionPicture()
{
    QPixmap pixmap(96, 48);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(4, 4, 42, 6, QColor(66, 133, 244));
    painter.fillRect(50, 8, 42, 4, QColor(128, 173, 249));
    painter.setPen(QPen(QColor(140, 140, 140), 1));
    painter.drawLine(48, 2, 48, 42);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(QPen(QColor(50, 50, 50), 2));
    painter.drawText(QRect(32, 16, 32, 24), Qt::AlignCenter, QStringLiteral("=?"));
    return pixmap;
}

} // namespace

CompareContentsDialog::CompareContentsDialog(const QString& leftPath, const QString& rightPath,
                                             CompareMethod initial, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(trText("Compare contents"));
    setMinimumWidth(460);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addWidget(new QLabel(trText("Selection:")));

    // Widgets created here without a parent get one when their layout is installed on or added to
    // a parent widget, which then deletes them; none is deleted by hand.
    auto* summaryRow = new QWidget;
    auto* summaryLayout = new QHBoxLayout(summaryRow);
    summaryLayout->setSpacing(12);
    // Each summary is aligned towards the picture in the middle. Both labels must exist before
    // showSelectionSummary runs, as it writes to them without a null check.
    summaryLabels[Side::Left] = new QLabel;
    summaryLabels[Side::Left]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summaryLabels[Side::Right] = new QLabel;
    summaryLabels[Side::Right]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* picture = new QLabel;
    picture->setAlignment(Qt::AlignCenter);
    picture->setFixedSize(96, 56);
    picture->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #8a8d93; border-radius: 3px; padding: 2px; }"));
    picture->setPixmap(selectionPicture());
    // Equal stretch for the labels and none for the picture shares the spare width evenly between
    // the two sides.
    summaryLayout->addWidget(summaryLabels[Side::Left], 1);
    summaryLayout->addWidget(picture, 0);
    summaryLayout->addWidget(summaryLabels[Side::Right], 1);
    layout->addWidget(summaryRow);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(new QLabel(trText("Operation:")));
    layout->addWidget(new QLabel(trText("Compare contents of the selected files and folders.")));
    // Radio buttons with the same parent exclude one another, so checking the initial one below is
    // enough. An initial method other than CRC or binary checks the rules button, which mirrors
    // the fallback in selectedMethod.
    crcRadio = new QRadioButton(trText("CRC compare"), this);
    binaryRadio = new QRadioButton(trText("Binary compare (N)"), this);
    rulesRadio = new QRadioButton(trText("Rules-based compare (U)"), this);
    layout->addWidget(crcRadio);
    layout->addWidget(binaryRadio);
    layout->addWidget(rulesRadio);
    (initial == CompareMethod::Crc ? crcRadio : initial == CompareMethod::Binary ? binaryRadio : rulesRadio)->setChecked(true);
    layout->addWidget(new QCheckBox(trText("Show results dialog (D)")));
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* start = new QPushButton(trText("Start (S)"));
    // Makes Enter start the compare with the method already checked.
    start->setDefault(true);
    auto* cancel = new QPushButton(trText("Cancel"));
    connect(start, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Comes last because it fills labels made further up.
    showSelectionSummary({leftPath, rightPath});
}

CompareContentsDialog::~CompareContentsDialog() = default;

CompareMethod CompareContentsDialog::selectedMethod() const
{
    if (crcRadio->isChecked())
        return CompareMethod::Crc;
    if (binaryRadio->isChecked())
        return CompareMethod::Binary;
    return CompareMethod::Rules;
}

void CompareContentsDialog::showSelectionSummary(const PerSide<QString>& paths)
{
    for (Side side : kBothSides) {
        const FolderCounts counts = countFolderContents(paths[side], nullptr);
        // QT_TRANSLATE_NOOP only marks the singular and plural forms for the translation tools and
        // yields the text unchanged, which is what countText receives. The size has its own
        // format, so 1536 bytes read "1.50 KB".
        summaryLabels[side]->setText(trText("%1, %2, %3")
                                         .arg(countText(counts.files, QT_TRANSLATE_NOOP("Ombrelayne", "%1 file"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 files")),
                                              countText(counts.folders, QT_TRANSLATE_NOOP("Ombrelayne", "%1 folder"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 folders")),
                                              formatSizeShort(counts.bytes)));
    }
}

