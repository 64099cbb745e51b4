#include "disktools/engine/ChecksumController.h"

#include "core/PathNames.h"
#include "core/RegularFile.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "folder/FileDigest.h"
#include "folder/FolderListing.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

const char* const kAlgorithmNames[] = {"MD5", "SHA-1", "SHA-256", "CRC-32"};

QString algorithmName(ChecksumAlgorithm algorithm)
{
    return QString::fromLatin1(kAlgorithmNames[int(algorithm)]);
}

// Empty, with the error text naming the side and the system's reason, unless the whole file was
// read: a digest of the bytes before a read error is not the file's, and shown as one it could
// match a shorter file's. Empty without an error text when cancelled. A device or a pipe is
// refused before it is opened: it might never end.
QByteArray digestOfFile(Side side, const QString& path, ChecksumAlgorithm algorithm, QString* error,
                        const CancelFlag* cancel, RunProgress* progress)
{
    *error = nonRegularFileRefusal(path);
    if (!error->isEmpty())
        return {};
    bool readFailed = false;
    int errorNumber = 0;
    QByteArray digest;
    switch (algorithm) {
    case ChecksumAlgorithm::Crc32:
        digest = crc32OfFile(path, cancel, &readFailed, progress, &errorNumber);
        break;
    case ChecksumAlgorithm::Md5:
        digest = hashOfFile(path, QCryptographicHash::Md5, nullptr, &readFailed, cancel, progress, &errorNumber);
        break;
    case ChecksumAlgorithm::Sha1:
        digest = hashOfFile(path, QCryptographicHash::Sha1, nullptr, &readFailed, cancel, progress, &errorNumber);
        break;
    case ChecksumAlgorithm::Sha256:
        digest = hashOfFile(path, QCryptographicHash::Sha256, nullptr, &readFailed, cancel, progress, &errorNumber);
        break;
    }
    if (readFailed)
        *error = sidePartReadFailure(side, path, systemErrorText(errorNumber));
    else if (digest.isEmpty() && !isCancelled(cancel))
        *error = sideReadFailure(side, path, systemErrorText(errorNumber));
    return readFailed ? QByteArray() : digest;
}

// The size a side adds to the progress scale; nothing for what will not be read.
qint64 sizeToRead(const QString& path)
{
    ListedEntry entry;
    return !path.isEmpty() && listedEntryAt(path, &entry) && !entry.isDir ? entry.size : 0;
}

QString plainCaption(Side side)
{
    return side == Side::Left ? trText("Left:") : trText("Right:");
}

// One side of a computation: a digest, as upper-case hex, or else the error text.
struct SideDigest
{
    QString path; // empty: the side was not asked for
    QString digest;
    QString error;
};

} // namespace

// What one computation ends with. The right side is not computed once the left one has failed.
struct ChecksumController::Outcome
{
    PerSide<SideDigest> sides;
    ChecksumAlgorithm algorithm = kDefaultChecksumAlgorithm;
    bool cancelled = false;
};

ChecksumController::ChecksumController(QObject* parent)
    : QObject(parent)
{
}

ChecksumController::~ChecksumController() = default;

QStringList ChecksumController::algorithmNames()
{
    QStringList names;
    for (const char* name : kAlgorithmNames)
        names << QString::fromLatin1(name);
    return names;
}

QString ChecksumController::startCompute(const PerSide<QString>& paths, ChecksumAlgorithm algorithm)
{
    if (paths[Side::Left].isEmpty() && paths[Side::Right].isEmpty())
        return trText("Select at least one file");
    runAlgorithmName = algorithmName(algorithm);
    cancelRequested = false;
    computeRun.startWithProgress(
        this,
        // The left file, then the right one, with one progress scale for both.
        [paths, algorithm](const CancelFlag& cancel, RunProgress& progress) {
            Outcome outcome;
            outcome.algorithm = algorithm;
            const qint64 leftSize = sizeToRead(paths[Side::Left]);
            const qint64 total = leftSize + sizeToRead(paths[Side::Right]);
            for (Side side : kBothSides) {
                SideDigest& digest = outcome.sides[side];
                digest.path = paths[side];
                if (digest.path.isEmpty())
                    continue;
                progress.setStep(side == Side::Left ? 0 : leftSize, total);
                const QByteArray bytes = digestOfFile(side, digest.path, algorithm, &digest.error, &cancel, &progress);
                digest.digest = QString::fromLatin1(bytes.toHex().toUpper());
                if (!digest.error.isEmpty())
                    break;
            }
            outcome.cancelled = isCancelled(&cancel);
            return outcome;
        },
        [this](const Outcome& outcome) { takeOutcome(outcome); },
        [this](int percent) {
            // "Cancelling..." stays until the run ends.
            if (!cancelRequested)
                emit statusChanged(trText("Computing %1... %2%").arg(runAlgorithmName).arg(percent));
        });
    return trText("Computing %1...").arg(runAlgorithmName);
}

QString ChecksumController::requestCancel()
{
    if (!computeRun.isRunning())
        return QString();
    cancelRequested = true;
    computeRun.requestCancel();
    return trText("Cancelling...");
}

bool ChecksumController::abandonRun()
{
    if (!computeRun.isRunning())
        return false;
    computeRun.cancel();
    cancelRequested = false;
    return true;
}

void ChecksumController::takeOutcome(const Outcome& outcome)
{
    // A cancel asked for after the worker's last look at its flag still counts.
    const bool cancelled = outcome.cancelled || cancelRequested;
    cancelRequested = false;
    if (cancelled) {
        emit statusChanged(trText("Checksum cancelled"));
        return;
    }
    const QString name = algorithmName(outcome.algorithm);
    for (Side side : kBothSides) {
        const SideDigest& digest = outcome.sides[side];
        if (digest.path.isEmpty())
            continue;
        if (digest.digest.isEmpty()) {
            sides[side] = {Shown::Error, QString(), QString()};
            emit sidesChanged();
            emit statusChanged(digest.error);
            return;
        }
        sides[side] = {Shown::Digest, digest.digest, name};
    }
    emit sidesChanged();
    const QString& left = outcome.sides[Side::Left].path;
    const QString& right = outcome.sides[Side::Right].path;
    const QString title = !left.isEmpty() && !right.isEmpty()
                              ? filePairName(left, right)
                              : QFileInfo(left.isEmpty() ? right : left).fileName();
    emit computed(title, left, right);
    emit statusChanged(trText("Computed %1").arg(name));
}

void ChecksumController::clearSide(Side side)
{
    sides[side] = {};
}

QString ChecksumController::caption(Side side) const
{
    if (sides[side].shown != Shown::Digest)
        return plainCaption(side);
    return (side == Side::Left ? trText("Left (%1):") : trText("Right (%1):")).arg(sides[side].algorithmName);
}

QString ChecksumController::resultText(Side side) const
{
    switch (sides[side].shown) {
    case Shown::Digest: return sides[side].digest;
    case Shown::Error: return trText("error");
    case Shown::Nothing: break;
    }
    return QStringLiteral("—");
}

DigestMatch ChecksumController::match() const
{
    const QString& left = sides[Side::Left].digest;
    const QString& right = sides[Side::Right].digest;
    if (left.isEmpty() || right.isEmpty())
        return DigestMatch::Unknown;
    return left == right ? DigestMatch::Match : DigestMatch::Differ;
}
