#pragma once

// What the table compare tests need besides the tool's public face: its fields, grids and status
// line, reached through the friend class below.

#include "content/TableCompareWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

class TableCompareProbe
{
public:
    explicit TableCompareProbe(const TableCompareWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QLabel* statusLabel() const { return w.frame.statusLabel(); }
    QTableView* grid(Side side) const { return w.grids[side]; }
    QComboBox* encodingCombo(Side side) const { return w.encodingCombos[side]; }
    QComboBox* delimiterCombo() const { return w.delimiterCombo; }
    QComboBox* keyColumnCombo() const { return w.keyColumnCombo; }
    QCheckBox* headerCheck() const { return w.headerCheck; }

private:
    const TableCompareWidget& w;
};
