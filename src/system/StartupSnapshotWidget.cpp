#include "system/StartupSnapshotWidget.h"

#include "core/Translate.h"
#include "system/StartupSnapshot.h"

namespace {

SnapshotToolTexts startupTexts()
{
    SnapshotToolTexts texts;
    texts.leftCaption = trText("Left (.sqstartup):");
    texts.rightCaption = trText("Right(.sqstartup):");
    texts.headers = QStringList{trText("Status"), trText("Item"), trText("Left"), trText("Right")};
    texts.intro = trText("Captures the autostart entries of the user ($XDG_CONFIG_HOME/autostart) and of the "
                         "system ($XDG_CONFIG_DIRS/autostart).");
    texts.liveLabel = trText("[Current startup]");
    texts.fixedLiveLabels = QStringList{QStringLiteral("[当前启动项]")};
    texts.loadFilter = trText("Startup snapshot (*.sqstartup)");
    texts.saveFilter = texts.loadFilter;
    texts.saveName = QStringLiteral("startup.sqstartup");
    texts.capturedCount = trText("Captured %1 item(s)");
    texts.finished = trText("Compare finished (%1 item(s))");
    texts.title = trText("Startup items compare");
    return texts;
}

} // namespace

StartupSnapshotWidget::StartupSnapshotWidget(QWidget* parent)
    : SnapshotCompareFrame(startupTexts(), std::make_unique<HeldSnapshots<StartupSnapshot>>(startupSnapshotFormat()),
                           parent)
{
}
