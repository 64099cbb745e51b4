#include "foldertools/ArchiveBackend.h"

#include "core/Translate.h"
#include "foldertools/ArchiveListing.h"
#include "foldertools/ExtractedTreeCheck.h"
#include "foldertools/KeptTempFile.h"
#include "foldertools/OutsideProgram.h"
#include "platform/SevenZipInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    if (!tar.isEmpty() && isCompressedTar(archivePath))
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
// names printed literally, not escaped, and member operands read as patterns, as bsdtar reads
// them, so that one escaping (tarMemberOperand) serves both.
QProcessEnvironment programEnvironment(Tool tool)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (tool == Tool::Tar)
        environment.insert(QStringLiteral("TAR_OPTIONS"),
                           QStringLiteral("--quoting-style=literal --wildcards --no-unquote"));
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

// Moves the file the program extracted for `memberPath` below `folder` onto `targetFile`, which
// keeps its permissions. Only a regular file that really lies inside the folder is taken, never
// a link.
bool moveExtractedMember(const QString& folder, const QString& memberPath, const QString& targetFile,
                         QString* error)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo extracted(folder + QLatin1Char('/') + memberPath);
    if (root.isEmpty() || extracted.isSymLink() || !extracted.isFile()
        || !extracted.canonicalFilePath().startsWith(root + QLatin1Char('/'))) {
        setError(error, trText("Not a regular file in the archive: %1").arg(memberPath));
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

bool listArchive(const QString& archivePath, QHash<QString, qint64>* members, QString* error,
                 const ArchiveRunControl& control)
{
    members->clear();
    const ArchiveProgram program = programFor(archivePath);
    if (program.tool == Tool::None) {
        setError(error, notFoundText());
        return false;
    }
    const bool sevenZip = program.tool == Tool::SevenZip;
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
    if (members->isEmpty()) {
        setError(error, trText("The archive holds no files"));
        return false;
    }
    return true;
}

bool extractArchiveMember(const QString& archivePath, const QString& memberPath, const QString& targetFile,
                          QString* error, const ArchiveRunControl& control)
{
    if (!isSafeMemberPath(memberPath)) {
        setError(error, trText("Refused a member path that leads outside its folder: %1").arg(memberPath));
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
    const bool sevenZip = program.tool == Tool::SevenZip;
    const QStringList arguments =
        sevenZip ? QStringList{QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-spd"),
                               QStringLiteral("-o") + folder.path(), QStringLiteral("--"), archivePath, memberPath}
                 : QStringList{QStringLiteral("-xf"), archivePath, QStringLiteral("-C"), folder.path(),
                               QStringLiteral("--"), tarMemberOperand(memberPath)};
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

QString extractMemberToTempFile(const QString& archivePath, const QString& memberPath, const QString& namePrefix,
                                QString* error, const ArchiveRunControl& control)
{
    const QString file = reserveKeptTempFile(namePrefix, memberPath);
    if (file.isEmpty()) {
        setError(error, trText("Cannot write temp file"));
        return QString();
    }
    return extractArchiveMember(archivePath, memberPath, file, error, control) ? file : QString();
}
