#pragma once

#include "session/SessionTabEntry.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

class PallatornCompare;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class RecentSessionRow;

// The session history of the window and the session panel's tree that shows it: one New item per
// tool and the history grouped by day, newest first, with the commands that open, edit, save and
// delete its entries. The history is kept in the shell store as it changes.
class SessionHistoryPanel : public QObject
{
    Q_OBJECT

public:
    // Reads the stored history and shows it in the tree and in the Home page's recent row.
    SessionHistoryPanel(PallatornCompare* window, QTreeWidget* tree, RecentSessionRow* recentRow);

    // Oldest first.
    const QList<SessionTabEntry>& entries() const { return history; }
    // Records a run unless it repeats the newest entry; stored and shown at once.
    void append(const QString& type, const QString& name, const QString& left, const QString& right,
                const QString& base);
    // Puts a whole history in place of the current one, stored and shown at once.
    void replace(const QList<SessionTabEntry>& entries);
    // Writes the history to the shell store, keeping what other windows added to it meanwhile.
    void save();
    // The day the tree groups the history by, the current date unless one is set here; the tree
    // is rebuilt with it.
    void setToday(const QDate& day);
    // The Home page's Edit button: edits the newest entry.
    void editNewest();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildTree();
    void fitColumn();
    void showChanged();
    void onItemClicked(QTreeWidgetItem* item, int column);
    void onContextMenu(const QPoint& position);
    void editEntry(int index);
    void deleteEntry(int index);

    PallatornCompare* window;
    QTreeWidget* tree;
    RecentSessionRow* recentRow;
    QWidget* treeViewport;
    QList<SessionTabEntry> history;
    // The history as this window last read or wrote it, against which what other windows added
    // to the store is told apart.
    QList<SessionTabEntry> historyAsStored;
    QDate today;
};
