#include "platform/DesktopVerbFiles.h"

#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The mark of a file we wrote; desktop entry readers ignore keys that begin with "X-".
const QByteArray kOwnMark = QByteArrayLiteral("X-Ombrelayne-Verbs=true");
// The folders below the data folder that writing the files made, kept in every file we write:
// the removal, in whatever later run, takes them away again when they are left empty, and
// leaves alone the ones that were there before.
const QByteArray kMadeFoldersKey = QByteArrayLiteral("X-Ombrelayne-Made-Folders=");
// No desktop file is that large; a bigger one at our place is not ours and is not read whole.
constexpr qint64 kMaxOwnFileSize = 64 * 1024;

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// A value of the string type keeps a backslash only when it is doubled.
QString escapedStringValue(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return escaped;
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// The lines of a file we wrote; empty for any other.
QList<QByteArray> ownFileLines(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kMaxOwnFileSize || !file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    return lines.contains(kOwnMark) ? lines : QList<QByteArray>();
}

bool isOwnFile(const QString& path)
{
    return !ownFileLines(path).isEmpty();
}

// Every folder between the data folder and a file's place, relative to the data folder, deepest
// first: the only folders that writing the files can make, and so the only ones removed.
QStringList verbFolders()
{
    const QDir data(dataFolder());
    QStringList folders;
    for (const QString& path : desktopVerbFilePaths()) {
        for (QString folder = data.relativeFilePath(QFileInfo(path).absolutePath());
             !folder.isEmpty() && folder != QLatin1String(".");
             folder = QFileInfo(folder).path()) {
            if (!folders.contains(folder))
                folders << folder;
        }
    }
    std::stable_sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    return folders;
}

// The folders that our files, those still there, say the writing made.
QStringList recordedMadeFolders()
{
    QStringList made;
    for (const QString& path : desktopVerbFilePaths()) {
        for (const QByteArray& line : ownFileLines(path)) {
            if (line.startsWith(kMadeFoldersKey))
                made += QString::fromUtf8(line.mid(kMadeFoldersKey.size())).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    return made;
}

// Each of `made` that is one of ours, in the order of verbFolders().
QStringList ownFoldersAmong(const QStringList& made)
{
    QStringList own;
    for (const QString& folder : verbFolders()) {
        if (made.contains(folder))
            own << folder;
    }
    return own;
}

QStringList foldersNotThere()
{
    const QDir data(dataFolder());
    QStringList missing;
    for (const QString& folder : verbFolders()) {
        if (!QFileInfo(data.filePath(folder)).isDir())
            missing << folder;
    }
    return missing;
}

// Deepest first, so a folder emptied by the removal of the one inside it goes too; a folder
// with anything in it stays.
void removeEmptyFolders(const QStringList& folders)
{
    const QDir data(dataFolder());
    for (const QString& folder : folders)
        data.rmdir(folder);
}

// The record of the made folders, inserted after our mark.
QByteArray withMadeFolders(QByteArray text, const QStringList& madeFolders)
{
    if (madeFolders.isEmpty())
        return text;
    const QByteArray line = kMadeFoldersKey + madeFolders.join(QLatin1Char(';')).toUtf8() + ";\n";
    const QByteArray mark = kOwnMark + '\n';
    return text.replace(mark, mark + line);
}

} // namespace

QStringList desktopVerbFilePaths()
{
    const QString data = dataFolder();
    return {data + QStringLiteral("/applications/ombrelayne.desktop"),
            data + QStringLiteral("/file-manager/actions/ombrelayne-as-left.desktop"),
            data + QStringLiteral("/file-manager/actions/ombrelayne-as-right.desktop")};
}

QString desktopExecProgram(const QString& programPath)
{
    if (programPath.isEmpty() || hasControlCharacter(programPath))
        return QString();
    // Inside a quoted argument these four are taken literally only behind a backslash; a percent
    // sign would start a field code.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return escapedStringValue(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

QByteArray desktopEntryText(const QString& programPath)
{
    QByteArray text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Ombrelayne\n";
    text += "GenericName=File and folder compare\n";
    text += "Comment=Compare files and folders side by side\n";
    text += "TryExec=" + escapedStringValue(programPath).toUtf8() + "\n";
    // Two items start a compare of the two; one item, or none, opens the window.
    text += "Exec=" + desktopExecProgram(programPath).toUtf8() + " %F\n";
    text += "Terminal=false\n";
    text += "Categories=Utility;\n";
    text += kOwnMark + "\n";
    return text;
}

QByteArray fileManagerActionText(const QString& programPath, Side side)
{
    const bool leftSide = side == Side::Left;
    QByteArray text;
    text += "[Desktop Entry]\n";
    text += "Type=Action\n";
    text += (leftSide ? "Name=Compare as left side\n" : "Name=Compare as right side\n");
    text += (leftSide ? "Name[zh_CN]=用 Ombrelayne 选为比较左侧\n"
                           : "Name[zh_CN]=用 Ombrelayne 选为比较右侧\n");
    text += (leftSide ? "Tooltip=Remember this item as the left side of a compare\n"
                           : "Tooltip=Compare this item with the left side chosen before\n");
    text += "Profiles=files-and-folders;\n";
    text += kOwnMark + "\n";
    text += "\n[X-Action-Profile files-and-folders]\n";
    text += "Name=Files and folders\n";
    // %f is one selected item; with several selected, the program is started once for each.
    text += "Exec=" + desktopExecProgram(programPath).toUtf8()
            + (leftSide ? " --as-left %f\n" : " --as-right %f\n");
    text += "MimeTypes=all/all;\n";
    return text;
}

bool writeDesktopVerbFiles(const QString& programPath, QString* error)
{
    if (!QDir::isAbsolutePath(programPath) || desktopExecProgram(programPath).isEmpty())
        return false;
    const QStringList paths = desktopVerbFilePaths();
    // Folders made by an earlier writing stay recorded when this one finds them there.
    const QStringList madeNow = foldersNotThere();
    const QStringList made = ownFoldersAmong(recordedMadeFolders() + madeNow);
    const QByteArray texts[] = {withMadeFolders(desktopEntryText(programPath), made),
                                withMadeFolders(fileManagerActionText(programPath, Side::Left), made),
                                withMadeFolders(fileManagerActionText(programPath, Side::Right), made)};
    QString failure;
    for (int i = 0; i < paths.size() && failure.isEmpty(); ++i) {
        const QString path = QDir::toNativeSeparators(paths[i]);
        const QString folder = QFileInfo(paths[i]).absolutePath();
        QString reason;
        // A file of the same name that is not ours is the user's: it is not overwritten.
        if (QFileInfo::exists(paths[i]) && !isOwnFile(paths[i]))
            failure = trText("A file that Ombrelayne did not write is in the way: %1").arg(path);
        else if (!QDir().mkpath(folder))
            failure = trText("Cannot create: %1").arg(QDir::toNativeSeparators(folder));
        else if (!writeFileSafely(paths[i], texts[i], &reason))
            failure = trText("Cannot write file: %1").arg(path) + QLatin1Char('\n') + reason;
    }
    // A writing that failed leaves no folder of its own behind empty.
    if (!failure.isEmpty())
        removeEmptyFolders(madeNow);
    if (error)
        *error = failure;
    return failure.isEmpty();
}

void removeDesktopVerbFiles()
{
    const QStringList made = ownFoldersAmong(recordedMadeFolders());
    for (const QString& path : desktopVerbFilePaths()) {
        if (isOwnFile(path))
            QFile::remove(path);
    }
    removeEmptyFolders(made);
}

bool desktopVerbFilesPresent()
{
    for (const QString& path : desktopVerbFilePaths()) {
        if (!isOwnFile(path))
            return false;
    }
    return true;
}
