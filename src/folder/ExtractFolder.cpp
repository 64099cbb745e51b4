/*
 * Creates a marked folder that lasts as long as its owner; when creation fails the path stays
 * empty, and nothing is marked or removed.
 */
#include "folder/ExtractFolder.h"

#include "core/FileSystemName.h"
#include "folder/ExtractedTreeCheck.h"
#include "folder/FileOperations.h"
#include "folder/KeptTempFile.h"

#include <QTemporaryDir>

ExtractFolder::ExtractFolder(const QString& parent)
{
    QTemporaryDir folder(keptTempPattern(QStringLiteral("ombrelayne-extract"), parent));
    // The local QTemporaryDir would otherwise delete the folder at the end of this constructor.
    folder.setAutoRemove(false);
    if (folder.isValid()) {
        m_path = folder.path();
        markKeptTempFolder(m_path);
    }
}

ExtractFolder::~ExtractFolder()
{
    if (!m_path.isEmpty())
        removeExtractedTree(m_path);
}

bool removeExtractedTree(const QString& path)
{
    openExtractedFolders(path);
    return removePath(path);
}
