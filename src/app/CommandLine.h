#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// Declares the description, help, version, options and positional arguments of the first start.
// Opening compares is left to the dispatch on the raw argument list; the parser only validates.
void declareCommandLine(QCommandLineParser& parser);

// The program's arguments as the system gave them (`argc` and `argv` as the application object
// left them): a path that is not UTF-8 keeps its bytes, which QCoreApplication::arguments()
// would replace.
QStringList commandLineArguments(int argc, char* argv[]);

// `--theme`: trimmed and case-insensitive; anything but "dark" or "1" means light.
bool themeValueIsDark(const QString& value);

// `--lang`: the UI locale a value names, or an empty string when it names none.
QString uiLocaleForLangValue(const QString& value);
