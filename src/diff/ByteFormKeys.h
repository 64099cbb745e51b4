#pragma once

#include "diff/LineList.h"
#include "diff/TextEncoding.h"

// Two lines of the same text may come from bytes that are not the same: a character written in a
// second form of the converter's table (TextDecodeReport::characterForms), or escapes that switch
// character sets otherwise than the converter does (lineEscapes). Where both sides are read by
// one converter, the compare tells such lines apart, as their bytes are; a line the user edited
// is the text it holds.

// Whether the reports of two sides can tell lines of one text apart: both sides read by one
// converter, and some character written in another form on one side than on the other, or some
// line's escapes written otherwise than the converter writes them.
bool byteFormsDiffer(const TextDecodeReport& own, const TextDecodeReport& other);

// The lines the compare matches (`compared`, what the rules and options made of `lines`), each
// line whose bytes differ from those of the same text on the other side with a key of its bytes
// after it: U+FFFF, then the escapes of its bytes, and the form of each character the two sides
// write otherwise ("=" for the converter's own). The other lines are as given.
LineList withByteFormKeys(const LineList& compared, const LineList& lines, const TextDecodeReport& own,
                          const TextDecodeReport& other);
