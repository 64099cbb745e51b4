#include "disktools/engine/FolderSnapshot.h"

#include "core/CaselessOrder.h"
#include "core/Concurrently.h"
#include "core/FileSystemName.h"
#include "core/JsonFile.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "core/WholeFile.h"
#include "folder/FileDigest.h"
#include "folder/FolderListing.h"

#include <cerrno>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Version 2 keeps each path as the system names it (a backslash is a character of a name here)
// and each time as an instant, in UTC. Version 1, which this program wrote before, kept local
// times without their offset, and its paths may come from a writer that separated with
// backslashes: it is still read as it was.
constexpr int kFormatVersion = 2;
constexpr int kLocalTimeVersion = 1;
// Hashing is split between threads only for this many files or more.
constexpr std::size_t kFilesPerHashPiece = 16;

// Adds the files below `folder` (`relative` from the root) to `files`; false when the folder
// cannot be listed. A link to a folder is not followed: it is no file, and the folder it leads to
// may lie anywhere or be an ancestor.
bool listFiles(const QString& folder, const QString& relative, QVector<FolderIdentity>* ancestors,
               QVector<FolderSnapshotEntry>* files, const CancelFlag* cancel)
{
    QList<ListedEntry> entries;
    FolderIdentity identity;
    if (isCancelled(cancel) || !listFolder(folder, &entries, &identity))
        return false;
    if (ancestors->contains(identity))
        return true;
    ancestors->append(identity);
    for (const ListedEntry& entry : std::as_const(entries)) {
        const QString path = relative.isEmpty() ? entry.name : relative + QLatin1Char('/') + entry.name;
        // A link to a folder is no file, and what it leads to is listed where it really stands.
        if (entry.isDir && !entry.isLink)
            listFiles(entry.path, path, ancestors, files, cancel);
        else if (!entry.isDir)
            files->append({path, entry.size, QDateTime::fromMSecsSinceEpoch(entry.modifiedMs, Qt::UTC), {}});
    }
    ancestors->removeLast();
    return true;
}

// An instant as ISO text in UTC, to the second: the same text whatever zone it is written or read
// in, and no hour of a zone's autumn change written twice.
QString utcIsoText(const QDateTime& time)
{
    return time.isValid() ? QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC).toString(Qt::ISODate)
                          : QString();
}

bool sameSecond(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.toSecsSinceEpoch() == b.toSecsSinceEpoch();
}

