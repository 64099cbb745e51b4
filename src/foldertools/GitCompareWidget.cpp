#include "foldertools/GitCompareWidget.h"

#include "core/Translate.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kHead = QStringLiteral("HEAD");
// Not a git revision: it stands for the files as they are on disk.
const QString kWorktree = QStringLiteral("WORKTREE");
const QString kRefsMode = QStringLiteral("refs");
constexpr int kWorktreeModeIndex = 0;

} // namespace

GitCompareWidget::GitCompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    repoPathEdit = addPathRow(trText("Repository:"), trText("Git repository root..."));
    leftRefEdit = addRow(trText("Left/old:"), new QLineEdit(kHead, this));
    rightRefEdit = addRow(trText("Right/new:"), new QLineEdit(kWorktree, this));
    modeCombo = addRow(trText("Compare:"), new QComboBox(this));
    modeCombo->addItem(trText("Working tree ↔ HEAD"), QStringLiteral("worktree"));
    modeCombo->addItem(trText("Custom refs"), kRefsMode);
    updateRefEdits();
    connect(modeCombo, &QComboBox::currentIndexChanged, this, &GitCompareWidget::updateRefEdits);
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &GitCompareWidget::onRefresh);
}

void GitCompareWidget::setRepository(const QString& repoPath, const QString& refsSpec)
{
    repoPathEdit->setText(QDir(repoPath).absolutePath());
    if (!refsSpec.contains(QLatin1Char('|'))) {
        // A single word other than the working tree names no pair, so the mode stays.
        if (refsSpec.compare(kWorktree, Qt::CaseInsensitive) == 0)
            modeCombo->setCurrentIndex(kWorktreeModeIndex);
    } else {
        const QStringList parts = refsSpec.split(QLatin1Char('|'));
        const QString left = parts.at(0).trimmed();
        const QString right = parts.at(1).trimmed();
        if (left.compare(kHead, Qt::CaseInsensitive) == 0 && right.compare(kWorktree, Qt::CaseInsensitive) == 0) {
            modeCombo->setCurrentIndex(kWorktreeModeIndex);
        } else {
            modeCombo->setCurrentIndex(modeCombo->findData(kRefsMode));
            leftRefEdit->setText(left);
            rightRefEdit->setText(right);
        }
    }
    onRefresh();
}

void GitCompareWidget::onRefresh()
{
    showNotAvailable();
}

void GitCompareWidget::updateRefEdits()
{
    const bool refsMode = modeCombo->currentData().toString() == kRefsMode;
    leftRefEdit->setEnabled(refsMode);
    rightRefEdit->setEnabled(refsMode);
    if (!refsMode) {
        leftRefEdit->setText(kHead);
        rightRefEdit->setText(kWorktree);
    }
}
