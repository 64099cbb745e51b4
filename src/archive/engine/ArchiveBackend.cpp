#include "archive/engine/ArchiveBackend.h"

#include "archive/engine/ArchiveLibrary.h"
#include "core/ControlCharacter.h"
#include "core/ErrorOut.h"
#include "core/FileSystemName.h"
#include "core/OutsideProgram.h"
#include "core/SafeFileWriter.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "folder/ExtractFolder.h"
#include "folder/ExtractedTreeCheck.h"
#include "folder/KeptTempFile.h"
#include "platform/SevenZipInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>


#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#endif

namespace {

// 7-Zip reads what the library cannot: an archive whose list of names is encrypted, a rar of a
// kind the library does not know. It prints names in the locale's encoding: a UTF-8 locale makes
// every name come through as it is.
QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

OutsideProgramCall programCall(const QString& sevenZip, const QStringList& arguments, int timeoutMs,
                               const ArchiveRunControl& control)
{
    OutsideProgramCall call;
    call.program = sevenZip;
    call.arguments = arguments;
    call.finishLimitMs = timeoutMs;
    call.cancel = control.cancel;
    call.environment = programEnvironment();
    return call;
}

// 7-Zip prints a line per extracted file: nobody reads them, so they are not kept.
OutsideProgramResult runExtraction(const QString& sevenZip, const QStringList& arguments, int timeoutMs,
                                   const ArchiveRunControl& control)
{
    OutsideProgramCall call = programCall(sevenZip, arguments, timeoutMs, control);
    call.outputSink = [](QByteArrayView) { return true; };
    return runOutsideProgram(call);
}

// The reason of a run that did not end in time or was cancelled; empty for a finished one, whose
// exit code tells the rest (a crash has none, -1). A program that would not start gave no answer
// in time either.
QString unfinishedText(const OutsideProgramResult& result, const char* timeoutText)
{
    switch (result.status) {
    case OutsideProgramResult::Status::Exited:
    case OutsideProgramResult::Status::Crashed:
        return QString();
    case OutsideProgramResult::Status::Cancelled:
        return trText("Cancelled");
    case OutsideProgramResult::Status::NotFound:
    case OutsideProgramResult::Status::NotStarted:
    case OutsideProgramResult::Status::TimedOut:
    case OutsideProgramResult::Status::SinkFailed:
        break;
    }
    return trText(timeoutText);
}

// Whether an extraction ended well; otherwise the reason goes to `error`: the time limit or the
// cancel, else `failure`, the words for a program that failed.
bool extractionSucceeded(const OutsideProgramResult& result, const QString& failure, QString* error)
{
    const QString unfinished = unfinishedText(result, QT_TRANSLATE_NOOP("Ombrelayne", "7-Zip extract timed out"));
    if (!unfinished.isEmpty()) {
        setError(error, unfinished);
        return false;
    }
    if (result.exitCode != 0) {
        setError(error, failure);
        return false;
    }
    return true;
}

// What is said when the library cannot read an archive and 7-Zip, which might, is not there.
QString unreadableText(const QString& libraryText)
{
    return libraryText + QLatin1Char(' ') + trText("Install 7-Zip to read this kind of archive.");
}

// 7-Zip's word for an archive whose list of names is encrypted, given the empty password "-p":
// without one it would ask for it, and with no one to answer end in "Break signaled".
bool namesEncrypted(const OutsideProgramResult& result)
{
    return result.exitCode != 0 && result.programMessage().contains(QLatin1String("encrypted archive"));
}

QString namesEncryptedText()
{
    return trText("The archive's file names are encrypted: it cannot be listed without its password, and "
                  "Ombrelayne opens no archive that needs one");
}

// 7-Zip names a failed system call by its number ("System ERROR:" then "errno=28 : No space left
// on device"): the write of a member failed for that reason, said in the system's words as every
// other write says it. Empty when it names none.
QString systemFailureText(const OutsideProgramResult& result)
{
    static const QRegularExpression number(QStringLiteral("\\berrno=(\\d+)"));
    const QRegularExpressionMatch match = number.match(result.programMessage());
    bool isNumber = false;
    const int code = match.hasMatch() ? match.captured(1).toInt(&isNumber) : 0;
    return isNumber && code > 0 ? trText("Cannot write temp file: %1").arg(systemErrorText(code)) : QString();
}

// Why 7-Zip could not take a member out, in the words that say the most.
QString memberFailureText(const OutsideProgramResult& result)
{
    if (namesEncrypted(result))
        return namesEncryptedText();
    const QString system = systemFailureText(result);
    return system.isEmpty() ? trText("7-Zip cannot extract selected file") : system;
}

QString stderrOr(const OutsideProgramResult& result, const char* fallback)
{
    const QString text = result.errorText();
    return text.isEmpty() ? trText(fallback).arg(result.exitCode) : text;
}

#ifdef Q_OS_UNIX
QByteArray resolvedPath(const QByteArray& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}
#endif

// Moves the file the program extracted for `memberPath` below `folder` onto `targetFile`, which
// keeps its permissions. Only a regular file that really lies inside the folder is taken, never
// a link. The member's name goes to the system as its bytes.
bool moveExtractedMember(const QString& folder, const QString& memberPath, const QString& targetFile,
                         QString* error)
{
    const QString notAFile = trText("Not a regular file in the archive: %1").arg(readableFileSystemName(memberPath));
#ifdef Q_OS_UNIX
    const QByteArray root = resolvedPath(fileSystemBytes(folder));
    const QByteArray extracted = fileSystemBytes(folder + QLatin1Char('/') + pathBelowFolder(memberPath));
    const QByteArray target = fileSystemBytes(targetFile);
    struct stat info;
    if (root.isEmpty() || ::lstat(extracted.constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || !resolvedPath(extracted).startsWith(root + '/')) {
        setError(error, notAFile);
        return false;
    }
    struct stat targetInfo;
    if (::stat(target.constData(), &targetInfo) == 0)
        ::chmod(extracted.constData(), targetInfo.st_mode & 07777);
    if (::rename(extracted.constData(), target.constData()) != 0) {
        setError(error, trText("Cannot write temp file: %1").arg(systemErrorText(errno)));
        return false;
    }
    return true;
#else
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo extracted(folder + QLatin1Char('/') + pathBelowFolder(memberPath));
    if (root.isEmpty() || extracted.isSymLink() || !extracted.isFile()
        || !extracted.canonicalFilePath().startsWith(root + QLatin1Char('/'))) {
        setError(error, notAFile);
        return false;
    }
    const QFileInfo target(targetFile);
    if (target.exists())
        QFile::setPermissions(extracted.filePath(), target.permissions());
    QFile::remove(targetFile);
    if (!QFile::rename(extracted.filePath(), targetFile)) {
        setError(error, trText("Cannot write temp file"));
        return false;
    }
    return true;
#endif
}

// 7-Zip takes a member's name with every member below it ("esc/file" with a link "esc"): those
// are left out by name, exactly (with -spd).
QStringList sevenZipExclusions(const ArchiveMember& member)
{
    QStringList exclusions;
    for (const QString& below : member.storedBelow)
        exclusions << QStringLiteral("-x!") + below;
    return exclusions;
}

// A link member's content is its target text, written as a file: never a link made on disk, so
// nothing follows it. The library's listing gives the text; 7-Zip's gives it for a tar only, and
// otherwise 7-Zip writes the member's data, which is the text, out as it is ("-so").
bool writeLinkMember(const QString& archivePath, const ArchiveMember& member, const QString& targetFile,
                     QString* error, const ArchiveRunControl& control)
{
    const QString sevenZip = member.targetKnown ? QString() : find7Zip();
    if (sevenZip.isEmpty()) {
        QString reason;
        if (!writeFileSafely(targetFile, member.linkTarget, &reason)) {
            setError(error, reason);
            return false;
        }
        return true;
    }
    const OutsideProgramCall call =
        programCall(sevenZip,
                    QStringList{QStringLiteral("e"), QStringLiteral("-so"), QStringLiteral("-spd"), QStringLiteral("-p")}
                        + sevenZipExclusions(member) + QStringList{QStringLiteral("--"), archivePath, member.storedName},
                    control.limits.extractMemberMs, control);
    const OutsideProgramResult result = runOutsideProgramIntoFile(call, targetFile);
    return extractionSucceeded(result, memberFailureText(result), error);
}

// The last step of every listing: an archive without files is not compared, and each member
// learns which members lie below its name.
bool holdsFiles(ArchiveMembers* members, QString* error)
{
    if (members->isEmpty()) {
        setError(error, trText("The archive holds no files"));
        return false;
    }
    noteMembersBelow(members);
    return true;
}

} // namespace

QString find7Zip()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("7z"));
    if (!onPath.isEmpty())
        return onPath;
    for (const QString& candidate : sevenZipInstallPaths()) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return QString();
}

