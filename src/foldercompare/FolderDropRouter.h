#pragma once

#include "core/Side.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QMimeData;
class QWidget;

// How folders dropped anywhere on the folder compare tab reach its path fields. The tab is the
// one drop target: its children refuse drops and hand them to it through this filter. One folder
// goes to the side it was dropped on, two or more fill both sides; every step goes to `logged`.
class FolderDropRouter : public QObject
{
    Q_OBJECT
public:
    // `panes` tell the side of a drop; `loadPaths` takes both path fields as the roots to compare
    // and says whether it started.
    FolderDropRouter(QWidget* tab, PerSide<QWidget*> panes, PerSide<QLineEdit*> pathEdits,
                     std::function<bool()> loadPaths);

    // Makes the tab's children refuse drops and hand them on.
    void routeChildren();
    // A drop at `pos` in the tab's coordinates.
    void deliver(const QMimeData* mime, QPoint pos);
    Side sideAt(QPoint pos) const;
    void writePaths(Side dropSide, const QStringList& folders);

signals:
    void logged(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* tab;
    PerSide<QWidget*> panes;
    PerSide<QLineEdit*> pathEdits;
    std::function<bool()> loadPaths;
};
