#pragma once

#include <QStringList>

#include <vector>

// Turns two line lists into id lists: equal texts get equal ids on both sides, and ids count
// from 1 in order of first appearance, the left list first. Texts are compared exactly, code
// unit for code unit.
void internLines(const QStringList& left, const QStringList& right, std::vector<int>& leftIds,
                 std::vector<int>& rightIds);
