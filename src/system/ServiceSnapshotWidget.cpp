/*
 * Sets up the services compare by handing its texts and a store of service snapshots to the shared
 * frame, which drives the capturing, loading, saving and comparing. No display or secrets hook is
 * overridden, so keys and values are listed as they are and a save asks nothing about secrets.
 */
#include "system/ServiceSnapshotWidget.h"

#include "core/Translate.h"
#include "system/engine/ServiceSnapshot.h"

namespace {

SnapshotToolTexts serviceTexts()
{
    SnapshotToolTexts texts;
    texts.captions[Side::Left] = trText("Left (.sqsvc):");
    texts.captions[Side::Right] = trText("Right(.sqsvc):");
    texts.placeholders[Side::Left] = trText("[Current system services]");
    texts.placeholders[Side::Right] = texts.placeholders[Side::Left];
    texts.headers = QStringList{trText("Status"), trText("Service name"), trText("Left"), trText("Right")};
    texts.intro = trText("Capture or load service snapshots (systemd units, read with systemctl), then compare.");
    texts.liveLabel = trText("[Current services]");
    texts.fixedLiveLabels = QStringList{QStringLiteral("[当前服务]"), QStringLiteral("[当前系统服务]")};
    texts.loadFilter = trText("Service snapshot (*.sqsvc);;All files (*.*)");
    texts.saveFilter = trText("Service snapshot (*.sqsvc)");
    texts.saveName = QStringLiteral("services.sqsvc");
    // Only marked for translation here; the source text is kept, because which of the pair applies
    // depends on a count known later.
    texts.capturedOne = QT_TRANSLATE_NOOP("Ombrelayne", "Captured %1 service");
    texts.capturedMany = QT_TRANSLATE_NOOP("Ombrelayne", "Captured %1 services");
    texts.finishedOne = QT_TRANSLATE_NOOP("Ombrelayne", "Services compare finished (%1 item)");
    texts.finishedMany = QT_TRANSLATE_NOOP("Ombrelayne", "Services compare finished (%1 items)");
    texts.title = trText("Services compare");
    return texts;
}

} // namespace

ServiceSnapshotWidget::ServiceSnapshotWidget(QWidget* parent)
    : SnapshotCompareFrame(serviceTexts(), std::make_unique<HeldSnapshots<ServiceSnapshot>>(serviceSnapshotFormat()),
                           parent)
{
}
