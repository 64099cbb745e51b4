#pragma once

// What the text compare tests need besides the widget's public face: its inner controls and
// state (through the friend class below), fixture files, and answers to the modal questions the
// widget asks, given without blocking the test.

#include "ModalAnswers.h"
#include "TestFiles.h"
#include "text/TextCompareWidget.h"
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

    QString status() const { return w.statusLabel->text(); }
    QLabel* statusLabel() const { return w.statusLabel; }
    // Whether the pane's block of `row` carries the mark of a row without a line on its side.
    bool fillerMarked(DiffTextEdit* pane, int row) const
    {
        return pane->document()->findBlockByNumber(row).blockFormat().boolProperty(
            TextCompareWidget::kNoLineHereProperty);
    }
    QString header() const { return w.headerLabel->text(); }
    bool busy() const { return w.isComparing(); }
    QThread* compareThread() const { return w.compareRun.latestThread(); }
    bool leftDirty() const { return w.leftDirty; }
    bool rightDirty() const { return w.rightDirty; }
    int currentBlock() const { return w.currentBlock; }
    QList<int> blockStarts() const { return w.blockStarts; }
    const DiffRows& rows() const { return w.diffRows; }
    QComboBox* encodingCombo(bool left) const
    {
        return left ? w.leftEncodingCombo : w.rightEncodingCombo;
    }
    QComboBox* eolCombo(bool left) const { return left ? w.leftEolCombo : w.rightEolCombo; }
    QComboBox* typeCombo(bool left) const { return left ? w.leftTypeCombo : w.rightTypeCombo; }
    QPushButton* saveButton(bool left) const { return left ? w.saveLeftButton : w.saveRightButton; }
    QToolButton* copyButton(bool toRight) const
    {
        return toRight ? w.copyToRightButton : w.copyToLeftButton;
    }
    QToolButton* minorButton() const { return w.minorButton; }
    QToolButton* showAllButton() const { return w.showAllButton; }
    QToolButton* exportButton() const { return w.exportButton; }
    // A drop handed to the tab, also where the application would not deliver it (after a drag
    // the tab refused).
    void drop(QDropEvent* event) { w.dropEvent(event); }
    QWidget* findBar() const { return w.findBar; }
    QLineEdit* findEdit() const { return w.findEdit; }
    QString findCount() const { return w.findCountLabel->text(); }
    QCheckBox* regexCheck() const { return w.regexCheck; }
    // The options of the next compare, as the options dialog would leave them.
    TextSessionSettings& settings() { return w.settings; }
    void setReadOnly(bool left, bool readOnly)
    {
        (left ? w.settings.leftReadOnly : w.settings.rightReadOnly) = readOnly;
        w.applyEditLock();
    }

    // Hands rows to the widget as the current run's result would, bypassing the worker.
    void deliver(const QList<DiffLine>& rows, const QString& leftPath = QStringLiteral("l.txt"),
                 const QString& rightPath = QStringLiteral("r.txt"))
    {
        w.onTextCompareFinished(w.compareRun.generation(), rows, leftPath, rightPath, QString(),
                                QString(), QString(), false, SourceBytesFacts(), SourceBytesFacts());
    }
    quint64 generation() const { return w.compareRun.generation(); }
    void deliverMessage(quint64 generation, const QString& message)
    {
        w.onTextCompareFailed(generation, message);
    }

    // Starts a compare of the two paths and waits until its run has ended.
    bool compare(const QString& left, const QString& right)
    {
        w.leftPathEdit->setText(left);
        w.rightPathEdit->setText(right);
        w.onCompare();
        return waitIdle();
    }
    // Also until both panes hold every row: a large result comes in slices, and the panes take no
    // typing before the last one.
    bool waitIdle()
    {
        const auto busy = [this] {
            return w.isComparing() || !w.leftPane->allRowsShown() || !w.rightPane->allRowsShown();
        };
        for (int i = 0; i < 1000 && busy(); ++i)
            QTest::qWait(10);
        return !busy();
    }
    // Waits for the compare that follows typing, however slowly the machine gets to it.
    bool waitRediff()
    {
        const auto pending = [this] { return w.rediffTimer->isActive() || w.liveRun.isRunning(); };
        for (int i = 0; i < 1000 && pending(); ++i)
            QTest::qWait(10);
        return !pending();
    }

    // Starts the re-compare of the panes at once, as the pause after typing would.
    void rediffNow() { w.rediffEditedText(); }
    QThread* liveThread() const { return w.liveRun.latestThread(); }

    static QString paneText(DiffTextEdit* pane) { return pane->toPlainText(); }

    // Results of more rows than `rows` are shown read-only.
    void setReadOnlyRowLimit(int rows) { w.readOnlyRowLimit = rows; }
    bool rowsReadOnly() const { return w.rowsReadOnly; }
    QWidget* readOnlyNotice() const { return w.readOnlyNotice; }
    QPushButton* readOnlyEditButton() const { return w.readOnlyNotice->findChild<QPushButton*>(); }
    QToolButton* showButton(int mode) const
    {
        return mode == 0 ? w.showAllButton : mode == 1 ? w.showDiffButton : w.showSameButton;
    }
    // A click on the diff map at `row`.
    void activateMapRow(int row) { w.onMapRowActivated(row); }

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
