#pragma once

#include <QFileInfo>
#include <QString>

// Whether both paths, trimmed, name existing regular files: the tools that compare as soon as both
// sides are known wait for that, and start nothing on a folder or a half-typed path.
inline bool isExistingFilePair(const QString& left, const QString& right)
{
    return QFileInfo(left.trimmed()).isFile() && QFileInfo(right.trimmed()).isFile();
}
