#include "system/engine/StartupSnapshot.h"

#include "core/Translate.h"
#include "platform/StartupPlaces.h"
#include "system/engine/SnapshotJson.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QStringList>

namespace {

// Desktop entries are a few hundred bytes; a file larger than this is not read whole.
constexpr qint64 kMaxEntryBytes = 1 << 16;

const QLatin1String kExecLine("Exec=");
const QLatin1String kEnabledLine("Enabled=");
const QLatin1String kNameLine("Name=");

} // namespace

QString startupEntryValue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.read(kMaxEntryBytes)).split(QLatin1Char('\n'));
    bool inEntry = false;
    bool sawEntry = false;
    QString exec;
    QString name;
    bool enabled = true;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            sawEntry = sawEntry || inEntry;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntry || equals <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Name"))
            name = value;
        else if ((key == QLatin1String("Hidden") && value == QLatin1String("true"))
                 || (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false")))
            enabled = false;
    }
    if (!sawEntry)
        return QString();
    QString text = kExecLine + exec + QLatin1Char('\n') + kEnabledLine
                   + (enabled ? QLatin1String("true") : QLatin1String("false"));
    if (!name.isEmpty())
        text += QLatin1Char('\n') + kNameLine + name;
    return text;
}

StartupEntryParts startupEntryParts(const QString& value)
{
    StartupEntryParts parts;
    if (!value.startsWith(kExecLine))
        return parts;
    for (const QString& line : value.split(QLatin1Char('\n'))) {
        if (line.startsWith(kExecLine))
            parts.command = line.mid(kExecLine.size());
        else if (line.startsWith(kEnabledLine))
            parts.enabled = line.mid(kEnabledLine.size()) != QLatin1String("false");
        else if (line.startsWith(kNameLine))
            parts.name = line.mid(kNameLine.size());
    }
    return parts;
}

bool captureStartupItems(StartupSnapshot* target, QString* error)
{
    target->clear();
    for (const StartupFolder& folder : startupFolders())
        readStartupFolder(folder.path, target, folder.prefix);
    if (!target->isEmpty())
        return true;
    if (error)
        *error = trText("No startup items found");
    return false;
}

void readStartupFolder(const QString& folder, StartupSnapshot* target, const QString& prefix)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Only desktop entries start anything. An entry takes the place of an earlier folder's entry
    // of the same file name, as the autostart rules have the user's override the system's (its
    // Hidden=true then turns the item off).
    // The XDG rule names them in lower case ("*.desktop" exactly), and a file without a
    // [Desktop Entry] group starts nothing; one that cannot be read is listed by its path.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files | QDir::CaseSensitive, QDir::NoSort);
    for (const QFileInfo& file : files) {
        const QString entry = startupEntryValue(file.absoluteFilePath());
        if (entry.isEmpty() && file.isReadable())
            continue;
        const QString ownName = QLatin1Char('\\') + file.fileName();
        target->removeIf([&](const std::pair<const QString&, QString&>& item) { return item.first.endsWith(ownName); });
        target->insert(prefix + file.fileName(), entry.isEmpty() ? file.absoluteFilePath() : entry);
    }
}

bool loadStartupSnapshot(const QString& path, StartupSnapshot* target, QString* error)
{
    return loadStringMapFile(path, target, trText("Invalid startup snapshot format"), error);
}

bool saveStartupSnapshot(const QString& path, const StartupSnapshot& snapshot, QString* error)
{
    // Owner-only: a command line may carry a password or a token.
    return writeJsonFile(path, QJsonDocument(objectOfStrings(snapshot)), trText("Cannot write file"), error,
                         FileAccess::OwnerOnly);
}

SnapshotFormat<StartupSnapshot> startupSnapshotFormat()
{
    return {captureStartupItems, loadStartupSnapshot, saveStartupSnapshot,
            [](const StartupSnapshot& snapshot) { return snapshot; }};
}
