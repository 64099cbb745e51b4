#include "textview/BookkeepingEdit.h"

#include <QTextDocument>

BookkeepingEdit::BookkeepingEdit(QTextDocument* target, Step step)
    : document(target)
    , cursor(target)
    // Switching the history off clears it, redo steps included: a history of redo steps only
    // is kept, and stays whole unless this edit changes something.
    , recorded(target->isUndoAvailable() || target->isRedoAvailable())
{
    if (!recorded)
        document->setUndoRedoEnabled(false);
    if (step == Step::JoinLast && recorded)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
}

BookkeepingEdit::~BookkeepingEdit()
{
    cursor.endEditBlock();
    if (!recorded)
        document->setUndoRedoEnabled(true);
}
