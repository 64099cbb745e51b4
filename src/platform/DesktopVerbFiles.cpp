#include "platform/DesktopVerbFiles.h"

#include "core/SafeFileWriter.h"
#include "core/Translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The mark of a file we wrote; desktop entry readers ignore keys that begin with "X-".
const QByteArray kOwnMark = QByteArrayLiteral("X-Ombrelayne-Verbs=true");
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

bool isOwnFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kMaxOwnFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.trimmed() == kOwnMark)
            return true;
    }
    return false;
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

QByteArray fileManagerActionText(const QString& programPath, bool leftSide)
{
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
    const QByteArray texts[] = {desktopEntryText(programPath), fileManagerActionText(programPath, true),
                                fileManagerActionText(programPath, false)};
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
    if (error)
        *error = failure;
    return failure.isEmpty();
}

void removeDesktopVerbFiles()
{
    for (const QString& path : desktopVerbFilePaths()) {
        if (isOwnFile(path))
            QFile::remove(path);
    }
}

bool desktopVerbFilesPresent()
{
    for (const QString& path : desktopVerbFilePaths()) {
        if (!isOwnFile(path))
            return false;
    }
    return true;
}
