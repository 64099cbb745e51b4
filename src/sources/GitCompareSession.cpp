// The git compare as a tab of the main window: its session is the repository as the left path
// and the two refs, "left|right", as the right path ("HEAD|WORKTREE" in the working-tree mode).

#include "sources/GitCompareWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

#include <QLineEdit>

QString GitCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Git);
}

bool GitCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = {{{fieldText(repoPathEdit), git.sessionRefs()}, QString()}, {}};
    return true;
}

void GitCompareWidget::startWithPaths(const ComparePaths& paths)
{
    setRepository(paths.path[Side::Left], paths.path[Side::Right]);
}

void GitCompareWidget::restoreSession(const SessionTabEntry& record)
{
    startWithPaths(record.paths);
}

// Running git on a file's say-so is left to the user; the mode the refs name is selected, so
// that Compare compares them.
bool GitCompareWidget::fillWithoutStarting(const SessionTabEntry& record)
{
    repoPathEdit->setText(record.paths.path[Side::Left]);
    git.selectRefs(record.paths.path[Side::Right]);
    return true;
}

const char* GitCompareWidget::startButtonText() const
{
    return QT_TRANSLATE_NOOP("Ombrelayne", "Compare");
}

void GitCompareWidget::showStatus(const QString& text)
{
    git.showStatus(text);
}

void GitCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &GitCompareWidget::comparisonFinished, context, [record](const QString& repo, const QString& refs) {
        record(pathsEntry(QStringLiteral("Git: %1").arg(folderNameOf(repo)), repo, refs));
    });
}
