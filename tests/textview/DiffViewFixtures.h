#pragma once

#include "diff/DiffLine.h"

#include <QList>
#include <QString>

// Rows written as one letter per row: E Equal, A Added, R Removed, M Modified. Each text names
// its row, and the line numbers count up on every side that has a line.
inline QList<DiffLine> rowsFromKinds(const QString& kinds)
{
    QList<DiffLine> rows;
    int left = 0;
    int right = 0;
    for (int i = 0; i < kinds.size(); ++i) {
        DiffLine row;
        switch (kinds[i].toLatin1()) {
        case 'E':
            row.kind = DiffLineKind::Equal;
            row.text[Side::Left] = row.text[Side::Right] = QStringLiteral("same %1").arg(i);
            break;
        case 'A':
            row.kind = DiffLineKind::Added;
            row.text[Side::Right] = QStringLiteral("added %1").arg(i);
            break;
        case 'R':
            row.kind = DiffLineKind::Removed;
            row.text[Side::Left] = QStringLiteral("removed %1").arg(i);
            break;
        default:
            row.kind = DiffLineKind::Modified;
            row.text[Side::Left] = QStringLiteral("left %1 text").arg(i);
            row.text[Side::Right] = QStringLiteral("right %1 text").arg(i);
            break;
        }
        if (row.kind != DiffLineKind::Added)
            row.line[Side::Left] = ++left;
        if (row.kind != DiffLineKind::Removed)
            row.line[Side::Right] = ++right;
        rows.append(row);
    }
    return rows;
}

// Kinds written with repeat counts, e.g. "40E 20M 40E".
inline QString kindRuns(const QString& runs)
{
    QString kinds;
    for (const QString& run : runs.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        kinds += QString(run.chopped(1).toInt(), run.back());
    return kinds;
}
