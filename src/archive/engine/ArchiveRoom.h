#pragma once

#include "archive/engine/ArchiveMembers.h"

#include <QString>

// Whether an extraction fits in the temporary folder before anything is written: a small archive
// may hold gigabytes of zeros, which the extraction would write for nothing until the disk is
// full.

// What is about to be extracted: two archives whole, one member of each, or one member.
struct ExtractionNeed
{
    enum class What { BothArchives, MemberOfEach, Member };
    What what = What::BothArchives;
    qint64 bytes = 0;
    QString member; // the member's path, for the two member forms
};

// Above what the folder's disk holds, `refusal` says so with both figures; above its free room,
// `question` asks whether to extract anyway (the disk may be freed meanwhile), with both figures.
// Both stay empty when the need fits, or when the disk cannot be known.
void checkExtractionRoom(const ExtractionNeed& need, const QString& folder, QString* refusal, QString* question);

// What a member takes when taken out alone: a link, its target's text; a hard link, its file's
// content.
qint64 takenOutSize(const ArchiveMember& member);
