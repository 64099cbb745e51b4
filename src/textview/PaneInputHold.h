#pragma once

#include <QObject>

class QAbstractScrollArea;

// Keeps typing, shortcuts and drops from a pane while work on its document goes on over several
// turns of the event loop (a large paste, its undo or redo, the rows of a re-compare): they would
// land in the middle of that work, or act on a text half made.
class PaneInputHold : public QObject
{
public:
    explicit PaneInputHold(QAbstractScrollArea* pane);

    void hold(bool held);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractScrollArea* pane;
};
