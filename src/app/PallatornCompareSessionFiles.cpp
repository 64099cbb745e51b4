// Session files: one recorded session, reopened in a tab of its own.

#include "app/PallatornCompare.h"

#include "core/Translate.h"
#include "session/SessionTabEntry.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageBox>
#include <QStatusBar>

namespace {

constexpr int kFailureMessageMs = 4000;
constexpr int kDoneMessageMs = 5000;

} // namespace

bool PallatornCompare::openSessionFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        statusBar()->showMessage(trText("Cannot open session file"), kFailureMessageMs);
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        QMessageBox::warning(this, trText("Open session"), trText("Invalid session file format."));
        return false;
    }
    SessionTabEntry record;
    if (!sessionEntryFromJson(document.object(), &record)) {
        QMessageBox::warning(this, trText("Open session"), trText("Session file is missing the type field."));
        return false;
    }
    record.timestamp = QDateTime::currentDateTime();
    if (record.name.isEmpty())
        record.name = QFileInfo(path).completeBaseName();
    openSessionRecord(record);
    addSessionHistory(record.type, record.name, record.leftPath, record.rightPath, record.basePath, nullptr);
    statusBar()->showMessage(trText("Session opened: %1").arg(path), kDoneMessageMs);
    return true;
}
