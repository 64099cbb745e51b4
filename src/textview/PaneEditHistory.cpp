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
    // A large paste is taken out whole, in slices (PasteSlices): that it changes the text is
    // known without reading the text, millions of lines perhaps, before and after.
    if (view->pasteIsNext(false)) {
        view->undo();
        return;
    }
    QTextDocument* doc = view->document();
    const QStringList before = FillerBlocks::lineTexts(doc);
    while (doc->isUndoAvailable()) {
        view->undo();
        if (view->isPasting() || FillerBlocks::lineTexts(doc) != before)
            break;
    }
}

void PaneEditHistory::redo()
{
    // Put back whole in slices, after which PasteSlices calls redoFillersAfter.
    if (view->pasteIsNext(true)) {
        view->redo();
        return;
    }
    QTextDocument* doc = view->document();
    const QStringList before = FillerBlocks::lineTexts(doc);
    while (doc->isRedoAvailable()) {
        view->redo();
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
    if (!doc->isRedoAvailable())
        return;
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
