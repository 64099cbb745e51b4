#include "textview/DiffTextEdit.h"

#include "core/Translate.h"
#include "diff/TextLines.h"
#include "textview/BookkeepingEdit.h"
#include "textview/DiffColours.h"
#include "textview/FillerBlocks.h"
#include "textview/LineNumberArea.h"
#include "textview/PaneUpdate.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QHelpEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

// What stands for the rest of a row that is shown cut.
QString cutMark(qsizetype hidden)
{
    return QString::fromUtf8(" … [+%1]").arg(hidden);
}

QString shownForm(const QString& text)
{
    if (text.size() > kMaxEditableLineChars)
        return shownLineText(text.left(kMaxEditableLineChars), false)
            + cutMark(text.size() - kMaxEditableLineChars);
    return shownLineText(text, false);
}

} // namespace

DiffTextEdit::DiffTextEdit(QWidget* parent)
    : PlainTextPane(parent)
    , mirror(document())
{
    lineNumberArea = new LineNumberArea(this);
    setAfterPasteRedo([this] { history.redoFillersAfter(); });

    connect(this, &QPlainTextEdit::updateRequest, this, [this] { highlights.queueFollowView(); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText)
            emit userEdited();
    });
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { mirror.followChange(position, added); });

    setLineWrapMode(QPlainTextEdit::NoWrap);
    setCornerWidget(nullptr);
    viewport()->setCursor(Qt::IBeamCursor);

    setFont(diffViewFont());
    // The gutter width follows the font, so it is set once the font is in place.
    lineNumberArea->fitWidth();
}

DiffTextEdit::~DiffTextEdit() = default;

QString DiffTextEdit::shownText(const QString& text)
{
    return shownForm(text);
}

bool DiffTextEdit::hasCutRows() const
{
    return std::any_of(lines.cbegin(), lines.cend(), [this](const DiffLine& row) {
        return row.text[paneSide].size() > kMaxEditableLineChars;
    });
}

void DiffTextEdit::setLines(const QList<DiffLine>& newLines, Side side)
{
    // The rows of an earlier update give way to these.
    rebuild.drop();
    lines = newLines;
    paneSide = side;
    // A pane that is only looked at needs no copy of its blocks.
    mirror.drop();
    mirror.forgetRows();

    // The first rows are shown at once and the rest follow in slices, one per turn of the event
    // loop: a document of a hundred thousand lines takes about a second to build.
    const QString text = slices.start();
    {
        const QSignalBlocker blocker(this);
        settingText = true;
        // A new gutter width relays out the whole document, which costs nothing while it is empty.
        const int width = lineNumberArea->widthFor(qMax<qsizetype>(1, lines.size()));
        if (viewportMargins().left() != width) {
            setPlainText(QString());
            lineNumberArea->setWidth(width);
        }
        // One setPlainText for the whole pane: the layout is built lazily, block by block, as
        // rows come into view.
        setPlainText(text);
        settingText = false;
    }

    highlights.forgetRows();
    folds.compute();
    folds.setShowMode(ShowMode::All);
    folds.apply();
    highlightDiffLines();
    if (allRowsShown())
        mirror.noteRowsShown(lines, paneSide, false);
    slices.queueNext();
}

bool DiffTextEdit::allRowsShown() const
{
    return slices.allIn();
}

void DiffTextEdit::showAllRows()
{
    slices.fillNow();
    rebuild.finishNow();
}

void DiffTextEdit::updateLines(const QList<DiffLine>& newLines)
{
    applyUpdate(planPaneUpdate(snapshotForUpdate(), newLines));
}

PaneSnapshot DiffTextEdit::snapshot()
{
    // Rows still waiting for their slice are rows all the same, and so is the rest of a paste.
    slices.fillNow();
    finishPaste();
    return mirror.snapshot(paneSide);
}

PaneSnapshot DiffTextEdit::snapshotForUpdate()
{
    rebuild.drop();
    return snapshot();
}

bool DiffTextEdit::canApply(const PaneUpdate& update) const
{
    return update.revision == mirror.revision();
}

void DiffTextEdit::applyUpdate(const PaneUpdate& update)
{
    // The pane must show row i in block i after every update; when the rows no longer match the
    // blocks (an edit changed where the other side's lines fall), the update's few block edits
    // bring it there, at once or over several turns (PaneRebuild).
    lines = update.rows;
    // The pane holds a block for every row once the rebuild is in.
    slices.markAllIn();
    highlights.forgetRows();
    rebuild.start(update);
}

