/*
 * Both choosers consult one shared answer function before falling back to Qt's dialog, and saving
 * loops over the save chooser until a write succeeds or the user gives up.
 */
#include "app/ShellDialogs.h"

#include "app/SessionFileIo.h"
#include "kit/SaveFailed.h"

#include <QFileDialog>
#include <QJsonObject>

namespace ShellDialogs {

namespace {

FileAnswer& fileAnswer()
{
    // Built on first use, so setting it depends on no start-up order.
    static FileAnswer answer;
    return answer;
}

} // namespace

QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter)
{
    if (fileAnswer())
        return fileAnswer()(title, proposed);
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

QString askOpenFileName(QWidget* parent, const QString& title, const QString& filters)
{
    if (fileAnswer())
        return fileAnswer()(title, QString());
    return QFileDialog::getOpenFileName(parent, title, QString(), filters);
}

QString saveJsonFileAsked(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                          const QString& extension, const QJsonObject& object)
{
    QString path = askSaveFileName(parent, title, proposed, filter);
    // A cancel gives an empty path, which ends the loop; a retry proposes the path that failed,
    // extension included.
    for (QString reason; !path.isEmpty(); path = askSaveFileName(parent, title, path, filter)) {
        path = withFileExtension(path, extension);
        if (writeJsonFile(path, object, &reason))
            return path;
        if (!offerSaveAsAfterFailure(parent, path, reason))
            return QString();
    }
    return QString();
}

void setFileAnswer(FileAnswer answer)
{
    // An empty function brings the dialogs back.
    fileAnswer() = std::move(answer);
}

} // namespace ShellDialogs
