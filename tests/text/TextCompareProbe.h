#pragma once

// What the text compare tests need besides the widget's public face: its inner controls and
// state (through the friend class below), fixture files, and answers to the modal questions the
// widget asks, given without blocking the test.

#include "ModalAnswers.h"
#include "TestFiles.h"
#include "text/TextCompareBlocks.h"
#include "text/TextCompareDrops.h"
#include "text/TextCompareFindBar.h"
#include "text/TextCompareFormats.h"
#include "text/TextCompareLiveEdit.h"
#include "text/TextComparePanes.h"
#include "text/TextCompareWidget.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <functional>

class TextCompareWidgetTest
{
public:
    explicit TextCompareWidgetTest(TextCompareWidget& widget) : w(widget) { }

    // What the tab holds and runs, without its widgets.
    TextCompareController& controller() { return w.controller(); }

    // The side's editable pane, and the row view that shows a result too large for the panes.
    DiffTextEdit* pane(Side side) const { return w.panes->pane(side); }
    DiffRowsView* rowsView(Side side) const { return w.panes->rowsView(side); }
    // The tool bar's switch that unlocks both panes for editing.
    QToolButton* editButton() const { return w.editButton; }
    // Answers the save dialog of a report or of a side saved under another name in its place.
    void setSaveFileChooser(TextCompareWidget::SaveFileChooser choose)
    {
        w.chooseSaveFile = std::move(choose);
    }

    QString status() const { return w.statusLabel->text(); }
    QLabel* statusLabel() const { return w.statusLabel; }
    // Whether the pane's block of `row` carries the mark of a row without a line on its side.
    bool fillerMarked(DiffTextEdit* pane, int row) const
    {
        return pane->document()->findBlockByNumber(row).blockFormat().boolProperty(
            FillerBlocks::kProperty);
    }
    QString header() const { return w.headerLabel->text(); }
    bool busy() const { return w.isComparing(); }
    QThread* compareThread() const { return w.controller().compareThread(); }
    bool dirty(Side side) const { return w.controller().side(side).dirty; }
    int currentBlock() const { return w.controller().currentBlock(); }
    QList<int> blockStarts() const { return w.controller().blockStarts(); }
    const DiffRows& rows() const { return w.controller().rows(); }
    QComboBox* encodingCombo(Side side) const { return w.formats->encodingCombo(side); }
    QComboBox* eolCombo(Side side) const { return w.formats->eolCombo(side); }
    QComboBox* typeCombo(Side side) const { return w.formats->typeCombo(side); }
    QPushButton* saveButton(Side side) const { return w.saveButtons[side]; }
    // Copies the current block into `target`: the command behind its button.
    void copyInto(Side target) { w.blocks->copyCurrentInto(target); }
    // The button that copies the current block into `target`.
    QToolButton* copyButton(Side target) const { return w.copyButtons[target]; }
    QToolButton* minorButton() const { return w.minorButton; }
    QToolButton* showAllButton() const { return w.showButtons[0]; }
    QToolButton* exportButton() const { return w.exportButton; }
    // A drop handed to the tab, also where the application would not deliver it (after a drag
    // the tab refused).
    void drop(QDropEvent* event) { w.drops->drop(event); }
    QWidget* findBar() const { return w.findBar; }
    QLineEdit* findEdit() const { return w.findBar->edit(); }
    QString findCount() const { return w.findBar->countLabel()->text(); }
    QCheckBox* regexCheck() const { return w.findBar->regexCheck(); }
    // The options of the next compare, as the options dialog would leave them.
    TextSessionSettings& settings() { return w.controller().settings(); }
    void setReadOnly(Side side, bool readOnly)
    {
        settings().readOnly[side] = readOnly;
        w.applyEditLock();
    }

