#include "textview/DiffColours.h"

#include "kit/Theme.h"
#include "diff/DiffLine.h"

const DiffColours& diffColours()
{
    static const DiffColours light{
        QColor(255, 232, 232), QColor(204, 0, 0),      QColor(255, 210, 210),
        QColor(220, 232, 255), QColor(255, 232, 232),  QColor(255, 200, 100, 140),
        QColor(),              QColor(255, 180, 180, 200), QColor(204, 0, 0),
        QColor(248, 248, 248),
        QColor(255, 255, 0, 140),
        QColor(244, 244, 245)};
    // Opaque throughout: a translucent mark over a dark row gives a colour nobody chose. The
    // changed characters set their own text colour, as syntax colours cannot be read on every
    // mark colour.
    static const DiffColours dark{
        QColor(74, 30, 30),   QColor(255, 150, 150), QColor(90, 35, 35),
        QColor(30, 50, 85),   QColor(74, 30, 30),    QColor(110, 80, 20),
        QColor(255, 255, 255), QColor(130, 40, 40),  QColor(255, 200, 200),
        QColor(20, 20, 20),
        QColor(110, 100, 0),
        QColor()};
    return isDarkTheme() ? dark : light;
}

RowColours rowColours(DiffLineKind kind, Side side)
{
    const DiffColours& colours = diffColours();
    const bool leftSide = side == Side::Left;
    RowColours look;
    if (kind == DiffLineKind::Added && !leftSide) {
        look.background = colours.addedRow;
        look.text = colours.addedText;
    } else if (kind == DiffLineKind::Removed && leftSide) {
        look.background = colours.removedRow;
    } else if (kind == DiffLineKind::Modified) {
        look.background = leftSide ? colours.modifiedLeftRow : colours.modifiedRightRow;
        look.changed = leftSide ? colours.changedLeft : colours.changedRight;
        look.changedText = leftSide ? colours.changedLeftText : colours.changedRightText;
    }
    return look;
}
