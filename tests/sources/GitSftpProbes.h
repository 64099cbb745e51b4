#pragma once

// What the git and SFTP compare tests need besides the tools' public faces: their fields, result
// trees and status lines, reached through the friend classes below.

#include "sources/GitCompareWidget.h"
#include "sources/SftpCompareWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

class GitCompareProbe
{
public:
    explicit GitCompareProbe(const GitCompareWidget& widget) : w(widget) { }

    QLineEdit* repoPathEdit() const { return w.repoPathEdit; }
    QComboBox* modeCombo() const { return w.modeCombo; }
    QLineEdit* refEdit(Side side) const { return w.refEdits[side]; }
    QTreeWidget* resultTree() const { return w.resultTree; }
    QLabel* statusLabel() const { return w.statusLabel; }

private:
    const GitCompareWidget& w;
};

class SftpCompareProbe
{
public:
    explicit SftpCompareProbe(const SftpCompareWidget& widget) : w(widget) { }

    QLineEdit* hostEdit() const { return w.hostEdit; }
    QSpinBox* portSpin() const { return w.portSpin; }
    QLineEdit* userEdit() const { return w.userEdit; }
    QLineEdit* remoteDirEdit() const { return w.remoteDirEdit; }
    QLineEdit* localDirEdit() const { return w.localDirEdit; }
    QTreeWidget* resultTree() const { return w.resultTree; }
    QLabel* statusLabel() const { return w.statusLabel; }

private:
    const SftpCompareWidget& w;
};
