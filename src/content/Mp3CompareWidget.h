#pragma once

#include "content/engine/Mp3CompareController.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "kit/TwoSidedFrame.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeWidget;

// The tool of an "mp3" tab: the tags and audio properties of two MP3 files in two property trees
// side by side, row facing row, the rows whose values differ tinted in both and counted in a
// summary line. Its controller reads the two files on a worker thread and holds the result.
class Mp3CompareWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
public:
    explicit Mp3CompareWidget(QWidget* parent = nullptr);
    ~Mp3CompareWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Compares only when both fields name existing files.
    void tryCompare();

    bool isComparing() const { return controller.isComparing(); }

    void refreshTheme() override;

signals:
    void tabTitleChanged(QString title);
    void comparisonFinished(QString leftPath, QString rightPath);

public slots:
    void onCompare();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class Mp3CompareProbe;

    void setupUI();
    QWidget* makePathHalf(const QString& label, Side side);
    QWidget* makeTreePane(const QString& title, const char* accentStops, const char* accentBorder, QTreeWidget* tree);
    QTreeWidget* makeTree();
    void showRows();
    void addSectionRows(const QString& title, const QString& iconPath);
    void addPropertyRows(const QString& name, const PerSide<QString>& values);
    void browse(Side side);
    void showContextMenu(QTreeWidget* tree, const QPoint& position);

    // Both sides' shared parts: the paths as the user types them or a session restores them,
    // with their browse buttons.
    TwoSidedFrame frame;
    PerSide<QTreeWidget*> trees{};
    QLabel* summaryLabel = nullptr;
    QList<QLabel*> sideHeaders; // the "Left" and "Right" bars over the two trees
    // Set while one tree's scroll position is copied to the other, so that the copy does not
    // bounce back.
    bool syncingScroll = false;

    // Holds the last compare, whose summary is drawn again in the other theme's colours.
    Mp3CompareController controller;
};
