#pragma once

#include <QString>

// A new folder of its own for extracted members, "ombrelayne-extract-<process id>-XXXXXX" in
// `parent` (the temporary location when empty), removed with everything in it when this goes:
// whatever bytes its names hold, and its folders made writable first, whatever the archive made
// of them. A run that is killed cannot remove its folders: the next start does
// (removeLeftoverTempEntries), knowing them by the form of their names, the owner, the process id
// and the mark each holds.
class ExtractFolder
{
public:
    explicit ExtractFolder(const QString& parent = QString());
    ~ExtractFolder();
    ExtractFolder(const ExtractFolder&) = delete;
    ExtractFolder& operator=(const ExtractFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Removes a folder with everything in it, whatever the archive made of its folders' permissions.
bool removeExtractedTree(const QString& path);
