#pragma once

#include <QDir>
#include <QString>

// A path given on the command line, as the dispatch takes it: made absolute against `folder`,
// except for a registry key path ("HKCU\Software\X", "HKEY_LOCAL_MACHINE"), which names no file
// and stays as it is unless a file of that very name is there.
QString argumentPath(const QString& argument, const QDir& folder);

// The current folder as the system names it, however long: Qt's own asks for it in a buffer of
// PATH_MAX bytes and gets nothing in a folder deeper than that.
QDir currentArgumentFolder();
