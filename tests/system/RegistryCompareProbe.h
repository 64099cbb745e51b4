#pragma once

// What the registry compare tests need besides the tool's public face: its fields, result tree,
// labels and controller, and the save dialog answered without blocking, reached through the friend
// class below.

#include "system/RegistryCompareWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class RegistryCompareProbe
{
public:
    explicit RegistryCompareProbe(RegistryCompareWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QLabel* statusLabel() const { return w.frame.statusLabel(); }
    QLabel* detailLabel() const { return w.detailLabel; }
    QTreeWidget* resultTree() const { return w.resultTree; }
    QComboBox* filterCombo() const { return w.filterCombo; }
    QPushButton* cancelButton() const { return w.cancelButton; }
    // What holds the result: a benchmark hands it one without a run.
    RegistryCompareController& controller() const { return w.controller; }
    // Answers the save dialogs of exports and snapshots in place of the user.
    void setSaveFileChooser(const SaveFileChooser& chooser) { w.chooseSaveFile = chooser; }

private:
    RegistryCompareWidget& w;
};
