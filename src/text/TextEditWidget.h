#pragma once

#include "kit/ThemeAware.h"
#include "kit/ToolTab.h"
#include "textview/SavedTextMark.h"

#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class SyntaxHighlighter;
class TextEditController;
class TextLineNumberEdit;

// The tool of a "textedit" tab: one text file opened, edited and saved, with syntax colouring, a
// chosen encoding and a line-number gutter. It talks to the main window through its two signals
// and answers the main window's question before a close through ToolTab.
//
// A save never changes what the user did not change: each line keeps its own break, a byte order
// mark stays, and a text that cannot be written back unchanged is saved only when the user agrees.
// The file, its state and its loading are held by a TextEditController; this is its view.
// Construction, the commands and the syntax menu are in TextEditWidget.cpp; what the view does
// as a file comes in and the save's questions in TextEditFile.cpp.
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
    void startWithPaths(const ComparePaths& paths) override;
    void restoreSession(const SessionTabEntry& record) override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

    // Opens the file into the editor; false when it cannot be opened (the user is told). A big
    // file is read and shown piece by piece after this returns, so that the window stays usable.
    bool loadFile(const QString& path);

    bool hasUnsavedChanges() const override;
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
    // Colours with the syntax in use and shows it.
    void showSyntax();
    void setHighlighterLanguage(const QString& id);
    void updateStatus();

    // What the view does as a file comes in, and saving (TextEditFile.cpp).
    void connectController();
    bool maybeSave();
    bool saveToFile(const QString& path);
    // The file the text is saved to instead, starting from `proposed`; empty when none was chosen.
    QString chooseSavePath(const QString& proposed);
    enum class ChangedFileAnswer { Overwrite, Reload, Cancel };
    ChangedFileAnswer confirmOverwriteChanged();
    void selectEncoding(const QString& id);
    void lockPane(bool locked);

    TextEditController* controller = nullptr;
    TextLineNumberEdit* editor = nullptr;
    // The editor's text as read or last saved: unsaved is whatever differs from it.
    std::optional<SavedTextMark> savedText;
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

    // The rules the highlighter colours with now; a new highlighter uses the generic ones.
    QString highlighterLanguage = QStringLiteral("txt");
    // The highlighter is colouring the document anew: the document reports a change that is no edit.
    bool recolouring = false;
};
