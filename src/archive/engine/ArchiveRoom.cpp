/*
 * Weighs the bytes an extraction needs against the disk that holds the target folder and words a
 * shortfall as a translated message. The check fills at most one of its two output strings, and
 * the two text builders choose the sentence by whether whole archives, a pair of members or one
 * member is meant.
 */
#include "archive/engine/ArchiveRoom.h"

#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"

#include <QStorageInfo>

namespace {

QString refusalText(const ExtractionNeed& need, const QString& size, const QString& total, const QString& folder)
{
    switch (need.what) {
    case ExtractionNeed::What::BothArchives:
        // The arg() call with several arguments fills all places in one pass, so a "%1" inside a
        // folder or member name stays as it is.
        return trText("The archives hold %1 when extracted, more than the %2 the disk of the temporary folder %3 "
                      "holds: nothing was extracted. Compare the lists of members instead.")
            .arg(size, total, folder);
    case ExtractionNeed::What::MemberOfEach:
        return trText("Both sides of %1 take %2 when extracted, more than the %3 the disk of the temporary folder %4 "
                      "holds: nothing was extracted.")
            .arg(readableFileSystemName(need.member), size, total, folder);
    // This form leaves the switch for the return below, so the function returns a text on every
    // path.
    case ExtractionNeed::What::Member:
        break;
    }
    return trText("%1 takes %2 when extracted, more than the %3 the disk of the temporary folder %4 holds: nothing "
                  "was extracted.")
        .arg(readableFileSystemName(need.member), size, total, folder);
}

QString questionText(const ExtractionNeed& need, const QString& size, const QString& free, const QString& folder)
{
    switch (need.what) {
    case ExtractionNeed::What::BothArchives:
        return trText("The archives hold %1 when extracted, more than the %2 free in the temporary folder %3. "
                      "Extract them anyway? The extraction stops when the disk is full.")
            .arg(size, free, folder);
    case ExtractionNeed::What::MemberOfEach:
        return trText("Both sides of %1 take %2 when extracted, more than the %3 free in the temporary folder %4. "
                      "Extract them anyway? The extraction stops when the disk is full.")
            .arg(readableFileSystemName(need.member), size, free, folder);
    case ExtractionNeed::What::Member:
        break;
    }
    return trText("%1 takes %2 when extracted, more than the %3 free in the temporary folder %4. Extract it anyway? "
                  "The extraction stops when the disk is full.")
        .arg(readableFileSystemName(need.member), size, free, folder);
}

} // namespace

void checkExtractionRoom(const ExtractionNeed& need, const QString& folder, QString* refusal, QString* question)
{
    const QStorageInfo disk(folder);
    // This is the room open to the current user, which can be less than what is free on the disk.
    const qint64 available = disk.bytesAvailable();
    // A need equal to the available room fits. Returning here leaves both strings as the caller
    // passed them, so they have to come in empty.
    if (!disk.isValid() || available < 0 || need.bytes <= available)
        return;
    const QString size = formatFileSize(need.bytes);
    const QString where = readableFileSystemName(folder);
    // The total goes first, since freeing files cannot help beyond it: with 500 GB in total and
    // 100 GB free, 600 GB is refused and 200 GB is asked about.
    if (need.bytes > disk.bytesTotal())
        *refusal = refusalText(need, size, formatFileSize(disk.bytesTotal()), where);
    else
        *question = questionText(need, size, formatFileSize(available), where);
}

qint64 takenOutSize(const ArchiveMember& member)
{
    return member.isLink ? 0 : member.size;
}
