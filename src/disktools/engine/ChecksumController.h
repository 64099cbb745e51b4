#pragma once

#include "core/BackgroundRun.h"
#include "core/Side.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The digests the checksum tool offers, in the order of its list.
enum class ChecksumAlgorithm { Md5 = 0, Sha1 = 1, Sha256 = 2, Crc32 = 3 };
// The algorithm a new tab starts with.
constexpr ChecksumAlgorithm kDefaultChecksumAlgorithm = ChecksumAlgorithm::Sha256;

// Whether the two digests shown are equal; Unknown unless both sides show one.
enum class DigestMatch { Unknown, Match, Differ };

// What a checksum tab holds and runs, without its widgets: the digest of one file, or of two side
// by side, computed in the background with progress and cancel, and what each side shows.
class ChecksumController : public QObject
{
    Q_OBJECT
public:
    explicit ChecksumController(QObject* parent = nullptr);
    ~ChecksumController() override;

    // The algorithms' names, in the order of ChecksumAlgorithm; shown untranslated.
    static QStringList algorithmNames();

    // Computes the digests of the paths given (one may be empty) in the background; a computation
    // still going is dropped. Returns the status to show; with both paths empty nothing starts.
    QString startCompute(const PerSide<QString>& paths, ChecksumAlgorithm algorithm);
    // Asks the running computation to stop; what the sides show stays. Returns the status to
    // show, empty when nothing runs.
    QString requestCancel();
    // Drops the running computation at once, whose digests would no longer belong to what the
    // fields show; false when nothing ran.
    bool abandonRun();
    bool isComputing() const { return computeRun.isRunning(); }

    // Back to the dash: the side has no digest.
    void clearSide(Side side);
    // A side's digest, as upper-case hex; empty where it shows none.
    QString digest(Side side) const { return sides[side].digest; }
    // A side's caption (with the algorithm of its digest) and what it shows: the digest, a dash
    // or "error".
    QString caption(Side side) const;
    QString resultText(Side side) const;
    DigestMatch match() const;

signals:
    void statusChanged(const QString& text);
    // What the sides show has changed.
    void sidesChanged();
    // A computation has ended with every side asked for computed; `title` names the files.
    void computed(const QString& title, const QString& leftPath, const QString& rightPath);

private:
    struct Outcome;
    enum class Shown { Nothing, Digest, Error };
    struct SideState
    {
        Shown shown = Shown::Nothing;
        QString digest;
        QString algorithmName;
    };

    void takeOutcome(const Outcome& outcome);

    PerSide<SideState> sides;
    // The algorithm of the running computation, for its status line.
    QString runAlgorithmName;
    bool cancelRequested = false;
    // Last, so that it is destroyed first: it cancels a running computation and waits for it.
    BackgroundRun computeRun;
};
