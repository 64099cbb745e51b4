#pragma once

#include "kit/ThemeAware.h"
#include "diff/DiffRows.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class DiffRowsPane;

// What the strips beside a diff view share: a copy of the view's rows, the view they follow
// and the diff block the owner has highlighted. A strip repaints whenever the followed view
// scrolls or repaints part of itself.
class DiffViewStrip : public QWidget, public ThemeAware
{
public:
    explicit DiffViewStrip(QWidget* parent);

    // Drops the connections of the view followed so far; null follows nothing.
    virtual void setEditor(DiffRowsPane* view);
    virtual void setLines(const DiffRows& rows);
    void setHighlightRange(int first, int last);
    // The rows highlighted; -1, -1 for none.
    QPair<int, int> highlightRange() const { return {highlightStart, highlightEnd}; }

    void refreshTheme() override;

protected:
    bool highlightOverlaps(int first, int last) const;

    DiffRows lines;
    // The row the followed view calls current.
    virtual void followCurrentRow(int row);
    // The view followed, while it lives; not owned.
    DiffRowsPane* followed() const;

    // Guards `followedPane`: cleared by Qt when the view goes first.
    QPointer<QObject> followedWidget;
    DiffRowsPane* followedPane = nullptr;
    int highlightStart = -1;
    int highlightEnd = -1;
};
