#include "textview/PaneEditHistory.h"

#include "textview/DiffTextEdit.h"
#include "textview/FillerBlocks.h"

#include <QScopedValueRollback>
#include <QTextDocument>

PaneEditHistory::PaneEditHistory(DiffTextEdit* view)
    : view(view)
{
}

void PaneEditHistory::undo()
{
    QTextDocument* doc = view->document();
    const QStringList before = FillerBlocks::lineTexts(doc);
    while (doc->isUndoAvailable()) {
        view->undo();
        if (FillerBlocks::lineTexts(doc) != before)
            break;
    }
}

void PaneEditHistory::redo()
{
    QTextDocument* doc = view->document();
    const QStringList before = FillerBlocks::lineTexts(doc);
    while (doc->isRedoAvailable()) {
        view->redo();
        if (FillerBlocks::lineTexts(doc) != before)
            break;
    }
    // The filler steps that followed the edit come back with it, as the next redo would find them
    // gone once the re-compare has placed fillers of its own.
    const QStringList after = FillerBlocks::lineTexts(doc);
    const QScopedValueRollback<bool> quiet(view->settingText, true);
    while (doc->isRedoAvailable()) {
        view->redo();
        if (FillerBlocks::lineTexts(doc) != after) {
            view->undo();
            break;
        }
    }
}
