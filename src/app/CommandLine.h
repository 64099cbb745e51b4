#pragma once

#include <QString>

class QCommandLineParser;

// Declares the description, help, version, options and positional arguments of the first start.
// Opening compares is left to the dispatch on the raw argument list; the parser only validates.
void declareCommandLine(QCommandLineParser& parser);

// `--theme`: trimmed and case-insensitive; anything but "dark" or "1" means light.
bool themeValueIsDark(const QString& value);

// `--lang`: the UI locale a value names, or an empty string when it names none.
QString uiLocaleForLangValue(const QString& value);
