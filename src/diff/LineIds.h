#pragma once

#include "core/CancelFlag.h"
#include "diff/LineForms.h"

#include <QStringList>

#include <vector>

// Turns two line lists into id lists: equal texts get equal ids on both sides, and ids count
// from 1 in order of first appearance, the left list first. Texts are compared exactly, code
// unit for code unit. `Lines` is a QStringList, a LineList, a LineWindow or LineForms. `cancel`
// is looked at between stretches of lines; a cancelled run leaves the ids unfinished.
template <typename Lines>
void internLines(const Lines& left, const Lines& right, std::vector<int>& leftIds, std::vector<int>& rightIds,
                 const CancelFlag* cancel = nullptr);

extern template void internLines(const LineList&, const LineList&, std::vector<int>&, std::vector<int>&,
                                 const CancelFlag*);
extern template void internLines(const QStringList&, const QStringList&, std::vector<int>&, std::vector<int>&,
                                 const CancelFlag*);
extern template void internLines(const LineForms&, const LineForms&, std::vector<int>&, std::vector<int>&,
                                 const CancelFlag*);
extern template void internLines(const LineWindow&, const LineWindow&, std::vector<int>&, std::vector<int>&,
                                 const CancelFlag*);
