// The HTML folder report: one self-contained page with the two roots, one table row per row of
// the compare at every depth (whatever the view filter hides or has not opened), and the counts
// per status.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderStatusLooks.h"
#include "foldercompare/FolderTexts.h"
#include "foldercompare/FolderTreePair.h"

#include "core/CountText.h"
#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "kit/SaveFailed.h"
#include "core/Translate.h"

#include <QDateTime>
#include <QFileDialog>
#include <QMap>
#include <QMessageBox>


namespace {

const char* const kStyleRules =
    "body { font-family: 'Segoe UI', 'Microsoft YaHei', sans-serif; font-size: 13px; margin: 20px; }\n"
    "h1 { font-size: 20px; color: #333; margin-bottom: 8px; }\n"
    ".info { font-size: 13px; color: #555; margin-bottom: 16px; line-height: 1.6; }\n"
    "table { border-collapse: collapse; width: 100%; }\n"
    "th { background: #e8e8e8; padding: 8px 10px; text-align: left; border: 1px solid #ccc; font-size: 13px; }\n"
    "td { padding: 5px 10px; border: 1px solid #ddd; font-size: 12px; }\n"
    ".status-equal { color: #888; }\n"
    ".status-modified { background: #fff3cd; }\n"
    ".status-leftonly { background: #f2dede; }\n"
    ".status-rightonly { background: #dff0d8; }\n"
    ".summary { margin-top: 16px; font-size: 13px; color: #333; }\n"
    ".summary span { margin-right: 20px; }\n"
    ".tag { display: inline-block; padding: 2px 8px; border-radius: 3px; font-size: 11px; font-weight: bold; }\n"
    ".tag-equal { background: #eee; color: #888; }\n"
    ".tag-modified { background: #f0ad4e; color: #fff; }\n"
    ".tag-leftonly { background: #d9534f; color: #fff; }\n"
    ".tag-rightonly { background: #5cb85c; color: #fff; }\n"
    ".tag-notcompared { background: #fff; color: #555; border: 1px dashed #999; }\n"
    ".status-cannotread { background: #fde9c8; }\n"
    ".tag-cannotread { background: #b36b00; color: #fff; }\n";

// "-" for a side without the entry, as for a folder without a total.
QString sizeCell(const FolderTreeEntry& entry, Side side)
{
    const FolderItemStatus onlyOnOtherSide = side == Side::Left ? FolderItemStatus::RightOnly : FolderItemStatus::LeftOnly;
    const QString size = entry.status == onlyOnOtherSide ? QString() : folderSizeText(entry.size[side], entry.isDir);
    return size.isEmpty() ? QStringLiteral("-") : size;
}

QString timeCell(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm")) : QStringLiteral("-");
}

// A name cell shows only the last component of the name; a nested row is indented by its depth,
// so that the flat table still reads as the tree it came from.
constexpr int kCellPaddingPx = 10;
constexpr int kIndentPerLevelPx = 20;

QString nameCellStart(int depth)
{
    if (depth <= 0)
        return QStringLiteral("<td>");
    return QStringLiteral("<td style=\"padding-left: %1px\">").arg(kCellPaddingPx + depth * kIndentPerLevelPx);
}

// What could not be read of a row, with the system's reason, after its status.
QString readErrorText(const FolderTreeEntry& entry)
{
    QString text;
    if (!entry.error[Side::Left].isEmpty())
        text += QLatin1Char(' ') + trText("Left: %1").arg(readableFileSystemName(entry.error[Side::Left]));
    if (!entry.error[Side::Right].isEmpty())
        text += QLatin1Char(' ') + trText("Right: %1").arg(readableFileSystemName(entry.error[Side::Right]));
    return text;
}

} // namespace