namespace {

// The listing of 7-Zip, for an archive the library cannot read, or for the CRCs it stores.
bool listWith7Zip(const QString& sevenZip, const QString& archivePath, ArchiveMembers* members, QString* error,
                  const ArchiveRunControl& control)
{
    // "--" ends the options: an archive named "-x.zip" or "@list" is still the archive. "-p":
    // an empty password, so that an archive whose names are encrypted fails at once, saying so,
    // instead of asking for one on a terminal there is none of.
    const QStringList arguments{QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-p"), QStringLiteral("--"),
                                archivePath};
    // The listing is read as the program writes it: by the time the program ends, so has the
    // reading, nearly.
    ArchiveListingReader reader(members);
    OutsideProgramCall call = programCall(sevenZip, arguments, control.limits.listMs, control);
    // The listing's times are not read. Printed in UTC, they spare the program a look at the
    // system's time zone file for each one.
    call.environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    call.outputSink = [&reader](QByteArrayView piece) {
        reader.read(piece);
        return true;
    };
    const OutsideProgramResult result = runOutsideProgram(call);
    reader.finish();
    const QString unfinished = unfinishedText(result, QT_TRANSLATE_NOOP("Ombrelayne", "7-Zip list timed out"));
    if (!unfinished.isEmpty()) {
        members->clear();
        setError(error, unfinished);
        return false;
    }
    if (result.exitCode != 0) {
        members->clear();
        setError(error, namesEncrypted(result) ? namesEncryptedText() : trText("7-Zip cannot read archive"));
        return false;
    }
    return true;
}

bool startsWith(const QString& path, QByteArrayView signature)
{
    QFile file;
    return openForReading(file, path) && file.read(signature.size()) == signature;
}

// The library gives a 7z archive's members no CRC: 7-Zip's listing does, where 7-Zip is there.
// Members left without one are compared by size alone.
void addStoredCrcs(const QString& archivePath, ArchiveMembers* members, const ArchiveRunControl& control)
{
    const QString sevenZip = find7Zip();
    if (sevenZip.isEmpty() || !startsWith(archivePath, QByteArrayView("7z\xBC\xAF\x27\x1C", 6)))
        return;
    ArchiveMembers listed;
    if (!listWith7Zip(sevenZip, archivePath, &listed, nullptr, control))
        return;
    // A member given a CRC may be entered anew after the others: the walk ends where the listing
    // ended.
    for (auto member = members->begin(), end = members->end(); member != end; ++member) {
        const auto stored = listed.constFind(member.key());
        if (stored == listed.cend())
            continue;
        const ArchiveMember own = member.value();
        const ArchiveMember seen = stored.value();
        // 7-Zip shows a control character of a name as '_': such a name may stand for another in
        // its listing, and takes no CRC from it.
        if (seen.size == own.size && !hasControlCharacter(own.storedName))
            members->setCrc(member, seen.crc);
    }
}

} // namespace

