#pragma once

#include "kit/PendingToolWidget.h"

class QComboBox;
class QLineEdit;

// The tool of a "git" tab: the working tree of a git repository against a revision, or two
// revisions against each other. Not built yet: it shows the repository, the mode and the two
// refs, and says that it is not available.
class GitCompareWidget : public PendingToolWidget
{
    Q_OBJECT
public:
    explicit GitCompareWidget(QWidget* parent = nullptr);

    // A session reads the repository and the refs back from here.
    QLineEdit* repoPathEdit = nullptr;
    // Item data "worktree" (the working tree against HEAD) or "refs" (the two ref fields).
    QComboBox* modeCombo = nullptr;
    QLineEdit* leftRefEdit = nullptr;
    QLineEdit* rightRefEdit = nullptr;

    // Shows the repository's absolute path, selects the mode and the refs that `refsSpec` names
    // ("left|right", or "WORKTREE" alone), then refreshes.
    void setRepository(const QString& repoPath, const QString& refsSpec);

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString repoPath, QString rightPath);

private slots:
    void onRefresh();

private:
    // The ref fields are typed into in the refs mode only; the working-tree mode shows what it
    // compares, HEAD against the working tree.
    void updateRefEdits();
};
