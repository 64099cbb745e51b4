/*
 * Turns lists of key sequences into display text; both label builders use keyNames and return the
 * bare text when the list is empty.
 */
#include "kit/ShortcutText.h"

#include "core/Translate.h"

#include <QStringList>

QString keyNames(const QList<QKeySequence>& keys)
{
    QStringList names;
    for (const QKeySequence& key : keys)
        names << key.toString(QKeySequence::NativeText);
    return names.join(QStringLiteral(", "));
}

QString withShortcuts(const QString& text, const QList<QKeySequence>& keys)
{
    if (keys.isEmpty())
        return text;
    return trText("%1 (%2)").arg(text, keyNames(keys));
}

QString menuTextNamingKeys(const QString& text, const QList<QKeySequence>& keys)
{
    // A QMenu puts what follows the tab in its shortcut column.
    return keys.isEmpty() ? text : text + QLatin1Char('\t') + keyNames(keys);
}
