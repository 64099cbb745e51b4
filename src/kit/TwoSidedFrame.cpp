#include "kit/TwoSidedFrame.h"

#include "kit/Icons.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

TwoSidedFrame::TwoSidedFrame(QObject* parent)
    : QObject(parent)
{
}

QString TwoSidedFrame::pathText(Side side) const
{
    return pathEdits[side]->text();
}

void TwoSidedFrame::setPaths(const QString& left, const QString& right)
{
    pathEdits[Side::Left]->setText(left);
    pathEdits[Side::Right]->setText(right);
}

void TwoSidedFrame::swapPaths()
{
    const QString left = pathEdits[Side::Left]->text();
    pathEdits[Side::Left]->setText(pathEdits[Side::Right]->text());
    pathEdits[Side::Right]->setText(left);
}

bool TwoSidedFrame::chooseFile(Side side, QWidget* tool, const QString& title, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(tool, title, QString(), filter);
    if (path.isEmpty())
        return false;
    pathEdits[side]->setText(path);
    return true;
}

void TwoSidedFrame::setBrowseButton(Side side, QAbstractButton* button)
{
    browseButtons[side] = button;
    connect(button, &QAbstractButton::clicked, this, [this, side] { emit browseRequested(side); });
}

QToolButton* TwoSidedFrame::makeBrowseButton(Side side, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    setBrowseButton(side, button);
    return button;
}

void TwoSidedFrame::setSwapButton(QAbstractButton* button)
{
    swapButton = button;
    connect(button, &QAbstractButton::clicked, this, &TwoSidedFrame::swapRequested);
}

void TwoSidedFrame::refreshIcons()
{
    for (QAbstractButton* browse : browseButtons) {
        if (browse)
            browse->setIcon(themedIcon(QStringLiteral("open.png")));
    }
    if (swapButton)
        swapButton->setIcon(themedIcon(QStringLiteral("swap.png")));
}
