#pragma once

#include "core/ComparePaths.h"
#include "kit/SessionCapture.h"
#include "session/SessionTabEntry.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

// Tool tabs as sessions. The main window tags every tool tab with its session type keyword and
// the three paths of its latest recorded run, and reads a tab back into a session record for
// session and workspace files.

// What the window keeps of one tool tab.
struct TabSessionTag {
    QString type;
    ComparePaths paths;
    // Set on a tab reopened from a session or workspace file until its first run is recorded: that
    // run is already in the history the file brought.
    bool reopenedRun = false;
    // The name a session or workspace file gave the tab: its title whatever its tool would call
    // its runs, so that the file saved again keeps it. Empty for a tab its tool titles.
    QString keptTitle;
};

// The tags of the window's tool tabs; a tab's tag goes with the tab.
class TabSessions : public QObject
{
public:
    // Sets the type and the three paths of the tab's tag; nothing for a null tab.
    void tag(QWidget* tab, const QString& type, const QString& left, const QString& right, const QString& base);
    void setReopenedRun(QWidget* tab, bool reopened);
    void keepTitle(QWidget* tab, const QString& title);
    // The tab's tag; an empty one for a tab never tagged.
    TabSessionTag tagOf(const QWidget* tab) const;

    // Fills the name, type, paths and (for the text and folder compares) options of `out` from a
    // tool tab; never its timestamp. The type comes from the tab's tag, else from the tool's kind;
    // the paths from the tool's fields, else, when the tool shows no path at all, from the tag.
    // False when the type cannot be told (the record then holds only the name).
    bool capture(QWidget* tab, const QString& name, SessionTabEntry* out) const;

private:
    TabSessionTag& tagFor(QWidget* tab);

    QHash<const QWidget*, TabSessionTag> tags;
};

// Whether a session of this type can be reopened; a later version's type cannot.
bool isRestorableSessionType(const QString& type);
// Whether reopening the record opens a tab: its type is known and it holds the paths it needs.
bool sessionRecordOpensATab(const SessionTabEntry& record);
