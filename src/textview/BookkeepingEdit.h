#pragma once

#include <QTextCursor>

class QTextDocument;

// Changes a view makes to its document that are not the user's edits: filler rows put in or
// taken out after a re-compare, and the marks that go with them. With an undo history they are
// recorded as a step of their own, which the view's undo and redo pass over together with the
// user's edit next to it (PaneEditHistory); without one they are not recorded at all, as
// there is nothing a user could undo to.
class BookkeepingEdit
{
public:
    // A change made in pieces over several turns of the event loop (PaneRebuild) is one step all
    // the same: each piece after the first joins the step before it, which is its own.
    enum class Step { New, JoinLast };

    explicit BookkeepingEdit(QTextDocument* document, Step step = Step::New);
    ~BookkeepingEdit();
    BookkeepingEdit(const BookkeepingEdit&) = delete;
    BookkeepingEdit& operator=(const BookkeepingEdit&) = delete;

private:
    QTextDocument* document;
    QTextCursor cursor;
    bool recorded;
};
