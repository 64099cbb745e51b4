#pragma once

#include "archive/engine/ArchiveCompareController.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QString>
#include <QWidget>

class ArchiveManifestModel;
class DropLineEdit;
class FolderCompareWidget;
class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTreeView;

// The tool of an "archive" tab: two archives compared by their member lists (path and size), or
// extracted whole into two temporary folders that an embedded folder compare shows. Its
// controller lists and extracts in the background and keeps the folders until the next full
// compare or the end of the tab; the widget shows its results and forwards the user's actions.
class ArchiveCompareWidget : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    explicit ArchiveCompareWidget(QWidget* parent = nullptr);
    ~ArchiveCompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;
    const char* startButtonText() const override;
    void showStatus(const QString& text) override;

    const ArchiveCompareController& controller() const { return compare; }
    bool isRunning() const { return compare.isRunning(); }

signals:
    void openTextCompare(QString leftPath, QString rightPath);
    void openFolderCompare(QString leftPath, QString rightPath);
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();
    void onCancel();
    // Opens the member pair of a row, double-clicked or entered.
    void onManifestRowActivated(const QModelIndex& index);

private:
    friend class ArchiveCompareProbe;

    void setupUI();
    void browse(Side side);
    void showLists(bool ok, const QString& status);
    void showExtracted(bool ok, const QString& error, const QString& notes);
    // Asks whether archives that do not fit in the temporary folder's free room are extracted.
    void askExtractRoom(const QString& question);
    void showMemberPair(const QString& leftFile, const QString& rightFile);
    void showMemberFailure(const QString& error);
    void fillArchiveManifest();
    void updateButtons();
    // The mode a session recorded ("manifest" or "full").
    void selectRecordedMode(const QString& mode);

    // A session restores the mode by its data ("manifest" or "full") and records it.
    QComboBox* modeCombo = nullptr;
    // Page 0 the member list, page 1 the folder compare.
    QStackedWidget* resultStack = nullptr;
    // Both sides' shared parts: the paths with their browse buttons and the status line.
    TwoSidedFrame frame;
    QLabel* statusLabel = nullptr;
    FolderCompareWidget* folderCompare = nullptr;
    QTreeView* manifestTree = nullptr;
    ArchiveManifestModel* manifestRows = nullptr;
    QPushButton* compareButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Last, so that it is destroyed first: a run still going is stopped before the view goes.
    ArchiveCompareController compare;
};
