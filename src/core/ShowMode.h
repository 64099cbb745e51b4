#pragma once

// Which rows a compare's view shows: every row, only the rows that differ, or only the rows that
// are the same. The text compare and the folder compare offer the same three.
enum class ShowMode { All, Differences, Identical };
