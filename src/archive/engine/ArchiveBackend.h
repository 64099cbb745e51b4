#pragma once

#include "archive/engine/ArchiveListing.h"
#include "archive/engine/ArchiveNames.h"
#include "core/ByteSizeText.h"
#include "core/CancelFlag.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Listing and extracting archives: through libarchive (see ArchiveLibrary.h), and through 7-Zip
// for an archive the library cannot read (an encrypted list of names, a rar of a kind it does not
// know). Every function blocks the calling thread while it runs; the tools call them from a
// background run, whose cancel flag ends the reading or the program. Fallible functions return
// false and leave a translated reason in `error` when it is given.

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
// never made, nor followed), read as the listing was read. A member that would
// land outside the folder it is extracted into (a ".." part) is refused; an absolute name lands
// inside, without its leading '/'. A name stored more than once gives its last copy, the one a
// full extraction leaves and whose size listArchive keeps. A content that does not match the CRC
// the archive stores for it fails, saying so, and sets `damaged` when it is given.
bool extractArchiveMember(const QString& archivePath, const ArchiveMember& member, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control = {}, bool* damaged = nullptr);
// The same for a file member known by its stored name alone.
bool extractArchiveMember(const QString& archivePath, const QString& memberPath, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control = {});

// Extracts the whole archive below `destDir`: files, folders and links, never a device, a pipe or
// a socket (their names go to `skipped`, with those of members that would land outside), and
// every folder open to its owner. Afterwards links that lead outside the folder, symbolic or hard
// (see removeLinksLeadingOutside), are removed; their paths (relative to it) go to `removedLinks`.
// A member whose content does not match its stored CRC is left out and named in `skipped` too;
// its path below `destDir` goes to `damaged` with the reason, as does that of a name stored more
// than once, whose last copy stays.
bool extractArchive(const QString& archivePath, const QString& destDir, QString* error,
                    const ArchiveRunControl& control = {}, QStringList* removedLinks = nullptr,
                    QStringList* skipped = nullptr, QHash<QString, QString>* damaged = nullptr);

// Extracts one member into a new kept temporary file named after the prefix and the member's
// suffix ("<prefix>-a1b2c3.txt", see reserveKeptTempFile) and returns its path; empty on failure,
// with the reason in `error` and no file left behind; `damaged` as for extractArchiveMember.
QString extractMemberToTempFile(const QString& archivePath, const ArchiveMember& member, const QString& namePrefix,
                                QString* error, const ArchiveRunControl& control = {}, bool* damaged = nullptr);
