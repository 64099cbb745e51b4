/*
 * Decides which rows stay visible: by folder and file masks, by the filter bar's text, and by size
 * and date. Mask texts are compiled first, so that the passes methods only match names against
 * ready patterns. dropRefusedMasks works on the texts in the settings instead, and edits them in
 * place.
 */
#include "folder/FolderViewFilter.h"

#include <algorithm>

FolderMaskRules FolderMaskRules::fromSettings(const FolderSessionSettings& settings, QStringList* refused)
{
    FolderMaskRules rules;
    rules.includeFiles = compileWildcardMasks(settings.includeFiles, refused);
    rules.excludeFiles = compileWildcardMasks(settings.excludeFiles, refused);
    rules.includeFolders = compileWildcardMasks(settings.includeFolders, refused);
    rules.excludeFolders = compileWildcardMasks(settings.excludeFolders, refused);
    rules.otherExclude = compileWildcardMasks(settings.otherExclude, refused);
    return rules;
}

bool FolderMaskRules::passes(bool isDir, const QString& fileName) const
{
    // Exclusion wins: a name that matches both an include and an exclude mask is hidden.
    if (isDir) {
        return (includeFolders.isEmpty() || matchesAnyWildcard(includeFolders, fileName))
               && !matchesAnyWildcard(excludeFolders, fileName);
    }
    return (includeFiles.isEmpty() || matchesAnyWildcard(includeFiles, fileName))
           && !matchesAnyWildcard(excludeFiles, fileName) && !matchesAnyWildcard(otherExclude, fileName);
}

FolderNameFilter FolderNameFilter::parse(const QString& text, QStringList* refused)
{
    FolderNameFilter filter;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("*") || trimmed == QLatin1String("*.*"))
        return filter;
    // Set whether or not a mask compiles, so a text whose masks are all refused hides every file
    // instead of none.
    filter.active = true;
    filter.patterns = compileWildcardMasks(trimmed.split(QLatin1Char(';')), refused);
    return filter;
}

bool FolderNameFilter::passes(const QString& fileName) const
{
    return !active || matchesAnyWildcard(patterns, fileName);
}

bool FolderRangeFilter::passes(const FolderDiffItem& row) const
{
    const qint64 size = std::max(row.size[Side::Left], row.size[Side::Right]);
    // Both bounds are inclusive: with minSize 100, a row of sizes 40 and 100 counts as 100 and
    // stays.
    if ((minSize > 0 && size < minSize) || (maxSize > 0 && size > maxSize))
        return false;
    if (!dateFrom.isValid() && !dateTo.isValid())
        return true;
    const qint64 time = row.modifiedMs[Side::Left] != kNoModifiedTime ? row.modifiedMs[Side::Left]
                                                                      : row.modifiedMs[Side::Right];
    // With no time on either side, a single valid date bound is enough to hide the row.
    if (time == kNoModifiedTime)
        return false;
    return !(dateFrom.isValid() && time < dateFrom.toMSecsSinceEpoch())
           && !(dateTo.isValid() && time > dateTo.toMSecsSinceEpoch());
}

bool dropRefusedMasks(FolderSessionSettings* settings, QStringList* refused)
{
    bool dropped = false;
    for (QStringList* list : {&settings->includeFiles, &settings->excludeFiles, &settings->includeFolders,
                              &settings->excludeFolders, &settings->otherExclude}) {
        // The test also records the reason, which is sound because remove_if calls it exactly once
        // per mask. Kept masks stay in their order.
        const auto bad = std::remove_if(list->begin(), list->end(), [refused](const QString& text) {
            const QString trimmed = text.trimmed();
            WildcardMask mask;
            QString error;
            if (trimmed.isEmpty() || WildcardMask::compile(trimmed, &mask, &error))
                return false;
            if (refused)
                refused->append(QStringLiteral("%1: %2").arg(trimmed, error));
            return true;
        });
        // Must come before the erase, which invalidates bad. The "or" carries a removal from an
        // earlier list through to the result.
        dropped = dropped || bad != list->end();
        list->erase(bad, list->end());
    }
    return dropped;
}
