#include "foldertools/engine/ArchiveBackend.h"

#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "foldertools/engine/ExtractedTreeCheck.h"
#include "foldertools/engine/KeptTempFile.h"
#include "foldertools/engine/OutsideProgram.h"
#include "foldertools/engine/SevenZipHeader.h"
#include "foldertools/engine/ZipDirectory.h"
#include "platform/SevenZipInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace {

enum class Tool { None, SevenZip, Tar };

struct ArchiveProgram
{
    Tool tool = Tool::None;
    QString path;
};

ArchiveProgram programFor(const QString& archivePath)
{
    const QString tar = QStandardPaths::findExecutable(QStringLiteral("tar"));
    if (!tar.isEmpty() && isTarArchive(archivePath))
        return {Tool::Tar, tar};
    const QString sevenZip = find7Zip();
    if (!sevenZip.isEmpty())
        return {Tool::SevenZip, sevenZip};
    if (!tar.isEmpty())
        return {Tool::Tar, tar};
    return {};
}

// Both programs read and print names in the locale's encoding: a UTF-8 locale makes every name
// come through as it is. GNU tar takes further options from TAR_OPTIONS (bsdtar ignores it):
// names printed in its "c" quoting, whole and unambiguous whatever they hold (a line end, an
// arrow, a quote), and member operands read as patterns, as bsdtar reads them, so that one
// escaping (tarMemberOperand) serves both.
QProcessEnvironment programEnvironment(Tool tool)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (tool == Tool::Tar)
        environment.insert(QStringLiteral("TAR_OPTIONS"),
                           QStringLiteral("--quoting-style=c --wildcards --no-unquote"));
    return environment;
}

OutsideProgramCall programCall(const ArchiveProgram& program, const QStringList& arguments, int timeoutMs,
                               const ArchiveRunControl& control)
{
    OutsideProgramCall call;
    call.program = program.path;
    call.arguments = arguments;
    call.finishLimitMs = timeoutMs;
    call.cancel = control.cancel;
    call.environment = programEnvironment(program.tool);
    return call;
}

