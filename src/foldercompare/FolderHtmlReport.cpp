// The HTML folder report: one self-contained page with the two roots, one table row per row of
// the compare at every depth (whatever the view filter hides or has not opened), and the counts
// per status.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTreePair.h"

#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "kit/SaveFailed.h"
#include "core/Translate.h"

#include <QDateTime>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>

#include <iterator>
#include <numeric>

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
    ".tag-notcompared { background: #fff; color: #555; border: 1px dashed #999; }\n";

struct StatusLook {
    const char* rowClass;
    const char* tagClass;
    const char* text;
};

const StatusLook kLooks[] = {
    {"status-equal", "tag-equal", QT_TRANSLATE_NOOP("Ombrelayne", "Same")},
    {"status-leftonly", "tag-leftonly", QT_TRANSLATE_NOOP("Ombrelayne", "Left only")},
    {"status-rightonly", "tag-rightonly", QT_TRANSLATE_NOOP("Ombrelayne", "Right only")},
    {"status-modified", "tag-modified", QT_TRANSLATE_NOOP("Ombrelayne", "Different")},
    {"status-notcompared", "tag-notcompared", QT_TRANSLATE_NOOP("Ombrelayne", "Not compared")},
};
constexpr int kStatusCount = int(sizeof(kLooks) / sizeof(kLooks[0]));

QString sizeCell(qint64 size)
{
    return size < 1 ? QStringLiteral("-") : QLocale().toString(size);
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

} // namespace

QString FolderCompareWidget::buildHtmlReport() const
{
    int counts[kStatusCount] = {};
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
        const int status = int(entry.status) >= 0 && int(entry.status) < kStatusCount ? int(entry.status)
                                                                                       : int(FolderItemStatus::Different);
        ++counts[status];
        const StatusLook& look = kLooks[status];
        // One pass over all nine markers: a name holding "%1" stays as it is.
        const QString pattern = QStringLiteral("<tr class=\"%1\">") + nameCellStart(entry.depth)
                                + QStringLiteral("%2%3</td><td><span class=\"tag %4\">%5</span></td>"
                                                 "<td>%6</td><td>%7</td><td>%8</td><td>%9</td></tr>\n");
        html += pattern.arg(QLatin1String(look.rowClass),
                            entry.isDir ? QStringLiteral(" ") : QStringLiteral("\U0001F4C4 "),
                            oneLineFileSystemName(entry.name).toHtmlEscaped(), QLatin1String(look.tagClass), trText(look.text),
                            sizeCell(entry.size[Side::Left]), sizeCell(entry.size[Side::Right]),
                            timeCell(localModifiedTime(entry.modifiedMs[Side::Left])),
                            timeCell(localModifiedTime(entry.modifiedMs[Side::Right])));
    }
    html += QLatin1String("</table>\n");
    html += QStringLiteral("<div class=\"summary\">%1</div>\n")
                .arg(trText("Total: %1 items | Same: %2 | Different: %3 | Left only: %4 | Right only: %5 | Not compared: %6")
                         .arg(std::accumulate(std::begin(counts), std::end(counts), 0))
                         .arg(counts[int(FolderItemStatus::Same)])
                         .arg(counts[int(FolderItemStatus::Different)])
                         .arg(counts[int(FolderItemStatus::LeftOnly)])
                         .arg(counts[int(FolderItemStatus::RightOnly)])
                         .arg(counts[int(FolderItemStatus::NotCompared)]));
    html += QLatin1String("</body>\n</html>\n");
    return html;
}

bool FolderCompareWidget::writeHtmlReport(const QString& path, QString* error) const
{
    if (trees->entries().isEmpty())
        return true;
    QString html = buildHtmlReport();
#ifdef Q_OS_WIN
    html.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
#endif
    return writeFileSafely(path, html.toUtf8(), error);
}

void FolderCompareWidget::onExportHtml()
{
    if (trees->entries().isEmpty()) {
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
