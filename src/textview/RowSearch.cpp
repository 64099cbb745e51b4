/*
 * Finds text in one side's rows, either as the list of matches of a RowSearch or as the one match
 * a findStep leads to. Both read a row at a time through SearchRows and give positions in that
 * row's text. Without a match the list is empty and the step gives row -1.
 */
#include "textview/RowSearch.h"

RowSearch RowSearch::plainText(const QString& text)
{
    RowSearch search;
    search.m_text = text;
    return search;
}

RowSearch RowSearch::pattern(const QRegularExpression& expression)
{
    RowSearch search;
    search.m_expression = expression;
    search.m_isPattern = true;
    return search;
}

QList<TextMatch> RowSearch::matchesIn(const SearchRows& rows, const CancelFlag* cancel) const
{
    QList<TextMatch> found;
    // An empty text is found at every place, and the loop below, moving on by its length of 0,
    // would never end.
    if (!m_isPattern && m_text.isEmpty())
        return found;
    for (int row = 0; row < rows.size() && !isCancelled(cancel); ++row) {
        const QString own = rows.text(row);
        if (!m_isPattern) {
            for (qsizetype at = own.indexOf(m_text, 0, Qt::CaseInsensitive); at >= 0;
                 at = own.indexOf(m_text, at + m_text.size(), Qt::CaseInsensitive))
                found.append(TextMatch{row, int(at), int(m_text.size())});
            continue;
        }
        QRegularExpressionMatchIterator it = m_expression.globalMatch(own);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedLength() > 0)
                found.append(TextMatch{row, int(match.capturedStart()), int(match.capturedLength())});
        }
    }
    return found;
}

TextMatch findStep(const SearchRows& rows, const QString& text, const TextMatch& from, bool forward)
{
    const int n = int(rows.size());
    if (text.isEmpty() || n == 0)
        return TextMatch{-1, 0, 0};
    int row = qBound(0, from.row, n - 1);
    // One step more than there are rows: `from`'s row comes first for the part beyond `from` and
    // last as a whole, so a lone match is found again.
    for (int step = 0; step <= n; ++step) {
        const QString own = rows.text(row);
        // Stays -1 going backward from start 0: a start of -1 would make lastIndexOf search from
        // the row's end.
        qsizetype at = -1;
        if (step > 0)
            at = forward ? own.indexOf(text, 0, Qt::CaseInsensitive) : own.lastIndexOf(text, -1, Qt::CaseInsensitive);
        else if (forward)
            at = own.indexOf(text, from.start + from.length, Qt::CaseInsensitive);
        else if (from.start > 0)
            at = own.lastIndexOf(text, from.start - 1, Qt::CaseInsensitive);
        if (at >= 0)
            return TextMatch{row, int(at), int(text.size())};
        row = forward ? (row + 1) % n : (row - 1 + n) % n;
    }
    return TextMatch{-1, 0, 0};
}
