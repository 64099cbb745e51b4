#pragma once

#include <QStringList>
#include <QStringView>

#include <algorithm>

// QStringView::compare without regard to case, with the same order, taking the common case of
// ASCII letters without a look-up in the case tables: sorting 200,000 member paths goes several
// times faster. The first difference outside ASCII is left to Qt, on the whole texts, so that a
// character made of two code units is folded as one.
inline int compareWithoutCase(QStringView a, QStringView b)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive);
        if (lower(x) != lower(y))
            return lower(x) < lower(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Sorts texts as the lists show them: without regard to letter case, the exact text breaking
// ties, so that an order never depends on a hash's order or on the sort's whims.
inline void sortWithoutCase(QStringList* texts)
{
    std::sort(texts->begin(), texts->end(), [](const QString& a, const QString& b) {
        const int folded = compareWithoutCase(a, b);
        return folded != 0 ? folded < 0 : a < b;
    });
}
