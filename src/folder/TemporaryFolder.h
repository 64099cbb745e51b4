#pragma once

#include "folder/FileOperations.h"

#include <QTemporaryDir>

// A new folder of its own in the temporary location, removed with everything in it when this
// goes. QTemporaryDir alone removes only what Qt can spell: a name that is not UTF-8 (as archives
// carry) and the folders holding it would stay behind for good.
class TemporaryFolder
{
public:
    TemporaryFolder() { m_folder.setAutoRemove(false); }
    ~TemporaryFolder()
    {
        if (m_folder.isValid())
            removePath(m_folder.path());
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};
