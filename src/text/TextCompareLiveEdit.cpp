#include "text/TextCompareLiveEdit.h"

#include "text/TextComparePanes.h"
#include "text/engine/TextCompareController.h"
#include "textview/DiffTextEdit.h"

#include <QTimer>

namespace {

// Pause after the last keystroke before the panes are compared again, so that a burst of typing
// costs one re-diff.
constexpr int kRediffDelayMs = 150;

} // namespace

TextCompareLiveEdit::TextCompareLiveEdit(TextCompareController& controller, TextComparePanes& panes,
                                         QObject* parent)
    : QObject(parent), m_controller(controller), m_panes(panes), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRediffDelayMs);
    connect(m_timer, &QTimer::timeout, this, &TextCompareLiveEdit::recompareNow);
}

void TextCompareLiveEdit::noteEdit(Side side)
{
    m_controller.markEdited(side);
    // A re-compare still going was made from the text before this edit.
    m_controller.cancelLiveRun();
    m_timer->start();
}

// The panes are taken as they stand and compared on a worker, so the window goes on answering
// however large the files are. An edit meanwhile makes that run stale: its rows are never shown,
// and the edit's own re-compare follows.
void TextCompareLiveEdit::recompareNow()
{
    m_timer->stop();
    m_controller.startLiveRun(
        [job = job()](const CancelFlag& cancel) { return recomparePanes(job, &cancel); },
        [this](PaneRecompareResult result) { apply(std::move(result)); });
}

void TextCompareLiveEdit::flush()
{
    if (!isPending())
        return;
    m_timer->stop();
    m_controller.cancelLiveRun();
    apply(recomparePanes(job(), nullptr));
}

void TextCompareLiveEdit::cancelPending()
{
    m_timer->stop();
}

bool TextCompareLiveEdit::isPending() const
{
    return m_timer->isActive() || m_controller.isLiveRunning();
}

TextLines TextCompareLiveEdit::sideLines(Side side) const
{
    // Rows shown read-only are as read: nothing was edited.
    if (m_panes.rowsReadOnly())
        return m_controller.side(side).file.text;
    return paneLines(m_panes.pane(side)->snapshot(), m_controller.rows(), m_controller.side(side).file.text);
}

PaneRecompareJob TextCompareLiveEdit::job() const
{
    PaneRecompareJob job;
    for (const Side side : kBothSides) {
        // The rows of this run take over from those of an earlier one still going in.
        job.panes[side] = {m_panes.pane(side)->snapshotForUpdate(), m_controller.side(side).file.text};
        job.decodeReports[side] = m_controller.side(side).bytes.decodeReport;
    }
    job.rows = m_controller.rows();
    job.settings = m_controller.settings();
    return job;
}

void TextCompareLiveEdit::apply(PaneRecompareResult result)
{
    // Every change to a pane makes a re-compare in flight stale; this is a last guard, as rows
    // applied to other text than they were made from would overwrite the user's lines.
    for (const Side side : kBothSides) {
        if (!m_panes.pane(side)->canApply(result.updates[side])) {
            m_timer->start();
            return;
        }
    }
    m_controller.adoptRecompare(std::move(result.lines), std::move(result.rows), result.rulesLeftOut);
    m_panes.applyUpdates(result.updates);
    emit recompared();
}
