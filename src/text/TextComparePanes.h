#pragma once

#include "core/Side.h"
#include "diff/DiffRows.h"

#include <QString>
#include <QWidget>

class DiffRowsPane;
class DiffRowsView;
class DiffTextEdit;
class SyntaxHighlighter;
struct PaneUpdate;

// The views of both sides of the text compare tab, side by side and kept paired whatever moves
// them (keys, wheel, scroll bars, folds, zoom, a scroll bar on one side only): two read-only row
// views, shown while the user does not edit, and two editable panes that take their place when
// the user does. Each side's syntax colours, by one set of rules for both of its views, are
// worked out for the rows on screen only.
class TextComparePanes : public QWidget
{
    Q_OBJECT

public:
    explicit TextComparePanes(QWidget* parent = nullptr);

    DiffTextEdit* pane(Side side) const { return m_panes[side]; }
    DiffRowsView* rowsView(Side side) const { return m_rowsViews[side]; }
    // The view that shows the side's rows now: its row view while the rows are shown read-only.
    DiffRowsPane* shown(Side side) const;
    bool rowsReadOnly() const { return m_rowsReadOnly; }
    // Puts `rows` into the panes, or (readOnly) into the row views; the others hold none.
    void placeRows(const DiffRows& rows, bool readOnly);

    // Both sides' shown views at once.
    void setHighlightRange(int first, int last);
    void goToRow(int row);
    // Brings both panes to new rows worked out from their snapshots, each keeping its top row.
    void applyUpdates(const PerSide<PaneUpdate>& updates);

    void setLanguage(Side side, const QString& id);
    void refreshTheme();
    // A highlighter is recolouring a pane: its document reports a change that is no edit.
    bool isRestyling() const { return m_restyling; }

signals:
    // A copy arrow of a side's view was clicked, the editable pane's or the row view's alike:
    // the block at `blockStart` is to go from `side` to the other side.
    void arrowClicked(Side side, int blockStart);

private:
    void connectPanes();
    void connectRowsViews();
    // Every view of both sides takes the font size one of them was zoomed to.
    void matchFontSize(int pointSize);
    void alignPaneRows(DiffTextEdit* from, DiffTextEdit* to);
    void matchHorizontalScrollBars();
    void colourShownRows(Side side);

    PerSide<DiffTextEdit*> m_panes{};
    PerSide<DiffRowsView*> m_rowsViews{};
    PerSide<SyntaxHighlighter*> m_highlighters{};
    bool m_rowsReadOnly = false;
    bool m_syncingScroll = false;
    bool m_syncingFold = false;
    bool m_restyling = false;
    bool m_colouringRows = false;
};