// 7-Zip prints a line per extracted file: nobody reads them, so they are not kept.
OutsideProgramResult runExtraction(const ArchiveProgram& program, const QStringList& arguments, int timeoutMs,
                                   const ArchiveRunControl& control)
{
    OutsideProgramCall call = programCall(program, arguments, timeoutMs, control);
    call.outputSink = [](QByteArrayView) { return true; };
    return runOutsideProgram(call);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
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
bool extractionSucceeded(const OutsideProgramResult& result, Tool tool, const QString& failure, QString* error)
{
    const QString unfinished =
        unfinishedText(result, tool == Tool::SevenZip ? QT_TRANSLATE_NOOP("Ombrelayne", "7-Zip extract timed out")
                                                      : QT_TRANSLATE_NOOP("Ombrelayne", "tar extract timed out"));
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

QString notFoundText()
{
    return trText("7-Zip or tar not found. Install 7-Zip or use the tar included with Windows 10+.");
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
        setError(error, trText("Cannot write temp file"));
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
// nothing follows it. A tar listing gives the text; in a zip or 7z it is the member's data,
// which 7-Zip writes out as it is ("-so"), without making the link.
bool writeLinkMember(const ArchiveProgram& program, const QString& archivePath, const ArchiveMember& member,
                     const QString& targetFile, QString* error, const ArchiveRunControl& control)
{
    if (member.targetKnown || program.tool != Tool::SevenZip) {
        QString reason;
        if (!writeFileSafely(targetFile, member.linkTarget, &reason)) {
            setError(error, reason);
            return false;
        }
        return true;
    }
    const OutsideProgramCall call =
        programCall(program,
                    QStringList{QStringLiteral("e"), QStringLiteral("-so"), QStringLiteral("-spd")}
                        + sevenZipExclusions(member) + QStringList{QStringLiteral("--"), archivePath, member.storedName},
                    control.limits.extractMemberMs, control);
    const OutsideProgramResult result = runOutsideProgramIntoFile(call, targetFile);
    return extractionSucceeded(result, program.tool, trText("7-Zip cannot extract selected file"), error);
}

// 7-Zip shows a line end in a name as '_', and no switch makes it show the name whole; bsdtar,
// where it is found, lists every name whole (escaped). A name 7-Zip shows so may stand for
// several members ("a\nb" and a real "a_b" both show as "a_b", and its listing keeps one of
// them): every member behind such a name is taken from bsdtar's listing, with its own size, and
// given to 7-Zip to extract as it is stored. The other names stay as 7-Zip listed them (bsdtar
// reads a backslash in a zip name as a separator). Only an archive with a '_' in some name is
// listed twice, and of zips and 7z archives only one whose names do hold a line end
// (`namesHoldLineEnds`, as the archive's own index tells, nothing where it cannot): many real
// names hold a '_'.
void restoreLineEndsInNames(const QString& archivePath, ArchiveMembers* members, const ArchiveRunControl& control,
                            std::optional<bool> namesHoldLineEnds)
{
    const bool changedByShowing = std::any_of(members->keyBegin(), members->keyEnd(),
                                              [](const QString& key) { return key.contains(QLatin1Char('_')); })
                                  && namesHoldLineEnds.value_or(true);
    const QString bsdtar = changedByShowing ? QStandardPaths::findExecutable(QStringLiteral("bsdtar")) : QString();
    if (bsdtar.isEmpty())
        return;
    const OutsideProgramResult result = runOutsideProgram(
        programCall({Tool::Tar, bsdtar}, {QStringLiteral("-tvf"), archivePath}, control.limits.listMs, control));
    if (!result.succeeded())
        return;
    ArchiveMembers whole;
    ArchiveListingReader reader(ArchiveListingReader::Layout::TarVerbose, &whole);
    reader.read(result.output);
    reader.finish();
    const auto shownBy7Zip = [](const ArchiveMember& member) {
        return normalizeArchivePath(QString(member.storedName).replace(QLatin1Char('\n'), QLatin1Char('_')));
    };
    QSet<QString> shownForms;
    for (const ArchiveMember& member : std::as_const(whole)) {
        if (member.storedName.contains(QLatin1Char('\n')))
            shownForms.insert(shownBy7Zip(member));
    }
    if (shownForms.isEmpty())
        return;
    for (const QString& shown : std::as_const(shownForms))
        members->remove(shown);
    for (auto it = whole.cbegin(); it != whole.cend(); ++it) {
        if (shownForms.contains(shownBy7Zip(it.value())))
            members->insert(it.key(), it.value());
    }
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

bool listArchive(const QString& archivePath, ArchiveMembers* members, QString* error,
                 const ArchiveRunControl& control)
{
    members->clear();
    const ArchiveProgram program = programFor(archivePath);
    if (program.tool == Tool::None) {
        setError(error, notFoundText());
        return false;
    }
    const bool sevenZip = program.tool == Tool::SevenZip;
    // A zip's central directory and a 7z archive's header give the members as 7-Zip lists them,
    // in a small part of the time 7-Zip takes.
    const auto ownIndex = [&archivePath] {
        ArchiveIndex zip = readZipDirectory(archivePath);
        return zip.namesHoldLineEnds ? zip : readSevenZipHeader(archivePath);
    };
    ArchiveIndex index = sevenZip ? ownIndex() : ArchiveIndex();
    if (index.members) {
        *members = std::move(*index.members);
        return holdsFiles(members, error);
    }
    // "--" ends the options: an archive named "-x.zip" or "@list" is still the archive.
    const QStringList arguments = sevenZip ? QStringList{QStringLiteral("l"), QStringLiteral("-slt"),
                                                         QStringLiteral("--"), archivePath}
                                           : QStringList{QStringLiteral("-tvf"), archivePath};
    // The listing is read as the program writes it: by the time the program ends, so has the
    // reading, nearly.
    ArchiveListingReader reader(sevenZip ? ArchiveListingReader::Layout::SevenZipTechnical
                                         : ArchiveListingReader::Layout::TarVerbose,
                                members);
    OutsideProgramCall call = programCall(program, arguments, control.limits.listMs, control);
    // The listing's times are not read. Printed in UTC, they spare the program a look at the
    // system's time zone file for each one (7-Zip prints three per member): that look was half of
    // the time of 7-Zip's listing. An extraction keeps the local zone, which zip times are in.
    call.environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    call.outputSink = [&reader](QByteArrayView piece) {
        reader.read(piece);
        return true;
    };
    const OutsideProgramResult result = runOutsideProgram(call);
    reader.finish();
    const QString unfinished =
        unfinishedText(result, sevenZip ? QT_TRANSLATE_NOOP("Ombrelayne", "7-Zip list timed out")
                                        : QT_TRANSLATE_NOOP("Ombrelayne", "tar list timed out"));
    if (!unfinished.isEmpty()) {
        members->clear();
        setError(error, unfinished);
        return false;
    }
    if (result.exitCode != 0) {
        members->clear();
        setError(error, sevenZip ? trText("7-Zip cannot read archive") : result.errorText());
        return false;
    }
    if (sevenZip)
        restoreLineEndsInNames(archivePath, members, control, index.namesHoldLineEnds);
    return holdsFiles(members, error);
}

bool extractArchiveMember(const QString& archivePath, const QString& memberPath, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control)
{
    ArchiveMember member;
    member.storedName = memberPath;
    return extractArchiveMember(archivePath, member, targetFile, error, control);
}

bool extractArchiveMember(const QString& archivePath, const ArchiveMember& member, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control)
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
    const ArchiveProgram program = programFor(archivePath);
    if (program.tool == Tool::None) {
        setError(error, trText("7-Zip or tar not found"));
        return false;
    }
    if (member.isLink)
        return writeLinkMember(program, archivePath, member, targetFile, error, control);
    // A hard link's content is that of the file it names, which the programs give by that name.
    if (!member.hardLinkTo.isEmpty()) {
        ArchiveMember file;
        file.storedName = member.hardLinkTo;
        return extractArchiveMember(archivePath, file, targetFile, error, control);
    }
    // Beside the target, on its file system: the extracted file takes its place by a rename, not
    // by a copy of perhaps gigabytes.
    const QString targetFolder = QFileInfo(targetFile).absolutePath();
    QTemporaryDir folder(targetFolder + QStringLiteral("/.ombrelayne-extract-XXXXXX"));
    if (!folder.isValid()) {
        setError(error, trText("Cannot create temporary directory"));
        return false;
    }
    // Both programs extract into a folder of our own, where a member stored more than once ends
    // as its last copy: the one a full extraction leaves and whose size the listing shows ("tar
    // -xO" would write every copy one after the other). The program writes the file itself, as
    // fast as it would by hand, and checks every write.
    // -spd: 7-Zip takes the member as a name, not a wildcard ("a*.txt" must not take "ab.txt").
    // Both programs take a name with whatever lies below it ("a/b" with a file "a", which then
    // cannot be written): 7-Zip leaves those out, tar is told not to go below.
    const bool sevenZip = program.tool == Tool::SevenZip;
    QStringList arguments;
    if (sevenZip) {
        arguments = QStringList{QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-spd"),
                                QStringLiteral("-o") + folder.path()}
                    + sevenZipExclusions(member) + QStringList{QStringLiteral("--"), archivePath, memberPath};
    } else {
        arguments = QStringList{QStringLiteral("--no-recursion"), QStringLiteral("-xf"), archivePath,
                                QStringLiteral("-C"), folder.path(), QStringLiteral("--"), tarMemberOperand(memberPath)};
    }
    const OutsideProgramResult result = runExtraction(program, arguments, control.limits.extractMemberMs, control);
    if (!extractionSucceeded(result, program.tool,
                             sevenZip ? trText("7-Zip cannot extract selected file") : result.errorText(), error))
        return false;
    return moveExtractedMember(folder.path(), memberPath, targetFile, error);
}

bool extractArchive(const QString& archivePath, const QString& destDir, QString* error,
                    const ArchiveRunControl& control, QStringList* removedLinks)
{
    const ArchiveProgram program = programFor(archivePath);
    if (program.tool == Tool::None) {
        setError(error, notFoundText());
        return false;
    }
    QDir().mkpath(destDir);
    const bool sevenZip = program.tool == Tool::SevenZip;
    const QStringList arguments =
        sevenZip ? QStringList{QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o") + destDir,
                               QStringLiteral("--"), archivePath}
                 : QStringList{QStringLiteral("-xf"), archivePath, QStringLiteral("-C"), destDir};
    const OutsideProgramResult result = runExtraction(program, arguments, control.limits.extractAllMs, control);
    // Whatever the program made of the archive, even half of it, is checked: 7-Zip and tar
    // sanitise "../" and absolute names, but they create links to anywhere.
    const QStringList removed = removeLinksLeadingOutside(destDir);
    if (removedLinks)
        *removedLinks = removed;
    return extractionSucceeded(
        result, program.tool,
        sevenZip ? stderrOr(result, QT_TRANSLATE_NOOP("Ombrelayne", "7-Zip extract failed (code %1)"))
                 : stderrOr(result, QT_TRANSLATE_NOOP("Ombrelayne", "tar extract failed (code %1)")),
        error);
}

QString extractMemberToTempFile(const QString& archivePath, const ArchiveMember& member, const QString& namePrefix,
                                QString* error, const ArchiveRunControl& control)
{
    const QString file = reserveKeptTempFile(namePrefix, readableFileSystemName(member.storedName));
    if (file.isEmpty()) {
        setError(error, trText("Cannot write temp file"));
        return QString();
    }
    if (extractArchiveMember(archivePath, member, file, error, control))
        return file;
    // A member that could not be had leaves nothing behind.
    QFile::remove(file);
    return QString();
}
