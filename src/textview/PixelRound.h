#pragma once

#include <cmath>

// Block geometry is taken to whole pixels with halves rounded away from zero (qRound rounds
// negative halves up, which would shift a row that starts above the viewport).
inline int roundPixel(double value)
{
    return int(std::lround(value));
}
