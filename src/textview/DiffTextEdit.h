#pragma once

#include "kit/ThemeAware.h"
#include "diff/DiffLine.h"
#include "diff/TextLines.h"
#include "textview/DiffRowsPane.h"
#include "textview/FillerBlocks.h"
#include "textview/InlineChanges.h"
#include "textview/LineNumberArea.h"
#include "textview/PaneEditHistory.h"
#include "textview/PaneFolds.h"
#include "textview/PaneMirror.h"
#include "textview/PaneRebuild.h"
#include "textview/PaneSlices.h"
#include "textview/PaneUpdate.h"
#include "textview/PlainTextPane.h"
#include "textview/RowHighlights.h"

#include <QList>
#include <QPair>
#include <QStringView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFormat>

class QPaintEvent;

// One block of the view as it lies in the viewport, in whole pixels from the viewport's top.
// A hidden block takes no space (height 0).
struct RowSpan {
    QTextBlock block;
    int row = -1;
    int top = 0;
    int height = 0;

    int bottom() const { return top + height; }
};

// One side of a line-aligned diff: block i of the document always shows row i of `lines`, so a
// row index, a block number and the line index of every signal are one number.
class DiffTextEdit : public PlainTextPane, public ThemeAware, public DiffRowsPane
{
    Q_OBJECT

public:
    explicit DiffTextEdit(QWidget* parent = nullptr);
    ~DiffTextEdit() override;

    void setLines(const QList<DiffLine>& lines, Side side);
    // Brings the pane to new rows of the same side with few block edits (see PaneUpdate).
    void updateLines(const QList<DiffLine>& lines);
    // What the document holds now, with every row in it, from the copy of its blocks that the
    // pane keeps (PaneMirror). A rebuild under way goes on, and the snapshot holds it as far as
    // it has come.
    PaneSnapshot snapshot();
    // The snapshot a new update is planned from: a rebuild under way stops where it stands, as the
    // new update takes over from it.
    PaneSnapshot snapshotForUpdate();
    // Whether the document is still as the snapshot the update was planned from saw it.
    bool canApply(const PaneUpdate& update) const;
    // Brings the pane to the update's rows; canApply(update) must hold. The edits and mark
    // changes are a bookkeeping step, which undo passes over with the user's edit; the cursor,
    // the selection and the row at the top stay on their text. A large update goes in over
    // several turns of the event loop (PaneRebuild), after which rowsRebuilt is emitted.
    void applyUpdate(const PaneUpdate& update);
    // The blocks of an update are still going in.
    bool isRebuilding() const;
    void setCurrentLine(int line) override;
    void goToLine(int line) override;
    void setLineText(int line, const QString& text);
    // Rows `first` onwards take `texts`, one each, with the folds worked out once for all.
    void setLineTexts(int first, const QStringList& texts);
    void markLinesEqual(int first, int last);
    TextMatch foundMatch() const override;
    SearchRows searchRows() override;
    void showMatches(const QList<TextMatch>& matches) override;
    void clearMatches() override;
    // The show mode, applied.
    void showRows(ShowMode mode) override;
    QPair<int, int> rowsInView() const override;
    QAbstractScrollArea* paneWidget() override { return this; }
    void follow(QObject* receiver, const std::function<void()>& changed,
                const std::function<void(int)>& currentRow) override;

    // The gutter's width, for the numbers of every row; LineNumberArea paints and hit-tests it.
    int lineNumberAreaWidth() const;
    LineNumberArea* lineNumberWidget() const;

    void refreshTheme() override;

    const QList<DiffLine>& rows() const { return lines; }
    // While the user types, the document may hold more blocks than there are rows.
    int rowCount() const override { return qMax(blockCount(), int(lines.size())); }
    Side shownSide() const { return paneSide; }
    ShowMode currentShowMode() const override { return folds.showMode(); }
    // The show mode and the folds, which the pane applies to its blocks.
    PaneFolds& folding() { return folds; }
    int currentLineIndex() const override { return currentLine; }

    // Block walk from the first visible block downwards, as the gutter, the overlays and the
    // strips beside the view see it.
    RowSpan firstRowSpan() const;
    RowSpan nextRowSpan(const RowSpan& span) const;
    // Every block from the first visible one whose top lies above `limit`.
    QList<RowSpan> rowSpans(int limit) const;

    // How the pane shows a row's text: without carriage returns, and cut when it is very long.
    static QString shownText(const QString& text);
    // Whether some row of this side is shown cut; the owner keeps such a side from being edited,
    // as its text would no longer be the row's.
    bool hasCutRows() const;

    // setLines shows SliceTimer::kPieceLines rows at once and the rest in slices (PaneSlices), so
    // the window keeps answering while a large document is built.
    // Until the last slice is in, the document has fewer blocks than there are rows.
    bool allRowsShown() const;
    // Puts the remaining rows into the document now, those of an update under way too.
    void showAllRows();
    // Gives every block the filler mark its row calls for. Not an edit: it raises no userEdited,
    // and undo passes over it (BookkeepingEdit).
    void markFillerRows();
    PaneEditHistory& editHistory() { return history; }

    // What the pane's tool tip says over a row; empty for most rows.
    QString rowToolTip(int row) const;
    static QString rowToolTipOf(const DiffLine& row, Side side);

signals:
    void arrowClicked(int blockStartLine);
    void fontZoomChanged(int pointSize);
    void foldToggled(int regionStartLine, bool folded);
    void userEdited();
    void lineActivated(int lineIndex);
    void currentLineChanged(int lineIndex);
    // The last slice of rows given by setLines is in the document now.
    void allRowsShownChanged();
    // The last block of an update is in, with its mark, and the folds, the gutter and the row
    // colours follow it.
    void rowsRebuilt();

public slots:
    void highlightDiffLines();

protected:
    TextMatch findStart(bool forward) override;
    void showFound(const TextMatch& match) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QList<QTextLayout::FormatRange> blockMarks(const QTextBlock& block) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class LineNumberArea;
    friend class PaneEditHistory;
    friend class PaneFolds;
    friend class PaneRebuild;
    friend class PaneSlices;
    friend class RowHighlights;

    int sideLine(int row) const;

    LineNumberArea* lineNumberArea = nullptr;
    QList<DiffLine> lines;
    Side paneSide = Side::Left;
    PaneFolds folds{this};
    int currentLine = -1;
    bool settingText = false;
    PaneMirror mirror;
    PaneSlices slices{this};
    PaneEditHistory history{this};
    RowHighlights highlights{this};
    PaneRebuild rebuild{this};
};
