#include "app/TabSession.h"

#include "content/BinaryCompareWidget.h"
#include "content/ImageCompareWidget.h"
#include "content/Mp3CompareWidget.h"
#include "content/TableCompareWidget.h"
#include "content/VersionCompareWidget.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldertools/ArchiveBrowseWidget.h"
#include "foldertools/ArchiveCompareWidget.h"
#include "foldertools/ChecksumWidget.h"
#include "foldertools/DiskUsageWidget.h"
#include "foldertools/DropLineEdit.h"
#include "foldertools/DuplicateFinderWidget.h"
#include "foldertools/FolderMergeWidget.h"
#include "foldertools/FolderSnapshotWidget.h"
#include "foldertools/FolderSyncWidget.h"
#include "foldertools/GitCompareWidget.h"
#include "foldertools/SftpCompareWidget.h"
#include "session/OptionsJson.h"
#include "session/SessionTypes.h"
#include "system/EnvSnapshotWidget.h"
#include "system/RegistryCompareWidget.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/StartupSnapshotWidget.h"
#include "text/TextCompareWidget.h"
#include "text/ThreeWayMergeWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace {

const char kTypeProperty[] = "sq_session_type";
const char kLeftProperty[] = "sq_left";
const char kRightProperty[] = "sq_right";
const char kBaseProperty[] = "sq_base";

QString trimmedText(const QLineEdit* edit)
{
    return edit ? edit->text().trimmed() : QString();
}

SessionCapture captureFromProperties(const QWidget* tab)
{
    SessionCapture capture;
    capture.leftPath = tab->property(kLeftProperty).toString();
    capture.rightPath = tab->property(kRightProperty).toString();
    capture.basePath = tab->property(kBaseProperty).toString();
    return capture;
}

// A tool whose session is its left and right path fields.
template <typename Tool>
SessionCapture twoPaths(const Tool* tool)
{
    return captureTwoPathEdits(tool->leftPathEdit, tool->rightPathEdit);
}

// A three-way tool: its base field besides the two sides.
template <typename Tool>
SessionCapture threePaths(const Tool* tool)
{
    SessionCapture capture = twoPaths(tool);
    capture.basePath = trimmedText(tool->basePathEdit);
    return capture;
}

// A tool of one path field, which the session records as its left path.
template <typename Tool, QLineEdit* Tool::*field>
SessionCapture onePath(const Tool* tool)
{
    SessionCapture capture;
    capture.leftPath = trimmedText(tool->*field);
    return capture;
}

SessionCapture textCompare(const TextCompareWidget* tool)
{
    SessionCapture capture = twoPaths(tool);
    capture.options = textSessionSettingsToJson(tool->sessionSettings());
    return capture;
}

// The archive compare records its mode ("manifest" or "full") where other tools keep a base.
SessionCapture archiveCompare(const ArchiveCompareWidget* tool)
{
    SessionCapture capture = twoPaths(tool);
    if (tool->modeCombo)
        capture.basePath = tool->modeCombo->currentData().toString();
    return capture;
}

// Reads the session of a tool of class Tool; false for a widget of another class.
template <typename Tool, SessionCapture (*read)(const Tool*) = twoPaths<Tool>>
bool captureWith(QWidget* widget, SessionCapture* capture)
{
    const auto* tool = qobject_cast<const Tool*>(widget);
    if (!tool)
        return false;
    *capture = read(tool);
    return true;
}

// The tool classes a session can be read from, in the order they are tested (a subclass counts
// as its base). The single-file editor is not among them: its tab is known by its property alone.
struct ToolCapture {
    const char* type;
    bool (*capture)(QWidget* widget, SessionCapture* capture);
};
const ToolCapture kToolCaptures[] = {
    {SessionType::Text, captureWith<TextCompareWidget, textCompare>},
    {SessionType::Binary, captureWith<BinaryCompareWidget>},
    {SessionType::Table, captureWith<TableCompareWidget>},
    {SessionType::Image, captureWith<ImageCompareWidget>},
    {SessionType::Folder, captureWith<FolderCompareWidget, captureFolderCompare>},
    {SessionType::Sync, captureWith<FolderSyncWidget>},
    {SessionType::Merge, captureWith<ThreeWayMergeWidget, threePaths<ThreeWayMergeWidget>>},
    {SessionType::FolderMerge, captureWith<FolderMergeWidget, threePaths<FolderMergeWidget>>},
    {SessionType::Registry, captureWith<RegistryCompareWidget>},
    {SessionType::Version, captureWith<VersionCompareWidget>},
    {SessionType::Mp3, captureWith<Mp3CompareWidget>},
    {SessionType::Checksum, captureWith<ChecksumWidget>},
    {SessionType::Archive, captureWith<ArchiveCompareWidget, archiveCompare>},
    {SessionType::ArchiveBrowse,
     captureWith<ArchiveBrowseWidget, onePath<ArchiveBrowseWidget, &ArchiveBrowseWidget::archivePathEdit>>},
    {SessionType::Git, captureWith<GitCompareWidget, captureGitCompare>},
    {SessionType::Duplicate,
     captureWith<DuplicateFinderWidget, onePath<DuplicateFinderWidget, &DuplicateFinderWidget::folderEdit>>},
    {SessionType::Snapshot, captureWith<FolderSnapshotWidget>},
    {SessionType::Env, captureWith<EnvSnapshotWidget>},
    {SessionType::Service, captureWith<ServiceSnapshotWidget>},
    {SessionType::Startup, captureWith<StartupSnapshotWidget>},
    {SessionType::DiskUsage, captureWith<DiskUsageWidget, onePath<DiskUsageWidget, &DiskUsageWidget::folderEdit>>},
    {SessionType::Sftp, captureWith<SftpCompareWidget, captureSftpCompare>},
};

} // namespace

