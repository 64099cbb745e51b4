#pragma once

#include "core/Side.h"

#include <QObject>
#include <QString>


class QAbstractButton;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QWidget;

// The parts every two-sided tool has: a path per side with its browse button, a swap button, the
// tool bar and the status line. Each tool lays them out its own way; the frame holds them per side,
// so a tool writes one browse handler that takes the side, never a left and a right twin.
class TwoSidedFrame : public QObject
{
    Q_OBJECT
public:

    explicit TwoSidedFrame(QObject* parent = nullptr);

    // Set by the tool while it builds its widgets; the widgets belong to the tool.
    void setPathEdit(Side side, QLineEdit* edit) { edits[side] = edit; }
    void setToolBar(QToolBar* toolBar) { bar = toolBar; }
    void setStatusLabel(QLabel* label) { status = label; }

    QLineEdit* pathEdit(Side side) const { return edits[side]; }
    QAbstractButton* browseButton(Side side) const { return browses[side]; }
    QAbstractButton* swapButton() const { return swap; }
    QToolBar* toolBar() const { return bar; }
    QLabel* statusLabel() const { return status; }
    // The text of a side's path as typed.
    QString pathText(Side side) const;
    void setPaths(const QString& left, const QString& right);
    // Exchanges the texts of the two paths.
    void swapPaths();
    // Asks for an existing file for `side` in an open-file dialog over `tool`; the chosen file
    // replaces the side's path. False when the user cancels: the path stays as it was.
    bool chooseFile(Side side, QWidget* tool, const QString& title, const QString& filter = QString());

    // `button`'s clicks ask for `side`'s browse (browseRequested).
    void setBrowseButton(Side side, QAbstractButton* button);
    // A tool button for `side`'s browse, set as its browse button; its themed icon comes from
    // refreshIcons.
    QToolButton* makeBrowseButton(Side side, QWidget* parent);
    // `button`'s clicks ask for a swap (swapRequested).
    void setSwapButton(QAbstractButton* button);
    // The themed "open" icon on both browse buttons, and the "swap" icon on the swap button when
    // there is one; called again after a theme switch.
    void refreshIcons();

signals:
    void browseRequested(Side side);
    void swapRequested();

private:
    PerSide<QLineEdit*> edits{};
    PerSide<QAbstractButton*> browses{};
    QAbstractButton* swap = nullptr;
    QToolBar* bar = nullptr;
    QLabel* status = nullptr;
};