bool listArchive(const QString& archivePath, ArchiveMembers* members, QString* error,
                 const ArchiveRunControl& control)
{
    members->clear();
    QString libraryText;
    const LibraryRead read = listWithLibrary(archivePath, members, &libraryText, control.cancel);
    if (read == LibraryRead::Done) {
        addStoredCrcs(archivePath, members, control);
        if (isCancelled(control.cancel)) {
            members->clear();
            setError(error, trText("Cancelled"));
            return false;
        }
        return holdsFiles(members, error);
    }
    if (read == LibraryRead::Failed) {
        setError(error, libraryText);
        return false;
    }
    const QString sevenZip = find7Zip();
    if (sevenZip.isEmpty()) {
        setError(error, unreadableText(libraryText));
        return false;
    }
    return listWith7Zip(sevenZip, archivePath, members, error, control) && holdsFiles(members, error);
}

bool extractArchiveMember(const QString& archivePath, const QString& memberPath, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control)
{
    ArchiveMember member;
    member.storedName = memberPath;
    return extractArchiveMember(archivePath, member, targetFile, error, control);
}

namespace {

// A file member through 7-Zip, for an archive the library cannot read: extracted into a folder of
// its own beside the target, on its file system, so that the file takes the target's place by a
// rename, not by a copy of perhaps gigabytes. A member stored more than once ends there as its
// last copy, the one a full extraction leaves and whose size the listing shows.
// -spd: 7-Zip takes the member as a name, not a wildcard ("a*.txt" must not take "ab.txt"). It
// takes a name with whatever lies below it ("a/b" with a file "a", which then cannot be written):
// those are left out.
bool extractMemberWith7Zip(const QString& sevenZip, const QString& archivePath, const ArchiveMember& member,
                           const QString& targetFile, QString* error, const ArchiveRunControl& control)
{
    const ExtractFolder folder(QFileInfo(targetFile).absolutePath());
    if (!folder.isValid()) {
        setError(error, trText("Cannot create temporary directory"));
        return false;
    }
    const QStringList arguments = QStringList{QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-spd"),
                                              QStringLiteral("-p"), QStringLiteral("-o") + folder.path()}
                                  + sevenZipExclusions(member)
                                  + QStringList{QStringLiteral("--"), archivePath, member.storedName};
    const OutsideProgramResult result = runExtraction(sevenZip, arguments, control.limits.extractMemberMs, control);
    if (!extractionSucceeded(result, memberFailureText(result), error))
        return false;
    return moveExtractedMember(folder.path(), member.storedName, targetFile, error);
}

} // namespace

