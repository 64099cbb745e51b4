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