bool isHexBytes(const QString& text)
{
    if (text.size() % 2 != 0)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
               || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

// The entries of a snapshot document into `entries`; why the document cannot be taken when a
// member has the wrong type or is out of range (empty when it can). Every entry needs a path; a
// size may come as a string of digits (another writer's), a missing size or time reads as
// unknown.
QString snapshotEntries(const QJsonObject& document, FolderSnapshot* entries)
{
    const QJsonValue version = document.value(QLatin1String("version"));
    if (!version.isUndefined() && !(version.isDouble() && version.toDouble() == std::floor(version.toDouble())))
        return trText("the version is not a whole number");
    if (!version.isUndefined() && version.toDouble() != kFormatVersion && version.toDouble() != kLocalTimeVersion)
        return trText("version %1 is not one this program reads").arg(version.toVariant().toString());
    const bool oldForm = version.isUndefined() || version.toDouble() == kLocalTimeVersion;
    const QJsonValue root = document.value(QLatin1String("root"));
    if (!root.isUndefined() && !root.isString())
        return trText("the root is not text");
    const QJsonValue listed = document.value(QLatin1String("entries"));
    if (listed.isUndefined())
        return QString();
    if (!listed.isArray())
        return trText("the entries are not a list");
    const QJsonArray list = listed.toArray();
    entries->reserve(list.size());
    // The number of the entry each path came in, so that one listed twice names both.
    QHash<QString, qsizetype> numbers;
    numbers.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const qsizetype number = i + 1;
        if (!list.at(i).isObject())
            return trText("entry %1 is not an object").arg(number);
        const QJsonObject object = list.at(i).toObject();
        const QJsonValue path = object.value(QLatin1String("path"));
        if (!path.isString() || path.toString().isEmpty())
            return trText("entry %1 has no path").arg(number);
        const QJsonValue pathBytes = object.value(QLatin1String("pathBytes"));
        if (!pathBytes.isUndefined() && (!pathBytes.isString() || pathBytes.toString().isEmpty()))
            return trText("entry %1 has no path").arg(number);
        // The reader of hex skips what is not a digit, which would make another name of it.
        if (!pathBytes.isUndefined() && !isHexBytes(pathBytes.toString()))
            return trText("the path bytes of entry %1 are not pairs of hexadecimal digits").arg(number);
        FolderSnapshotEntry entry;
        if (!pathBytes.isUndefined())
            entry.path = fileSystemString(QByteArray::fromHex(pathBytes.toString().toLatin1()));
        else if (oldForm)
            // An old snapshot written on Windows may separate with backslashes.
            entry.path = path.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
        else
            entry.path = path.toString();
        const QJsonValue size = object.value(QLatin1String("size"));
        bool sizeRead = size.isUndefined();
        if (size.isDouble()) {
            const double bytes = size.toDouble();
            sizeRead = bytes >= 0 && bytes < double(std::numeric_limits<qint64>::max()) && bytes == std::floor(bytes);
            entry.size = sizeRead ? qint64(bytes) : 0;
        } else if (size.isString()) {
            entry.size = size.toString().toLongLong(&sizeRead);
            sizeRead = sizeRead && entry.size >= 0;
        }
        if (!sizeRead)
            return trText("the size of entry %1 is not a number of bytes").arg(number);
        const QJsonValue modified = object.value(QLatin1String("modified"));
        if (!modified.isUndefined() && !modified.isString())
            return trText("the time of entry %1 is not text").arg(number);
        // An old snapshot's time without an offset is read as local time, as it was written.
        entry.modified = QDateTime::fromString(modified.toString(), Qt::ISODate);
        if (!modified.toString().isEmpty() && !entry.modified.isValid())
            return trText("the time of entry %1 is not a date and time").arg(number);
        const QJsonValue digest = object.value(QLatin1String("sha256"));
        if (!digest.isUndefined() && !digest.isString())
            return trText("the digest of entry %1 is not text").arg(number);
        entry.sha256 = digest.toString();
        // Which of two records of one file holds is anyone's guess.
        const auto first = numbers.constFind(entry.path);
        if (first != numbers.cend())
            return trText("entry %1 repeats the path of entry %2").arg(number).arg(*first);
        numbers.insert(entry.path, number);
        entries->insert(entry.path, entry);
    }
    return QString();
}

} // namespace

bool writeFolderSnapshot(const QString& filePath, const QString& rootPath, const FolderSnapshot& entries,
                         QString* error)
{
    QJsonArray list;
    QStringList keys = entries.keys();
    sortWithoutCase(&keys);
    for (const QString& key : std::as_const(keys)) {
        const FolderSnapshotEntry& entry = entries[key];
        // JSON text is Unicode: a name that is not UTF-8 is kept as its bytes beside a readable
        // form of it.
        const bool bytesNamed = holdsKeptBytes(entry.path);
        QJsonObject object{{QStringLiteral("path"), bytesNamed ? readableFileSystemName(entry.path) : entry.path},
                           {QStringLiteral("size"), entry.size},
                           {QStringLiteral("modified"), utcIsoText(entry.modified)}};
        if (bytesNamed)
            object.insert(QStringLiteral("pathBytes"), QString::fromLatin1(fileSystemBytes(entry.path).toHex()));
        if (!entry.sha256.isEmpty())
            object.insert(QStringLiteral("sha256"), entry.sha256);
        list.append(object);
    }
    const QJsonObject document{{QStringLiteral("version"), kFormatVersion},
                               {QStringLiteral("root"), rootPath},
                               {QStringLiteral("created"), utcIsoText(QDateTime::currentDateTimeUtc())},
                               {QStringLiteral("entries"), list}};
    // A folder's names and sizes are the owner's business, as the other snapshots are.
    return writeJsonFile(filePath, QJsonDocument(document), trText("Cannot write: %1").arg(filePath), error,
                         FileAccess::OwnerOnly);
}

