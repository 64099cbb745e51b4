#pragma once

#include "core/BackgroundRun.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The tool of a "version" tab: the PE headers and version resources of two executables side by
// side in one Name / Left / Right tree, every row whose values differ marked and counted. The two
// files are read on a worker thread. It records no history, so it has no finish signal.
class VersionCompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit VersionCompareWidget(QWidget* parent = nullptr);
    ~VersionCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;

    // Compares only when both fields name existing files.
    void tryCompare();
    void setPathsAndCompare(const QString& left, const QString& right);

    bool isComparing() const { return compareRun.isRunning(); }

    void refreshTheme() override;

signals:
    void tabTitleChanged(QString title);

public slots:
    void onCompare();
    void onSwap();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class VersionCompareProbe;

    // Builds the widgets and their connections; the constructor runs it.
    void setupUI();
    QTreeWidgetItem* addGroupItem(const QString& title);
    void addCompareRow(QTreeWidgetItem* group, const QString& name, const QString& left, const QString& right);
    void browse(Side side);
    void showContextMenu(const QPoint& position);

    // Both sides' shared parts: the paths as the user types them or a session restores them, with
    // their browse buttons and the swap button.
    TwoSidedFrame frame;
    QPushButton* swapButton = nullptr;
    QTreeWidget* resultTree = nullptr;
    QLabel* summaryLabel = nullptr;
    QLabel* loadTimeLabel = nullptr;
    BackgroundRun compareRun;
    // Runs from the start of a compare to its tree being filled: the load time shown.
    QElapsedTimer loadClock;
};
