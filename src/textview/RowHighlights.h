#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QTextEdit>

class DiffTextEdit;

// What a diff pane hands its editor as extra selections: the row colours and in-line changes of
// the diff, the folded rows, the alternate row shading and the search matches. Built for the rows
// near the viewport only, and handed over only when they changed.
class RowHighlights
{
public:
    explicit RowHighlights(DiffTextEdit* view);

    // The diff highlights afresh, for the rows in view.
    void rebuild();
    // The shading follows the rows in view once the event loop comes round: one rebuild for a
    // burst of scrolls and repaints.
    void queueShading();
    // Hands the editor the highlights with the search matches among them.
    void apply();
    // A row's in-line changes are worked out again the next time they are needed.
    void forgetRow(int row);
    void forgetRows();

private:
    // The first and last row whose diff highlights are built: the rows on screen and a margin.
    struct RowWindow {
        int first = 0;
        int last = -1;
    };

    void updateShading();
    RowWindow visibleRowWindow() const;
    void rebuildDiff(const RowWindow& window);
    const QList<QPair<int, int>>& changedRangesOf(int row);

    DiffTextEdit* view;
    QList<QTextEdit::ExtraSelection> shadingSelections;
    QList<QTextEdit::ExtraSelection> diffSelections;
    bool shadingPending = false;
    RowWindow diffWindow;
    QHash<int, QList<QPair<int, int>>> changedRangesCache;
    QList<QTextEdit::ExtraSelection> appliedSelections;
};
