#pragma once

// The three-way merge tab as the tests reach it besides its public face: its controller, and the
// inner controls a user types into, clicks and reads.

#include "core/Side.h"
#include "diff/DiffLine.h"
#include "kit/TwoSidedFrame.h"
#include "text/MergedTextEdit.h"
#include "text/ThreeWayMergeWidget.h"
#include "textview/DiffRowsView.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QUrl>

#include <utility>

class ThreeWayMergeProbe
{
public:
    explicit ThreeWayMergeProbe(ThreeWayMergeWidget& widget) : w(widget) { }

    const ThreeWayMergeController& controller() const { return w.merge; }
    QLineEdit* baseEdit() const { return w.basePathEdit; }
    QLineEdit* branchEdit(Side side) const { return w.frame.pathEdit(side); }
    // Types the three paths in, as given.
    void setPaths(const QString& base, const QString& left, const QString& right) const
    {
        baseEdit()->setText(base);
        branchEdit(Side::Left)->setText(left);
        branchEdit(Side::Right)->setText(right);
    }
    QAbstractButton* swapButton() const { return w.frame.swapButton(); }
    QString mergeButtonText() const { return w.mergeButton->text(); }

    QString merged() const { return w.mergedEdit->toPlainText(); }
    QPlainTextEdit* mergedEdit() const { return w.mergedEdit; }
    // Writes the merged text to `path` as a save there does, once its target is chosen.
    bool saveTo(const QString& path) const { return w.saveTo(path); }
    QString status() const { return w.frame.statusLabel()->text(); }
    // The merge reads and merges in the background; this waits until it has been shown.
    void waitForMerge() const { QTRY_VERIFY_WITH_TIMEOUT(!w.isMerging(), 30000); }
    QLabel* counter() const { return w.conflictLabel; }
    // The lines the merged pane frames; -1, -1 for none.
    std::pair<int, int> framed() const { return {w.mergedEdit->framedFirst(), w.mergedEdit->framedLast()}; }
    const ConflictBlock& conflict(int index) const { return controller().conflicts().at(index); }
    int conflictCount() const { return int(controller().conflicts().size()); }
    int cursorLine() const { return w.mergedEdit->textCursor().blockNumber(); }
    DiffRowsView* branchPane(Side side) const { return w.branchPanes[side]; }
    DiffRowsView* leftPane() const { return branchPane(Side::Left); }
    DiffRowsView* rightPane() const { return branchPane(Side::Right); }

    void putCursorOn(int line) const
    {
        w.mergedEdit->setTextCursor(QTextCursor(w.mergedEdit->document()->findBlockByNumber(line)));
    }
    void type(const QString& text) const { w.mergedEdit->insertPlainText(text); }
    // Replaces line `line` as a user would, by selecting it and typing over it.
    void retypeLine(int line, const QString& text) const
    {
        QTextCursor cursor(w.mergedEdit->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        w.mergedEdit->setTextCursor(cursor);
        w.mergedEdit->insertPlainText(text);
    }
    void drop(const QStringList& paths, int x) const
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDropEvent event(QPointF(x, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        w.dropEvent(&event);
    }
    // A branch pane's lines of its own branch, "-" for a row without one.
    static QStringList branchTexts(const DiffRowsView* pane)
    {
        QStringList texts;
        for (const DiffLine& row : pane->rows())
            texts << (row.line[Side::Right] >= 1 ? row.text[Side::Right] : QStringLiteral("-"));
        return texts;
    }

private:
    ThreeWayMergeWidget& w;
};
