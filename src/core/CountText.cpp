/*
 * Picks the form before translating, then fills in the number; 0 takes the plural.
 */
#include "core/CountText.h"

#include "core/Translate.h"

QString countText(qint64 count, const char* one, const char* many)
{
    return trText(count == 1 ? one : many).arg(count);
}

QString lineCountText(qint64 lines)
{
    return countText(lines, QT_TRANSLATE_NOOP("Ombrelayne", "%1 line"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 lines"));
}
