// The command line, the window's own or a second start's, read on the raw argument list: a mode
// from the flags, the two-step left and right sides of the file manager's verbs, a report target,
// and then a session file, a compare of two paths or a tool for one path.

#include "app/PallatornCompare.h"

#include "app/ArgumentPath.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/ToolTab.h"
#include "session/SessionTabEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStatusBar>

#include <utility>

namespace {

// How long the status bar shows that a verb's pair was opened.
constexpr int kCompareOpenedMessageMs = 3000;

const QHash<QString, QString>& modeFlags()
{
    static const QHash<QString, QString> flags{
        {QStringLiteral("--diff"), QStringLiteral("text")},
        {QStringLiteral("--folder"), QStringLiteral("folder")},
        {QStringLiteral("--sync"), QStringLiteral("sync")},
        {QStringLiteral("--binary"), QStringLiteral("binary")},
        {QStringLiteral("--table"), QStringLiteral("table")},
        {QStringLiteral("--image"), QStringLiteral("image")},
        {QStringLiteral("--registry"), QStringLiteral("registry")},
        {QStringLiteral("--version-compare"), QStringLiteral("version")},
        {QStringLiteral("--git"), QStringLiteral("git")},
        {QStringLiteral("--archive"), QStringLiteral("archive")},
        {QStringLiteral("--checksum"), QStringLiteral("checksum")},
        {QStringLiteral("--duplicate"), QStringLiteral("duplicate")},
        {QStringLiteral("--snapshot"), QStringLiteral("snapshot")},
        {QStringLiteral("--diskusage"), QStringLiteral("diskusage")},
        {QStringLiteral("--browse"), QStringLiteral("archivebrowse")},
    };
    return flags;
}

QString absolute(const QString& path)
{
    return argumentPath(path, QDir::current());
}

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

// A registry key is named by the part after its last backslash.
QString keyName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

void PallatornCompare::handleArguments(const QStringList& arguments)
{
    QString mode = QStringLiteral("auto");
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--as-left") && hasValue) {
            setPendingLeft(absolute(arguments.at(++i)));
        } else if (argument == QLatin1String("--as-right") && hasValue) {
            setPendingRight(absolute(arguments.at(++i)));
        } else if (argument == QLatin1String("--report") && hasValue) {
            // Made absolute at once: the file is written when the compare ends, wherever the
            // process's working folder is by then.
            reportPath = absolute(arguments.at(++i));
        } else if ((argument == QLatin1String("--lang") || argument == QLatin1String("--theme")) && hasValue) {
            ++i;
        } else if (modeFlags().contains(argument)) {
            mode = modeFlags().value(argument);
        } else if (!argument.startsWith(QLatin1Char('-'))) {
            positional << argument;
        }
    }

    for (const QString& path : std::as_const(positional)) {
        if (path.endsWith(QLatin1String(".sqsession"), Qt::CaseInsensitive)) {
            openSessionFile(absolute(path));
            reportPath.clear();
            return;
        }
    }
    if (positional.size() >= 2) {
        openCompare(mode, absolute(positional.at(0)), absolute(positional.at(1)));
        pendingLeftPath.clear();
        pendingLeftIsDir = false;
    } else if (positional.size() == 1) {
        openForOnePath(mode, absolute(positional.at(0)));
    }
    // A report belongs to the one compare it came with; none was opened for it here.
    reportPath.clear();
}

void PallatornCompare::openForOnePath(const QString& mode, const QString& path)
{
    const QFileInfo info(path);
    if (mode == QLatin1String("git")) {
        openCompare(mode, path, QString());
    } else if (mode == QLatin1String("checksum")) {
        QWidget* tool = openToolTab("checksum", fileNameOf(path));
        registerTab(tool, mode);
        fillAndStartTool(tool, {QString(), mode, path, QString(), QString(), {}, {}});
    } else if (mode == QLatin1String("duplicate") && info.isDir()) {
        openSessionRecord({trText("Duplicates: %1").arg(folderNameOf(path)), mode, path, {}, {}, {}, {}});
    } else if (mode == QLatin1String("diskusage") && info.isDir()) {
        openSessionRecord({trText("Disk usage: %1").arg(folderNameOf(path)), mode, path, {}, {}, {}, {}});
    } else if (mode == QLatin1String("archivebrowse") && info.isFile()) {
        openSessionRecord({trText("Browse: %1").arg(fileNameOf(path)), mode, path, {}, {}, {}, {}});
    } else {
        setPendingLeft(path);
    }
}

