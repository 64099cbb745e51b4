/*
 * Picks the text and background colours of one side's tree item from the theme and the pair's
 * status, starting from plain text on a transparent background, which the first matching case then
 * overrides.
 */
#include "foldercompare/FolderItemColors.h"

#include "folder/FolderDiffItem.h"
#include "kit/Theme.h"

FolderItemColors folderItemColors(Side side, FolderItemStatus status)
{
    const bool dark = isDarkTheme();
    // A LeftOnly pair is tinted only on Side::Left; its Side::Right item keeps the plain colours.
    const bool ownSide = (status == FolderItemStatus::LeftOnly && side == Side::Left) || (status == FolderItemStatus::RightOnly && side == Side::Right);
    QColor text = dark ? QColor(232, 232, 232) : QColor(0, 0, 0);
    QColor background = Qt::transparent;
    if (ownSide) {
        text = dark ? QColor(197, 154, 255) : QColor(140, 80, 180);
        background = dark ? QColor(18, 26, 40) : QColor(230, 240, 255);
    } else if (status == FolderItemStatus::Different && side == Side::Right) {
        text = dark ? QColor(255, 112, 112) : QColor(200, 0, 0);
    } else if (status == FolderItemStatus::CannotRead) {
        // Amber, as the file's picture: a warning, neither the red of a difference nor plain text.
        text = dark ? QColor(255, 190, 90) : QColor(150, 90, 0);
    }
    return {text, background};
}
