#pragma once

#include "imagediff/ImageDiffMap.h"

#include <QSize>
#include <QString>

// The image compare's result line: the sizes when they differ, how many pixels differ and what
// share of the pixels that is, the tolerance they were found under and the depth of the compare when
// it passed 8 bits a channel, and where the changes lie.
QString imageDiffSummary(const ImageDiff& diff, QSize leftSize, QSize rightSize, int tolerance);
