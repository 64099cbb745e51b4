/*
 * Forces a settings store's pending changes to disk and turns a failure into a translated sentence
 * naming the file.
 */
#include "core/SettingsWrite.h"

#include "core/Translate.h"

#include <QDir>
#include <QSettings>

bool commitSettings(QSettings& store, QString* error)
{
    // status() tells how the write went only after sync().
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    if (error) {
        const QString file = QDir::toNativeSeparators(store.fileName());
        *error = store.status() == QSettings::FormatError
            ? trText("The settings were not saved: %1 is damaged.").arg(file)
            : trText("The settings were not saved: %1 cannot be written.").arg(file);
    }
    return false;
}
