/*
 * Turns wildcard mask pairs into regular expressions and uses them to re-key the right listing so
 * that differently named entries share a key with their left partners. The left map is only read;
 * the right map, the set of row names and the displaced list change together. Overrides run in
 * order on the same maps, so a later one matches the keys that earlier ones left.
 */
#include "folder/AlignOverride.h"

#include <algorithm>

QRegularExpression alignMaskToRegex(const QString& mask)
{
    // Escaping comes first so that only the mask's own wildcards become operators: "a*.txt" is
    // escaped to "a\*\.txt" and ends as "^a.*\.txt$", its dot still literal.
    QString pattern = QRegularExpression::escape(mask);
    pattern.replace(QLatin1String("\\*"), QLatin1String(".*"));
    pattern.replace(QLatin1String("\\?"), QLatin1String("."));
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'),
                              QRegularExpression::CaseInsensitiveOption);
}

CompiledAlignOverrides::CompiledAlignOverrides(const QList<AlignOverride>& overrides)
{
    for (const AlignOverride& override : overrides)
        pairs.append({alignMaskToRegex(override.mask[Side::Left]), alignMaskToRegex(override.mask[Side::Right])});
}

static QStringList matchingNames(const QMap<QString, ListedEntry>& side,
                                 const QRegularExpression& expression)
{
    QStringList found;
    for (auto it = side.keyBegin(); it != side.keyEnd(); ++it) {
        if (expression.match(*it).hasMatch())
            found.append(*it);
    }
    // Names that differ only in case compare equal here; the stable sort keeps them in map order,
    // so the pairing by index is repeatable.
    std::stable_sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return found;
}

void applyAlignOverrides(QMap<QString, ListedEntry>& left, QMap<QString, ListedEntry>& right,
                         QSet<QString>& names, const QList<AlignOverride>& overrides,
                         QList<ListedEntry>& displaced)
{
    if (!overrides.isEmpty())
        applyAlignOverrides(left, right, names, CompiledAlignOverrides(overrides), displaced);
}

void applyAlignOverrides(QMap<QString, ListedEntry>& left, QMap<QString, ListedEntry>& right,
                         QSet<QString>& names, const CompiledAlignOverrides& overrides,
                         QList<ListedEntry>& displaced)
{
    // Held back until every override has run, since a later pair may still free or take an entry's
    // own name.
    QList<ListedEntry> pushedOut;
    for (const auto& [leftExpression, rightExpression] : overrides.pairs) {
        const QStringList leftNames = matchingNames(left, leftExpression);
        const QStringList rightNames = matchingNames(right, rightExpression);
        // Names beyond the shorter list stay unpaired: three on the left and two on the right give
        // two pairs.
        const int count = int(std::min(leftNames.size(), rightNames.size()));
        for (int i = 0; i < count; ++i) {
            const QString& leftName = leftNames.at(i);
            const QString& rightName = rightNames.at(i);
            if (leftName == rightName || !right.contains(rightName))
                continue;
            // Must precede the insert below, which overwrites whatever the right map holds under
            // this key.
            const auto taken = right.constFind(leftName);
            if (taken != right.constEnd())
                pushedOut.append(taken.value());
            right.insert(leftName, right.take(rightName));
            names.insert(leftName);
            // The right side has just given this name up, so only the left can still need its row.
            if (!left.contains(rightName))
                names.remove(rightName);
        }
    }
    // A displaced entry returns under its own name when nothing else holds that name on its
    // side; otherwise it is reported beside the row that took its name.
    for (ListedEntry& entry : pushedOut) {
        if (!right.contains(entry.name)) {
            names.insert(entry.name);
            right.insert(entry.name, std::move(entry));
        } else {
            displaced.append(std::move(entry));
        }
    }
}
