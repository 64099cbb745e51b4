/*
 * Holds what the diff views have in common: wheel zoom, the starting font, tool tips, shared menu
 * entries, the framed block and the find step. The find step is a fixed sequence whose parts,
 * where to start, what to search and how to show a match, come from each view's overrides.
 */
#include "textview/DiffRowsPane.h"

#include "core/Translate.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Ctrl+wheel zoom stays within these sizes: below 6 points text is unreadable, above 48 a
// screen holds too few rows to compare anything.
constexpr int kMinZoomPointSize = 6;
constexpr int kMaxZoomPointSize = 48;

} // namespace

int zoomFontByWheel(QWidget* view, const QWheelEvent* event)
{
    const int current = view->font().pointSize();
    const int size = qBound(kMinZoomPointSize, current + (event->angleDelta().y() > 0 ? 1 : -1), kMaxZoomPointSize);
    // At 48 points a further notch up is bounded back to 48, so the font is left alone and the
    // caller learns from the 0 that there is nothing to announce.
    if (size == current)
        return 0;
    QFont zoomed = view->font();
    zoomed.setPointSize(size);
    view->setFont(zoomed);
    return size;
}

void addClipboardActions(QMenu* menu, bool canCopy, const std::function<void()>& copy,
                         const std::function<void()>& selectAll)
{
    QAction* copyAction = menu->addAction(trText("Copy"), copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(canCopy);
    menu->addAction(trText("Select all"), selectAll)->setShortcut(QKeySequence::SelectAll);
}

void DiffRowsPane::setHighlightRange(int first, int last)
{
    if (first == highlightStart && last == highlightEnd)
        return;
    highlightStart = first;
    highlightEnd = last;
    paneWidget()->viewport()->update();
}

bool DiffRowsPane::findStepping(const QString& text, bool forward)
{
    // The start first: the editable view shows its rows still waiting for their slice there.
    const TextMatch start = findStart(forward);
    const TextMatch match = findStep(searchRows(), text, start, forward);
    // A failed search leaves the match shown before as it is.
    if (match.row < 0)
        return false;
    showFound(match);
    return true;
}

QFont diffViewFont()
{
    QFont font(QStringLiteral("Consolas"), 10);
    // Where Consolas is not installed, the hint asks for another fixed-width font.
    font.setStyleHint(QFont::Monospace);
    return font;
}

void showRowToolTip(const QHelpEvent* help, const QString& tip, QWidget* over)
{
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, over);
}

void addGoToLineAction(QMenu* menu, DiffRowsPane* pane, int current)
{
    // Rows count from 0 and the dialog from 1: row 41 is offered as 42, and 42 typed goes to row
    // 41. The pane is held by pointer, so it must outlive the menu.
    QAction* action = menu->addAction(trText("Go to line..."), [pane, current] {
        const int count = pane->rowCount();
        bool ok = false;
        const int line = QInputDialog::getInt(pane->paneWidget(), trText("Go to line"),
                                              trText("Line number (1-%1):").arg(count), current + 1, 1, count, 1, &ok);
        if (ok)
            pane->goToLine(line - 1);
    });
    action->setEnabled(pane->rowCount() > 0);
}
