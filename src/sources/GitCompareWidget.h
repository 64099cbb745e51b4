#pragma once

#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "sources/engine/GitCompareController.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The tool of a "git" tab: the paths that differ between the working tree of a git repository
// and a revision (HEAD by default), or between two revisions; a double-click opens a path's two
// versions in a text compare. Its controller holds the inputs and runs git; this widget shows
// them and forwards what the user does.
class GitCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit GitCompareWidget(QWidget* parent = nullptr);
    ~GitCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;
    const char* startButtonText() const override;
    void showStatus(const QString& text) override;

    // Shows the repository's absolute path, selects the mode and the refs that `refsSpec` names
    // ("left|right", or "WORKTREE" alone), then refreshes.
    void setRepository(const QString& repoPath, const QString& refsSpec);

    bool isBusy() const { return git.isBusy(); }
    GitCompareController& controller() { return git; }

    void refreshTheme() override;

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString repoPath, QString rightPath);

private slots:
    void onBrowseRepo();
    void onRefresh();
    void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    void onCancel();

private:
    friend class GitCompareProbe;

    void setupUI();
    // The ref fields are typed into in the refs mode only; the working-tree mode shows what it
    // compares, HEAD against the working tree.
    void showInputs();
    void fillChangeTree();
    void showNotice(const GitNotice& notice);

    QLineEdit* repoPathEdit = nullptr;
    // Item data "worktree" (the working tree against HEAD) or "refs" (the two ref fields).
    QComboBox* modeCombo = nullptr;
    PerSide<QLineEdit*> refEdits{};
    QTreeWidget* resultTree = nullptr;
    QLabel* statusLabel = nullptr;
    QToolButton* refreshButton = nullptr;
    QToolBar* toolBar = nullptr;
    QToolButton* cancelButton = nullptr;
    // Last, so that it is destroyed first: it stops its git and waits for it.
    GitCompareController git;
};
