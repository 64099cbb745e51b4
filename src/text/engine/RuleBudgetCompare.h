#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "diff/DiffRows.h"
#include "diff/LineList.h"
#include "diff/TextEncoding.h"
#include "diff/TextLines.h"
#include "diff/TextSessionSettings.h"

#include <QList>

// The compare of two sides' lines that the text compare tab runs outside its worker (after an
// edit, an encoding pick, or of the text shown), and what it needs of the rows afterwards.

// The break each row's line of one side had, one per row; None for a row without a line there.
QList<LineEnding> rowLineEndings(const DiffRows& rows, Side side, const TextLines& lines);

// The rows of two sides' lines under `settings`, its replacement rules included. Unimportant-text
// rules come from anywhere and are tried on every line, and one that backtracks badly can take a
// long while on each: past kRuleBudgetMs they are given up, `rulesLeftOut` is raised and the rows
// are made without them, so that an edit is never left waiting on them. A raised `cancel` ends
// the work with no rows. The rows read their texts from the lists given. The sides' decode
// reports, where given, tell lines of one text in different bytes apart, and their breaks lines
// whose breaks differ (compareUserLines).
DiffRows compareWithinRuleBudget(const LineList& leftLines, const LineList& rightLines,
                                 const TextSessionSettings& settings, const CancelFlag* cancel, bool* rulesLeftOut,
                                 const PerSide<const TextDecodeReport*>& reports = {},
                                 const PerSide<const QList<LineEnding>*>& endings = {});
// Long enough for any sensible rule on a large file, short enough not to pass for a hang.
constexpr int kRuleBudgetMs = 1500;
