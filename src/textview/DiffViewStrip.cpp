/*
 * Holds a strip's rows and highlighted range and ties its repaints to one followed pane. New rows,
 * a new range or a new theme only schedule a paint through update().
 */
#include "textview/DiffViewStrip.h"

#include "textview/DiffRowsPane.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

DiffViewStrip::DiffViewStrip(QWidget* parent)
    : QWidget(parent)
{
}

void DiffViewStrip::setEditor(DiffRowsPane* view)
{
    if (DiffRowsPane* previous = followed()) {
        QAbstractScrollArea* area = previous->paneWidget();
        disconnect(area, nullptr, this, nullptr);
        // The scroll bar sends signals of its own, so cutting the area alone would leave its
        // connections alive.
        disconnect(area->verticalScrollBar(), nullptr, this, nullptr);
    }
    followedPane = view;
    followedWidget = view ? view->paneWidget() : nullptr;
    if (view)
        view->follow(this, [this] { update(); }, [this](int row) { followCurrentRow(row); });
}

DiffRowsPane* DiffViewStrip::followed() const
{
    // The raw pointer would dangle once the pane's widget is destroyed, so the QPointer decides.
    return followedWidget ? followedPane : nullptr;
}

void DiffViewStrip::followCurrentRow(int)
{
}

void DiffViewStrip::setLines(const DiffRows& rows)
{
    lines = rows;
    update();
}

void DiffViewStrip::setHighlightRange(int first, int last)
{
    highlightStart = first;
    highlightEnd = last;
    update();
}

void DiffViewStrip::refreshTheme()
{
    update();
}

bool DiffViewStrip::highlightOverlaps(int first, int last) const
{
    // Both ranges are inclusive: highlight 3 to 5 overlaps 5 to 9 but not 6 to 9.
    return highlightStart >= 0 && first <= highlightEnd && last >= highlightStart;
}
