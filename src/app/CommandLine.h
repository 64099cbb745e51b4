#pragma once

#include <QString>
#include <QStringList>

#include <vector>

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

// `argv` without the options only the window's application reads ("-platform offscreen",
// "-style=fusion", "-reverse"...), for the plain application a start runs before it may open the
// display: its parser would take them for unknown options. The pointers are `argv`'s own.
std::vector<char*> coreApplicationArguments(int argc, char* argv[]);
