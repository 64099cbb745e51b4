#pragma once

#include "imagediff/ImageDiffMap.h"

#include <QSize>
#include <QString>

// The image compare's result line: the sizes when they differ, how many pixels differ and what
// share of the pixels that is, where the changes lie, and the tolerance they were found under.
QString imageDiffSummary(const ImageDiff& diff, QSize leftSize, QSize rightSize, int tolerance);
