#pragma once

#include <QStringList>

#include <algorithm>

// Sorts texts as the lists show them: without regard to letter case, the exact text breaking
// ties, so that an order never depends on a hash's order or on the sort's whims.
inline void sortWithoutCase(QStringList* texts)
{
    std::sort(texts->begin(), texts->end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}
