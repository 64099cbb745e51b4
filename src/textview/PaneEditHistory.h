#pragma once

class DiffTextEdit;

// Undo and redo of the user's edits in a DiffTextEdit. Filler rows put in or taken out after a
// re-compare are undo steps of their own; these pass over them together with the edit beside
// them, so one undo gives back the text before the last edit whatever the re-compares did
// meanwhile.
class PaneEditHistory
{
public:
    explicit PaneEditHistory(DiffTextEdit* view);

    void undo();
    void redo();
    // Redoes the filler steps that follow the edit just redone.
    void redoFillersAfter();

private:
    DiffTextEdit* view;
};
