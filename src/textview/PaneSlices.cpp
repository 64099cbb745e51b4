#include "textview/PaneSlices.h"

#include "textview/DiffTextEdit.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Rows `first` to `end` (exclusive) of the pane, one line per row, each in the form the pane
// shows it.
QString paneTextOf(const QList<DiffLine>& rows, Side side, qsizetype first, qsizetype end)
{
    qsizetype size = end - first;
    for (qsizetype i = first; i < end; ++i)
        size += rows[i].text[side].size();
    QString joined;
    joined.reserve(size);
    for (qsizetype i = first; i < end; ++i) {
        if (i > first)
            joined += QLatin1Char('\n');
        joined += DiffTextEdit::shownText(rows[i].text[side]);
    }
    return joined;
}

} // namespace

PaneSlices::PaneSlices(DiffTextEdit* view)
    : view(view)
    , turns([this] {
        append(SliceTimer::kPieceLines);
        return !allIn();
    })
{
}

QString PaneSlices::start()
{
    turns.stop();
    const QList<DiffLine>& rows = view->rows();
    filledRows = int(qMin<qsizetype>(rows.size(), SliceTimer::kPieceLines));
    return paneTextOf(rows, view->shownSide(), 0, filledRows);
}

void PaneSlices::markAllIn()
{
    turns.stop();
    filledRows = int(view->rows().size());
}

bool PaneSlices::allIn() const
{
    return filledRows >= view->rows().size();
}

void PaneSlices::queueNext()
{
    if (allIn())
        turns.stop();
    else
        turns.schedule();
}

void PaneSlices::fillNow()
{
    turns.stop();
    append(int(view->rows().size()));
}

void PaneSlices::append(int count)
{
    if (allIn())
        return;
    const QList<DiffLine>& rows = view->rows();
    const Side side = view->shownSide();
    const int end = int(qMin<qsizetype>(rows.size(), qsizetype(filledRows) + count));
    const QString text = QLatin1Char('\n') + paneTextOf(rows, side, filledRows, end);
    {
        const QSignalBlocker blocker(view);
        view->settingText = true;
        // Not an edit: nothing to undo, and the history stays as fresh as setPlainText left it.
        QTextDocument* document = view->document();
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        document->setUndoRedoEnabled(true);
        view->settingText = false;
    }
    const int firstNew = filledRows;
    filledRows = end;
    // The new rows follow the folds and the show mode in force; the rows before them are as
    // they were.
    view->folding().apply(firstNew);
    if (allIn()) {
        view->mirror.noteRowsShown(rows, side, false);
        emit view->allRowsShownChanged();
    }
}
