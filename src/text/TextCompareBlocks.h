#pragma once

#include "core/Side.h"

#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class DiffMapWidget;
class TextCompareController;
class TextCompareLiveEdit;
class TextComparePanes;

// The current diff block of the text compare tab as the user sees and moves it: framed in the
// views and the map and named in the status ("Diff n/m"), so that what Next, Previous and a copy
// act on is always in sight; stepped to by key; and copied into a side. Which block is current,
// and what a copy does to the rows, is the controller's business; this brings both panes and the
// map along.
class TextCompareBlocks : public QObject
{
    Q_OBJECT

public:
    // `editing` tells whether the tab's Edit switch is on, `canEdit` whether a side may take an
    // edit now (editing on, no compare running, the side writable and all its rows in).
    TextCompareBlocks(TextCompareController& controller, TextComparePanes& panes, DiffMapWidget& map,
                      TextCompareLiveEdit& liveEdit, std::function<bool()> editing,
                      std::function<bool(Side)> canEdit, QObject* parent);

    // Marks the rows first to last (none: -1) in the views and the map.
    void highlightRange(const QPair<int, int>& range);
    // Frames the current block and names it in the status; without one, the frame goes and the
    // status gives the summary.
    void showCurrent();
    // The keys' forms of Next and Previous, and of a copy: a key that cannot act says why in the
    // status line.
    void stepByKey(bool next);
    void copyByKey(Side target);
    // A copy arrow's form of a copy: the block at `row` becomes current, then it is copied into
    // `target` as the key copies it, or the status says why it cannot be.
    void copyByArrow(int row, Side target);
    // Copies the current block into `target`.
    void copyCurrentInto(Side target);

signals:
    void statusChanged(const QString& text);
    // A copy has changed the rows of both panes.
    void copied();

private:
    // Copies the block at `row` into `target`.
    void copyBlock(int row, Side target);
    // Why the current block cannot be copied into `target` now; empty when it can.
    QString copyRefusal(Side target) const;

    TextCompareController& m_controller;
    TextComparePanes& m_panes;
    DiffMapWidget& m_map;
    TextCompareLiveEdit& m_liveEdit;
    std::function<bool()> m_editing;
    std::function<bool(Side)> m_canEdit;
};
