#pragma once

#include "core/Side.h"
#include "diff/TextLines.h"
#include "text/PaneRecompare.h"

#include <QObject>

class QTimer;
class TextCompareController;
class TextComparePanes;

// Live editing in the text compare tab's panes: after a pause in the typing, what both panes hold
// is compared again on the controller's live run and the panes are brought to the new rows,
// keeping their undo history, cursor and scroll position.
class TextCompareLiveEdit : public QObject
{
    Q_OBJECT

public:
    TextCompareLiveEdit(TextCompareController& controller, TextComparePanes& panes, QObject* parent);

    // The user edited the side: a re-compare follows the pause after the typing.
    void noteEdit(Side side);
    // Starts the re-compare at once, as the pause after typing would.
    void recompareNow();
    // Brings the rows up to the panes' text now, when typing has not been re-compared yet.
    void flush();
    // The rows are exact (a block copy made them): no re-compare is due.
    void cancelPending();
    // A re-compare is due or running.
    bool isPending() const;
    // The side's lines as its pane holds them now.
    TextLines sideLines(Side side) const;

signals:
    // The rows and both panes follow the edits.
    void recompared();

private:
    PaneRecompareJob job() const;
    void apply(PaneRecompareResult result);

    TextCompareController& m_controller;
    TextComparePanes& m_panes;
    QTimer* m_timer;
};