void setTabSessionProperties(QWidget* tab, const QString& type, const QString& left, const QString& right,
                             const QString& base)
{
    if (!tab)
        return;
    tab->setProperty(kTypeProperty, type);
    tab->setProperty(kLeftProperty, left);
    tab->setProperty(kRightProperty, right);
    tab->setProperty(kBaseProperty, base);
}

SessionCapture captureTwoPathEdits(const QLineEdit* left, const QLineEdit* right)
{
    SessionCapture capture;
    capture.leftPath = trimmedText(left);
    capture.rightPath = trimmedText(right);
    return capture;
}

SessionCapture captureFolderCompare(const FolderCompareWidget* tool)
{
    if (!tool)
        return SessionCapture();
    SessionCapture capture = captureTwoPathEdits(tool->leftPathEdit, tool->rightPathEdit);
    capture.options = folderSessionSettingsToJson(tool->sessionSettings(), tool->excludedNameSet().values(),
                                                  tool->ignoredNameSet().values());
    return capture;
}

SessionCapture captureGitCompare(const GitCompareWidget* tool)
{
    SessionCapture capture;
    if (!tool)
        return capture;
    capture.leftPath = trimmedText(tool->repoPathEdit);
    if (tool->modeCombo && tool->leftRefEdit && tool->rightRefEdit) {
        // The working-tree mode always compares HEAD with the working tree, whatever the ref
        // fields hold.
        const bool refsMode = tool->modeCombo->currentData().toString() == QLatin1String("refs");
        const QString left = refsMode ? trimmedText(tool->leftRefEdit) : QStringLiteral("HEAD");
        const QString right = refsMode ? trimmedText(tool->rightRefEdit) : QStringLiteral("WORKTREE");
        capture.rightPath = left + QLatin1Char('|') + right;
    }
    return capture;
}

SessionCapture captureSftpCompare(const SftpCompareWidget* tool)
{
    SessionCapture capture;
    if (!tool)
        return capture;
    capture.leftPath = trimmedText(tool->localDirEdit);
    if (tool->hostEdit && tool->userEdit && tool->remoteDirEdit)
        capture.rightPath = QStringLiteral("%1@%2:%3")
                                .arg(trimmedText(tool->userEdit), trimmedText(tool->hostEdit),
                                     trimmedText(tool->remoteDirEdit));
    return capture;
}

bool captureTabSession(QWidget* tab, const QString& name, SessionTabEntry* out)
{
    if (!tab || !out)
        return false;
    out->name = name;
    out->type = tab->property(kTypeProperty).toString();

    SessionCapture capture;
    const char* classType = nullptr;
    for (const ToolCapture& tool : kToolCaptures) {
        if (tool.capture(tab, &capture)) {
            classType = tool.type;
            break;
        }
    }
    if (out->type.isEmpty()) {
        if (!classType)
            return false;
        out->type = QLatin1String(classType);
    }
    // The live fields win; a tool showing no path at all (also a tab of no known class) falls back
    // to its latest recorded run.
    const bool showsNoPath = capture.leftPath.isEmpty() && capture.rightPath.isEmpty() && capture.basePath.isEmpty();
    const SessionCapture paths = showsNoPath ? captureFromProperties(tab) : capture;
    out->leftPath = paths.leftPath;
    out->rightPath = paths.rightPath;
    out->basePath = paths.basePath;
    if (!capture.options.isEmpty())
        out->options = capture.options;
    return true;
}
