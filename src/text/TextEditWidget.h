#pragma once

#include "core/BackgroundRun.h"
#include "core/FileStamp.h"
#include "diff/TextEncoding.h"
#include "diff/TextLines.h"
#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class SyntaxHighlighter;
class TextLineNumberEdit;
struct EditorContent;

// The tool of a "textedit" tab: one text file opened, edited and saved, with syntax colouring, a
// chosen encoding and a line-number gutter. It talks to the main window through its two signals
// and answers the main window's question before a close through ToolTab.
//
// A save never changes what the user did not change: each line keeps its own break, a byte order
// mark stays, and a text that cannot be written back unchanged is saved only when the user agrees.
// Construction, the commands and the syntax menu are in TextEditWidget.cpp; opening, the
// re-decoding and saving in TextEditFile.cpp.
class TextEditWidget : public QWidget, public ThemeAware, public ToolTab
{
    Q_OBJECT
    friend class TextEditWidgetTest;

public:
    explicit TextEditWidget(QWidget* parent = nullptr);
    ~TextEditWidget() override;

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    bool captureSession(SessionCapture* capture) const override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Opens the file into the editor; false when it cannot be opened (the user is told). A big
    // file is read and shown piece by piece after this returns, so that the window stays usable.
    bool loadFile(const QString& path);

    bool hasUnsavedChanges() const override { return modified; }
    bool saveUnsavedChanges() override;
    void refreshTheme() override;

signals:
    void tabTitleChanged(QString title);
    void fileSaved(QString path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onOpen();
    void onSave();
    void onSaveAs();
    void onUndo();
    void onRedo();
    void onCut();
    void onCopy();
    void onPaste();
    void onDelete();
    void onFont();
    void onEncodingChanged(int index);
    void onDocumentChanged();
    void onPathEditReturn();

private:
    // Construction and the syntax menu (TextEditWidget.cpp).
    void buildToolBar();
    void buildPathRow(class QVBoxLayout* layout);
    void buildEncodingRow(class QVBoxLayout* layout);
    void buildPane(class QVBoxLayout* layout);
    void buildSyntaxMenu();
    void refreshSyntax();
    void applySuffixSyntax();
    void chooseSyntax(const QString& id);
    void setHighlighterLanguage(const QString& id);
    void updateTitle();
    void updateStatus();
    QString encodingId() const;

    // Opening, showing and saving (TextEditFile.cpp).
    bool maybeSave();
    bool saveToFile(const QString& path);
    // The file the text is saved to instead, starting from `proposed`; empty when none was chosen.
    QString chooseSavePath(const QString& proposed);
    bool confirmLossySave(const TextEncodeReport& encoded);
    enum class ChangedFileAnswer { Overwrite, Reload, Cancel };
    ChangedFileAnswer confirmOverwriteChanged(const QString& path);
    void selectEncoding(const QString& id);
    void showContent(EditorContent content, bool inPieces);
    void lockPane(bool locked);
    void fillNextPiece();
    void finishFill();
    void stopLoading();
    bool isLoading() const { return loading || loadRun.isRunning(); }

    TextLineNumberEdit* editor = nullptr;
    SyntaxHighlighter* highlighter = nullptr;
    QLineEdit* pathEdit = nullptr;
    QLabel* syntaxLabel = nullptr;
    QComboBox* encodingCombo = nullptr;
    QLabel* statusLabel = nullptr;
    QToolBar* toolBar = nullptr;
    QToolButton* syntaxButton = nullptr;
    QMenu* syntaxMenu = nullptr;
    QAction* detectedSyntaxAction = nullptr;
    QActionGroup* syntaxGroup = nullptr;
    QToolButton* undoButton = nullptr;
    QToolButton* redoButton = nullptr;
    QToolButton* saveButton = nullptr;

    QString filePath;   // absolute; empty for a new document
    QByteArray fileBytes; // the bytes last read from the file or written to it
    FileStamp fileStamp;  // the file as it was then
    bool modified = false;
    bool syntaxAuto = true;
    QString syntaxId = QStringLiteral("txt");
    // The rules the highlighter colours with now; a new highlighter uses the generic ones.
    QString highlighterLanguage = QStringLiteral("txt");
    // The widget itself is replacing the document's text: no edit, and the pane is locked.
    bool loading = false;
    // The highlighter is colouring the document anew: the document reports a change that is no edit.
    bool recolouring = false;

    // The lines behind the pane as it was last filled or saved, with their own breaks.
    TextLines fileLines;
    // Whether the shown text lost bytes in decoding; a save would make that loss permanent.
    TextDecodeReport decodeReport;
    // A big file reaches the pane in pieces; the text still to show, and how far it has come.
    QString pendingText;
    qsizetype pendingDone = 0;
    bool fillInPieces = false;
    BackgroundRun loadRun;
};
