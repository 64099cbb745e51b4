#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// The names by which tab titles and history entries show a path.

// The last component of a path; empty for one that ends in a separator.
inline QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The name of the folder itself, with or without a separator at the end; empty for a root.
inline QString folderNameOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(path)).fileName();
}

// Two files named side by side, "left <-> right", the same in every language.
inline QString filePairName(const QString& left, const QString& right)
{
    return QStringLiteral("%1 <-> %2").arg(fileNameOf(left), fileNameOf(right));
}
