#pragma once

#include "core/ByteSizeText.h"
#include "core/Translate.h"
#include "folder/FolderDiffItem.h"

#include <QDateTime>
#include <QString>

// The texts of the folder view: sizes as every list writes them (empty for a folder whose total
// was not summed), times as
// "yyyy/M/d h:mm:ss" (empty when invalid); every action-log line starts with the current time.

inline QString folderTimeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/M/d h:mm:ss")) : QString();
}

inline QString folderLogTime()
{
    return folderTimeText(QDateTime::currentDateTime());
}

inline QString folderSizeText(qint64 size, bool isDir)
{
    return isDir && size <= 0 ? QString() : fileSizeText(size);
}

// A content compare's method as the status line and the log name it.
inline QString folderMethodName(CompareMethod method)
{
    return method == CompareMethod::Crc ? QStringLiteral("CRC") : method == CompareMethod::Binary ? trText("binary") : trText("rules");
}
