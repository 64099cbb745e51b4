#pragma once

#include "core/BackgroundRun.h"
#include "kit/ThemeAware.h"
#include "diff/DiffRows.h"
#include "textview/DiffRowsPane.h"
#include "textview/FoldRegions.h"
#include "textview/RowsViewFind.h"
#include "textview/RowsViewPainter.h"
#include "textview/RowsViewSelection.h"
#include "textview/RowsSurvey.h"
#include "textview/ShownRows.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

class QTextLayout;

// One side of an aligned diff, read-only, painted straight from the rows: only the rows in view
// are laid out, and nothing else is kept besides the rows themselves (which read their texts
// from the compared files' lines). It serves results too large for an editable pane, whose
// document costs several times the text per row. Scrolling counts in rows shown: the scroll bar
// value is the index of the top one among the rows the show mode lets through. Its parts, as a
// pane's are: which rows are shown (ShownRows), painting (RowsViewPainter), the selection and
// copy (RowsViewSelection) and find (RowsViewFind).
class DiffRowsView : public QAbstractScrollArea, public ThemeAware, public DiffRowsPane
{
    Q_OBJECT

public:
    explicit DiffRowsView(QWidget* parent = nullptr);
    ~DiffRowsView() override;

    // New rows, all shown, with no current row, frame, selection or search.
    void setRows(const DiffRows& rows, Side side);
    Side shownSide() const { return paneSide; }
    // The syntax colours' rules, shared with the side's pane; none: rows are shown plain.
    void setSyntax(const SyntaxHighlighter* rules);
    // The formats a row is drawn with: its syntax colours, changed characters and matches.
    QList<QTextLayout::FormatRange> rowFormats(int row) const;

    QAbstractScrollArea* paneWidget() override { return this; }
    const DiffRows& rows() const { return lines; }
    int rowCount() const override { return int(lines.size()); }
    void setCurrentLine(int row) override;
    int currentLineIndex() const override { return currentLine; }
    void goToLine(int row) override;
    void showRows(ShowMode mode) override;
    ShowMode currentShowMode() const override { return shown.mode(); }
    QPair<int, int> rowsInView() const override;
    SearchRows searchRows() override;
    void showMatches(const QList<TextMatch>& matches) override;
    void clearMatches() override;
    void follow(QObject* receiver, const std::function<void()>& changed,
                const std::function<void(int)>& currentRow) override;

    // The rows the show mode lets through, and which of them is at the top.
    int shownRowCount() const { return shown.count(); }
    int rowOfShown(int index) const { return shown.rowOf(index); }
    int topShownIndex() const;
    // Rows whose full height fits in the viewport.
    int rowsPerPage() const;
    TextMatch foundMatch() const override { return finder.found(); }
    // Where a point of the viewport lies: the row there, -1 below the last one.
    int rowAt(const QPoint& point) const;

    // Runs of identical rows fold to their first row, by a click on its marker in the gutter;
    // rows folded away are not shown, whatever the show mode.
    const FoldRegions& foldRegions() const { return shown.folds(); }
    // Folds or unfolds the region that starts at `regionStart`, and says so (foldToggled).
    void toggleFold(int regionStart);
    // Copy arrows in the gutter, as the editable pane has them, for a view whose blocks can be
    // copied to the other side: a click on one asks for it (arrowClicked), and whether that may
    // happen is the owner's to say. A view without them has no arrow column.
    void showCopyArrows(bool shown);
    // The first row of the diff block whose copy arrow is at a point of the viewport; -1 for none.
    int arrowHitTest(const QPoint& point) const;

    // The selection is a run of rows, from the row it started at to the current one.
    bool hasSelection() const { return selection.active(); }
    QPair<int, int> selectedRows() const { return selection.rows(); }
    // This side's lines of the selected rows that are shown, one a line; rows without a line on
    // this side give none.
    QString selectedText() const { return selection.text(); }
    void copy() const;
    void selectAll();

    void refreshTheme() override;

signals:
    void lineActivated(int row);
    void currentLineChanged(int row);
    void fontZoomChanged(int pointSize);
    void foldToggled(int regionStart, bool folded);
    void arrowClicked(int blockStart);
    // What the view shows changed without a scroll (new rows, show mode, size, font).
    void viewChanged();

protected:
    TextMatch findStart(bool forward) override;
    void showFound(const TextMatch& match) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class RowsViewFind;
    friend class RowsViewPainter;
    friend class RowsViewSelection;

    int rowHeight() const;
    int gutterWidth() const;
    // The rows shown again after the shown set changed, with `top` still at the top (or the first
    // shown one after it).
    void reshowFrom(int top);
    void updateScrollBars();
    // Reads the new rows through (RowsSurvey): at once when they are few, else on a thread of its
    // own, the view showing them meanwhile with nothing foldable and a scroll range as wide as
    // the rows painted.
    void startSurvey();
    void takeSurvey(RowsSurvey survey);
    // Makes `row` current and keeps it on screen; `extend` grows the selection to it, else the
    // selection starts over there.
    void moveCurrentTo(int row, bool extend);
    // Lights the copy arrow of the block at `blockStart` (none: -1) under the mouse.
    void hoverArrow(int blockStart);

    DiffRows lines;
    Side paneSide = Side::Left;
    ShownRows shown;
    int currentLine = -1;
    bool copyArrows = false;
    int hoveredArrowLine = -1;
    RowsViewSelection selection{this};
    RowsViewFind finder{this};
    RowsViewPainter rowPainter{this};
    // The view never waits for a survey on closing: its result is dropped.
    BackgroundRun surveyRun{BackgroundRun::kNoStopWait};
    // The folds asked for while the survey ran, in the order asked.
    QList<int> foldsAskedEarly;
};
