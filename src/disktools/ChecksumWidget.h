#pragma once

#include "disktools/engine/ChecksumController.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QString>
#include <QWidget>

class DropLineEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The checksum tool: the MD5, SHA-1, SHA-256 or CRC-32 digest of one file, or of two side by side
// with a verdict whether they are equal. Its controller computes the digests in the background,
// with progress and Cancel, so a large file never freezes the window; the widget shows them.
class ChecksumWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit ChecksumWidget(QWidget* parent = nullptr);
    ~ChecksumWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    bool isComputing() const { return controller.isComputing(); }

    void refreshTheme() override;

signals:
    void tabTitleChanged(const QString& title);
    void comparisonFinished(const QString& leftPath, const QString& rightPath);

public slots:
    // Starts computing the digests of the given paths; a computation still going is dropped.
    void onCompute();
    // Stops the running computation; the digests shown before it stay.
    void onCancel();
    void onCopyLeft();
    void onCopyRight();

private:
    friend class ChecksumProbe;

    // Puts a chosen file into the path field and computes.
    void browse(Side side);
    // Shows a status line from the controller, with Cancel enabled while a computation runs.
    void showRunStatus(const QString& text);
    // Shows what the controller holds for both sides and the verdict on them.
    void showSides();
    // Drops a computation whose digests would no longer belong to what the fields show.
    void abandonRun();
    // Back to the dash: the side has no digest.
    void clearSide(Side side);
    void onAlgorithmChanged();
    void updateChecksumMatch();

    // Both sides' shared parts: the paths with their browse buttons and the status line.
    TwoSidedFrame frame;
    QComboBox* algorithmCombo = nullptr;
    PerSide<QLabel*> captions{};
    PerSide<QLabel*> resultLabels{};
    QLabel* matchLabel = nullptr;
    QPushButton* computeButton = nullptr;
    QPushButton* cancelButton = nullptr;
    // Last, so that it is destroyed first: it cancels a running computation and waits for it.
    ChecksumController controller;
};
