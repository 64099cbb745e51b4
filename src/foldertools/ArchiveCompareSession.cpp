// The archive compare as a tab of the main window: its session is its two archives, and its
// mode ("manifest" or "full") where other tools keep a base, so that a reopened session compares
// the same way.

#include "foldertools/ArchiveCompareWidget.h"

#include "core/PathNames.h"
#include "foldertools/DropLineEdit.h"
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

void ArchiveCompareWidget::restoreSession(const SessionTabEntry& record)
{
    fillWithoutStarting(record);
    onCompare();
}

// Running an archive program on a file's say-so is left to the user.
bool ArchiveCompareWidget::fillWithoutStarting(const SessionTabEntry& record)
{
    // A mode the combo does not offer leaves the tool's own.
    const int index = modeCombo && !record.basePath.isEmpty() ? modeCombo->findData(record.basePath) : -1;
    if (index >= 0)
        modeCombo->setCurrentIndex(index);
    frame.setPaths(record.leftPath, record.rightPath);
    return true;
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
