/*
 * Fits the shared frame to startup items by giving it texts, a store and three overridden hooks.
 * Each hook splits stored values with startupEntryParts: shownValue and shownKey shape the listed
 * text, while holdsSecrets decides whether a save asks first. The compare itself still works on
 * the raw keys and values, so two different commands count as changed even if they are shown
 * alike.
 */
#include "system/StartupSnapshotWidget.h"

#include "core/Translate.h"
#include "system/engine/SecretText.h"
#include "system/engine/StartupSnapshot.h"

#include <algorithm>

namespace {

SnapshotToolTexts startupTexts()
{
    SnapshotToolTexts texts;
    texts.captions[Side::Left] = trText("Left (.sqstartup):");
    texts.captions[Side::Right] = trText("Right(.sqstartup):");
    texts.headers = QStringList{trText("Status"), trText("Item"), trText("Left"), trText("Right")};
    texts.intro = trText("Captures the autostart entries of the user ($XDG_CONFIG_HOME/autostart) and of the "
                         "system ($XDG_CONFIG_DIRS/autostart).");
    texts.liveLabel = trText("[Current startup]");
    texts.fixedLiveLabels = QStringList{QStringLiteral("[当前启动项]")};
    texts.loadFilter = trText("Startup snapshot (*.sqstartup)");
    texts.saveFilter = texts.loadFilter;
    texts.saveName = QStringLiteral("startup.sqstartup");
    texts.capturedOne = QT_TRANSLATE_NOOP("Ombrelayne", "Captured %1 item");
    texts.capturedMany = QT_TRANSLATE_NOOP("Ombrelayne", "Captured %1 items");
    texts.finishedOne = QT_TRANSLATE_NOOP("Ombrelayne", "Compare finished (%1 item)");
    texts.finishedMany = QT_TRANSLATE_NOOP("Ombrelayne", "Compare finished (%1 items)");
    texts.title = trText("Startup items compare");
    texts.keyColumnFitsContents = true;
    // Needed because holdsSecrets can return true here, which makes the frame show this warning.
    texts.secretsTitle = trText("Save startup snapshot");
    texts.secretsWarning = trText("Some startup commands hold passwords, tokens or keys, which the snapshot file "
                                  "holds in the clear. It is written so that only you can read it.");
    return texts;
}

} // namespace

StartupSnapshotWidget::StartupSnapshotWidget(QWidget* parent)
    : SnapshotCompareFrame(startupTexts(), std::make_unique<HeldSnapshots<StartupSnapshot>>(startupSnapshotFormat()),
                           parent)
{
}

QString StartupSnapshotWidget::shownValue(const QString&, const QString& value) const
{
    // A value without this prefix is listed unchanged. One with it whose shown command is "run"
    // gives "run" when enabled and "run (disabled)" otherwise, in English.
    if (!value.startsWith(QLatin1String("Exec=")))
        return value;
    const StartupEntryParts entry = startupEntryParts(value);
    const QString command = shownCommandLine(entry.command);
    return entry.enabled ? command : trText("%1 (disabled)").arg(command);
}

bool StartupSnapshotWidget::holdsSecrets(const SnapshotValues& values) const
{
    // A command counts as holding a secret when shownCommandLine alters it, so the warning and the
    // list follow one rule; a single such value is enough.
    return std::any_of(values.cbegin(), values.cend(), [](const QString& value) {
        const QString command = startupEntryParts(value).command;
        return shownCommandLine(command) != command;
    });
}

// The entry's name with its file, which tells two entries of one name apart; the file alone for
// an entry without a name.
QString StartupSnapshotWidget::shownKey(const SnapshotRow& row) const
{
    // Without a backslash prefixEnd is -1 and mid(0) keeps the whole key; "user\a.desktop" gives 4
    // and leaves "a.desktop".
    const qsizetype prefixEnd = row.key.indexOf(QLatin1Char('\\'));
    const QString file = row.key.mid(prefixEnd + 1);
    QString name = startupEntryParts(row.values[Side::Left]).name;
    if (name.isEmpty())
        name = startupEntryParts(row.values[Side::Right]).name;
    // The two-argument arg fills both places in one pass, so a "%2" inside the name stays as it
    // is.
    return name.isEmpty() ? file : QStringLiteral("%1 (%2)").arg(name, file);
}
