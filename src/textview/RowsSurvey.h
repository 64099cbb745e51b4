#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "textview/FoldRegions.h"

#include <QList>

class DiffRows;

// What a read-only row view learns by reading every one of its rows: the runs it can fold and the
// longest text of its side, which sizes its horizontal scroll range. Reading a million rows takes
// tens of milliseconds, so many rows are surveyed on a thread of their own.
struct RowsSurvey {
    QList<FoldRegion> folds; // every one unfolded
    qsizetype longestText = 0;
};

// The survey of `rows` on `side`; incomplete when `cancel` is raised. Safe on any thread: it only
// reads the rows.
RowsSurvey surveyRows(const DiffRows& rows, Side side, const CancelFlag* cancel = nullptr);
