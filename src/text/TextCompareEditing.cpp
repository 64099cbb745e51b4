// Live editing of the text compare tab: the re-diff after edits, which text blocks are lines of
// the file, the format bars (encoding and file type), the Format menu, and the clicks on the
// diff map and the copy arrows.

#include "text/TextCompareWidget.h"

#include "core/Translate.h"
#include "diff/TextEncoding.h"
#include "diff/TextPipeline.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffTextEdit.h"
#include "textview/SyntaxHighlighter.h"
#include "textview/SyntaxNames.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

void TextCompareWidget::rediffEditedText()
{
    rediffTimer->stop();
    const QStringList leftLines = sideLines(Side::Left);
    const QStringList rightLines = sideLines(Side::Right);
    diffRows = computeTextDiff(leftLines, rightLines, settings);
    if (settings.ignoreBlankLines) {
        leftHiddenLines += std::max(0, int(leftLines.size()) - rowLinesOf(Side::Left));
        rightHiddenLines += std::max(0, int(rightLines.size()) - rowLinesOf(Side::Right));
    }
    leftPane->updateLines(diffRows);
    rightPane->updateLines(diffRows);
    markFillerBlocks(leftPane, Side::Left);
    markFillerBlocks(rightPane, Side::Right);
    rebuildDiffBlockIndex(-1);
    highlightBlockRange(-1, -1);
    diffMap->setLines(diffRows);
    updateCompareSummary();
    applyEditLock();
}

void TextCompareWidget::flushPendingRediff()
{
    if (rediffTimer->isActive())
        rediffEditedText();
}

// Gives every text block of the pane the filler mark that its row calls for. This is bookkeeping
// after new rows, not an edit: it raises no userEdited, and it adds no undo step of its own. With
// an undo history it joins the last step, so undoing that edit also restores the marks that went
// with the text before it; without one (fresh text) it is not recorded at all.
void TextCompareWidget::markFillerBlocks(DiffTextEdit* pane, Side side)
{
    QTextDocument* document = pane->document();
    const QSignalBlocker blocker(pane);
    const bool joinHistory = document->isUndoAvailable();
    if (!joinHistory)
        document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    if (joinHistory)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    int row = 0;
    for (QTextBlock block = document->begin(); block.isValid() && row < diffRows.size();
         block = block.next(), ++row) {
        const bool filler = lineOf(diffRows[row], side) < 1;
        if (block.blockFormat().boolProperty(kNoLineHereProperty) != filler)
            setFillerMark(block, filler);
    }
    cursor.endEditBlock();
    if (!joinHistory)
        document->setUndoRedoEnabled(true);
}

void TextCompareWidget::setFillerMark(const QTextBlock& block, bool filler)
{
    QTextBlockFormat format = block.blockFormat();
    if (filler)
        format.setProperty(kNoLineHereProperty, true);
    else
        format.clearProperty(kNoLineHereProperty);
    QTextCursor(block).setBlockFormat(format);
}

// The lines of a side as its pane holds them now: every text block except the filler blocks that
// are still empty. A line that the user has not touched keeps its text exactly as it was read,
// carriage returns included, which the pane itself cannot show, and whole where the pane shows
// it cut.
QStringList TextCompareWidget::sideLines(Side side) const
{
    QStringList lines;
    const QTextDocument* document = paneOf(side)->document();
    // An empty document still has one block; it holds no line.
    if (document->isEmpty() && diffRows.isEmpty())
        return lines;
    lines.reserve(document->blockCount());
    int row = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++row) {
        const QString text = block.text();
        if (text.isEmpty() && block.blockFormat().boolProperty(kNoLineHereProperty))
            continue;
        if (row < diffRows.size() && lineOf(diffRows[row], side) >= 1) {
            const QString& rowText = textOf(diffRows[row], side);
            if ((rowText.contains(QLatin1Char('\r')) || rowText.size() > DiffTextEdit::kMaxShownRowChars)
                && DiffTextEdit::shownText(rowText) == text) {
                lines.append(rowText);
                continue;
            }
        }
        lines.append(text);
    }
    return lines;
}

void TextCompareWidget::onLeftEncodingChanged(int)
{
    changeEncoding(Side::Left);
}

void TextCompareWidget::onRightEncodingChanged(int)
{
    changeEncoding(Side::Right);
}

void TextCompareWidget::noteEncodingChoices()
{
    leftEncodingChoice = leftEncodingCombo->currentIndex();
    rightEncodingChoice = rightEncodingCombo->currentIndex();
}

