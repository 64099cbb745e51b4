/*
 * Fits the shared snapshot compare frame to environment variables. The constructor hands the frame
 * its texts and a store with one environment snapshot per side, which does the capturing, loading
 * and saving. The two overrides decide how a value is displayed and whether a snapshot counts as
 * holding secrets.
 */
#include "system/EnvSnapshotWidget.h"

#include "core/Translate.h"
#include "system/engine/EnvSnapshot.h"
#include "system/engine/SecretText.h"


namespace {

SnapshotToolTexts envTexts()
{
    SnapshotToolTexts texts;
    texts.captions[Side::Left] = trText("Left (.sqenv or current environment):");
    texts.captions[Side::Right] = trText("Right (.sqenv or current environment):");
    texts.placeholders[Side::Left] = trText("Leave empty for current process environment");
    texts.headers = QStringList{trText("Status"), trText("Variable"), trText("Left"), trText("Right")};
    texts.intro = trText("Capture or load both sides, then click Compare.");
    texts.liveLabel = trText("[Current environment]");
    // Not passed through trText, so this label stays the same whatever language the interface
    // uses.
    texts.fixedLiveLabels = QStringList{QStringLiteral("[当前环境]")};
    texts.loadFilter = trText("Environment snapshot (*.sqenv);;All files (*.*)");
    texts.saveFilter = trText("Environment snapshot (*.sqenv)");
    texts.saveName = QStringLiteral("environment.sqenv");
    // QT_TRANSLATE_NOOP only marks these four literals for extraction and leaves them
    // untranslated, so the lookup must happen where they are used, once the count for %1 is known.
    texts.capturedOne = QT_TRANSLATE_NOOP("Ombrelayne", "Captured %1 variable");
    texts.capturedMany = QT_TRANSLATE_NOOP("Ombrelayne", "Captured %1 variables");
    texts.finishedOne = QT_TRANSLATE_NOOP("Ombrelayne", "Compare finished (%1 item)");
    texts.finishedMany = QT_TRANSLATE_NOOP("Ombrelayne", "Compare finished (%1 items)");
    texts.title = trText("Environment variables compare");
    texts.compareButtonInRow = true;
    texts.keyColumnFitsContents = true;
    texts.secretsTitle = trText("Save environment snapshot");
    texts.secretsWarning = trText("The snapshot file holds the value of every variable in the clear, passwords and "
                                  "tokens included. It is written so that only you can read it.");
    return texts;
}

} // namespace

EnvSnapshotWidget::EnvSnapshotWidget(QWidget* parent)
    : SnapshotCompareFrame(envTexts(), std::make_unique<HeldSnapshots<EnvSnapshot>>(envSnapshotFormat()), parent)
{
}

// Affects display only: two rows may show the same text and still differ, since hidden values are
// compared too.
QString EnvSnapshotWidget::shownValue(const QString& key, const QString& value) const
{
    return shownValueOf(key, value);
}

// Any variable may hold what its name does not tell: the file holds every value as it is.
bool EnvSnapshotWidget::holdsSecrets(const SnapshotValues&) const
{
    return true;
}
