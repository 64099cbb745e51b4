#pragma once

// The contrast ratio of two colours as the accessibility guidelines define it: 1 (none) to 21
// (black on white). Text wants 4.5 or more, a control's edge 3 or more.

#include <QColor>

#include <algorithm>
#include <cmath>

inline double relativeLuminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}
