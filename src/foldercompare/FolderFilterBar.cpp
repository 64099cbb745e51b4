// The filter bar of the folder compare and its advanced filters dialog.
#include "foldercompare/FolderFilterBar.h"
#include "foldercompare/FolderTexts.h"

#include "core/Translate.h"
#include "foldercompare/engine/FolderCompareController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The largest bound the size boxes take, in KB.
constexpr int kMaxSizeKB = 999999999;

// Builds a size box in KB from a bound in bytes, where 0 means no bound and shows as "Any". The
// division rounds down: 1536 bytes shows as 1 KB and is stored as 1024 if the dialog is accepted,
// and anything below 1024 bytes shows as "Any".
QSpinBox* sizeBox(qint64 bytes)
{
    auto* box = new QSpinBox;
    box->setRange(0, kMaxSizeKB);
    box->setSuffix(trText(" KB"));
    box->setSpecialValueText(trText("Any"));
    // The cap is applied in 64 bits, before the cast, so a huge bound cannot wrap when narrowed to
    // int.
    box->setValue(int(std::min<qint64>(bytes / 1024, kMaxSizeKB)));
    return box;
}

// Lets dateColumn hand back the two widgets that onAdvancedFilter reads after the dialog closes.
// It does not own them: they live as long as the column holding them.
struct DateBound {
    QCheckBox* enable = nullptr;
    QDateTimeEdit* edit = nullptr;
};

// An invalid `bound` means no bound: the box starts unchecked and the greyed edit shows
// `fallback`, a starting point for when the user enables it. `out` must not be null. The column
// has no parent until the caller adds it to a layout.
QWidget* dateColumn(const QString& label, const QDateTime& bound, const QDateTime& fallback, DateBound* out)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(label));
    out->enable = new QCheckBox(trText("Enable"));
    out->enable->setChecked(bound.isValid());
    top->addWidget(out->enable);
    layout->addLayout(top);
    out->edit = new QDateTimeEdit(bound.isValid() ? bound : fallback);
    out->edit->setCalendarPopup(true);
    out->edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    // Set by hand because toggled reports only later changes, and the box got its state before the
    // connection below existed.
    out->edit->setEnabled(bound.isValid());
    QObject::connect(out->enable, &QCheckBox::toggled, out->edit, &QWidget::setEnabled);
    layout->addWidget(out->edit);
    return column;
}

} // namespace

