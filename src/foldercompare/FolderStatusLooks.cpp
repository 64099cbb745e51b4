/*
 * Keeps the looks of the folder statuses in one constant table and finds a row by its status.
 * findFolderStatusLook() tells a caller that a status has no row, while folderStatusLook() builds
 * on it and gives a usable look in any case.
 */
#include "foldercompare/FolderStatusLooks.h"

#include <QCoreApplication>

#include <algorithm>

const QList<FolderStatusLook>& folderStatusLooks()
{
    // Built on the first call and kept until the program ends, so pointers and references into it
    // can be held. QT_TRANSLATE_NOOP only marks a text for translation; whoever shows it has to
    // translate it.
    static const QList<FolderStatusLook> looks = {
        {FolderItemStatus::Same, "equal", "status_equal", "", "status-equal", "tag-equal",
         QT_TRANSLATE_NOOP("Ombrelayne", "Same"), ""},
        {FolderItemStatus::Different, "modified", "status_not_equal", "", "status-modified", "tag-modified",
         QT_TRANSLATE_NOOP("Ombrelayne", "Different"), ""},
        {FolderItemStatus::LeftOnly, "unique", "", "", "status-leftonly", "tag-leftonly",
         QT_TRANSLATE_NOOP("Ombrelayne", "Left only"), ""},
        {FolderItemStatus::RightOnly, "unique", "", "", "status-rightonly", "tag-rightonly",
         QT_TRANSLATE_NOOP("Ombrelayne", "Right only"), ""},
        // Not read yet: no picture of its own, neither equal nor modified.
        {FolderItemStatus::NotCompared, "", "", "?", "status-notcompared", "tag-notcompared",
         QT_TRANSLATE_NOOP("Ombrelayne", "Not compared"), ""},
        {FolderItemStatus::CannotRead, "unreadable", "", "!", "status-cannotread", "tag-cannotread",
         QT_TRANSLATE_NOOP("Ombrelayne", "Cannot read"),
         QT_TRANSLATE_NOOP("Ombrelayne", "File that cannot be read")},
    };
    return looks;
}

const FolderStatusLook* findFolderStatusLook(FolderItemStatus status)
{
    const QList<FolderStatusLook>& looks = folderStatusLooks();
    // The search goes by the status field, not by position, so rows can be reordered without
    // breaking it.
    const auto found = std::find_if(looks.cbegin(), looks.cend(),
                                    [status](const FolderStatusLook& look) { return look.status == status; });
    return found == looks.cend() ? nullptr : &*found;
}

const FolderStatusLook& folderStatusLook(FolderItemStatus status)
{
    const FolderStatusLook* look = findFolderStatusLook(status);
    // The second lookup is dereferenced unchecked: the table must keep its row for Different.
    return look ? *look : *findFolderStatusLook(FolderItemStatus::Different);
}
