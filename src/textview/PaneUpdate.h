#pragma once

#include "diff/DiffLine.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a diff pane's document holds at one moment: values shared with the pane, so that taking
// one costs nothing on the GUI thread and what follows from it can be worked out on another.
struct PaneSnapshot {
    QStringList texts;       // the blocks' texts, one per block
    QList<bool> fillerMarks; // per block: it carries the filler mark (FillerBlocks)
    quint64 revision = 0;    // the pane's count of document changes when it was taken
    Side side = Side::Left;
};

// What a pane that shows `rows` of one side holds.
PaneSnapshot paneShowing(const QList<DiffLine>& rows, Side side);

// How to bring a pane from what a snapshot of it held to new rows with few block edits, so that
// its undo history, cursor, selection and scroll position stay with the text. Worked out from
// the snapshot on any thread (planPaneUpdate) and applied on the GUI thread
// (DiffTextEdit::applyUpdate) while the document still holds what the snapshot saw.
struct PaneUpdate {
    enum class EditKind { Replace, Insert, Remove };
    struct BlockEdit {
        EditKind kind = EditKind::Replace;
        int block = 0; // as the document stands when this edit comes, after the ones before it
        QString text;  // the new block's text (Replace, Insert)
    };

    quint64 revision = 0; // of the snapshot it starts from
    QList<DiffLine> rows;
    QList<BlockEdit> edits;
    // Blocks (numbered as after the edits) whose filler mark must be looked at: the ones the edits
    // made or joined, and the untouched ones whose row now calls for the other mark.
    QList<int> markBlocks;
    // What the blocks hold once the update is in, texts and marks.
    QStringList texts;
    QList<bool> fillerMarks;
    int oldCount = 0;

    int newCount() const { return int(texts.size()); }
    // Where the old block `oldBlock` ends up; a removed block goes to the block that took its
    // place.
    int newIndexOf(int oldBlock) const;

private:
    friend PaneUpdate planPaneUpdate(const PaneSnapshot& snapshot, const QList<DiffLine>& rows);
    // Old blocks before `prefix` and from `oldEnd` on are not touched; the new index of each one
    // in between is in `middle`.
    int prefix = 0;
    int oldEnd = 0;
    QList<int> middle;
};

// The update that brings the pane of `snapshot` to `rows`, where block i shows row i of its
// side and carries the filler mark exactly when its side has no line in row i. Pure work on
// values: safe on any thread.
PaneUpdate planPaneUpdate(const PaneSnapshot& snapshot, const QList<DiffLine>& rows);
