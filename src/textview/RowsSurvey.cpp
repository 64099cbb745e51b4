/*
 * Finds the foldable runs first, then one side's longest text unless cancelled in between.
 */
#include "textview/RowsSurvey.h"

#include "diff/DiffRows.h"

RowsSurvey surveyRows(const DiffRows& rows, Side side, const CancelFlag* cancel)
{
    RowsSurvey survey;
    survey.folds = foldRegionsOf(rows, cancel);
    if (!isCancelled(cancel))
        survey.longestText = rows.longestText(side);
    return survey;
}
