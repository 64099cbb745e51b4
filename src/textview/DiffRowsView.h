#pragma once

#include "kit/ThemeAware.h"
#include "diff/DiffRows.h"
#include "textview/DiffRowsPane.h"
#include "textview/FoldRegions.h"
#include "textview/RowSyntax.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

class QTextLayout;

// One side of an aligned diff, read-only, painted straight from the rows: only the rows in view
// are laid out, and nothing else is kept besides the rows themselves (which read their texts
// from the compared files' lines). It serves results too large for an editable pane, whose
// document costs several times the text per row. Scrolling counts in rows shown: the scroll bar
// value is the index of the top one among the rows the show mode lets through.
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
    ShowMode currentShowMode() const override { return showMode; }
    QPair<int, int> rowsInView() const override;
    SearchRows searchRows() override;
    void showMatches(const QList<TextMatch>& matches) override;
    void clearMatches() override;
    void follow(QObject* receiver, const std::function<void()>& changed,
                const std::function<void(int)>& currentRow) override;

    // The rows the show mode lets through, and which of them is at the top.
    int shownRowCount() const;
    int rowOfShown(int index) const;
    int topShownIndex() const;
    // Rows whose full height fits in the viewport.
    int rowsPerPage() const;
    TextMatch foundMatch() const override { return found; }
    // Where a point of the viewport lies: the row there, -1 below the last one.
    int rowAt(const QPoint& point) const;

    // Runs of identical rows fold to their first row, by a click on its marker in the gutter;
    // rows folded away are not shown, whatever the show mode.
    const FoldRegions& foldRegions() const { return folds; }
    // Folds or unfolds the region that starts at `regionStart`, and says so (foldToggled).
    void toggleFold(int regionStart);

    // The selection is a run of rows, from the row it started at to the current one.
    bool hasSelection() const { return selectionAnchor >= 0; }
    QPair<int, int> selectedRows() const;
    // This side's lines of the selected rows that are shown, one a line; rows without a line on
    // this side give none.
    QString selectedText() const;
    void copy() const;
    void selectAll();

    void refreshTheme() override;

signals:
    void lineActivated(int row);
    void currentLineChanged(int row);
    void fontZoomChanged(int pointSize);
    void foldToggled(int regionStart, bool folded);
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
    int rowHeight() const;
    int gutterWidth() const;
    int shownIndexOf(int row) const;
    // Works out which rows the show mode and the folds let through.
    void updateShownRows();
    // The first row at the top of the viewport, and the rows shown again after the shown set
    // changed, with that row still at the top (or the first shown one after it).
    int topRow() const;
    void reshowFrom(int top);
    void updateScrollBars();
    void scrollToShown(int index);
    // Makes `row` current and keeps it on screen; `extend` grows the selection to it, else the
    // selection starts over there.
    void moveCurrentTo(int row, bool extend);
    void layoutRow(QTextLayout& layout, int row) const;
    QList<TextMatch> matchesIn(int row) const;
    void revealColumn(int row, int position);
    QString ownText(int row) const;
    int sideLine(int row) const;

    DiffRows lines;
    Side paneSide = Side::Left;
    ShowMode showMode = ShowMode::All;
    // The rows shown, by index, while the show mode or a fold hides some; empty while all are.
    QList<int> shownRows;
    bool allShown = true;
    FoldRegions folds;
    int currentLine = -1;
    int selectionAnchor = -1;
    // The horizontal range: the most characters a row shows, widened to the widest row laid
    // out so far (in pixels) as rows with tabs come into view.
    int longestRow = 0;
    int widestRow = 0;
    TextMatch found{-1, 0, 0};
    // Worked out as rows are painted.
    mutable RowSyntax syntax;
};
