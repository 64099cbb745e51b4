#pragma once

#include <QString>

#include <functional>

class QJsonObject;
class QWidget;

// The file choosers of the main window's session and workspace commands. They go through here so
// that a test can answer them in place of the platform's modal dialog: an empty answer is a cancel.
namespace ShellDialogs {

// `proposed` is the name a save chooser starts from; empty for an open chooser.
using FileAnswer = std::function<QString(const QString& title, const QString& proposed)>;

QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter);
QString askOpenFileName(QWidget* parent, const QString& title, const QString& filters);

// Asks for a file (title, proposed name, filter) and writes the object there, with the extension
// added; a file that cannot be written is named with the reason, and another may be chosen. The
// path written, or empty when nothing was.
QString saveJsonFileAsked(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                          const QString& extension, const QJsonObject& object);

// While set, every chooser returns what `answer` gives instead of showing itself.
void setFileAnswer(FileAnswer answer);

} // namespace ShellDialogs
