// The HTML report of a text compare: one self-contained page with the compared paths, one table
// row per aligned row of the current result and a summary of the counts.

#include "text/engine/TextCompareHtmlReport.h"

#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QDateTime>

namespace {

// The row classes of the report's style sheet, by DiffLineKind.
QLatin1String rowClass(DiffLineKind kind)
{
    switch (kind) {
    case DiffLineKind::Added:
        return QLatin1String("add");
    case DiffLineKind::Removed:
        return QLatin1String("del");
    case DiffLineKind::Modified:
        return QLatin1String("mod");
    default:
        return QLatin1String("eq");
    }
}

QString lineNumberCell(int line)
{
    return line < 1 ? QString() : QString::number(line);
}

// Texts from the compared files are data, never markup: a file holding tags or script shows them
// as text and runs nothing. A byte kept from a file that is not quite UTF-8 shows as its value.
QString textCell(const QString& text)
{
    const QString escaped = withKeptBytesEscaped(text).toHtmlEscaped();
    return escaped.isEmpty() ? QStringLiteral("&nbsp;") : escaped;
}

const char* const kStyleRules =
    "body { font-family: 'Consolas', 'Courier New', monospace; font-size: 12px; margin: 20px; }\n"
    "h1 { font-family: sans-serif; font-size: 18px; color: #333; }\n"
    ".info { font-family: sans-serif; font-size: 13px; color: #555; margin-bottom: 16px; }\n"
    "table { border-collapse: collapse; width: 100%; table-layout: fixed; }\n"
    "th { background: #e8e8e8; padding: 6px 8px; text-align: left; border: 1px solid #ccc; "
    "font-family: sans-serif; }\n"
    "td { padding: 1px 6px; border: 1px solid #ddd; white-space: pre-wrap; word-break: break-all; "
    "vertical-align: top; }\n"
    ".ln { width: 50px; text-align: right; color: #888; background: #f5f5f5; }\n"
    ".eq { background: #fff; }\n"
    ".add { background: #dff0d8; }\n"
    ".del { background: #f2dede; }\n"
    ".mod { background: #d9edf7; }\n"
    ".summary { font-family: sans-serif; margin-top: 12px; font-size: 13px; color: #333; }\n";

} // namespace

QString textCompareHtmlReport(const DiffRows& diffRows, const QString& comparedLeftPath,
                              const QString& comparedRightPath)
{
    QString html;
    // Roughly the texts plus the markup of each row, so a large result is not copied over and
    // over while it grows.
    qsizetype textSize = 0;
    for (const DiffLine& row : diffRows)
        textSize += row.text[Side::Left].size() + row.text[Side::Right].size();
    html.reserve(4096 + textSize + diffRows.size() * 120);

    html += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n");
    html += QLatin1String("<meta charset=\"utf-8\">\n");
    html += QStringLiteral("<title>%1</title>\n").arg(trText("Ombrelayne — diff report"));
    html += QLatin1String("<style>\n");
    html += QLatin1String(kStyleRules);
    html += QLatin1String("</style>\n</head>\n<body>\n");
    html += QStringLiteral("<h1>%1</h1>\n").arg(trText("Ombrelayne diff report"));
    html += QStringLiteral("<div class=\"info\">%1<br>%2<br>%3: %4</div>\n")
                .arg(trText("Left: %1").arg(oneLineFileSystemName(comparedLeftPath).toHtmlEscaped()),
                     trText("Right: %1").arg(oneLineFileSystemName(comparedRightPath).toHtmlEscaped()),
                     trText("Generated at"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    html += QLatin1String("<table>\n");
    html += QStringLiteral("<tr><th class=\"ln\">#</th><th>%1</th><th class=\"ln\">#</th><th>%2</th></tr>\n")
                .arg(trText("Left side"), trText("Right side"));

    int added = 0;
    int removed = 0;
    int modified = 0;
    for (const DiffLine& row : diffRows) {
        const QLatin1String kindClass = rowClass(row.kind);
        // Appended piece by piece: a one-step arg() would read placeholders inside the texts.
        const auto appendSide = [&html, kindClass](int line, const QString& text) {
            html += QLatin1String("<td class=\"ln\">");
            html += lineNumberCell(line);
            html += QLatin1String("</td><td class=\"");
            html += kindClass;
            html += QLatin1String("\">");
            html += textCell(text);
            html += QLatin1String("</td>");
        };
        html += QLatin1String("<tr>");
        appendSide(row.line[Side::Left], row.text[Side::Left]);
        appendSide(row.line[Side::Right], row.text[Side::Right]);
        html += QLatin1String("</tr>\n");
        added += row.kind == DiffLineKind::Added;
        removed += row.kind == DiffLineKind::Removed;
        modified += row.kind == DiffLineKind::Modified;
    }

    html += QLatin1String("</table>\n");
    html += QStringLiteral("<div class=\"summary\">%1</div>\n")
                .arg(trText("Diff summary: %1 total (added %2, removed %3, modified %4)")
                         .arg(added + removed + modified)
                         .arg(added)
                         .arg(removed)
                         .arg(modified));
    html += QLatin1String("</body>\n</html>\n");
    return html;
}

bool writeTextCompareHtmlReport(const DiffRows& rows, const QString& leftPath, const QString& rightPath,
                                const QString& path, QString* error)
{
    if (rows.isEmpty())
        return true;
    QString html = textCompareHtmlReport(rows, leftPath, rightPath);
#ifdef Q_OS_WIN
    html.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
#endif
    QString reason;
    if (writeFileSafely(path, html.toUtf8(), &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}
