#pragma once

#include "diff/LineText.h"

// Whether collapsing whitespace would change `text`: a run of whitespace at its start, a run of
// more than one character, or whitespace other than one space. Read in the text's own width, so
// that a line that needs no change is never widened or copied, and sixteen bytes at a time where
// they are all printable ASCII or spaces, as nearly all of a line of code is.
bool collapsingChanges(LineText text);
