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
        // The undo of a paste goes on in slices (PasteSlices) and takes the paste out whole.
        if (view->isPasting() || FillerBlocks::lineTexts(doc) != before)
            break;
    }
}

void PaneEditHistory::redo()
{
    QTextDocument* doc = view->document();
    const QStringList before = FillerBlocks::lineTexts(doc);
    while (doc->isRedoAvailable()) {
        view->redo();
        // The redo of a paste goes on in slices (PasteSlices), which call redoFillersAfter once it
        // is all back.
        if (view->isPasting())
            return;
        if (FillerBlocks::lineTexts(doc) != before)
            break;
    }
    redoFillersAfter();
}

// The filler steps that followed an edit come back with it, as the next redo would find them gone
// once the re-compare has placed fillers of its own.
void PaneEditHistory::redoFillersAfter()
{
    QTextDocument* doc = view->document();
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
