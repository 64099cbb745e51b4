#pragma once

#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"
#include "system/engine/HeldSnapshots.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTreeWidget;

// The texts and the few layout choices by which the snapshot compare tools differ.
struct SnapshotToolTexts
{
    PerSide<QString> captions;
    PerSide<QString> placeholders;
    QStringList headers;
    QString intro;
    // What a side's field shows after a live capture; the fixed labels mean a live side too,
    // whatever the interface language.
    QString liveLabel;
    QStringList fixedLiveLabels;
    QString loadFilter;
    QString saveFilter;
    QString saveName;
    // Source texts for one entry and for any other number of them ("%1" is the number of entries).
    const char* capturedOne = nullptr;
    const char* capturedMany = nullptr;
    // The same for the rows of a compare.
    const char* finishedOne = nullptr;
    const char* finishedMany = nullptr;
    QString title;
    bool compareButtonInRow = false;
    bool keyColumnFitsContents = false;
    // Asked, once per tab, before a snapshot that holds secrets is written: the file holds them
    // in the clear.
    QString secretsTitle;
    QString secretsWarning;
};

// The frame the environment, services and startup-items compares share: per side a field with
// Capture, Load… and Save…, one snapshot held per side, one Compare, and the list of every key
// with its status and its value on each side. Everything runs on the GUI thread.
class SnapshotCompareFrame : public QWidget, public ToolTab
{
    Q_OBJECT
public:
    ~SnapshotCompareFrame() override;

    // What the main window knows of the tool (ToolTab).
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    bool fillWithoutStarting(const SessionTabEntry& record) override;

    // Forgets what both sides hold, writes both sides as they are given, then compares.
    void setPathsAndCompare(const QString& left, const QString& right);

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();

protected:
    SnapshotCompareFrame(SnapshotToolTexts texts, std::unique_ptr<SnapshotStore> store, QWidget* parent);

    // How a value is shown in the list; the compare always uses the value itself.
    virtual QString shownValue(const QString& key, const QString& value) const;
    // What the list's item column shows of a row; the key by default.
    virtual QString shownKey(const SnapshotRow& row) const;
    // Whether values about to be written hold a secret; none by default.
    virtual bool holdsSecrets(const SnapshotValues& values) const;

private:
    friend class SnapshotCompareProbe;

    QLineEdit* pathEdit(Side side) const;
    bool isLiveLabel(const QString& trimmed) const;
    bool captureSide(Side side);
    void loadSide(Side side);
    void saveSide(Side side);
    // False when the user declines to write the side's secrets in the clear.
    bool mayWrite(Side side);
    void addSideRow(Side side);
    void fillList(const SnapshotValues& left, const SnapshotValues& right);

    // Both sides' shared parts: the paths and the status line. An empty side stands for the live
    // system.
    TwoSidedFrame frame;
    QTreeWidget* resultTree = nullptr;
    QLabel* statusLabel = nullptr;
    const SnapshotToolTexts texts;
    bool clearTextAccepted = false;
    const std::unique_ptr<SnapshotStore> store;
};
