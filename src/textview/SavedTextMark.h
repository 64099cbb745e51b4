#pragma once

#include <QByteArray>

class QTextDocument;

// Whether a text document holds other text than when it was last opened or saved: what "unsaved"
// means in every tab that edits a text. Undo and redo back to that text are known at once (the
// document's own modified flag follows its undo history's clean state); text typed and deleted
// again by hand is found by a digest of the text, taken only while the length is the one saved and
// the text small enough to digest between two key presses.
class SavedTextMark
{
public:
    explicit SavedTextMark(QTextDocument* document) : document(document) { }

    // The document's text as it is now is the one last opened or saved.
    void mark();
    bool differs() const;

private:
    // About 10 ms of digest on a current machine; a larger text counts as changed from its first
    // edit until it is undone.
    static constexpr int kDigestedCharacters = 4'000'000;

    QByteArray digestNow() const;

    QTextDocument* document;
    int characters = 0;
    // Empty for a text too large to digest.
    QByteArray digest;
};
