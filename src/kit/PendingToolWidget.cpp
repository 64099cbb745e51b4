/*
 * Stacks a form of fields, a row of buttons and a status line, which subclasses fill through the
 * protected adders. Rows and buttons appear in the order they are added, and the status line
 * starts with the same notice that showNotAvailable puts back.
 */
#include "kit/PendingToolWidget.h"

#include "core/Translate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString PendingToolWidget::notAvailableText()
{
    return trText("This tool is not available yet.");
}

PendingToolWidget::PendingToolWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    rows = new QFormLayout;
    rows->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->addLayout(rows);
    buttonRow = new QHBoxLayout;
    // addButton counts on this stretch being the last item of the row.
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    // Takes the spare height, which holds the fields at the top and the status line at the bottom.
    layout->addStretch(1);
    statusLabel = new QLabel(notAvailableText(), this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(statusLabel);
}

QLineEdit* PendingToolWidget::addPathRow(const QString& caption, const QString& placeholder)
{
    auto* edit = new QLineEdit(this);
    edit->setPlaceholderText(placeholder);
    return addRow(caption, edit);
}

QPushButton* PendingToolWidget::addButton(const QString& text)
{
    auto* button = new QPushButton(text, this);
    // Before the stretch, so that the buttons keep their natural width at the left.
    buttonRow->insertWidget(buttonRow->count() - 1, button);
    return button;
}

void PendingToolWidget::showNotAvailable()
{
    statusLabel->setText(notAvailableText());
}

void PendingToolWidget::addFieldRow(const QString& caption, QWidget* field)
{
    rows->addRow(caption, field);
}
