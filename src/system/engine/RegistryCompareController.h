#pragma once

#include "core/BackgroundRun.h"
#include "core/Side.h"
#include "system/engine/RegistryCompare.h"

#include <QList>
#include <QObject>
#include <QString>

// Which rows of a result are listed; the numbers are the places in the tool's filter list.
enum class RegistryFilter { All = 0, Differences = 1, Same = 2, LeftOnly = 3, RightOnly = 4 };

// A result's values counted by status.
struct RegistryCounts
{
    int same = 0;
    int different = 0;
    int leftOnly = 0;
    int rightOnly = 0;
};

// A key row of the listed tree: a compared key, or a parent shown only to hold its subkeys.
struct RegistryTreeNode
{
    QString name;
    QString path;
    int key = -1;            // index in the result's keys; -1 for a key shown only as a parent
    QList<int> children;     // nodes of subkeys
};

// The listed keys as a tree: its nodes, the top ones, and the rows all of them make together
// with their listed values.
struct RegistryListedTree
{
    QList<RegistryTreeNode> nodes;
    QList<int> topNodes;
    int rows = 0;
};

// What a registry compare tab holds and runs, without its widgets: the compare of two sides
// (registry paths or hive snapshot files) in the background, the result with the snapshot hives
// it loaded, the filter of listed rows, and the texts that show and export the result.
class RegistryCompareController : public QObject
{
    Q_OBJECT
public:
    explicit RegistryCompareController(QObject* parent = nullptr);
    ~RegistryCompareController() override;

    // Reads and compares the two sides, as entered, in the background; a run still going is
    // cancelled and its result dropped. Returns the status to show: with a side empty nothing
    // starts and it says what to enter.
    QString startCompare(const PerSide<QString>& sides);
    // Asks the running compare to stop; its outcome, a failure, still comes.
    void requestCancel();
    bool isComparing() const { return compareRun.isRunning(); }

    // Takes a run's outcome: its keys and values become the result (a failure leaves none), and
    // the hives it loaded stay open until the next outcome. Then compareFinished.
    void takeResult(RegistryCompareResult result);

    const QList<RegistryKeyDiff>& keys() const { return resultKeys; }
    const QList<RegistryValueDiff>& values() const { return resultValues; }
    RegistryCounts counts() const { return resultCounts; }
    // "N value(s): …", the status line of a result.
    QString countsText() const;
    // The tab title for a result of these sides: each a snapshot's file name or a key's last name.
    static QString tabTitle(const PerSide<QString>& sides);

    void setFilter(RegistryFilter filter) { listedFilter = filter; }
    RegistryFilter filter() const { return listedFilter; }
    bool isValueListed(const RegistryValueDiff& value) const;
    // A key is listed when it or one of its values is.
    bool isKeyListed(const RegistryKeyDiff& key) const;
    // The listed keys as a tree, parents before their subkeys.
    RegistryListedTree listedTree() const;
    // The rows a node holds once opened: its listed values and its subkeys.
    int listedRows(const RegistryListedTree& tree, int node) const;

    // The details of a value row (empty for a row that is not one) and of a key, as rich text
    // with names escaped.
    QString valueDetails(int row) const;
    static QString keyDetails(const QString& path);
    // Writes the whole result, unfiltered, as text to `path`; on failure `error` says why.
    bool exportResult(const QString& path, const PerSide<QString>& sides, QString* error) const;

signals:
    // A run has ended: `status` is the counts or the reason it failed; `notice` is what the user
    // must read in a message of its own (empty when nothing).
    void compareFinished(bool ok, const QString& status, const QString& notice);

private:
    QList<RegistryKeyDiff> resultKeys;
    QList<RegistryValueDiff> resultValues;
    RegistryCounts resultCounts;
    PerSide<HiveHandle> hives;
    RegistryFilter listedFilter = RegistryFilter::All;
    // Last, so that it is destroyed first: it cancels a running compare and waits for it for a
    // bounded time; a result that arrives later finds no controller and closes its hives where
    // it ends.
    BackgroundRun compareRun;
};
