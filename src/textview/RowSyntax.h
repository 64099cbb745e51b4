#pragma once

#include "core/Side.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTextLayout>

class DiffRows;
class SyntaxHighlighter;

// The syntax colours of a read-only row view: the rules of the side's highlighter applied to a
// row's shown text, with the comment state each row starts in worked out from the rows above and
// kept, one byte a row, as far as the view has been.
class RowSyntax
{
public:
    // The rules to apply; none: rows are shown plain.
    void setHighlighter(const SyntaxHighlighter* rules);
    // New rows: every state and format is worked out again.
    void forgetStates()
    {
        endStates.clear();
        carriedRow = -1;
        recent.clear();
    }
    // The formats of `row`, whose shown text is `shown`; fastest for the rows of a screen in
    // order.
    QList<QTextLayout::FormatRange> formats(const DiffRows& rows, Side side, int row, const QString& shown);

private:
    int stateBefore(const DiffRows& rows, Side side, int row);

    // Owned by the view's pane, which outlives it.
    const SyntaxHighlighter* highlighter = nullptr;
    int rulesVersion = -1;
    // The comment state each row ends in, from the first row on.
    QByteArray endStates;
    // The state the row after the last one formatted starts in, so the rows of a screen are
    // walked to once, also far below the known states.
    int carriedRow = -1;
    int carriedState = 0;
    // The formats of the rows formatted lately, by row, with the state each ends in: a view
    // paints the same rows again for every move of the current row or the selection and for a
    // scroll of a few rows, and the rules cost more than the rest of a row's painting.
    struct Formatted {
        QList<QTextLayout::FormatRange> ranges;
        int endState = 0;
    };
    QHash<int, Formatted> recent;
};
