/*
 * Adds up what separate runs left behind or cleared away, and words the totals for the user. Notes
 * are gathered in three maps keyed by folder; add() folds another set into this one, and lines()
 * only reads the maps, so it can be called again after further merges.
 */
#include "folder/RunNotes.h"

#include "core/CountText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"

void RunNotes::add(const RunNotes& other)
{
    // A folder not yet noted here starts at 0, so counts of 2 and 3 for the same folder end as 5.
    for (auto it = other.hiddenLeft.cbegin(); it != other.hiddenLeft.cend(); ++it)
        hiddenLeft[it.key()] += it.value();
    // Names are appended without a check for duplicates: one noted in both sets is listed and
    // counted twice.
    for (auto it = other.specialLeft.cbegin(); it != other.specialLeft.cend(); ++it)
        specialLeft[it.key()] << it.value();
    for (auto it = other.staleRemoved.cbegin(); it != other.staleRemoved.cend(); ++it)
        staleRemoved[it.key()] += it.value();
}

QStringList RunNotes::lines() const
{
    QStringList lines;
    for (auto it = hiddenLeft.cbegin(); it != hiddenLeft.cend(); ++it)
        lines << countText(it.value(), QT_TRANSLATE_NOOP("Ombrelayne", "%1 hidden entry was left as it is in %2"),
                           QT_TRANSLATE_NOOP("Ombrelayne", "%1 hidden entries were left as they are in %2"))
                     .arg(oneLineFileSystemName(it.key()));
    for (auto it = specialLeft.cbegin(); it != specialLeft.cend(); ++it) {
        QStringList names;
        for (const QString& name : it.value())
            names << oneLineFileSystemName(name);
        // The count has to be in place before arg() runs, as arg() fills the lowest markers left.
        // Passing both texts in one call keeps a "%3" inside a folder name from being taken for a
        // marker.
        lines << countText(it.value().size(),
                           QT_TRANSLATE_NOOP("Ombrelayne", "%1 special file (a pipe, a socket or a device) was not "
                                                           "copied from %2, as no copy can carry it: %3"),
                           QT_TRANSLATE_NOOP("Ombrelayne", "%1 special files (pipes, sockets, devices) were not copied "
                                                           "from %2, as no copy can carry them: %3"))
                     .arg(oneLineFileSystemName(it.key()), names.join(QStringLiteral(", ")));
    }
    for (auto it = staleRemoved.cbegin(); it != staleRemoved.cend(); ++it)
        lines << countText(it.value(),
                           QT_TRANSLATE_NOOP("Ombrelayne", "%1 temporary file left by a run that was stopped was "
                                                           "removed from %2"),
                           QT_TRANSLATE_NOOP("Ombrelayne", "%1 temporary files left by a run that was stopped were "
                                                           "removed from %2"))
                     .arg(oneLineFileSystemName(it.key()));
    return lines;
}
