/*
 * Runs a two-sided snapshot compare: each side has a path field and a snapshot slot in the store,
 * filled by capture or load and written by save. A compare turns each field into a path, or into
 * an empty one for the live system, and asks the store to resolve it; a held snapshot takes
 * precedence over that path. The two sets of values then go through compareSnapshots into the
 * result tree. Errors from the store are shown in the status label, and a compare that fails on
 * either side leaves the earlier list in place.
 */
#include "system/SnapshotCompareFrame.h"

#include "core/CountText.h"
#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/ToolBarButtons.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 6;

// The order must match the tool's headers and the strings fillList gives each item.
enum Column { StatusColumn, KeyColumn, LeftColumn, RightColumn };

QString statusText(SnapshotStatus status)
{
    switch (status) {
    case SnapshotStatus::Same:
        return trText("Same");
    case SnapshotStatus::Changed:
        return trText("Changed");
    case SnapshotStatus::LeftOnly:
        return trText("Left only");
    case SnapshotStatus::RightOnly:
        return trText("Right only");
    }
    return QString();
}

} // namespace

SnapshotCompareFrame::SnapshotCompareFrame(SnapshotToolTexts toolTexts, std::unique_ptr<SnapshotStore> heldStore,
                                           QWidget* parent)
    : QWidget(parent), texts(std::move(toolTexts)), store(std::move(heldStore))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // addSideRow reaches the column through layout(), so the layout has to be installed before
    // these calls.
    addSideRow(Side::Left);
    addSideRow(Side::Right);

    QPushButton* compare = makeIconButton(this, trText("Compare"), ":/icons/compare.png", [this] { onCompare(); });
    if (texts.compareButtonInRow) {
        auto* row = new QHBoxLayout;
        row->addWidget(compare);
        row->addStretch();
        layout->addLayout(row);
    } else {
        layout->addWidget(compare);
    }

    resultTree = new QTreeWidget(this);
    resultTree->setHeaderLabels(texts.headers);
    resultTree->setRootIsDecorated(false);
    resultTree->setUniformRowHeights(true);
    if (texts.keyColumnFitsContents)
        resultTree->header()->setSectionResizeMode(KeyColumn, QHeaderView::ResizeToContents);
    resultTree->header()->setStretchLastSection(true);
    layout->addWidget(resultTree, 1);

    statusLabel = new QLabel(texts.intro, this);
    frame.setStatusLabel(statusLabel);
    layout->addWidget(statusLabel);
}

SnapshotCompareFrame::~SnapshotCompareFrame()
{
    // The child widgets outlive this body and the members: QWidget deletes them afterwards, when
    // their handlers could no longer use store or texts.
    disconnectDescendants(this);
}

void SnapshotCompareFrame::addSideRow(Side side)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(texts.captions[side], this));
    auto* edit = new QLineEdit(this);
    edit->setPlaceholderText(texts.placeholders[side]);
    row->addWidget(edit, 1);
    frame.setPathEdit(side, edit);
    row->addWidget(makeIconButton(this, trText("Capture"), ":/icons/capture.png", [this, side] { captureSide(side); }));
    row->addWidget(makeIconButton(this, trText("Load…"), ":/icons/load.png", [this, side] { loadSide(side); }));
    row->addWidget(makeIconButton(this, trText("Save…"), ":/icons/save.png", [this, side] { saveSide(side); }));
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

QLineEdit* SnapshotCompareFrame::pathEdit(Side side) const
{
    return frame.pathEdit(side);
}

bool SnapshotCompareFrame::isLiveLabel(const QString& trimmed) const
{
    return trimmed.isEmpty() || trimmed == texts.liveLabel || texts.fixedLiveLabels.contains(trimmed);
}

QString SnapshotCompareFrame::shownValue(const QString&, const QString& value) const
{
    return value;
}

QString SnapshotCompareFrame::shownKey(const SnapshotRow& row) const
{
    return row.key;
}

bool SnapshotCompareFrame::holdsSecrets(const SnapshotValues&) const
{
    return false;
}