bool extractArchiveMember(const QString& archivePath, const ArchiveMember& member, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control, bool* damaged)
{
    const QString& memberPath = member.storedName;
    if (!isSafeMemberPath(memberPath)) {
        setError(error, trText("Refused a member path that leads outside its folder: %1")
                            .arg(readableFileSystemName(memberPath)));
        return false;
    }
    // Known before a long extraction: the file cannot be written where no folder can hold it.
    if (!QDir().mkpath(QFileInfo(targetFile).absolutePath())) {
        setError(error, trText("Cannot write temp file"));
        return false;
    }
    if (member.isLink)
        return writeLinkMember(archivePath, member, targetFile, error, control);
    // A hard link's content is that of the file it names, which the archive gives by that name.
    if (!member.hardLinkTo.isEmpty()) {
        ArchiveMember file;
        file.storedName = member.hardLinkTo;
        return extractArchiveMember(archivePath, file, targetFile, error, control, damaged);
    }
    QString libraryText;
    const LibraryRead read =
        extractMemberWithLibrary(archivePath, memberPath, member.crc, targetFile, &libraryText, control.cancel);
    if (read != LibraryRead::NotReadable) {
        if (read != LibraryRead::Done)
            setError(error, libraryText);
        if (damaged)
            *damaged = read == LibraryRead::Damaged;
        return read == LibraryRead::Done;
    }
    const QString sevenZip = find7Zip();
    if (sevenZip.isEmpty()) {
        setError(error, unreadableText(libraryText));
        return false;
    }
    return extractMemberWith7Zip(sevenZip, archivePath, member, targetFile, error, control);
}

bool extractArchive(const QString& archivePath, const QString& destDir, QString* error,
                    const ArchiveRunControl& control, QStringList* removedLinks, QStringList* skipped,
                    QHash<QString, QString>* damaged)
{
    QDir().mkpath(destDir);
    QString libraryText;
    QStringList leftOut;
    const LibraryRead read =
        extractAllWithLibrary(archivePath, destDir, &libraryText, control.cancel, &leftOut, damaged);
    bool extracted = read == LibraryRead::Done;
    if (read == LibraryRead::Failed) {
        setError(error, libraryText);
    } else if (read == LibraryRead::NotReadable) {
        const QString sevenZip = find7Zip();
        if (sevenZip.isEmpty()) {
            setError(error, unreadableText(libraryText));
            return false;
        }
        // "-p": an empty password, as for the listing; a member whose content is encrypted then
        // fails alone.
        const QStringList arguments{QStringLiteral("x"),  QStringLiteral("-y"), QStringLiteral("-p"),
                                    QStringLiteral("-o") + destDir, QStringLiteral("--"), archivePath};
        const OutsideProgramResult result = runExtraction(sevenZip, arguments, control.limits.extractAllMs, control);
        extracted = extractionSucceeded(
            result,
            namesEncrypted(result) ? namesEncryptedText()
                                   : stderrOr(result, QT_TRANSLATE_NOOP("Ombrelayne", "7-Zip extract failed (code %1)")),
            error);
        // What 7-Zip made is made safe to show and to remove: no device or pipe, every folder
        // open to its owner.
        for (const QString& special : removeSpecialEntries(destDir))
            leftOut += leftOutText(special, specialEntryText());
    }
    if (skipped)
        *skipped = leftOut;
    // Whatever was made of the archive, even half of it, is checked: links may lead anywhere.
    const QStringList removed = removeLinksLeadingOutside(destDir);
    if (removedLinks)
        *removedLinks = removed;
    return extracted;
}
QString extractMemberToTempFile(const QString& archivePath, const ArchiveMember& member, const QString& namePrefix,
                                QString* error, const ArchiveRunControl& control, bool* damaged)
{
    const QString file = reserveKeptTempFile(namePrefix, readableFileSystemName(member.storedName));
    if (file.isEmpty()) {
        setError(error, trText("Cannot write temp file"));
        return QString();
    }
    if (extractArchiveMember(archivePath, member, file, error, control, damaged))
        return file;
    // A member that could not be had leaves nothing behind.
    QFile::remove(file);
    return QString();
}
