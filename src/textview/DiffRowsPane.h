#pragma once

#include "textview/RowSearch.h"

#include "core/ShowMode.h"
#include "diff/DiffLine.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractScrollArea;

// Whether a row of this kind is one the mode shows.
inline bool isShownIn(ShowMode mode, DiffLineKind kind)
{
    return mode == ShowMode::All || (kind == DiffLineKind::Equal) == (mode == ShowMode::Identical);
}

// One side of an aligned diff as the text compare drives it, whichever view shows it: the
// editable pane, or the read-only view of a result too large for one. Row indexes are the
// rows' own, whatever the view shows of them.
class DiffRowsPane
{
public:
    virtual ~DiffRowsPane() = default;

    virtual QAbstractScrollArea* paneWidget() = 0;
    // The rows a Go to line may reach.
    virtual int rowCount() const = 0;

    // The current row (a dotted frame) and the diff block framed in the view.
    virtual void setCurrentLine(int row) = 0;
    virtual int currentLineIndex() const = 0;
    void setHighlightRange(int first, int last);
    int highlightFirst() const { return highlightStart; }
    int highlightLast() const { return highlightEnd; }
    // Brings `row` into the middle of the view and makes it current.
    virtual void goToLine(int row) = 0;
    virtual void showRows(ShowMode mode) = 0;
    virtual ShowMode currentShowMode() const = 0;
    // The first and last row in the viewport; (-1, -1) when it shows none.
    virtual QPair<int, int> rowsInView() const = 0;

    // The find bar: plain text is found without regard to case, over every row, one step at a
    // time as a text editor steps (see findStep).
    bool findNext(const QString& text) { return findStepping(text, true); }
    bool findPrevious(const QString& text) { return findStepping(text, false); }
    // The match findNext or findPrevious went to; row -1 when none.
    virtual TextMatch foundMatch() const = 0;
    // Every row's text as the view shows it, for a search on a worker.
    virtual SearchRows searchRows() = 0;
    // Marks `matches` (sorted by row) as the search's.
    virtual void showMatches(const QList<TextMatch>& matches) = 0;
    virtual void clearMatches() = 0;
    const QList<TextMatch>& shownMatches() const { return searchMatches; }

    // Calls `changed` whenever what the view shows moves or repaints, and `currentRow` with the
    // new current row, for as long as `receiver` lives.
    virtual void follow(QObject* receiver, const std::function<void()>& changed,
                        const std::function<void(int)>& currentRow) = 0;

protected:
    // The framed diff block's first and last row; -1 for none.
    int highlightStart = -1;
    int highlightEnd = -1;
    // The search's matches, by row.
    QList<TextMatch> searchMatches;

    // Where a step of the find bar starts: the match found last, or the view's own place.
    virtual TextMatch findStart(bool forward) = 0;
    // Shows the match a step went to, in the middle of the view.
    virtual void showFound(const TextMatch& match) = 0;

private:
    bool findStepping(const QString& text, bool forward);
};

class QHelpEvent;
class QMenu;
class QWheelEvent;
class QWidget;

// Ctrl+wheel zoom of a view's font: one point a notch, within readable sizes. The new point
// size, or 0 when the font stays as it was.
int zoomFontByWheel(QWidget* view, const QWheelEvent* event);
// A row's tool tip where the help event asks for one; none (the last one hidden) when `tip` is
// empty.
void showRowToolTip(const QHelpEvent* help, const QString& tip, QWidget* over);
// "Go to line..." in a view's context menu: asks for a row of `pane` (starting at `current`) and
// goes there. Disabled while the view has no rows, where no range could be offered.
void addGoToLineAction(QMenu* menu, DiffRowsPane* pane, int current);
// Copy (enabled when `canCopy`) and Select all, as every diff view's context menu offers them.
void addClipboardActions(QMenu* menu, bool canCopy, const std::function<void()>& copy,
                         const std::function<void()>& selectAll);
// The font a diff view starts with.
QFont diffViewFont();