// Decodes both sides again from the bytes of the last compare. That replaces the panes' text, so
// unsaved edits are saved or given up first; a save then writes the side in the encoding it was
// shown in, and a refusal puts the combo back.
void TextCompareWidget::changeEncoding(Side side)
{
    QComboBox* combo = encodingComboOf(side);
    const int chosen = combo->currentIndex();
    if (leftRaw.isEmpty() && rightRaw.isEmpty()) {
        noteEncodingChoices();
        return;
    }
    if (leftDirty || rightDirty) {
        {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(side == Side::Left ? leftEncodingChoice : rightEncodingChoice);
        }
        if (!confirmDiscardEdits())
            return;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(chosen);
    }
    noteEncodingChoices();

    const auto decodeSide = [this](Side which, const QByteArray& raw, QString* decodedWith) {
        if (raw.isEmpty()) {
            decodedWith->clear();
            return sideLines(which);
        }
        *decodedWith = encodingComboOf(which)->currentData().toString();
        return decodeCompareLines(raw, *decodedWith);
    };
    const QStringList leftLines = decodeSide(Side::Left, leftRaw, &leftDecodedWith);
    const QStringList rightLines = decodeSide(Side::Right, rightRaw, &rightDecodedWith);
    diffRows = computeTextDiff(leftLines, rightLines, settings);
    showResult();
    countHiddenLines();
    updateCompareSummary();
}

int TextCompareWidget::rowLinesOf(Side side) const
{
    return int(std::count_if(diffRows.cbegin(), diffRows.cend(),
                             [side](const DiffLine& row) { return lineOf(row, side) >= 1; }));
}

// While blank lines are ignored the rows leave them out, so the panes do not show them and a
// save could not write them back.
void TextCompareWidget::countHiddenLines()
{
    const auto hidden = [this](Side side, const QByteArray& raw, const QString& decodedWith) {
        if (!settings.ignoreBlankLines || raw.isEmpty())
            return 0;
        const int lines = int(decodeCompareLines(raw, decodedWith).size());
        return std::max(0, lines - rowLinesOf(side));
    };
    leftHiddenLines = hidden(Side::Left, leftRaw, leftDecodedWith);
    rightHiddenLines = hidden(Side::Right, rightRaw, rightDecodedWith);
}

void TextCompareWidget::onLeftTypeChanged(int)
{
    changeFileType(Side::Left);
}

void TextCompareWidget::onRightTypeChanged(int)
{
    changeFileType(Side::Right);
}

void TextCompareWidget::changeFileType(Side side)
{
    QComboBox* combo = side == Side::Left ? leftTypeCombo : rightTypeCombo;
    QComboBox* otherCombo = side == Side::Left ? rightTypeCombo : leftTypeCombo;
    const QString id = combo->currentData().toString();
    setPaneLanguage(side, id);
    formatAuto = false;
    if (otherCombo && otherCombo->currentData().toString() == id)
        syntaxId = id;
    refreshFormatMenu();
}

void TextCompareWidget::refreshFormatMenu()
{
    if (!detectedFormatAction || !fileTypeGroup)
        return;
    const QString leftId = syntaxIdForSuffix(leftSuffix);
    const QString rightId = syntaxIdForSuffix(rightSuffix);
    const QString detected = leftId == rightId ? syntaxDisplayName(leftId) : trText("Mixed");
    const QString detectedText = trText("Detected (%1)").arg(detected);
    {
        const QSignalBlocker blocker(detectedFormatAction);
        detectedFormatAction->setText(detectedText);
        detectedFormatAction->setChecked(formatAuto);
    }
    for (QAction* action : fileTypeGroup->actions()) {
        const QSignalBlocker blocker(action);
        action->setChecked(!formatAuto && action->data().toString() == syntaxId);
    }
    if (formatButton)
        formatButton->setToolTip(
            trText("Format: %1").arg(formatAuto ? detectedText : syntaxDisplayName(syntaxId)));
}

void TextCompareWidget::applyDetectedFormat()
{
    const QString leftId = syntaxIdForSuffix(leftSuffix);
    const QString rightId = syntaxIdForSuffix(rightSuffix);
    setPaneLanguage(Side::Left, leftId);
    setPaneLanguage(Side::Right, rightId);
    selectTypeCombo(leftTypeCombo, leftId);
    selectTypeCombo(rightTypeCombo, rightId);
}

void TextCompareWidget::selectTypeCombo(QComboBox* combo, const QString& id)
{
    selectComboItem(combo, id, QStringLiteral("txt"));
}

void TextCompareWidget::applyChosenFormat(const QString& chosen)
{
    QString id = chosen.trimmed().toLower();
    if (id.isEmpty())
        id = QStringLiteral("txt");
    syntaxId = id;
    setPaneLanguage(Side::Left, id);
    setPaneLanguage(Side::Right, id);
    const int index = std::max(
        0,
        int(leftTypeCombo->findData(id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    for (QComboBox* combo : {leftTypeCombo, rightTypeCombo}) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
}

// Recolouring changes the document's formats, which the pane reports like an edit.
void TextCompareWidget::setPaneLanguage(Side side, const QString& id)
{
    {
        const QScopedValueRollback<bool> restyling(restylingPanes, true);
        (side == Side::Left ? leftHighlighter : rightHighlighter)->setLanguage(id);
    }
    colourShownRows(side);
}

void TextCompareWidget::onMapRowActivated(int row)
{
    if (row >= 0 && row < diffRows.size() && diffRows[row].kind != Equal)
        selectBlockAt(row);
    leftPane->goToLine(row);
    rightPane->goToLine(row);
}

void TextCompareWidget::onPaneArrowClicked(int row, Side source)
{
    selectBlockAt(row);
    copyBlock(row, otherSide(source));
}
