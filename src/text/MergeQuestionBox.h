#pragma once

#include "text/engine/MergeSaveQuestions.h"

#include <QList>

class QWidget;

// The merge tab's questions (MergeSaveQuestions) as modal message boxes over `parent`.
MergeAnswer askMergeQuestion(QWidget* parent, const MergeQuestion& question);
// Asks `questions` in turn while the user answers Yes; true when every one was.
bool askUntilRefused(QWidget* parent, const QList<MergeQuestion>& questions);