// saveSide fills the side first, so the empty path here normally yields the held values rather
// than a new capture. Save is remembered for both sides of this tab; Cancel is not, so the next
// save asks again.
bool SnapshotCompareFrame::mayWrite(Side side)
{
    SnapshotValues values;
    QString error;
    if (clearTextAccepted || !store->resolve(side, QString(), &values, &error) || !holdsSecrets(values))
        return true;
    const auto answer = QMessageBox::warning(this, texts.secretsTitle, texts.secretsWarning,
                                             QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Save);
    clearTextAccepted = answer == QMessageBox::Save;
    return clearTextAccepted;
}

void SnapshotCompareFrame::setPathsAndCompare(const QString& left, const QString& right)
{
    // resolve prefers a held snapshot to a path, so without this the new paths would be shown but
    // the old snapshots compared.
    store->dropAll();
    frame.setPaths(left, right);
    onCompare();
}

bool SnapshotCompareFrame::captureSide(Side side)
{
    QString error;
    // A failed capture also empties the side in the store, while its field keeps its text.
    if (!store->capture(side, &error)) {
        statusLabel->setText(error);
        return false;
    }
    pathEdit(side)->setText(texts.liveLabel);
    statusLabel->setText(countText(store->count(side), texts.capturedOne, texts.capturedMany));
    return true;
}

void SnapshotCompareFrame::loadSide(Side side)
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), texts.loadFilter);
    if (path.isEmpty())
        return;
    QString error;
    // A refused file changes neither the held snapshot nor the field.
    if (!store->load(side, path, &error)) {
        statusLabel->setText(error);
        return;
    }
    pathEdit(side)->setText(path);
}

// A side that holds nothing is captured first; when that capture fails nothing is written, so a
// snapshot of an empty list never stands in for the system's real one.
void SnapshotCompareFrame::saveSide(Side side)
{
    if (!store->holds(side) && !captureSide(side))
        return;
    // Asked before the file dialog, so declining ends the save without a file being chosen.
    if (!mayWrite(side))
        return;
    const QString path = QFileDialog::getSaveFileName(this, QString(), texts.saveName, texts.saveFilter);
    if (path.isEmpty())
        return;
    QString error;
    statusLabel->setText(store->save(side, path, &error) ? trText("Saved %1").arg(path) : error);
}

void SnapshotCompareFrame::onCompare()
{
    // Indexed by int(side), which relies on Left being 0 and Right being 1.
    SnapshotValues sides[2];
    for (const Side side : {Side::Left, Side::Right}) {
        const QString trimmed = pathEdit(side)->text().trimmed();
        QString error;
        // A live label becomes an empty path, which resolve answers with a fresh capture if the
        // side holds nothing. With "[Current services]" as the label, that text with stray spaces
        // around it works like an empty field.
        if (!store->resolve(side, isLiveLabel(trimmed) ? QString() : trimmed, &sides[int(side)], &error)) {
            statusLabel->setText(error);
            return;
        }
    }
    fillList(sides[0], sides[1]);
    statusLabel->setText(countText(resultTree->topLevelItemCount(), texts.finishedOne, texts.finishedMany));
    emit tabTitleChanged(texts.title);
    // The texts go out as the fields show them, so a captured side is reported by its live label,
    // which isLiveLabel recognises if it comes back through setPathsAndCompare.
    emit comparisonFinished(frame.pathEdit(Side::Left)->text(), frame.pathEdit(Side::Right)->text());
}

void SnapshotCompareFrame::fillList(const SnapshotValues& left, const SnapshotValues& right)
{
    const QVector<SnapshotRow> rows = compareSnapshots(left, right);
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const SnapshotRow& row : rows) {
        const QString key = shownKey(row);
        auto* item = new QTreeWidgetItem(
            QStringList{statusText(row.status), key, shownValue(row.key, row.values[Side::Left]),
                        shownValue(row.key, row.values[Side::Right])});
        // Where the list shows a name, the key it stands for is a hover away.
        if (key != row.key)
            item->setToolTip(KeyColumn, row.key);
        items << item;
    }
    // The items are built beforehand and swapped in with painting off, so the tree does not show
    // an empty state in between. clear deletes the old items, and addTopLevelItems hands the new
    // ones to the tree.
    resultTree->setUpdatesEnabled(false);
    resultTree->clear();
    resultTree->addTopLevelItems(items);
    resultTree->setUpdatesEnabled(true);
}
