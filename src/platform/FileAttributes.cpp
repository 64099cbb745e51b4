/*
 * Answers from the Win32 file attributes on Windows and with a constant false elsewhere.
 */
#include "platform/FileAttributes.h"

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#endif

bool hasSystemAttribute(const QString& path)
{
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(native.utf16()));
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a failed lookup would
    // pass as a system file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_SYSTEM) != 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool systemAttributeExists()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}
