#pragma once

// What the sync tool's tests need besides the tab's public face: its inner controls, its
// controller and the commands a user gives it, reached through the friend class below.

#include "foldersync/FolderSyncWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

class FolderSyncProbe
{
public:
    explicit FolderSyncProbe(FolderSyncWidget& widget) : w(widget) { }

    FolderSyncController& controller() const { return w.controller; }
    QComboBox* directionCombo() const { return w.directionCombo; }
    QComboBox* filterCombo() const { return w.filterCombo; }
    QTreeWidget* planTree() const { return w.planTree; }
    QString log() const { return w.logView->toPlainText(); }
    QString status() const { return w.frame.statusLabel()->text(); }
    QToolButton* syncButton() const { return w.syncButton; }

    void analyse() { w.onAnalyze(); }
    void syncNow() { w.onSyncNow(); }

private:
    FolderSyncWidget& w;
};
