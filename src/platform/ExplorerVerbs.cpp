/*
 * Walks one table of four verbs to register, remove and check the context menu, so a changed row
 * reaches all three. Each verb is a key with its label as the default value, an icon value and a
 * command subkey. Outside Windows each walk is followed by the matching step on the desktop files,
 * which registering reaches only once every key is written.
 */
#include "platform/ExplorerVerbs.h"

#include "platform/UserRegistry.h"

#if !defined(Q_OS_WIN)
#include "platform/DesktopVerbFiles.h"
#endif

#include <QDir>

namespace {

const ExplorerVerb kVerbs[kExplorerVerbCount] = {
    {"Software\\Classes\\*\\shell\\OmbrelayneAsLeft", "用 Ombrelayne 选为比较左侧", "--as-left"},
    {"Software\\Classes\\*\\shell\\OmbrelayneAsRight", "用 Ombrelayne 选为比较右侧", "--as-right"},
    {"Software\\Classes\\Directory\\shell\\OmbrelayneAsLeft", "用 Ombrelayne 选为比较左侧", "--as-left"},
    {"Software\\Classes\\Directory\\shell\\OmbrelayneAsRight", "用 Ombrelayne 选为比较右侧", "--as-right"},
};

const QString kIconValue = QStringLiteral("Icon");
const QString kIconSuffix = QStringLiteral(",0");
const QString kCommandSubkey = QStringLiteral("\\command");

QString verbKey(const ExplorerVerb& verb)
{
    return QString::fromLatin1(verb.key);
}

// The label must match exactly, but the icon is checked only by its suffix and the command only by
// its option, so verbs that name another program path still count as complete.
bool verbComplete(const ExplorerVerb& verb)
{
    const QString key = verbKey(verb);
    QString label;
    QString icon;
    QString command;
    return readUserRegistryString(key, QString(), &label) && label == QString::fromUtf8(verb.label)
           && readUserRegistryString(key, kIconValue, &icon) && icon.endsWith(kIconSuffix)
           && readUserRegistryString(key + kCommandSubkey, QString(), &command)
           && command.contains(QLatin1String(verb.option));
}

} // namespace

const ExplorerVerb* explorerVerbTable()
{
    return kVerbs;
}

QString explorerVerbCommand(const QString& programPath, const char* option)
{
    // One arg() call fills all three places in a single pass, so the inserted "%1" stays as text:
    // /opt/o with --as-left gives "/opt/o" --as-left "%1". Chained calls would replace it.
    return QStringLiteral("\"%1\" %2 \"%3\"").arg(programPath, QLatin1String(option), QStringLiteral("%1"));
}

bool setRegistryDefaultValue(const QString& subkey, const QString& value, QString* error)
{
    return setUserRegistryString(subkey, QString(), value, error);
}

bool registerExplorerContextMenu(const QString& programPath, QString* error)
{
    if (programPath.isEmpty() || !QDir::isAbsolutePath(programPath))
        return false;
#if !defined(Q_OS_WIN)
    // Refused before anything is written, so no verb is left half made.
    if (desktopExecProgram(programPath).isEmpty())
        return false;
#endif
    // The first failed write ends the loop and leaves the keys already written in place;
    // registering again rewrites every one.
    for (const ExplorerVerb& verb : kVerbs) {
        const QString key = verbKey(verb);
        if (!setRegistryDefaultValue(key, QString::fromUtf8(verb.label), error)
            || !setUserRegistryString(key, kIconValue, programPath + kIconSuffix, error)
            || !setRegistryDefaultValue(key + kCommandSubkey, explorerVerbCommand(programPath, verb.option), error))
            return false;
    }
#if defined(Q_OS_WIN)
    return true;
#else
    return writeDesktopVerbFiles(programPath, error);
#endif
}

bool unregisterExplorerContextMenu()
{
    for (const ExplorerVerb& verb : kVerbs)
        deleteUserRegistryTree(verbKey(verb));
#if !defined(Q_OS_WIN)
    removeDesktopVerbFiles();
#endif
    return true;
}

bool isExplorerContextMenuRegistered()
{
    for (const ExplorerVerb& verb : kVerbs) {
        if (!verbComplete(verb))
            return false;
    }
#if defined(Q_OS_WIN)
    return true;
#else
    return desktopVerbFilesPresent();
#endif
}
