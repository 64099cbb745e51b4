// The folder compare as a tab of the main window: its session is its two roots and its options,
// with the names excluded from and ignored in the view. Its runs are recorded when they start,
// by the window, so it records no finished run here. It writes the report the command line asks
// for.

#include "foldercompare/FolderCompareWidget.h"

#include "foldercompare/FolderDropRouter.h"

#include "core/ComparePaths.h"
#include "core/Translate.h"
#include "kit/TwoPathCapture.h"
#include "session/OptionsJson.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

#include <array>
#include <memory>

QString FolderCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Folder);
}

// Its children refuse drops and pass them on, so a drop anywhere on the tab reaches it.
void FolderCompareWidget::prepareRoutedDrops()
{
    setAcceptDrops(true);
    drops->routeChildren();
}

void FolderCompareWidget::takeRoutedDrop(const QMimeData* mime, QPoint position)
{
    drops->deliver(mime, position);
}

bool FolderCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame, QString(), folderSessionSettingsToJson(sessionSettings(), excludedNameSet().values(), ignoredNameSet().values()));
    return true;
}

void FolderCompareWidget::startWithPaths(const ComparePaths& paths)
{
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    applyPathsAndLoad();
}

void FolderCompareWidget::restoreSession(const SessionTabEntry& record)
{
    applySessionJson(record.options);
    startWithPaths(record.paths);
}

// A listing decides nothing about contents: the report waits for the compare that the tab's own
// method runs after it, and carries that compare's verdicts. A run stopped first leaves nothing to
// write.
bool FolderCompareWidget::writeReportWhenDone(QObject* context, const QString& path, const ReportDone& done)
{
    auto ends = std::make_shared<std::array<QMetaObject::Connection, 2>>();
    const auto decided = [ends] {
        for (const QMetaObject::Connection& end : std::as_const(*ends))
            disconnect(end);
    };
    (*ends)[0] = connect(this, &FolderCompareWidget::comparisonFinished, context, [this, path, done, decided] {
        if (compareController.runKind() == FolderCompareController::RunKind::Listing) {
            startContentCompare(compareController.defaultCompareMethod());
            return;
        }
        decided();
        QString reason;
        const bool written = writeHtmlReport(path, &reason);
        done(written, reason);
    });
    (*ends)[1] = connect(&compareController, &FolderCompareController::runFinished, context,
                         [done, decided](const FolderTreeIndex&, bool cancelled) {
                             if (!cancelled)
                                 return;
                             decided();
                             done(false, trText("the compare was cancelled"));
                         });
    return true;
}
