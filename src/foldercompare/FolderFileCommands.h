#pragma once

#include "core/Side.h"
#include "foldercompare/engine/FolderCompareController.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ExternalOpener;
class FolderTreePair;
class QTreeWidgetItem;
class QWidget;

// The operations of the folder compare that change files: copy and move between the sides or to
// another folder, delete, rename, new folder, update and mirror. Each asks what it must, refuses
// what the options forbid, and has the controller run the disk work beside the window; the tab
// then shows what is on disk. Success goes to the action log, failure to a warning box.
class FolderFileCommands : public QObject
{
    Q_OBJECT
public:
    FolderFileCommands(FolderCompareController& controller, FolderTreePair& trees, QWidget* dialogParent);

    using FolderChooser = std::function<QString(const QString& caption, const QString& startFolder)>;
    // The folder chooser; the standard dialog unless one is set.
    void setFolderChooser(FolderChooser chooser) { chooseFolder = std::move(chooser); }
    // The opener of files and folders in other programs; a test puts one that records what
    // reaches it.
    ExternalOpener& opener() const { return *openerInUse; }
    void setOpener(std::shared_ptr<ExternalOpener> value) { openerInUse = std::move(value); }

public slots:
    // Cancel stops the disk work between two files. The paths are those the caller captured (the
    // context menu: when it opened).
    void copySelectedToSide(Side target);
    void copyToOtherSide(const QString& source, const QString& counterpart, QTreeWidgetItem* item);
    void moveToOtherSide(const QString& source, const QString& counterpart);
    void copyToFolder(const QString& source, const QString& fileName);
    void moveToFolder(const QString& source, const QString& fileName);
    void deletePath(const QString& path);
    void renamePath(const QString& path, const QString& fileName);
    void showProperties(const QString& path);
    void createFolder(const QString& path, bool isFolder, bool exists);
    void updateSide(const QString& leftPath, const QString& rightPath, Side target);
    void updateBothSides(const QString& leftPath, const QString& rightPath);
    void mirrorToSide(const QString& leftPath, const QString& rightPath, Side target);
    // The default application of `path`, after a question when that would run it as a program.
    void openWithDefaultAfterAsking(const QString& path);

signals:
    void logged(const QString& line);
    void statusShown(const QString& text);
    void workingChanged(bool working);
    // The disk changed in ways only a new listing shows.
    void listingNeeded();
    // The pair of `item` was found on disk as `status`; a folder pair lists its level again
    // unless `listAgain` is false.
    void pairFound(QTreeWidgetItem* item, FolderItemStatus status, bool listAgain);

private:
    using FileOperationOutcome = FolderCompareController::FileOperationOutcome;
    using FileWork = FolderCompareController::FileWork;

    void runFileOperation(FileWork work, std::function<void(const FileOperationOutcome&)> done);
    // Runs one primitive on one pair of paths; `done` follows a success, a failure shows the box.
    void runPathOperation(const QString& failTitle, const QString& failText, FileWork work,
                          std::function<void(const FileOperationOutcome&)> done);
    // Refuses, with a box, a change to a path on a side locked read-only or in a folder reached
    // through a link below a root (that folder may lie anywhere).
    bool refuseChange(const QString& title, const QStringList& paths);
    void sendToFolder(const QString& source, const QString& fileName, bool move);
    void showCopiedPair(QTreeWidgetItem* item, const QList<QTreeWidgetItem*>& ancestors,
                        const FileOperationOutcome& outcome, int index);
    void warnFailure(const QString& title, const QString& text, const QString& reason);

    FolderChooser chooseFolder;
    std::shared_ptr<ExternalOpener> openerInUse;
    FolderCompareController& controller;
    FolderTreePair& trees;
    QWidget* dialogParent;
};