bool readFolderSnapshot(const QString& filePath, FolderSnapshot* entries, QString* error)
{
    QByteArray bytes;
    const FileRefusal refusal = readWholeFile(filePath, kJsonFileSizeLimit, &bytes);
    if (refusal.kind != FileRefusal::Kind::None) {
        if (error)
            *error = refusal.refuses() ? trText("Cannot open %1: %2").arg(filePath, fileRefusalText(refusal))
                                       : trText("Cannot open snapshot: %1 (%2)").arg(filePath, systemErrorText(ENOENT));
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        if (error)
            *error = trText("Invalid snapshot format");
        return false;
    }
    FolderSnapshot read;
    const QString damage = snapshotEntries(document.object(), &read);
    if (!damage.isEmpty()) {
        if (error)
            *error = trText("Invalid snapshot format (%1)").arg(damage);
        return false;
    }
    *entries = std::move(read);
    return true;
}

FolderSnapshot scanFolderSnapshot(const QString& folder, bool withSha256, QString* error, const CancelFlag* cancel,
                                  const std::function<void()>& listed)
{
    if (folder.isEmpty() || !isFolderAt(folder)) {
        if (error)
            *error = trText("Folder does not exist");
        return {};
    }
    const QString root = absoluteFolderPath(folder);
    QVector<FolderSnapshotEntry> files;
    QVector<FolderIdentity> ancestors;
    if (!listFiles(root, QString(), &ancestors, &files, cancel)) {
        if (error && !isCancelled(cancel))
            *error = folderListingError(root);
        return {};
    }
    if (listed)
        listed();

    if (withSha256) {
        runInPieces(std::size_t(files.size()), kFilesPerHashPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                FolderSnapshotEntry& entry = files[int(i)];
                bool readFailed = false;
                const QByteArray digest = hashOfFile(joinFolderPath(root, entry.path), QCryptographicHash::Sha256, nullptr,
                                                     &readFailed, cancel);
                if (!readFailed)
                    entry.sha256 = QString::fromLatin1(digest.toHex());
            }
        });
        if (isCancelled(cancel))
            return {};
    }

    FolderSnapshot snapshot;
    snapshot.reserve(files.size());
    for (FolderSnapshotEntry& entry : files)
        snapshot.insert(entry.path, std::move(entry));
    return snapshot;
}

SnapshotPairCompare compareFolderSnapshots(const FolderSnapshot& left, const FolderSnapshot& right)
{
    QStringList keys = left.keys();
    for (auto entry = right.cbegin(); entry != right.cend(); ++entry) {
        if (!left.contains(entry.key()))
            keys << entry.key();
    }
    SnapshotPairCompare result;
    result.rows.reserve(keys.size());
    sortWithoutCase(&keys);
    for (const QString& key : std::as_const(keys)) {
        const auto onLeft = left.constFind(key);
        const auto onRight = right.constFind(key);
        SnapshotPairRow row;
        row.path = key;
        if (onLeft == left.cend()) {
            row.status = SnapshotPairStatus::RightOnly;
            row.rightSize = onRight->size;
            ++result.rightOnly;
        } else if (onRight == right.cend()) {
            row.status = SnapshotPairStatus::LeftOnly;
            row.leftSize = onLeft->size;
            ++result.leftOnly;
        } else {
            row.leftSize = onLeft->size;
            row.rightSize = onRight->size;
            const bool digestsDiffer =
                !onLeft->sha256.isEmpty() && !onRight->sha256.isEmpty() && onLeft->sha256 != onRight->sha256;
            if (onLeft->size != onRight->size || !sameSecond(onLeft->modified, onRight->modified) || digestsDiffer) {
                row.status = SnapshotPairStatus::Changed;
                ++result.changed;
            }
        }
        result.rows.append(row);
    }
    return result;
}
