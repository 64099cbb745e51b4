#pragma once

#include "core/BackgroundRun.h"
#include "core/FileStamp.h"
#include "core/SliceTimer.h"
#include "diff/TextEncoding.h"
#include "diff/TextLines.h"

#include <QByteArray>
#include <QObject>
#include <QString>

struct EditorContent;

// A save the editor is about to make: what it would write, and what the user must be asked first.
struct TextEditSave
{
    QString path;     // where to, as the user gave it
    QString text;     // the edited text with each line's own break
    QByteArray bytes; // the text in the chosen encoding
    // What the save would lose for good, ending in "Save anyway?"; empty when nothing is lost.
    QString lossQuestion;
    // Another program wrote the file since it was read or saved here.
    bool changedOnDisk = false;
};

// The single-file editor without its widgets: the file it holds (path, stamp, the bytes and the
// lines with their own breaks), whether the user edited it, the encoding and syntax chosen, and
// the runs that read or decode a big file and hand it to the pane in pieces. The view
// (TextEditWidget) shows what it holds and hands it what the user did; the questions a save asks
// and the texts it shows come from here as data, so that it is tested without a window.
class TextEditController : public QObject
{
    Q_OBJECT

public:
    explicit TextEditController(QObject* parent = nullptr);
    ~TextEditController() override;

    const QString& filePath() const { return m_filePath; } // absolute; empty for a new document
    const QByteArray& fileBytes() const { return m_fileBytes; }
    const TextLines& fileLines() const { return m_fileLines; }
    bool isModified() const { return m_modified; }
    // A file is on its way in (read, decoded or still reaching the pane): nothing may be saved or
    // decoded again.
    bool isLoading() const { return m_filling || m_loadRun.isRunning(); }
    // The pane is being filled from here: what its document reports is no edit.
    bool isFilling() const { return m_filling; }
    QString encodingId() const { return m_encodingId; }
    // The syntax follows the file's suffix, or the one the user chose.
    bool syntaxAuto() const { return m_syntaxAuto; }
    QString chosenSyntax() const { return m_chosenSyntax; }
    QString title() const;
    // The status line for a pane of `lines` lines.
    QString statusText(int lines) const;

    // Opens the file; false when it cannot be opened (openFailed says why). A big file is read on
    // a worker and handed to the pane in pieces after this returns, so that the window stays usable.
    bool open(const QString& path);
    // The user picked an encoding: an unedited file is decoded with it again; for an edited text
    // it only decides how the next save writes.
    void chooseEncoding(const QString& id);
    // The pane's document changed: `modified` is whether it now differs from what was read or
    // saved, as its undo history knows (undone all the way back, it does not).
    void noteEdited(bool modified = true);
    void chooseSyntax(const QString& id);
    void useDetectedSyntax();

    // What saving the pane's raw text (blocks separated by U+2029) to `path` would write and ask.
    TextEditSave prepareSave(const QString& path, const QString& paneText) const;
    // The question when the file changed on disk since it was read or saved here.
    QString changedOnDiskQuestion() const;
    // Writes the save; false with the system's reason when it could not.
    bool writeSave(const TextEditSave& save, QString* reason);

signals:
    void openFailed(QString message);
    // A passing state of a load for the status line ("Loading x... 40%").
    void loadProgress(QString status);
    // The pane may not be edited while a file comes in.
    void paneLocked(bool locked);
    // The document is replaced from here: the pane starts empty, without undo, and the file's
    // path and encoding are shown. Pieces follow, then contentFilled.
    void contentReplaced();
    void pieceReady(QString piece);
    void contentFilled();
    // A load was stopped part way: the pane and the path are emptied.
    void contentCleared();
    void titleChanged(QString title);
    // The line count or the modified state changed: the status line is due again.
    void statusChanged();
    void syntaxChanged();
    // A save wrote the file under a name that may be new.
    void fileRenamed();
    void fileSaved(QString path);
    // A new decoding was refused: the chooser goes back to encodingId().
    void encodingRestored();

private:
    void showContent(EditorContent content, bool inPieces);
    void showDecoded(EditorContent content, bool inPieces, const QString& previousEncodingId);
    // Hands the pane the next piece; false once the fill is over (done or stopped).
    bool fillNextPiece();
    void finishFill();
    // A new file or a new decoding replaces whatever is still on its way to the pane.
    void stopLoading();
    QString shownName() const;

    QString m_filePath;
    QByteArray m_fileBytes; // the bytes last read from the file or written to it
    FileStamp m_fileStamp;  // the file as it was then
    // The lines behind the pane as it was last filled or saved, with their own breaks.
    TextLines m_fileLines;
    // Whether the shown text lost bytes in decoding; a save would make that loss permanent.
    TextDecodeReport m_decodeReport;
    QString m_encodingId = QStringLiteral("UTF-8"); // what a new document is written in
    bool m_modified = false;
    bool m_syntaxAuto = true;
    QString m_chosenSyntax = QStringLiteral("txt");
    bool m_filling = false;
    // A big file reaches the pane in pieces; the text still to show, and how far it has come.
    QString m_pendingText;
    qsizetype m_pendingDone = 0;
    bool m_fillInPieces = false;
    // The pieces of a big file go in by the turns of the event loop that every large fill keeps to.
    SliceTimer m_fillTurns;
    BackgroundRun m_loadRun;
};
