#pragma once

#include "archive/engine/ArchiveListing.h"
#include "core/BackgroundRun.h"
#include "core/FileStamp.h"
#include "core/Side.h"
#include "folder/KeptTempFile.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ExtractFolder;

// How a member of the quick list stands in the two archives: SameSize where the sizes agree and
// no CRC is stored on both sides (a tar), Same or Different where the stored CRCs tell. A member
// is known to be damaged on one side (its content does not match its stored CRC) once it has
// been read. A name either archive stores more than once stands for several members, which a
// compare of its last copies does not judge.
enum class ArchiveMemberStatus : quint8 { LeftOnly, RightOnly, SameSize, SizeDiff, Same, Different, LeftDamaged,
                                          RightDamaged, StoredMoreThanOnce };
constexpr int kArchiveMemberStatusCount = 9;

// The rows of a quick list: each member path of both archives once, its status and its size on
// each side it is in.
struct ArchiveManifest
{
    QStringList paths;
    std::vector<ArchiveMemberStatus> statuses;
    PerSide<std::vector<qint64>> sizes;
};

// How two archives are compared: by their member lists, or extracted whole into two folders.
enum class ArchiveCompareMode { Manifest, Full };

// Why a compare of two fields cannot start.
enum class ArchiveSidesCheck { Ready, SideMissing, NotAnArchive };

// What an archive compare tab holds and runs, without its widgets: the two archives of the last
// accepted compare, their member lists, the extraction folders of the last full compare, and the
// runs that list, extract and take out a pair of members, each in the background and cancelled
// on request. The folders live until the next full compare or the end of the controller.
class ArchiveCompareController : public QObject
{
    Q_OBJECT
public:
    explicit ArchiveCompareController(QObject* parent = nullptr);
    ~ArchiveCompareController() override;

    // Whether two fields can be compared, and the text that tells the user why not.
    static ArchiveSidesCheck checkSides(const PerSide<QString>& archives);
    static QString checkText(ArchiveSidesCheck check);

    // Compares two archives: a run still going is stopped (its program killed) and waited for,
    // so that nothing still writes into folders about to be removed. Returns the status to show.
    // A quick list ends in listsFinished; a full compare first replaces the folders of the last
    // one (no run starts when they cannot be made) and ends in extractFinished.
    QString startCompare(const PerSide<QString>& archives, ArchiveCompareMode mode);
    // Answers the question of extractRoomQuestion: extracts the archives of the full compare
    // asked about into its folders, as startCompare would have, without looking at the room; or
    // removes those folders. For a member asked about, takes it out or not. Each returns the
    // status to show.
    QString extractDespiteRoom();
    QString declineExtract();
    // Takes one member of the last quick list out of both archives into temporary files; ends in
    // memberPairReady or memberPairFailed. Returns the status to show: a member on one side only
    // is refused and nothing starts. The room is checked first, as for a full compare: a pair
    // larger than the temporary folder's disk fails, one larger than its free room ends in
    // extractRoomQuestion. A member whose content does not match its stored CRC turns
    // its row to damaged (memberStatusChanged) before the failure comes.
    QString openMember(const QString& path);
    // Asks the running compare and member extraction to stop; their outcomes still come.
    void requestCancel();
    bool isRunning() const { return compareRun.isRunning() || memberRun.isRunning(); }

    QString archive(Side side) const { return archives[side]; }
    // The last quick list; null before the first.
    std::shared_ptr<const ArchiveManifest> manifest() const { return shownManifest; }
    // The extraction folder of the last full compare; empty before the first.
    QString extractFolder(Side side) const;
    // The members of the last full compare that are damaged on `side` (their content does not
    // match their stored CRC), left out of its folder, or stored more than once, of which the
    // folder holds the last copy: each path below it, with the reason. The
    // folder view marks them (folder/UnreadableEntries.h), so that such a member shows as
    // damaged on its side, not as being on the other side only.
    QHash<QString, QString> damagedMembers(Side side) const { return damaged[side]; }
    // "left.zip <-> right.zip", the title of a tab showing the last accepted compare.
    QString titleText() const;

signals:
    void statusChanged(const QString& text);
    // A quick list has ended: `status` says what was found or why it failed.
    void listsFinished(bool ok, const QString& status);
    // A full compare or a member found that the archives or the pair, as listed, take more than
    // the free room of the temporary folder though less than its disk: nothing was extracted,
    // and the view asks the user `question`, which names both figures (extractDespiteRoom or
    // declineExtract).
    void extractRoomQuestion(const QString& question);
    // A full compare has ended; `notes` name the links removed and the members left out.
    void extractFinished(bool ok, const QString& error, const QString& notes);
    void memberPairReady(const QString& leftFile, const QString& rightFile);
    void memberPairFailed(const QString& error);
    // A row of the quick list shown has a new status.
    void memberStatusChanged();

private:
    struct ListsOutcome;
    struct ExtractOutcome;
    struct MemberPairOutcome;

    QString startLists();
    QString startExtract();
    // Extracts both archives in the background, after checking the room they need (the held
    // members' size, or else their listing) when asked to.
    void startExtraction(std::optional<qint64> heldSize, bool checkRoom);
    void takeLists(ListsOutcome outcome);
    void takeExtract(const ExtractOutcome& outcome);
    void startMemberRun(const QString& path, bool checkRoom);
    void markDamaged(const std::shared_ptr<ArchiveManifest>& listed, const QString& path, Side side);

    // The archives of the last accepted compare: a member is taken out of these.
    PerSide<QString> archives;
    // Their members as the last quick list found them, and the archives it read, as they were.
    PerSide<ArchiveMembers> members;
    PerSide<QString> listedArchives;
    PerSide<FileStamp> listedStamps;
    // Its rows learn of a damaged member when one is read.
    std::shared_ptr<ArchiveManifest> shownManifest;
    PerSide<std::unique_ptr<ExtractFolder>> folders;
    PerSide<QHash<QString, QString>> damaged; // of the last full compare
    // The member whose room question waits for its answer; empty when the question, if any, is
    // the full compare's.
    QString memberAskedAbout;
    // Last, so that they are destroyed first: a run still going is cancelled and waited for
    // before its folders are removed.
    // The temporary files handed to the text compare, removed with the tab; declared before
    // the runs, which end first.
    KeptTempFiles keptFiles;
    BackgroundRun memberRun;
    BackgroundRun compareRun;
};
