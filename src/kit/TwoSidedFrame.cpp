/*
 * Ties a two-sided tool's path fields and buttons together by side, through pointers to widgets
 * the tool owns. A click on a registered button leaves here only as browseRequested or
 * swapRequested; the tool can answer with chooseFile or swapPaths. Both path edits must be set
 * before paths are read or written.
 */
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
    return edits[side]->text();
}

void TwoSidedFrame::setPaths(const QString& left, const QString& right)
{
    edits[Side::Left]->setText(left);
    edits[Side::Right]->setText(right);
}

void TwoSidedFrame::swapPaths()
{
    // Kept first because the next line overwrites it: from "a" and "b", left becomes "b", then
    // right gets the kept "a".
    const QString left = edits[Side::Left]->text();
    edits[Side::Left]->setText(edits[Side::Right]->text());
    edits[Side::Right]->setText(left);
}

bool TwoSidedFrame::chooseFile(Side side, QWidget* tool, const QString& title, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(tool, title, QString(), filter);
    if (path.isEmpty())
        return false;
    edits[side]->setText(path);
    return true;
}

void TwoSidedFrame::setBrowseButton(Side side, QAbstractButton* button)
{
    browses[side] = button;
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
    swap = button;
    connect(button, &QAbstractButton::clicked, this, &TwoSidedFrame::swapRequested);
}

void TwoSidedFrame::refreshIcons()
{
    for (QAbstractButton* browse : browses) {
        // A side whose browse button was never set still holds null.
        if (browse)
            browse->setIcon(themedIcon(QStringLiteral("open.png")));
    }
    if (swap)
        swap->setIcon(themedIcon(QStringLiteral("swap.png")));
}
