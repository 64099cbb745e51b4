// The archive compare as a tab of the main window: its session is its two archives, and its
// mode ("manifest" or "full") where other tools keep a base, so that a reopened session compares
// the same way.

#include "archive/ArchiveCompareWidget.h"

#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "kit/DropLineEdit.h"
#include "kit/SessionCapture.h"
#include "kit/TwoPathCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

#include <QComboBox>
#include <QLabel>

namespace {

QString modeOf(const QComboBox* mode)
{
    return mode ? mode->currentData().toString() : QString();
}

} // namespace

QString ArchiveCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Archive);
}

bool ArchiveCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = twoPathCapture(frame, modeOf(modeCombo));
    return true;
}

// In the mode its combo shows.
void ArchiveCompareWidget::startWithPaths(const ComparePaths& paths)
{
    frame.setPaths(paths.path[Side::Left], paths.path[Side::Right]);
    onCompare();
}

void ArchiveCompareWidget::restoreSession(const SessionTabEntry& record)
{
    selectRecordedMode(record.paths.base);
    startWithPaths(record.paths);
}

// Running an archive program on a file's say-so is left to the user.
bool ArchiveCompareWidget::fillWithoutStarting(const SessionTabEntry& record)
{
    selectRecordedMode(record.paths.base);
    frame.setPaths(record.paths.path[Side::Left], record.paths.path[Side::Right]);
    return true;
}

// A mode the combo does not offer leaves the tool's own.
void ArchiveCompareWidget::selectRecordedMode(const QString& mode)
{
    const int index = modeCombo && !mode.isEmpty() ? modeCombo->findData(mode) : -1;
    if (index >= 0)
        modeCombo->setCurrentIndex(index);
}

const char* ArchiveCompareWidget::startButtonText() const
{
    return QT_TRANSLATE_NOOP("Ombrelayne", "Compare archives");
}

void ArchiveCompareWidget::showStatus(const QString& text)
{
    statusLabel->setText(text);
}

void ArchiveCompareWidget::recordFinishedRuns(QObject* context, const RunRecorder& record)
{
    connect(this, &ArchiveCompareWidget::comparisonFinished, context,
            [this, record](const QString& left, const QString& right) {
                record(pathsEntry(filePairName(left, right), left, right, modeOf(modeCombo)));
            });
}
