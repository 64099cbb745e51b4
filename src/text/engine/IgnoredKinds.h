#pragma once

#include "diff/TextSessionSettings.h"

#include <QString>

// How much of what the "Minor" button names (whitespace, case, line endings, blank lines) a
// compare ignores: the button is pressed for all four and looks partly on for some.
enum class IgnoredKinds { None, Some, All };

IgnoredKinds ignoredKinds(const TextSessionSettings& settings);
// The button's tool tip: what a press does, then which of the four are ignored now.
QString ignoredKindsToolTip(const TextSessionSettings& settings);
// Takes from `defaults` how important each of the four kinds is, and nothing else: the file
// type, encoding and rules of the compare stay as they are.
void takeDefaultImportance(TextSessionSettings* settings, const TextSessionSettings& defaults);