FolderFilterBar::FolderFilterBar(FolderCompareController& controller_, QWidget* parent)
    : QWidget(parent), controller(controller_)
{
    setObjectName(QStringLiteral("filterBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(new QLabel(trText("Filter:")));
    nameFilterCombo = new QComboBox;
    nameFilterCombo->setEditable(true);
    nameFilterCombo->setMinimumWidth(200);
    nameFilterCombo->setToolTip(trText("File name filter; wildcards * and ?; separate patterns with semicolons"));
    // Each label is only marked for translation here; the loop below translates it. The pattern
    // stays untranslated and travels as item data.
    const std::pair<const char*, const char*> patterns[] = {
        {QT_TRANSLATE_NOOP("Ombrelayne", "All files (* *)"), "*.*"},
        {QT_TRANSLATE_NOOP("Ombrelayne", "C++ source (*.cpp;*.hpp;*.c;*.h;*.cc)"), "*.cpp;*.hpp;*.c;*.h;*.cc"},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Delphi source (*.pas;*.inc;*.dfm;*.nfm;*.xfm;*.dpr;*.dpk)"), "*.pas;*.inc;*.dfm;*.nfm;*.xfm;*.dpr;*.dpk"},
        {QT_TRANSLATE_NOOP("Ombrelayne", "HTML source (*.htm;*.html;*.xml;*.jpg;*.gif;*.png)"), "*.htm;*.html;*.xml;*.jpg;*.gif;*.png"},
        {QT_TRANSLATE_NOOP("Ombrelayne", "Java source (*.java;*.ji;*.jit)"), "*.java;*.ji;*.jit"},
    };
    for (const auto& [label, pattern] : patterns)
        nameFilterCombo->addItem(trText(label), QString::fromLatin1(pattern));
    // Comes before the connections, so filling the combo does not reach the controller or emit
    // filtersChanged.
    nameFilterCombo->setEditText(QStringLiteral("*.*"));
    connect(nameFilterCombo, &QComboBox::currentTextChanged, this, &FolderFilterBar::onNameFilterChanged);
    // Choosing an entry puts its label in the edit field, so the label is swapped for the pattern.
    // Text the user typed and entered becomes an item without data; it stops at the empty check,
    // having been applied as it was typed.
    connect(nameFilterCombo, &QComboBox::activated, this, [this](int index) {
        const QString pattern = nameFilterCombo->itemData(index).toString();
        if (pattern.isEmpty())
            return;
        {
            // Without the blocker the new text would run the filter through currentTextChanged,
            // and the call below would run it again.
            const QSignalBlocker blocker(nameFilterCombo);
            nameFilterCombo->setEditText(pattern);
        }
        onNameFilterChanged();
    });
    row->addWidget(nameFilterCombo);
    auto* advanced = new QPushButton(trText("Advanced..."));
    advanced->setToolTip(trText("Filter by file size and modification date"));
    connect(advanced, &QPushButton::clicked, this, &FolderFilterBar::onAdvancedFilter);
    row->addWidget(advanced);
    auto* filters = new QPushButton(trText("Filters"));
    filters->setToolTip(trText("Include and exclude masks of this session"));
    connect(filters, &QPushButton::clicked, this, &FolderFilterBar::sessionFiltersRequested);
    row->addWidget(filters);
    row->addStretch(1);
}


// Runs on each edit of the text, so half-typed masks arrive too. Refused masks are only reported
// in the status; filtersChanged follows in either case.
void FolderFilterBar::onNameFilterChanged()
{
    const QStringList refused = controller.setNameFilter(nameFilterCombo->currentText().trimmed());
    if (!refused.isEmpty())
        emit statusShown(trText("Masks not used: %1").arg(refused.join(QStringLiteral("; "))));
    emit filtersChanged();
}

void FolderFilterBar::onAdvancedFilter()
{
    QDialog dialog(this);
    dialog.setWindowTitle(trText("Advanced filters"));
    dialog.resize(400, 320);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSpacing(12);

    auto* sizeGroup = new QGroupBox(trText("File size range"));
    auto* sizeRow = new QHBoxLayout(sizeGroup);
    const FolderRangeFilter shown = controller.ranges();
    QSpinBox* minBox = sizeBox(shown.minSize);
    QSpinBox* maxBox = sizeBox(shown.maxSize);
    sizeRow->addWidget(new QLabel(trText("Min:")));
    sizeRow->addWidget(minBox, 1);
    sizeRow->addSpacing(12);
    sizeRow->addWidget(new QLabel(trText("Max:")));
    sizeRow->addWidget(maxBox, 1);
    layout->addWidget(sizeGroup);

    auto* dateGroup = new QGroupBox(trText("Modified date range"));
    auto* dateRow = new QHBoxLayout(dateGroup);
    // Read once, so that the two fallbacks lie exactly one month apart.
    const QDateTime now = QDateTime::currentDateTime();
    DateBound from;
    DateBound to;
    dateRow->addWidget(dateColumn(trText("From:"), shown.dateFrom, now.addMonths(-1), &from));
    dateRow->addSpacing(12);
    dateRow->addWidget(dateColumn(trText("To:"), shown.dateTo, now, &to));
    layout->addWidget(dateGroup);
    layout->addStretch();

    auto* buttons = new QDialogButtonBox;
    // ResetRole does not close the dialog: clearing only resets the fields, and the filter changes
    // once OK is pressed.
    QPushButton* clear = buttons->addButton(trText("Clear filters"), QDialogButtonBox::ResetRole);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(clear, &QPushButton::clicked, &dialog, [&] {
        minBox->setValue(0);
        maxBox->setValue(0);
        from.enable->setChecked(false);
        to.enable->setChecked(false);
    });
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;

    FolderRangeFilter ranges;
    // Widened before multiplying, since the largest box value times 1024, about 10^12, does not
    // fit an int. A box at "Any" gives 0, no bound.
    ranges.minSize = qint64(minBox->value()) * 1024;
    ranges.maxSize = qint64(maxBox->value()) * 1024;
    // An unchecked box gives an invalid date whatever its edit holds, the same sign for no bound
    // that dateColumn reads when the dialog opens again.
    ranges.dateFrom = from.enable->isChecked() ? from.edit->dateTime() : QDateTime();
    ranges.dateTo = to.enable->isChecked() ? to.edit->dateTime() : QDateTime();
    // Must precede filtersChanged, so that listeners asking the controller find the new ranges.
    controller.setRanges(ranges);
    // An open end is logged as "*": a minimum of 10 KB alone reads size[10-* KB] date[* ~ *].
    // Dates lose their time of day here, though the filter keeps it.
    const auto kb = [](qint64 bytes) { return bytes == 0 ? QStringLiteral("*") : QString::number(bytes / 1024); };
    const auto day = [](const QDateTime& time) {
        return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd")) : QStringLiteral("*");
    };
    emit logged(QStringLiteral("%1 filters updated: size[%2-%3 KB] date[%4 ~ %5]")
                  .arg(folderLogTime(), kb(ranges.minSize), kb(ranges.maxSize), day(ranges.dateFrom), day(ranges.dateTo)));
    emit filtersChanged();
}
