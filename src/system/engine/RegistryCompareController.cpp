/*
 * Runs a compare in the background, keeps its outcome and derives the tree, counts, details and
 * export from it. startCompare hands the worker to the background run, whose result comes back
 * through takeResult, which stores it and then signals. Keys refer to their values by position in
 * the value list, so the two lists are replaced together. A listed tree in turn refers to keys by
 * position and depends on the filter, so it has to be built again after a new result or a filter
 * change.
 */
#include "system/engine/RegistryCompareController.h"

#include "core/CountText.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "system/engine/RegistryDataText.h"
#include "system/engine/RegistryPaths.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

// An export is written in pieces of about this size, so that a huge result never sits in memory
// twice as text.
constexpr qsizetype kExportChunkChars = 1 << 20;

QString keyPathText(const QString& path)
{
    return path.isEmpty() ? trText("(root)") : path;
}

// A side's part of the tab title: a snapshot's file name, else the key's last name.
QString sideTitle(const QString& text)
{
    if (isRegistrySnapshotPath(text))
        return QFileInfo(text).fileName();
    // Without a backslash lastIndexOf gives -1, so the text is taken from 0, whole:
    // "HKCU\Software\Foo" gives "Foo" and "HKCU" stays "HKCU".
    return text.mid(text.lastIndexOf(QLatin1Char('\\')) + 1);
}

// The node of `path` in `tree`, made with the nodes of its parents when missing.
int nodeFor(const QString& path, RegistryListedTree* tree, QHash<QString, int>* nodeOfPath)
{
    QList<RegistryTreeNode>& nodes = tree->nodes;
    if (const auto found = nodeOfPath->constFind(path); found != nodeOfPath->cend())
        return *found;
    // Keys come parents first: most paths need only their last name added below a known parent.
    if (const qsizetype cut = path.lastIndexOf(QLatin1Char('\\')); cut > 0 && cut + 1 < path.size()) {
        const QString parentPath = path.left(cut);
        const auto known = nodeOfPath->constFind(parentPath);
        // A path with empty pieces is indexed under its own spelling but leads to a node whose
        // path has none. Such a parent fails this test, and the subkey takes the piece-by-piece
        // route below, which keeps node paths uniform.
        if (known != nodeOfPath->cend() && nodes.at(*known).path == parentPath) {
            const int node = int(nodes.size());
            nodes.append({path.mid(cut + 1), path, -1, {}});
            // The parent is linked before the insert below, which may rehash the index and leave
            // `known` dangling.
            nodes[*known].children.append(node);
            nodeOfPath->insert(path, node);
            return node;
        }
    }
    int parent = -1;
    QString partial;
    const QStringList pieces = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        // The starting key itself ("(root)"), a top-level row of its own.
        nodes.append({trText("(root)"), path, -1, {}});
        nodeOfPath->insert(path, int(nodes.size()) - 1);
        return int(nodes.size()) - 1;
    }
    // Walks down from the top and adds what is missing. With only "A" known, "A\B\C" finds "A",
    // then makes "A\B" as its child and "A\B\C" as the child of that.
    for (const QString& piece : pieces) {
        partial = partial.isEmpty() ? piece : partial + QLatin1Char('\\') + piece;
        auto found = nodeOfPath->constFind(partial);
        int node = found == nodeOfPath->cend() ? -1 : *found;
        if (node < 0) {
            node = int(nodes.size());
            nodes.append({piece, partial, -1, {}});
            nodeOfPath->insert(partial, node);
            if (parent >= 0)
                nodes[parent].children.append(node);
        }
        parent = node;
    }
    // A path with empty pieces ("a\\\\b") ends at the node of its pieces.
    nodeOfPath->insert(path, parent);
    return parent;
}

} // namespace

RegistryCompareController::RegistryCompareController(QObject* parent)
    : QObject(parent)
{
}

RegistryCompareController::~RegistryCompareController() = default;

QString RegistryCompareController::startCompare(const PerSide<QString>& sides)
{
    const QString left = sides[Side::Left];
    const QString right = sides[Side::Right];
    if (left.isEmpty() || right.isEmpty())
        return trText("Enter both paths (registry path or .hiv snapshot file)");
    // The worker gets its own copies of the texts, since it may still run after `sides` is gone.
    // The result is moved along because its hive handles cannot be copied.
    compareRun.start(
        this, [left, right](const CancelFlag& cancel) { return registryCompareWorker(left, right, &cancel); },
        [this](RegistryCompareResult result) { takeResult(std::move(result)); });
    return trText("Reading and comparing…");
}

