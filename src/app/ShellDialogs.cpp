#include "app/ShellDialogs.h"

#include <QFileDialog>

namespace ShellDialogs {

namespace {

FileAnswer& fileAnswer()
{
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

void setFileAnswer(FileAnswer answer)
{
    fileAnswer() = std::move(answer);
}

} // namespace ShellDialogs
