#pragma once

// Which rows a compare's view shows: every row, only the rows that differ, or only the rows that
// are the same. The text compare and the folder compare offer the same three; the folder compare
// also shows only the pairs whose contents are not compared yet.
enum class ShowMode { All, Differences, Identical, NotCompared };
