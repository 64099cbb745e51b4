#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file choosers of the main window's session and workspace commands. They go through here so
// that a test can answer them in place of the platform's modal dialog: an empty answer is a cancel.
namespace ShellDialogs {

// `proposed` is the name a save chooser starts from; empty for an open chooser.
using FileAnswer = std::function<QString(const QString& title, const QString& proposed)>;

QString askSaveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter);
QString askOpenFileName(QWidget* parent, const QString& title, const QString& filters);

// While set, every chooser returns what `answer` gives instead of showing itself.
void setFileAnswer(FileAnswer answer);

} // namespace ShellDialogs
