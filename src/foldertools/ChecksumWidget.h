#pragma once

#include "core/BackgroundRun.h"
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
struct ChecksumOutcome;

// The checksum tool: the MD5, SHA-1, SHA-256 or CRC-32 digest of one file, or of two side by side
// with a verdict whether they are equal. The digests of the folder engine run in the background,
// with progress and Cancel, so a large file never freezes the window.
class ChecksumWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit ChecksumWidget(QWidget* parent = nullptr);
    ~ChecksumWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    bool isComputing() const { return computeRun.isRunning(); }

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
    void onComputed(const ChecksumOutcome& outcome);
    // Shows one side's outcome; false (with the side marked as failed) when it has no digest.
    bool showSide(Side side, const QString& digest, const QString& error, const QString& algorithmName);
    void showProgress(int percent);
    // The buttons back to idle.
    void endRun();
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
    // The digests shown, as upper-case hex; empty where a side shows none.
    PerSide<QString> digests;
    // The algorithm of the running computation, for its status line.
    QString runAlgorithmName;
    bool cancelRequested = false;
    // Last, so that it is destroyed first: it cancels a running computation and waits for it.
    BackgroundRun computeRun;
};
