#pragma once

#include "content/engine/ComparedRow.h"
#include "core/BackgroundRun.h"
#include "core/Side.h"

#include <QObject>
#include <QString>

// What an MP3 compare tab holds and runs, without its widgets: the read of two files in the
// background, and the rows of the last compare with what its summary tells.
class Mp3CompareController : public QObject
{
    Q_OBJECT
public:
    explicit Mp3CompareController(QObject* parent = nullptr);
    ~Mp3CompareController() override;

    // Reads and compares the two files in the background; ends in compareFinished. A compare
    // still going is dropped. Nothing starts, and it returns false, when a side is empty.
    bool startCompare(const PerSide<QString>& files);
    bool isComparing() const { return compareRun.isRunning(); }

    // The rows of the last compare, in the order shown; none before the first.
    const QList<ComparedRow>& rows() const { return shownRows; }
    bool hasResult() const { return !shownFiles[Side::Left].isEmpty(); }
    int differenceCount() const { return differingRowCount(shownRows); }
    // The file compared on a side, and its name as the summary and the title give it.
    QString file(Side side) const { return shownFiles[side]; }
    QString fileName(Side side) const;
    // The summary line of the last compare, as rich text with the count in red.
    QString summaryText() const;
    QString titleText() const;

signals:
    void compareFinished();

private:
    void takeRows(const PerSide<QString>& files, QList<ComparedRow> rows);

    QList<ComparedRow> shownRows;
    PerSide<QString> shownFiles;
    // Reads are small, but a file on a slow or hung share must not freeze the window.
    BackgroundRun compareRun;
};