bool DiffTextEdit::isRebuilding() const
{
    return rebuild.isRunning();
}

void DiffTextEdit::markFillerRows()
{
    const QSignalBlocker blocker(this);
    const QScopedValueRollback<bool> marking(settingText, true);
    {
        const PaneMirror::Untracked byHand(mirror);
        const BookkeepingEdit bookkeeping(document());
        FillerBlocks::markRows(document(), lines, paneSide);
    }
    mirror.drop();
    if (allRowsShown())
        mirror.noteRowsShown(lines, paneSide, true);
}

void DiffTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && event == QKeySequence::Undo) {
        history.undo();
        event->accept();
        return;
    }
    if (!isReadOnly() && event == QKeySequence::Redo) {
        history.redo();
        event->accept();
        return;
    }
    const bool toStart = event == QKeySequence::MoveToStartOfDocument || event == QKeySequence::SelectStartOfDocument;
    const bool toEnd = event == QKeySequence::MoveToEndOfDocument || event == QKeySequence::SelectEndOfDocument;
    if (toStart || toEnd) {
        // Also while the pane is read-only, where the editor leaves these keys alone.
        QTextCursor cursor = textCursor();
        const bool select = event == QKeySequence::SelectStartOfDocument || event == QKeySequence::SelectEndOfDocument;
        cursor.movePosition(toEnd ? QTextCursor::End : QTextCursor::Start,
                            select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(toEnd ? bar->maximum() : bar->minimum());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DiffTextEdit::setCurrentLine(int line)
{
    if (line == currentLine)
        return;
    currentLine = line;
    viewport()->update();
    emit currentLineChanged(line);
}

void DiffTextEdit::goToLine(int line)
{
    if (line >= blockCount() && line < lines.size())
        showAllRows();
    if (line < 0 || line >= blockCount())
        return;
    setTextCursor(QTextCursor(document()->findBlockByNumber(line)));
    centerCursor();
    setCurrentLine(line);
    emit lineActivated(line);
}

void DiffTextEdit::setLineText(int line, const QString& text)
{
    setLineTexts(line, {text});
}

void DiffTextEdit::setLineTexts(int first, const QStringList& texts)
{
    if (first < 0 || first >= blockCount() || texts.isEmpty())
        return;
    QTextBlock block = document()->findBlockByNumber(first);
    for (int line = first; line - first < texts.size() && block.isValid(); ++line) {
        const QString& text = texts[line - first];
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(shownForm(text));
        block = cursor.block().next();
        if (line < lines.size()) {
            DiffLine& row = lines[line];
            row.text[paneSide] = text;
            row.kind = DiffLineKind::Equal;
            highlights.forgetRow(line);
        }
    }
    // Both walk every row: once per call, never once per row of a long block.
    folds.compute();
    folds.apply();
}

void DiffTextEdit::markLinesEqual(int first, int last)
{
    for (int i = qMax(0, first); i <= last && i < lines.size(); ++i) {
        lines[i].kind = DiffLineKind::Equal;
        highlights.forgetRow(i);
    }
    folds.compute();
    folds.apply();
    highlightDiffLines();
}

// From the text cursor: forward from the end of its selection, backward from its start.
TextMatch DiffTextEdit::findStart(bool forward)
{
    showAllRows();
    const QTextCursor cursor = textCursor();
    const int position = forward ? cursor.selectionEnd() : cursor.selectionStart();
    const QTextBlock block = document()->findBlock(position);
    return TextMatch{block.blockNumber(), position - block.position(), 0};
}

void DiffTextEdit::showFound(const TextMatch& match)
{
    const QTextBlock block = document()->findBlockByNumber(match.row);
    QTextCursor selection(block);
    selection.setPosition(block.position() + match.start);
    selection.setPosition(block.position() + match.start + match.length, QTextCursor::KeepAnchor);
    setTextCursor(selection);
    centerCursor();
}

// The editor shows what it found as its selection.
TextMatch DiffTextEdit::foundMatch() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return TextMatch{-1, 0, 0};
    const QTextBlock block = document()->findBlock(cursor.selectionStart());
    return TextMatch{block.blockNumber(), cursor.selectionStart() - block.position(),
                     cursor.selectionEnd() - cursor.selectionStart()};
}

// The copy of the blocks' texts that the pane keeps for its updates: a walk over every block
// for each key typed into the find bar would hold the window.
SearchRows DiffTextEdit::searchRows()
{
    // The matches are rows, which the rest of a rebuild would move.
    showAllRows();
    return snapshot().texts;
}

// The matches stay as rows and columns; only those near the viewport become highlights, each
// time the pane redraws its row shading or diff marks. A common letter may match hundreds of
// thousands of times, and a text cursor for each would cost the window seconds.
void DiffTextEdit::showMatches(const QList<TextMatch>& matches)
{
    showAllRows();
    searchMatches = matches;
    highlights.apply();
    // Those on long rows are painted by the pane, not handed to the editor.
    viewport()->update();
}

void DiffTextEdit::clearMatches()
{
    searchMatches.clear();
    highlights.apply();
    viewport()->update();
}

void DiffTextEdit::showRows(ShowMode mode)
{
    folds.setShowMode(mode);
    folds.apply();
    highlightDiffLines();
}

QPair<int, int> DiffTextEdit::rowsInView() const
{
    RowSpan span = firstRowSpan();
    if (!span.block.isValid() || lines.isEmpty())
        return {-1, -1};
    const int n = int(lines.size());
    const int first = qBound(0, span.row, n - 1);
    int last = first;
    const int height = viewport()->height();
    for (; span.block.isValid(); span = nextRowSpan(span)) {
        // A hidden row takes no room: the rows after the last one shown are not in view.
        if (span.height > 0)
            last = qBound(0, span.row, n - 1);
        if (span.bottom() >= height)
            break;
    }
    return {first, qMax(first, last)};
}

void DiffTextEdit::follow(QObject* receiver, const std::function<void()>& changed,
                          const std::function<void(int)>& currentRow)
{
    connect(verticalScrollBar(), &QScrollBar::valueChanged, receiver, changed);
    connect(this, &QPlainTextEdit::blockCountChanged, receiver, changed);
    connect(this, &QPlainTextEdit::updateRequest, receiver, changed);
    connect(this, &DiffTextEdit::currentLineChanged, receiver, currentRow);
}

void DiffTextEdit::refreshTheme()
{
    setCornerWidget(nullptr);
    viewport()->setCursor(Qt::IBeamCursor);
    lineNumberArea->update();
    highlightDiffLines();
    viewport()->update();
}

int DiffTextEdit::sideLine(int row) const
{
    return lines[row].line[paneSide];
}

void DiffTextEdit::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    const int block = textCursor().blockNumber();
    if (block >= 0) {
        setCurrentLine(block);
        emit lineActivated(block);
    }
}

