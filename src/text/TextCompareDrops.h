#pragma once

#include "core/Side.h"

#include <QObject>
#include <QStringList>

class QDragEnterEvent;
class QDropEvent;
class QWidget;

// Files dragged onto the text compare tab. Every drop reaches the tab itself, never a text field
// or a pane as inserted text; folders and anything that is not a file are refused with a word
// in the status.
class TextCompareDrops : public QObject
{
    Q_OBJECT

public:
    // Watches `tab` for drags and drops.
    explicit TextCompareDrops(QWidget* tab);

    // A drop handed to the tab, also where the application would not deliver it (after a drag
    // the tab refused).
    void drop(QDropEvent* event);

signals:
    // Two files or more: the first two, for the left and the right side. One file: for the side
    // of the tab it was dropped on.
    void filesDropped(const QStringList& files, Side side);
    void refused(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dragEnter(QDragEnterEvent* event);

    QWidget* m_tab;
};