    // Hands rows to the widget as the current run's result would, bypassing the worker.
    void deliver(const QList<DiffLine>& rows, const QString& leftPath = QStringLiteral("l.txt"),
                 const QString& rightPath = QStringLiteral("r.txt"))
    {
        TextCompareOutcome outcome;
        outcome.rows = rows;
        outcome.paths = {{leftPath, rightPath}};
        w.onTextCompareFinished(generation(), std::move(outcome));
    }
    quint64 generation() const { return w.controller().generation(); }
    // The run `generation` ends without rows, with `message`.
    void deliverMessage(quint64 generation, const QString& message)
    {
        TextCompareOutcome outcome;
        outcome.failure = message;
        w.onTextCompareFinished(generation, std::move(outcome));
    }

    // Starts a compare of the two paths and waits until its run has ended.
    bool compare(const QString& left, const QString& right)
    {
        w.pathEdit(Side::Left)->setText(left);
        w.pathEdit(Side::Right)->setText(right);
        w.onCompare();
        return waitIdle();
    }
    // Also until both panes hold every row: a large result comes in slices, and the panes take no
    // typing before the last one.
    bool waitIdle()
    {
        const auto busy = [this] {
            return w.isComparing() || !pane(Side::Left)->allRowsShown() || !pane(Side::Right)->allRowsShown();
        };
        return QTest::qWaitFor([&busy] { return !busy(); }, 60000);
    }
    // Waits for the compare that follows typing, however slowly the machine gets to it.
    bool waitRediff()
    {
        return QTest::qWaitFor(
            [this] {
                return !w.liveEdit->isPending() && !pane(Side::Left)->isRebuilding()
                    && !pane(Side::Right)->isRebuilding();
            },
            60000);
    }

    // Starts the re-compare of the panes at once, as the pause after typing would.
    void rediffNow() { w.liveEdit->recompareNow(); }
    QThread* liveThread() const { return w.controller().liveThread(); }

    static QString paneText(DiffTextEdit* pane) { return pane->toPlainText(); }

    // Results of more rows than `rows` are shown read-only.
    void setReadOnlyRowLimit(int rows) { w.readOnlyRowLimit = rows; }
    bool rowsReadOnly() const { return w.panes->rowsReadOnly(); }
    QWidget* readOnlyNotice() const { return w.readOnlyNotice; }
    QPushButton* readOnlyEditButton() const { return w.readOnlyNotice->findChild<QPushButton*>(); }
    QToolButton* showButton(int mode) const { return w.showButtons[mode]; }
    // The view that shows the side's rows now: its row view while Edit is off.
    DiffRowsPane* shown(Side side) const { return w.panes->shown(side); }
    // What the side's shown view holds: its rows, and a row's text as shown (empty for a row
    // without a line on that side); all of them a line each.
    int shownRowCount(Side side) const
    {
        return rowsReadOnly() ? int(rowsView(side)->rows().size()) : pane(side)->document()->blockCount();
    }
    QString shownRowText(Side side, int row) const
    {
        if (!rowsReadOnly())
            return pane(side)->document()->findBlockByNumber(row).text();
        const DiffRows& rows = rowsView(side)->rows();
        return rows.line(row, side) >= 1 ? DiffTextEdit::shownText(rows.text(row, side)) : QString();
    }
    QString shownText(Side side) const
    {
        if (!rowsReadOnly())
            return pane(side)->toPlainText();
        QStringList texts;
        for (int row = 0; row < shownRowCount(side); ++row)
            texts << shownRowText(side, row);
        return texts.join(QLatin1Char('\n'));
    }
    // The rows each view and the map frame as the current block.
    QPair<int, int> framed(Side side) const
    {
        const DiffRowsPane* view = w.panes->shown(side);
        return {view->highlightFirst(), view->highlightLast()};
    }
    QPair<int, int> mapFramed() const { return w.diffMap->highlightRange(); }
    // A click on the diff map at `row`.
    void activateMapRow(int row) { emit w.diffMap->comparisonLineActivated(row); }

private:
    TextCompareWidget& w;
};

// Types `keys` at the pane's cursor; a line feed stands for the Return key.
inline void typeInto(DiffTextEdit* pane, const QString& keys)
{
    for (const QChar key : keys) {
        if (key == QLatin1Char('\n'))
            QTest::keyClick(pane, Qt::Key_Return);
        else
            QTest::keyClicks(pane, QString(key));
    }
}