void DiffTextEdit::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    if (const int size = zoomFontByWheel(this, event)) {
        lineNumberArea->fitWidth();
        lineNumberArea->update();
        emit fontZoomChanged(size);
    }
    event->accept();
}

bool DiffTextEdit::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        showRowToolTip(help, rowToolTip(cursorForPosition(help->pos()).blockNumber()), viewport());
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void DiffTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    if (!isReadOnly()) {
        QAction* undoAction = menu.addAction(trText("Undo"), this, [this] { history.undo(); });
        undoAction->setShortcut(QKeySequence::Undo);
        undoAction->setEnabled(document()->isUndoAvailable());
        QAction* redoAction = menu.addAction(trText("Redo"), this, [this] { history.redo(); });
        redoAction->setShortcut(QKeySequence::Redo);
        redoAction->setEnabled(document()->isRedoAvailable());
        menu.addSeparator();
    }
    addClipboardActions(&menu, textCursor().hasSelection(), [this] { copy(); }, [this] { selectAll(); });
    menu.addSeparator();
    addGoToLineAction(&menu, this, textCursor().blockNumber());
    menu.addSeparator();
    menu.addAction(trText("Unfold all identical regions"), this, [this] { folds.unfoldAll(); });
    QAction* wrapAction = menu.addAction(trText("Word wrap"));
    wrapAction->setCheckable(true);
    wrapAction->setChecked(lineWrapMode() != QPlainTextEdit::NoWrap);
    connect(wrapAction, &QAction::toggled, this, [this](bool on) {
        setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    menu.exec(event->globalPos());
}

void DiffTextEdit::highlightDiffLines()
{
    highlights.rebuild();
}
