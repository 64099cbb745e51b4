#include "folder/ListedRemoval.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "folder/FileOperations.h"

namespace {

bool removeBelow(const QString& path, const QString& name, const QHash<QString, ListedState>& listed,
                 const std::function<void(const QString&, const QString&)>& decided, QString* reason)
{
    QList<ListedEntry> entries;
    if (!listFolder(path, &entries, nullptr)) {
        if (reason)
            *reason = trText("The folder cannot be read: %1 (%2)")
                          .arg(readableFileSystemName(path), folderListingError(path));
        return false;
    }
    bool kept = false;
    for (const ListedEntry& entry : std::as_const(entries)) {
        const QString entryName = name.isEmpty() ? entry.name : name + QLatin1Char('/') + entry.name;
        const auto state = listed.constFind(entryName);
        if (state == listed.cend()) {
            kept = true;
            continue;
        }
        QString why;
        if (!stillAsListed(entry.isDir, entry.isLink, entry.size, entry.modifiedMs, *state))
            why = entry.isDir ? trText("The folder changed since the analysis.")
                              : trText("The file changed since the analysis.");
        else if (entry.isDir && !entry.isLink)
            removeBelow(entry.path, entryName, listed, decided, &why);
        else
            removePath(entry.path, &why);
        decided(entryName, why);
        kept = kept || !why.isEmpty();
    }
    if (kept) {
        if (reason)
            *reason = trText("Something in it changed or appeared since the analysis and was kept.");
        return false;
    }
    return removePath(path, reason);
}

} // namespace

bool sameFileAsListed(qint64 size, qint64 modifiedMs, qint64 listedSize, const QDateTime& listedModified)
{
    return size == listedSize && listedModified.isValid() && modifiedMs == listedModified.toMSecsSinceEpoch();
}

bool stillAsListed(bool isDir, bool isLink, qint64 size, qint64 modifiedMs, const ListedState& listed)
{
    if (isDir != listed.isDir || isLink != listed.isLink)
        return false;
    return isDir || sameFileAsListed(size, modifiedMs, listed.size, listed.modified);
}

QHash<QString, ListedState> listedBelowName(const QHash<QString, ListedState>& listed, const QString& name)
{
    QHash<QString, ListedState> below;
    const QString prefix = name + QLatin1Char('/');
    for (auto entry = listed.cbegin(); entry != listed.cend(); ++entry) {
        if (entry.key().startsWith(prefix))
            below.insert(entry.key().mid(prefix.size()), entry.value());
    }
    return below;
}

bool removeFolderAsListed(const QString& path, const QHash<QString, ListedState>& listed,
                          const std::function<void(const QString& name, const QString& why)>& decided,
                          QString* reason)
{
    return removeBelow(path, QString(), listed, decided, reason);
}
