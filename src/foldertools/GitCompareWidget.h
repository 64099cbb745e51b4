#pragma once

#include "core/BackgroundRun.h"
#include "core/Side.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct GitChange;
struct GitChangeListing;
struct GitFilePair;

// The tool of a "git" tab: the paths that differ between the working tree of a git repository
// and a revision (HEAD by default), or between two revisions; a double-click opens a path's two
// versions in a text compare. git runs in the background, and Cancel stops it.
class GitCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit GitCompareWidget(QWidget* parent = nullptr);
    ~GitCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;
    const char* startButtonText() const override;
    void showStatus(const QString& text) override;

    // Shows the repository's absolute path, selects the mode and the refs that `refsSpec` names
    // ("left|right", or "WORKTREE" alone), then refreshes.
    void setRepository(const QString& repoPath, const QString& refsSpec);
    // Selects the mode and the refs that `refsSpec` names, as setRepository does, and runs nothing.
    void selectRefs(const QString& refsSpec);

    // The refs compared: the ref fields in the refs mode, else HEAD against WORKTREE (the files
    // on disk).
    QString leftRef() const;
    QString rightRef() const;

    bool isBusy() const { return listRun.isRunning() || openRun.isRunning(); }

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
    void updateRefEdits();
    bool refsMode() const;
    void onListed(const GitChangeListing& listing);
    void onExtracted(const GitFilePair& pair);
    void fillChangeTree(const QList<GitChange>& changes);
    void updateBusy();

    // The folder git runs in: the field's text as of the last refresh or double-click.
    QString repoPath;
    QLineEdit* repoPathEdit = nullptr;
    // Item data "worktree" (the working tree against HEAD) or "refs" (the two ref fields).
    QComboBox* modeCombo = nullptr;
    PerSide<QLineEdit*> refEdits{};
    QTreeWidget* resultTree = nullptr;
    QLabel* statusLabel = nullptr;
    QToolButton* refreshButton = nullptr;
    QToolBar* toolBar = nullptr;
    QToolButton* cancelButton = nullptr;
    // Last, so that they are destroyed first: they stop their git and wait for it.
    BackgroundRun listRun;
    BackgroundRun openRun;
};