void PallatornCompare::setPendingLeft(const QString& path)
{
    pendingLeftPath = path;
    pendingLeftIsDir = isFolder(path);
    if (path.isEmpty())
        return;
    statusBar()->showMessage(
        (pendingLeftIsDir ? trText("Left folder selected: %1 — right-click another item and choose Ombrelayne: "
                                   "set as right side")
                          : trText("Left file selected: %1 — right-click another item and choose Ombrelayne: "
                                   "set as right side"))
            .arg(path));
}

void PallatornCompare::setPendingRight(const QString& path)
{
    if (pendingLeftPath.isEmpty()) {
        setPendingLeft(path);
        return;
    }
    const QString mode =
        pendingLeftIsDir && isFolder(path) ? QStringLiteral("folder") : QStringLiteral("text");
    openCompare(mode, pendingLeftPath, path);
    pendingLeftPath.clear();
    pendingLeftIsDir = false;
    statusBar()->showMessage(trText("Compare opened"), kCompareOpenedMessageMs);
}

void PallatornCompare::openCompare(const QString& mode, const QString& left, const QString& right)
{
    const QString type = mode == QLatin1String("diff") ? QStringLiteral("text") : mode;
    const SessionTabEntry record{QString(), type, left, right, QString(), {}, {}};
    // A report target is spent on the first compare that can write one.
    const auto takeReport = [this](QWidget* tool) {
        if (reportPath.isEmpty())
            return;
        const QString target = std::exchange(reportPath, QString());
        toolTabOf(tool)->writeReportWhenDone(this, target, [this, target](bool written, const QString& reason) {
            if (!written)
                statusBar()->showMessage(trText("Cannot write file: %1").arg(target)
                                         + QStringLiteral(" (%1)").arg(reason));
        });
    };

    if (type == QLatin1String("text")) {
        QWidget* tool = openToolTab("text", filePairName(left, right));
        registerTab(tool, type);
        takeReport(tool);
        fillAndStartTool(tool, record);
    } else if (mode == QLatin1String("folder")) {
        QWidget* tool = openToolTab(
            "folder", QStringLiteral("%1 <-> %2").arg(folderNameOf(left), folderNameOf(right)));
        setTabSessionProperties(tool, mode, left, right, QString());
        takeReport(tool);
        fillAndStartTool(tool, record);
    } else if (mode == QLatin1String("sync")) {
        QWidget* tool =
            openToolTab("sync", trText("Sync %1 <-> %2").arg(folderNameOf(left), folderNameOf(right)));
        registerTab(tool, mode);
        fillAndStartTool(tool, record);
    } else if (mode == QLatin1String("registry") || mode == QLatin1String("version")) {
        const bool registry = mode == QLatin1String("registry");
        const QString title = registry ? QStringLiteral("%1 <-> %2").arg(keyName(left), keyName(right))
                                       : filePairName(left, right);
        QWidget* tool = openToolTab(registry ? "registry" : "version", title);
        fillAndStartTool(tool, record);
        addSessionHistory(mode, title, left, right, QString(), nullptr);
    } else if (mode == QLatin1String("git")) {
        QWidget* tool = openToolTab("git", QStringLiteral("Git: %1").arg(folderNameOf(left)));
        registerTab(tool, mode);
        // A file stands for the repository it is in.
        const QFileInfo info(left);
        if (info.isDir() || info.isFile())
            fillAndStartTool(tool, pathsEntry(QString(), info.isDir() ? left : info.absolutePath(), right));
    } else if (mode == QLatin1String("binary") || mode == QLatin1String("table") || mode == QLatin1String("image")
               || mode == QLatin1String("archive") || mode == QLatin1String("checksum")) {
        QWidget* tool = openToolTab(toolKindOf(mode)->keyword, filePairName(left, right));
        registerTab(tool, mode);
        fillAndStartTool(tool, record);
    } else {
        openCompare(isFolder(left) && isFolder(right) ? QStringLiteral("folder") : QStringLiteral("text"), left,
                    right);
    }
}
