/*
 * Lays the row out once and afterwards only refills it: showNewest picks the last entry of a
 * history and hands it to showSession, which sets the labels and shows the row. An empty history
 * hides the row and leaves its old texts in place. The buttons pass no session to their callbacks,
 * so whoever supplies those must know which entry is meant.
 */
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
    layout->addWidget(titleLabel);
    for (const Side side : kBothSides) {
        pathLabels[side] = new QLabel(this);
        pathLabels[side]->setObjectName(QStringLiteral("homeHint"));
        layout->addWidget(pathLabels[side]);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    auto* openButton = new QPushButton(trText("Open"), this);
    openButton->setFixedWidth(88);
    // The row is the connection's context, so the callback is not called once the row is gone.
    connect(openButton, &QPushButton::clicked, this, open);
    auto* editButton = new QPushButton(trText("Edit"), this);
    editButton->setFixedWidth(88);
    connect(editButton, &QPushButton::clicked, this, edit);
    buttons->addWidget(openButton);
    buttons->addWidget(editButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    // A child hidden explicitly stays hidden when its parent is shown, until showSession shows it.
    hide();
}

void RecentSessionRow::showSession(const SessionTabEntry& entry)
{
    titleLabel->setText(entry.name);
    for (const Side side : kBothSides)
        pathLabels[side]->setText(entry.paths.path[side]);
    show();
}

void RecentSessionRow::showNewest(const QList<SessionTabEntry>& history)
{
    if (history.isEmpty())
        hide();
    else
        showSession(history.constLast());
}
