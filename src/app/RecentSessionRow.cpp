#include "app/RecentSessionRow.h"

#include "core/Translate.h"
#include "session/SessionTabEntry.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RecentSessionRow::RecentSessionRow(QWidget* parent, const std::function<void()>& open,
                                   const std::function<void()>& edit)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recentSession"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(4);
    titleLabel = new QLabel(this);
    QFont titleFont = titleLabel->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    leftLabel = new QLabel(this);
    leftLabel->setObjectName(QStringLiteral("homeHint"));
    rightLabel = new QLabel(this);
    rightLabel->setObjectName(QStringLiteral("homeHint"));
    layout->addWidget(titleLabel);
    layout->addWidget(leftLabel);
    layout->addWidget(rightLabel);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    auto* openButton = new QPushButton(trText("Open"), this);
    openButton->setFixedWidth(88);
    connect(openButton, &QPushButton::clicked, this, open);
    auto* editButton = new QPushButton(trText("Edit"), this);
    editButton->setFixedWidth(88);
    connect(editButton, &QPushButton::clicked, this, edit);
    buttons->addWidget(openButton);
    buttons->addWidget(editButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    hide();
}

void RecentSessionRow::showSession(const SessionTabEntry& entry)
{
    titleLabel->setText(entry.name);
    leftLabel->setText(entry.leftPath);
    rightLabel->setText(entry.rightPath);
    show();
}

void RecentSessionRow::showNewest(const QList<SessionTabEntry>& history)
{
    if (history.isEmpty())
        hide();
    else
        showSession(history.constLast());
}
