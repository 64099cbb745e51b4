#pragma once

#include "core/CancelFlag.h"
#include "diff/DiffRows.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Where a search matched in one side's rows: row, start in the row's text and length.
struct TextMatch {
    int row = 0;
    int start = 0;
    int length = 0;
};

// One side's rows as a search reads them on a worker: a copy that shares the texts with the view
// that gave it, whether the view holds them as a list of texts or as the rows of a diff.
class SearchRows
{
public:
    SearchRows() = default;
    SearchRows(QStringList texts) : m_texts(std::move(texts)), m_count(m_texts.size()) {}
    SearchRows(DiffRows rows, Side side)
        : m_rows(std::move(rows)), m_side(side), m_fromRows(true), m_count(m_rows.size())
    {
    }

    qsizetype size() const { return m_count; }
    QString text(qsizetype row) const { return m_fromRows ? m_rows.text(row, m_side) : m_texts.at(row); }

private:
    QStringList m_texts;
    DiffRows m_rows;
    Side m_side = Side::Left;
    bool m_fromRows = false;
    qsizetype m_count = 0;
};

// How the find bar matches rows: plain text without regard to case, one match after the other,
// or a pattern, whose empty matches are not shown. Each row is matched on its own, so a match
// never spans two rows.
class RowSearch
{
public:
    static RowSearch plainText(const QString& text);
    static RowSearch pattern(const QRegularExpression& expression);

    // The matches in every row, in order; those found so far when `cancel` is raised.
    QList<TextMatch> matchesIn(const SearchRows& rows, const CancelFlag* cancel = nullptr) const;

private:
    QString m_text;
    QRegularExpression m_expression;
    bool m_isPattern = false;
};

// One step of the find bar, plain text without regard to case, as a text editor steps: forward
// to the first match that starts at or after the end of `from`, backward to the last one that
// starts before it; from there on over the other rows and round the end, back to the whole of
// `from`'s row. `from` is the match found last or a place of length 0. Row -1 when the text is
// nowhere.
TextMatch findStep(const SearchRows& rows, const QString& text, const TextMatch& from, bool forward);
