/*
 * Scans a folder tree in the background and keeps the finished tree, from which shares and the CSV
 * text are computed on request. startScan lets the shown tree go and hands the work to scanRun;
 * the outcome comes back through takeOutcome, which keeps it unless it was cancelled and then
 * emits scanFinished. The choice to list files is stored with the result, so the CSV follows that
 * result and not a later setShowFiles.
 */
#include "disktools/engine/DiskUsageController.h"

#include "core/ByteSizeText.h"
#include "disktools/engine/CsvField.h"
#include "disktools/engine/DiskSize.h"

#include <QElapsedTimer>
#include <QStringList>

namespace {

#ifdef Q_OS_WIN
const char kLineEnd[] = "\r\n";
#else
const char kLineEnd[] = "\n";
#endif

// What a scan hands back.
struct ScanOutcome {
    FolderInfo root;
    QString rootPath;
    qint64 elapsedMs = 0;
    bool cancelled = false;
};

// One CSV line of the six fields; the name is indented one space per level.
QString csvLine(int level, const QString& name, const QString& size, const QString& share, const QString& files,
                const QString& folders, const QString& path)
{
    // The indent is added after withoutFormulaStart, so that function sees the start of the name
    // itself and not the spaces.
    const QStringList fields{QString(level, QLatin1Char(' ')) + withoutFormulaStart(name), size, share, files, folders,
                             withoutFormulaStart(path)};
    QStringList quoted;
    for (const QString& field : fields)
        quoted << quoteCsvField(field);
    return quoted.join(QLatin1Char(',')) + QLatin1String(kLineEnd);
}

// A folder and everything below it as CSV lines, depth first, in the order of the tree.
void writeCsvRows(const FolderInfo& node, const QString& name, int level, qint64 rootTotal, bool withFiles,
                  QString* out)
{
    // The root is the whole, also when it is empty.
    const double share = level == 0 ? 100.0 : sharePercentOf(node.totalSize, rootTotal);
    *out += csvLine(level, name, formatDiskSize(node.totalSize), formatSharePercent(share),
                    QString::number(node.fileCount), QString::number(node.folderCount), node.path);
    // rootTotal goes down unchanged, so a share is of the whole scan and not of the parent: 50
    // bytes in a folder of 100 under a root of 200 give 25.0%.
    for (const FolderInfo& child : node.children)
        writeCsvRows(child, child.name, level + 1, rootTotal, withFiles, out);
    if (!withFiles)
        return;
    // A folder's own files follow the rows of all its subfolders; their counts and path stay
    // empty, which keeps six fields in the line.
    for (const FolderFileEntry& file : node.files)
        *out += csvLine(level + 1, file.name, formatDiskSize(file.size),
                        formatSharePercent(sharePercentOf(file.size, rootTotal)), {}, {}, {});
}

} // namespace

DiskUsageController::DiskUsageController(QObject* parent)
    : QObject(parent)
{
}

DiskUsageController::~DiskUsageController() = default;

void DiskUsageController::startScan(const QString& path, int maxDepth)
{
    shownRoot.reset();
    // The scanning function works on copies of its arguments and does not touch the controller, as
    // it runs beside it; members change in the second function.
    scanRun.start(
        this,
        [path, maxDepth](const CancelFlag& cancel) {
            QElapsedTimer clock;
            clock.start();
            ScanOutcome outcome;
            outcome.root = scanFolderInfo(path, 0, maxDepth, &cancel);
            outcome.rootPath = path;
            outcome.elapsedMs = clock.elapsed();
            // Read after the scan has returned, so that a tree cut short by the flag is not taken
            // for a whole one.
            outcome.cancelled = cancel.load();
            return outcome;
        },
        [this](ScanOutcome outcome) {
            takeOutcome(std::move(outcome.root), outcome.rootPath, outcome.elapsedMs, outcome.cancelled);
        });
}

void DiskUsageController::cancelScan()
{
    scanRun.requestCancel();
}

void DiskUsageController::takeOutcome(FolderInfo root, const QString& rootPath, qint64 elapsedMs, bool cancelled)
{
    // After a cancelled scan root() stays null, since startScan has already let the former result
    // go.
    if (!cancelled) {
        shownWithFiles = showFiles;
        shownRoot = std::make_shared<const FolderInfo>(std::move(root));
        shownRootPath = rootPath;
    }
    emit scanFinished(elapsedMs, cancelled);
}

double DiskUsageController::shareOfWhole(qint64 size) const
{
    return shownRoot ? sharePercentOf(size, shownRoot->totalSize) : 0.0;
}

QString DiskUsageController::csvText() const
{
    if (!shownRoot)
        return QString();
    QString csv = QStringLiteral("name,size,percent,files,folders,path") + QLatin1String(kLineEnd);
    const QString rootName = shownRoot->name.isEmpty() ? shownRootPath : shownRoot->name;
    writeCsvRows(*shownRoot, rootName, 0, shownRoot->totalSize, shownWithFiles, &csv);
    return csv;
}
