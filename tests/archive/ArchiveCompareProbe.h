#pragma once

// What the archive tool tests need besides the tools' public faces: their fields, lists, pages
// and status lines, reached through the friend classes below.

#include "archive/ArchiveBrowseWidget.h"
#include "archive/ArchiveCompareWidget.h"
#include "foldercompare/FolderCompareWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTreeView>

class ArchiveCompareProbe
{
public:
    explicit ArchiveCompareProbe(const ArchiveCompareWidget& widget) : w(widget) { }

    QLineEdit* pathEdit(Side side) const { return w.frame.pathEdit(side); }
    QComboBox* modeCombo() const { return w.modeCombo; }
    QStackedWidget* resultStack() const { return w.resultStack; }
    QLabel* statusLabel() const { return w.statusLabel; }
    // The page of the full compare.
    FolderCompareWidget* folderCompare() const { return w.folderCompare; }
    // The page of the member lists.
    QTreeView* manifestTree() const { return w.manifestTree; }

private:
    const ArchiveCompareWidget& w;
};

class ArchiveBrowseProbe
{
public:
    explicit ArchiveBrowseProbe(const ArchiveBrowseWidget& widget) : w(widget) { }

    QLineEdit* archivePathEdit() const { return w.archivePathEdit; }
    QTreeView* memberTree() const { return w.memberTree; }
    QLabel* statusLabel() const { return w.statusLabel; }
    // The archive of the last successful listing.
    QString currentArchive() const { return w.controller().archive(); }

private:
    const ArchiveBrowseWidget& w;
};
