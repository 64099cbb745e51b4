#pragma once

#include "core/CancelFlag.h"
#include "foldertools/engine/ArchiveListing.h"
#include "foldertools/engine/ArchiveNames.h"
#include "core/ByteSizeText.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Listing and extracting archives through the outside programs: tar for a tar archive, plain or
// compressed (it alone opens both layers of a compressed one, and it lists names whole), 7-Zip
// for the rest, or tar when 7-Zip is not found. Every
// function blocks the calling thread while the program runs; the tools call them from a
// background run, whose cancel flag ends the program. Fallible functions return false and leave
// a translated reason in `error` when it is given.

// How long each kind of run may take before the program is killed. Tests pass shorter ones.
struct ArchiveTimeLimits
{
    static constexpr int kListMs = 120000;
    static constexpr int kExtractMemberMs = 120000;
    static constexpr int kExtractAllMs = 300000;

    int listMs = kListMs;
    int extractMemberMs = kExtractMemberMs;
    int extractAllMs = kExtractAllMs;
};

struct ArchiveRunControl
{
    const CancelFlag* cancel = nullptr;
    ArchiveTimeLimits limits;
};

// The 7-Zip program: "7z" on the search path, then its install folders where the system has
// them; empty when none is found. Looked up anew on every call.
QString find7Zip();

// Fills `members` (cleared first) with the archive's file and link members. True when at least
// one was listed; an archive without files is refused with a text saying so.
bool listArchive(const QString& archivePath, ArchiveMembers* members, QString* error,
                 const ArchiveRunControl& control = {});

// Puts the content of one member into `targetFile` (its folder is made when missing): a file's
// content (of a hard link, the file's it shares), or a symbolic link's target text (the link is
// never made, nor followed). A member that would
// land outside the folder it is extracted into (a ".." part) is refused; an absolute name lands
// inside, without its leading '/'. A name stored more than once gives its last copy, the one a
// full extraction leaves and whose size listArchive keeps.
bool extractArchiveMember(const QString& archivePath, const ArchiveMember& member, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control = {});
// The same for a file member known by its stored name alone.
bool extractArchiveMember(const QString& archivePath, const QString& memberPath, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control = {});

// Extracts the whole archive below `destDir`. Afterwards links that lead outside the folder,
// symbolic or hard (see removeLinksLeadingOutside), are removed; their paths (relative to it) go
// to `removedLinks` when it is given.
bool extractArchive(const QString& archivePath, const QString& destDir, QString* error,
                    const ArchiveRunControl& control = {}, QStringList* removedLinks = nullptr);

// Extracts one member into a new kept temporary file named after the prefix and the member's
// suffix ("<prefix>-a1b2c3.txt", see reserveKeptTempFile) and returns its path; empty on failure,
// with the reason in `error` and no file left behind.
QString extractMemberToTempFile(const QString& archivePath, const ArchiveMember& member, const QString& namePrefix,
                                QString* error, const ArchiveRunControl& control = {});
