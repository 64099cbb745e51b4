#include "content/TableCompareWidget.h"

#include "core/Translate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kTabDelimiterIndex = 1;

} // namespace

TableCompareWidget::TableCompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addPathRow(trText("Left:"), trText("Left CSV/TSV file path..."));
    rightPathEdit = addPathRow(trText("Right:"), trText("Right CSV/TSV file path..."));
    delimiterCombo = addRow(trText("Delimiter:"), new QComboBox(this));
    delimiterCombo->setObjectName(QStringLiteral("delimiterCombo"));
    delimiterCombo->addItem(trText("Comma (,)"), QStringLiteral(","));
    // The escape is shown as it is typed; it needs no translation.
    delimiterCombo->addItem(QStringLiteral("Tab (\\t)"), QStringLiteral("\t"));
    delimiterCombo->addItem(trText("Semicolon (;)"), QStringLiteral(";"));
    delimiterCombo->addItem(trText("Pipe (|)"), QStringLiteral("|"));
    connect(addButton(trText("Table compare")), &QPushButton::clicked, this, &TableCompareWidget::onCompare);
}

void TableCompareWidget::setPathsAndCompare(const QString& left, const QString& right)
{
    leftPathEdit->setText(left);
    rightPathEdit->setText(right);
    const QString tsv = QStringLiteral(".tsv");
    if (left.endsWith(tsv, Qt::CaseInsensitive) || right.endsWith(tsv, Qt::CaseInsensitive))
        delimiterCombo->setCurrentIndex(kTabDelimiterIndex);
    onCompare();
}

void TableCompareWidget::onCompare()
{
    showNotAvailable();
}