QString FolderCompareWidget::buildHtmlReport() const
{
    QMap<FolderItemStatus, int> counts;
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    html += QStringLiteral("<title>%1</title>\n").arg(trText("Ombrelayne — folder diff report"));
    html += QLatin1String("<style>\n") + QLatin1String(kStyleRules) + QLatin1String("</style>\n</head>\n<body>\n");
    html += QStringLiteral("<h1>%1</h1>\n").arg(trText("Ombrelayne folder diff report"));
    html += QStringLiteral("<div class=\"info\">%1<br>%2<br>%3: %4</div>\n")
                .arg(trText("Left: %1").arg(oneLineFileSystemName(compareController.root(Side::Left)).toHtmlEscaped()),
                     trText("Right: %1").arg(oneLineFileSystemName(compareController.root(Side::Right)).toHtmlEscaped()),
                     trText("Generated at"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    html += QLatin1String("<table>\n");
    html += QStringLiteral("<tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th><th>%5</th><th>%6</th></tr>\n")
                .arg(trText("Name"), trText("Status"), trText("Left size"), trText("Right size"),
                     trText("Left modified"), trText("Right modified"));
    const QList<FolderTreeEntry> rows = trees->everyEntryInOrder();
    for (const FolderTreeEntry& entry : rows) {
        const FolderStatusLook& look = folderStatusLook(entry.status);
        ++counts[look.status];
        // One pass over the markers of each part: a name or a reason holding "%1" stays as it is.
        html += (QStringLiteral("<tr class=\"%1\">") + nameCellStart(entry.depth)
                 + QStringLiteral("%2%3</td><td><span class=\"tag %4\">%5</span>%6</td>"))
                    .arg(QLatin1String(look.reportRowClass),
                         entry.isDir ? QStringLiteral(" ") : QStringLiteral("\U0001F4C4 "),
                         oneLineFileSystemName(entry.name).toHtmlEscaped(), QLatin1String(look.reportTagClass),
                         trText(look.name), readErrorText(entry).toHtmlEscaped());
        html += QStringLiteral("<td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                    .arg(sizeCell(entry, Side::Left), sizeCell(entry, Side::Right),
                         timeCell(localModifiedTime(entry.modifiedMs[Side::Left])),
                         timeCell(localModifiedTime(entry.modifiedMs[Side::Right])));
    }
    html += QLatin1String("</table>\n");
    // Every status is counted, in the table's order.
    QString summary = countText(rows.size(), QT_TRANSLATE_NOOP("Ombrelayne", "Total: %1 item"), QT_TRANSLATE_NOOP("Ombrelayne", "Total: %1 items"));
    for (const FolderStatusLook& look : folderStatusLooks())
        summary += QStringLiteral(" | ") + trText("%1: %2").arg(trText(look.name)).arg(counts.value(look.status));
    html += QStringLiteral("<div class=\"summary\">%1</div>\n").arg(summary);
    html += QLatin1String("</body>\n</html>\n");
    return html;
}

bool FolderCompareWidget::writeHtmlReport(const QString& path, QString* error) const
{
    // The compare's own rows: the view places a large level's items over several turns of the
    // event loop, so the items made so far may be none at all when the compare has just ended.
    if (compareController.rows().isEmpty())
        return true;
    QString html = buildHtmlReport();
#ifdef Q_OS_WIN
    html.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
#endif
    return writeFileSafely(path, html.toUtf8(), error);
}

void FolderCompareWidget::onExportHtml()
{
    if (compareController.rows().isEmpty()) {
        QMessageBox::information(this, trText("Export"), trText("No comparison result to export"));
        return;
    }
    const QString title = trText("Export diff report");
    const QString proposed = QStringLiteral("folder_diff_report.html");
    const QString filter = trText("HTML (*.html)");
    const auto choose = [&](const QString& start) {
        return chooseSaveFile ? chooseSaveFile(title, start, filter)
                              : QFileDialog::getSaveFileName(this, title, start, filter);
    };
    QString reason;
    for (QString path = choose(proposed); !path.isEmpty(); path = choose(path)) {
        if (writeHtmlReport(path, &reason) || !offerSaveAsAfterFailure(this, path, reason))
            return;
    }
}
