// The command line, the window's own or a second start's, read into a request: the two-step left
// and right sides of the file manager's verbs and a report target, then a session or workspace
// file, a compare of two paths or a tool for one path, in the mode of the flags.

#include "app/PallatornCompare.h"

#include "app/ArgumentPath.h"
#include "app/CommandLineRequest.h"
#include "app/ModePaths.h"
#include "app/SessionFileIo.h"
#include "app/StartFileQueue.h"
#include "app/ToolKinds.h"
#include "app/WorkspaceFiles.h"
#include "folder/FolderListing.h"
#include "core/ComparePaths.h"
#include "core/Translate.h"
#include "kit/ToolTab.h"

#include <QScopedValueRollback>
#include <QStatusBar>

#include <optional>
#include <utility>

namespace {

// How long the status bar shows that a verb's pair was opened.
constexpr int kCompareOpenedMessageMs = 3000;

bool isFolder(const QString& path)
{
    ListedEntry entry;
    return listedEntryAt(path, &entry) && entry.isDir;
}

} // namespace

void PallatornCompare::handleArguments(const QStringList& arguments, const ReportAnswerPtr& answer)
{
    const QScopedValueRollback<ReportAnswerPtr> waiting(reportAnswer, answer);
    const CommandLineRequest request = commandLineRequest(arguments, currentArgumentFolder());
    for (const CommandLineRequest::Step& step : request.steps) {
        switch (step.kind) {
        case CommandLineRequest::StepKind::AsLeft:
            setPendingLeft(step.path);
            break;
        case CommandLineRequest::StepKind::AsRight:
            setPendingRight(step.path);
            break;
        case CommandLineRequest::StepKind::Report:
            reportPath = step.path;
            break;
        }
    }
    const ToolKind* kind = request.tool ? toolKindOf(QLatin1String(toolEntry(*request.tool).keyword)) : nullptr;
    // A session or workspace file of tens of megabytes takes seconds to read and parse: the window
    // is shown and answers meanwhile, and opens it when read.
    if (!startFiles && (!request.sessionFile.isEmpty() || !request.workspaceFile.isEmpty()))
        startFiles = std::make_unique<StartFileQueue>(this);
    if (const QString path = request.sessionFile; !path.isEmpty()) {
        startFiles->add([path](const CancelFlag&) { return readSessionFile(path); },
                        [this, path](SessionFileReadout readout) { openReadSessionFile(path, std::move(readout)); });
    } else if (const QString path = request.workspaceFile; !path.isEmpty()) {
        startFiles->add([path](const CancelFlag&) { return readJsonObjectFileReadout(path); },
                        [this, path](const JsonFileReadout& readout) { workspaces->openReadFile(path, readout); });
    } else if (const QString refusal = modeRefusal(request); !refusal.isEmpty()) {
        // A start refuses it on its terminal before it hands over; said here for a caller that
        // did not.
        statusBar()->showMessage(refusal);
    } else if (kind && request.paths.isEmpty()) {
        openNewTool(kind->keyword);
    } else if (request.paths.size() >= 2) {
        openCompare(kind, request.paths.at(0), request.paths.at(1));
        pendingLeftPath.clear();
        pendingLeftIsDir = false;
    } else if (request.paths.size() == 1) {
        openOnePath(kind, this, request.paths.at(0));
    }
    // A report belongs to the one compare it came with; none was opened for it here.
    if (!reportPath.isEmpty())
        reportNotWritten(std::exchange(reportPath, QString()),
                         trText("no text or folder compare of two paths was opened for it"), reportAnswer);
}

void PallatornCompare::reportNotWritten(const QString& target, const QString& reason, const ReportAnswerPtr& answer)
{
    const QString message = reportNotWrittenText(target, reason);
    statusBar()->showMessage(message);
    if (answer)
        answer->tell(ReportAnswer::Outcome::NotWritten, message);
}

void PallatornCompare::setPendingLeft(const QString& path)
{
    pendingLeftPath = path;
    pendingLeftIsDir = isFolder(path);
    if (path.isEmpty())
        return;
    // The hint names the right-side verb as the context menu shows it.
#if defined(Q_OS_WIN)
    const QString rightVerb = trText("Ombrelayne: set as right side");
#else
    const QString rightVerb = trText("Compare as right side");
#endif
    statusBar()->showMessage(
        (pendingLeftIsDir ? trText("Left folder selected: %1 — right-click another item and choose %2")
                          : trText("Left file selected: %1 — right-click another item and choose %2"))
            .arg(path, rightVerb));
}

void PallatornCompare::setPendingRight(const QString& path)
{
    if (pendingLeftPath.isEmpty()) {
        setPendingLeft(path);
        return;
    }
    openCompare(&autoPairKind(pendingLeftIsDir && isFolder(path)), pendingLeftPath, path);
    pendingLeftPath.clear();
    pendingLeftIsDir = false;
    statusBar()->showMessage(trText("Compare opened"), kCompareOpenedMessageMs);
}

void PallatornCompare::openCompare(const ToolKind* kind, const QString& left, const QString& right)
{
    // A report target is spent on the first compare that can write one.
    const auto takeReport = [this](QWidget* tool) {
        if (reportPath.isEmpty())
            return;
        const QString target = std::exchange(reportPath, QString());
        const ReportAnswerPtr answer = reportAnswer;
        if (answer)
            answer->setTarget(target);
        const bool writes = toolTabOf(tool)->writeReportWhenDone(
            this, target, [this, target, answer](bool written, const QString& reason) {
                if (!written)
                    reportNotWritten(target, reason, answer);
                else if (answer)
                    answer->tell(ReportAnswer::Outcome::Written);
            });
        if (!writes)
            reportNotWritten(target, trText("only the text and folder compares write a report"), answer);
    };

    if (!kind) {
        openCompare(&autoPairKind(isFolder(left) && isFolder(right)), left, right);
        return;
    }
    const QString type = QLatin1String(kind->keyword);
    const QString title = kind->pairTitle(left, right);
    QWidget* tool = openToolTab(kind->keyword, title);
    // A tool whose runs the window records nowhere else is recorded here, as it opens, and tagged
    // by nothing else.
    const bool recordedHere = kind->tagging == TabTagging::RecordPaths && !kind->recordsRunStart;
    if (!recordedHere)
        tagToolTab(*kind, this, tool, left, right);
    takeReport(tool);
    const std::optional<QString> opened = kind->pairLeftPath ? kind->pairLeftPath(left) : left;
    if (opened)
        toolTabOf(tool)->startWithPaths({{*opened, right}, QString()});
    if (recordedHere)
        addSessionHistory(type, title, left, right, QString(), nullptr);
}