void RegistryCompareController::requestCancel()
{
    // The worker looks at the flag until both trees are read. A cancel that comes later leaves it
    // to finish, and it then reports success.
    compareRun.requestCancel();
}

void RegistryCompareController::takeResult(RegistryCompareResult result)
{
    // Taken before the outcome is looked at, so a failed run also replaces the hives of the
    // previous one, which close here.
    hives = std::move(result.hives);
    if (!result.ok) {
        resultKeys.clear();
        resultValues.clear();
        emit compareFinished(false, result.error, result.notice);
        return;
    }
    resultKeys = std::move(result.keys);
    resultValues = std::move(result.values);
    // The order must follow the fields of RegistryCounts: same, different, left only, right only.
    resultCounts = {result.sameCount, result.differentCount, result.leftOnlyCount, result.rightOnlyCount};
    emit compareFinished(true, countsText(), result.notice);
}

QString RegistryCompareController::countsText() const
{
    const RegistryCounts& c = resultCounts;
    // Each value is counted under exactly one status, so the sum is the number of values: 5 same,
    // 2 different and 1 left only make 8.
    return trText("%1: %2 same, %3 different, %4 left only, %5 right only")
        .arg(countText(c.different + c.same + c.leftOnly + c.rightOnly, QT_TRANSLATE_NOOP("Ombrelayne", "%1 value"),
                       QT_TRANSLATE_NOOP("Ombrelayne", "%1 values")))
        .arg(c.same)
        .arg(c.different)
        .arg(c.leftOnly)
        .arg(c.rightOnly);
}

QString RegistryCompareController::tabTitle(const PerSide<QString>& sides)
{
    // Both names are filled in by one call, so a percent sign with a digit in a file name is not
    // taken for a place marker.
    return QStringLiteral("%1 <-> %2").arg(sideTitle(sides[Side::Left]), sideTitle(sides[Side::Right]));
}

bool RegistryCompareController::isValueListed(const RegistryValueDiff& value) const
{
    switch (listedFilter) {
    // Values found on one side only count as differences too.
    case RegistryFilter::Differences: return value.status != RegistryDiffStatus::Same;
    case RegistryFilter::Same: return value.status == RegistryDiffStatus::Same;
    case RegistryFilter::LeftOnly: return value.status == RegistryDiffStatus::LeftOnly;
    case RegistryFilter::RightOnly: return value.status == RegistryDiffStatus::RightOnly;
    case RegistryFilter::All: break;
    }
    return true;
}

bool RegistryCompareController::isKeyListed(const RegistryKeyDiff& key) const
{
    // A blank value that carries the key's status lets the key go through the same filter switch
    // as the values.
    RegistryValueDiff keyAsValue;
    keyAsValue.status = key.status;
    if (isValueListed(keyAsValue))
        return true;
    // A key on both sides whose status is Different is still listed under LeftOnly when one of its
    // values is on the left only.
    for (int row : key.valueRows) {
        if (isValueListed(resultValues.at(row)))
            return true;
    }
    return false;
}

RegistryListedTree RegistryCompareController::listedTree() const
{
    RegistryListedTree tree;
    QHash<QString, int> nodeOfPath;
    for (int index = 0; index < resultKeys.size(); ++index) {
        const RegistryKeyDiff& key = resultKeys.at(index);
        if (!isKeyListed(key))
            continue;
        const int before = int(tree.nodes.size());
        const int node = nodeFor(key.keyPath, &tree, &nodeOfPath);
        // One call may add several nodes. In an empty tree "A\B\C" adds nodes 0 to 2; only node 0,
        // whose path has no backslash, becomes a top node, and the row count grows by 3.
        for (int created = before; created < tree.nodes.size(); ++created) {
            const QString& path = tree.nodes.at(created).path;
            if (path.isEmpty() || !path.contains(QLatin1Char('\\')))
                tree.topNodes.append(created);
        }
        tree.rows += int(tree.nodes.size()) - before;
        // Only the key's own node gets the index. Parents made on the way keep -1 unless their own
        // key is listed as well.
        tree.nodes[node].key = index;
        for (int row : key.valueRows)
            tree.rows += isValueListed(resultValues.at(row)) ? 1 : 0;
    }
    return tree;
}

