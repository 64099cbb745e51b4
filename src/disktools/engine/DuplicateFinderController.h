#pragma once

#include "core/BackgroundRun.h"
#include "disktools/engine/DuplicateDeletion.h"
#include "disktools/engine/DuplicateSearch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

// What the user is told before a deletion, or instead of it: a refusal, a hint, or the question
// whose yes starts it.
struct DeletionPrompt {
    enum class Kind { Refusal, Hint, Confirmation };
    Kind kind = Kind::Hint;
    QString title;
    QString text;
};

// What a duplicate tab holds and runs, without its widgets: the folder named in its field, the
// search of it and the deletion of the copies the user marked, both in the background, the
// groups found with the deletion mark of each copy, and the status line. The view shows the
// groups and the marks through a model and asks the prompts.
class DuplicateFinderController : public QObject
{
    Q_OBJECT
public:
    explicit DuplicateFinderController(QObject* parent = nullptr);
    ~DuplicateFinderController() override;

    // The folder field as typed; a search takes the folder it names when it starts.
    void setFolderText(const QString& text) { folderText = text; }
    // The folder the field names.
    QString folder() const;

    // Searches the folder the field names; a search still going is cancelled and its result
    // dropped. A field that names no folder is refused with a status and changes nothing else.
    void startSearch();
    // Takes a search's outcome: its groups become the ones shown, the status says what it found,
    // and a search that was not cancelled is reported to the main window.
    void takeSearchOutcome(DuplicateSearchResult result);
    // Asks the running search or deletion to stop; its outcome, which says so, still comes.
    void cancel();

    // Whether copy `copy` of group `group` is marked for deletion; a new search's groups start
    // with none marked.
    bool isMarked(int group, int copy) const;
    // Marks or unmarks a copy of the groups shown; a place outside them changes nothing.
    void setMarked(int group, int copy, bool marked);
    // The groups shown, one entry per group, their copies parted by the marks.
    QList<CopiesToDelete> markedCopies() const;

    // What to tell the user of deleting the checked copies of these groups, one entry per group
    // shown. Only a confirmation lets the deletion go ahead.
    static DeletionPrompt deletionPrompt(const QList<CopiesToDelete>& groups);
    // Deletes the checked copies in the background, then searches the folder again.
    void startDeletion(const QList<CopiesToDelete>& groups);

    bool isBusy() const { return searchRun.isRunning() || deleteRun.isRunning(); }
    // Whether the groups shown may be deleted from: they came from a search, and nothing runs.
    bool canDelete() const { return deletable; }
    const QList<DuplicateFinderGroup>& groups() const { return shownGroups; }
    QString statusText() const { return status; }

signals:
    void statusChanged(const QString& text);
    // A run started or ended, or the groups stopped being deletable.
    void runStateChanged();
    // The groups shown, and with them every mark, are about to be dropped (a search begins) or
    // replaced by a search's; groupsChanged follows.
    void groupsAboutToChange();
    void groupsChanged();
    // The mark of one copy of the groups shown changed.
    void markChanged(int group, int copy);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString directory, QString unused);

private:
    // A search still going when a new one starts or the tool closes is waited for this long.
    static constexpr int kSearchStopWaitMs = 30000;

    // Shows `groups` in place of the groups shown, none of their copies marked.
    void showGroups(QList<DuplicateFinderGroup> groups);
    // Where the mark of a copy of the groups shown is kept; -1 outside them.
    int markIndex(int group, int copy) const;
    void setStatus(const QString& text);
    // Shows a final status, after the summary of the deletion that led to it, if any.
    void showOutcome(const QString& text);
    void takeDeletionOutcome(const DeletionOutcome& outcome);

    QString folderText;
    // The folder of the running search, which the title and the history name whatever the field
    // says by then.
    QString searchedFolder;
    QList<DuplicateFinderGroup> shownGroups;
    // The marks of all copies shown, group after group: a bit a copy, beside the index of each
    // group's first copy among them.
    std::vector<bool> marks;
    std::vector<int> firstCopy;
    bool deletable = false;
    QString status;
    QString deleteSummary;
    // Last, so that they are destroyed first: they stop their runs and wait for them.
    BackgroundRun deleteRun{kSearchStopWaitMs};
    BackgroundRun searchRun{kSearchStopWaitMs};
};
