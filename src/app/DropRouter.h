#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class PallatornCompare;
class QEvent;
class QTabWidget;
class QWidget;

// The property of a Home tile that names the tool it opens.
inline constexpr char kHomeToolKeywordProperty[] = "homeToolKeyword";

// Files and folders dragged from a file manager reach the tool under the mouse that takes routed
// drops (the folder compare), whichever child Qt would hand the drag to: the window passes every
// drag of the application here. Dropped on a Home tile they open that tool; on the tab bar, the
// compare they call for, as on the command line.
class DropRouter : public QObject
{
public:
    DropRouter(PallatornCompare* window, QTabWidget* tabs);

    // A tool that takes routed drops gets them, and the tab area takes none; before its tab exists.
    void routeDropsTo(QWidget* tool);
    // True when the event was a drag that went to a tool, a Home tile or the tab bar.
    bool route(QObject* receiver, QEvent* event);

private:
    bool routeToolDrop(QObject* receiver, QEvent* event);
    bool routeShellDrop(QObject* receiver, QEvent* event);
    void openDroppedOnTool(const QString& keyword, const QStringList& paths);

    PallatornCompare* window = nullptr;
    QTabWidget* tabs = nullptr;
};