int RegistryCompareController::listedRows(const RegistryListedTree& tree, int node) const
{
    // The tree must come from the current result and filter, and `node` must be a position in it.
    const RegistryTreeNode& entry = tree.nodes.at(node);
    // Only direct subkeys count: 2 subkeys and 3 values, of which the filter lists 1, make 3 rows.
    int rows = int(entry.children.size());
    if (entry.key >= 0) {
        for (int row : resultKeys.at(entry.key).valueRows)
            rows += isValueListed(resultValues.at(row)) ? 1 : 0;
    }
    return rows;
}

QString RegistryCompareController::valueDetails(int row) const
{
    // A row outside the list, such as -1, gives an empty text.
    if (row < 0 || row >= resultValues.size())
        return QString();
    const RegistryValueDiff& value = resultValues.at(row);
    const QString missing = QStringLiteral("-");
    const auto shownData = [&value](Side side) {
        // Escaping comes last, so that the cut cannot fall inside an escaped character.
        return breakableText(cutValueText(registryValueDataText(value, side))).toHtmlEscaped();
    };
    // Names come from the registry or a snapshot file: shown as text, never as markup.
    const QStringList fields{
        keyPathText(value.keyPath).toHtmlEscaped(),
        registryValueNameText(value.valueName).toHtmlEscaped(),
        registryStatusName(value.status),
        value.present[Side::Left] ? registryTypeName(value.type[Side::Left]) : missing,
        value.present[Side::Left] ? shownData(Side::Left) : missing,
        value.present[Side::Right] ? registryTypeName(value.type[Side::Right]) : missing,
        value.present[Side::Right] ? shownData(Side::Right) : missing,
    };
    const QString text = trText("<b>Key path:</b> %1<br><b>Value name:</b> %2<br><b>Status:</b> %3<br><br>"
                                "<b>Left:</b> %4 = %5<br><b>Right:</b> %6 = %7");
    // All seven fields go in with one call. In a chain of calls, a value named "%3" would be
    // replaced by the status.
    return text.arg(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]);
}

QString RegistryCompareController::keyDetails(const QString& path)
{
    return trText("<b>Registry key:</b> %1").arg(keyPathText(path).toHtmlEscaped());
}

bool RegistryCompareController::exportResult(const QString& path, const PerSide<QString>& sides,
                                             QString* error) const
{
    // Lines end in CR LF, as a text file of the program's home platform does.
    const QLatin1String newline("\r\n");
    const QString missing = QStringLiteral("-");
    SafeFileWriter writer(path);
    // Holds the first failure: once it is false, no later write or commit is tried.
    bool written = writer.open();
    QString chunk = trText("Registry comparison results") + newline
                    + trText("Left: %1").arg(sides[Side::Left]) + newline
                    + trText("Right: %1").arg(sides[Side::Right]) + newline + newline;
    for (const RegistryKeyDiff& key : resultKeys) {
        chunk += QStringLiteral("[%1] %2").arg(registryStatusName(key.status), keyPathText(key.keyPath)) + newline;
        for (int row : key.valueRows) {
            const RegistryValueDiff& value = resultValues.at(row);
            chunk += QStringLiteral("  %1 | %2 | L:%3=%4 | R:%5=%6")
                         .arg(registryStatusName(value.status), registryValueNameText(value.valueName),
                              value.present[Side::Left] ? registryTypeName(value.type[Side::Left]) : missing,
                              value.present[Side::Left] ? registryValueDataText(value, Side::Left) : missing,
                              value.present[Side::Right] ? registryTypeName(value.type[Side::Right]) : missing,
                              value.present[Side::Right] ? registryValueDataText(value, Side::Right) : missing)
                     + newline;
        }
        // Looked at between keys only, so a key with many values can take a piece well past the
        // limit. The piece is dropped even after a failed write, so the text does not pile up.
        if (chunk.size() > kExportChunkChars) {
            written = written && writer.write(chunk.toUtf8());
            chunk.clear();
        }
    }
    // Writes what is left since the last full piece, and commits only when every write has
    // succeeded.
    written = written && writer.write(chunk.toUtf8()) && writer.commit();
    if (!written && error)
        *error = writer.errorString();
    return written;
}
