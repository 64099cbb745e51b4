#pragma once

#include "textview/RowSearch.h"

#include "diff/DiffLine.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractScrollArea;

// Which rows a view shows.
enum DiffShowMode : int {
    ShowAll = 0,
    ShowDifferences = 1,
    ShowIdentical = 2,
};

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
    virtual void setHighlightRange(int first, int last) = 0;
    // Brings `row` into the middle of the view and makes it current.
    virtual void goToLine(int row) = 0;
    virtual void showRows(DiffShowMode mode) = 0;
    // The first and last row in the viewport; (-1, -1) when it shows none.
    virtual QPair<int, int> rowsInView() const = 0;

    // The find bar: plain text is found without regard to case, over every row.
    virtual bool findNext(const QString& text) = 0;
    virtual bool findPrevious(const QString& text) = 0;
    // The match findNext or findPrevious went to; row -1 when none.
    virtual TextMatch foundMatch() const = 0;
    // Every row's text as the view shows it, for a search on a worker.
    virtual SearchRows searchRows() = 0;
    // Marks `matches` (sorted by row) as the search's.
    virtual void showMatches(const QList<TextMatch>& matches) = 0;
    virtual void clearMatches() = 0;

    // Calls `changed` whenever what the view shows moves or repaints, and `currentRow` with the
    // new current row, for as long as `receiver` lives.
    virtual void follow(QObject* receiver, const std::function<void()>& changed,
                        const std::function<void(int)>& currentRow) = 0;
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
// goes there.
void addGoToLineAction(QMenu* menu, DiffRowsPane* pane, int current);
// Copy (enabled when `canCopy`) and Select all, as every diff view's context menu offers them.
void addClipboardActions(QMenu* menu, bool canCopy, const std::function<void()>& copy,
                         const std::function<void()>& selectAll);
// The font a diff view starts with.
QFont diffViewFont();
