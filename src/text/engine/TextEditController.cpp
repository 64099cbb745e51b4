#include "text/engine/TextEditController.h"

#include "core/CountText.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "diff/TextFormatChoices.h"
#include "text/engine/TextEditContent.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Up to this size a file is read, decoded and shown at once: that takes no longer than a moment.
// A bigger one is read and decoded on a worker and reaches the pane in pieces, so that the
// window keeps answering however big the file is.
constexpr qint64 kInstantLoadBytes = 4 * 1024 * 1024;
// Characters handed to the pane in one piece, as many pieces a turn of the event loop as fit in
// it (SliceTimer): the layout and the colouring of a piece take a few milliseconds, so that a
// turn is packed closely and never held long by its last piece. Each piece also costs the pane a
// new layout of the document's size: pieces of 4 Ki characters filled 50 MiB a fifth slower,
// pieces of 16 Ki held a turn for over 250 ms on a busy machine. A piece runs on to the end of
// its last line, which is never longer than kMaxEditableLineChars.
constexpr qsizetype kFillPieceChars = 8 * 1024;

QString cannotOpen(const QString& path, const QString& reason)
{
    return trText("Cannot open file: %1 (%2)").arg(path, reason);
}

// The chooser shows "auto" for an id it does not offer.
QString offeredEncoding(const QString& id)
{
    for (const EncodingChoice& choice : encodingChoices()) {
        if (choice.id == id)
            return id;
    }
    return QStringLiteral("auto");
}

} // namespace

TextEditController::TextEditController(QObject* parent)
    : QObject(parent)
    , m_fillTurns([this] { return fillNextPiece(); })
{
}

TextEditController::~TextEditController() = default;

QString TextEditController::shownName() const
{
    return m_filePath.isEmpty() ? trText("Text edit") : QFileInfo(m_filePath).fileName();
}

QString TextEditController::title() const
{
    return m_modified ? shownName() + QLatin1Char('*') : shownName();
}

QString TextEditController::statusText(int lines) const
{
    return (m_modified ? trText("Modified  ·  %1") : trText("Ready  ·  %1")).arg(lineCountText(lines));
}

bool TextEditController::open(const QString& path)
{
    const QFileInfo info(path);
    // A device or a pipe could block the read for ever; only regular files are opened.
    const QString refusal = nonRegularFileRefusal(path);
    if (!refusal.isEmpty()) {
        emit openFailed(refusal);
        return false;
    }
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        emit openFailed(cannotOpen(path, probe.errorString()));
        return false;
    }
    probe.close();
    stopLoading();
    const QString absolute = info.absoluteFilePath();
    if (info.size() <= kInstantLoadBytes) {
        EditorContent content = readForEditor(absolute);
        if (!content.error.isEmpty()) {
            emit openFailed(cannotOpen(path, content.error));
            return false;
        }
        m_filePath = absolute;
        m_fileStamp = content.stamp;
        showContent(std::move(content), false);
        return true;
    }
    emit loadProgress(trText("Loading %1...").arg(info.fileName()));
    emit paneLocked(true);
    m_loadRun.start(
        this, [absolute](const CancelFlag&) { return readForEditor(absolute); },
        [this, absolute](EditorContent content) {
            if (!content.error.isEmpty()) {
                emit paneLocked(false);
                emit statusChanged();
                emit openFailed(cannotOpen(absolute, content.error));
                return;
            }
            m_filePath = absolute;
            m_fileStamp = content.stamp;
            showContent(std::move(content), true);
        });
    return true;
}

// Replaces the document with the content, at once or piece by piece; the editor is clean after.
void TextEditController::showContent(EditorContent content, bool inPieces)
{
    m_encodingId = offeredEncoding(content.encodingId);
    m_fileBytes = std::move(content.bytes);
    m_fileLines = std::move(content.lines);
    m_decodeReport = content.decodeReport;
    m_pendingText = std::move(content.shown);
    m_pendingDone = 0;
    m_fillInPieces = inPieces;

    m_filling = true;
    emit paneLocked(true);
    emit contentReplaced();
    m_syntaxAuto = true;
    emit syntaxChanged();
    m_modified = false;
    emit titleChanged(title());
    if (fillNextPiece())
        m_fillTurns.schedule();
}

bool TextEditController::fillNextPiece()
{
    if (!m_filling)
        return false;
    const qsizetype size = m_pendingText.size();
    qsizetype end = m_fillInPieces ? qMin(size, m_pendingDone + kFillPieceChars) : size;
    // A piece ends after a line feed, so that no line is coloured twice.
    if (end < size) {
        const qsizetype lineFeed = m_pendingText.indexOf(QLatin1Char('\n'), end);
        end = lineFeed < 0 ? size : lineFeed + 1;
    }
    emit pieceReady(m_pendingText.sliced(m_pendingDone, end - m_pendingDone));
    m_pendingDone = end;
    if (m_pendingDone < size) {
        emit loadProgress(trText("Loading %1... %2%")
                              .arg(QFileInfo(m_filePath).fileName())
                              .arg(int(m_pendingDone * 100 / size)));
        return true;
    }
    finishFill();
    return false;
}

void TextEditController::finishFill()
{
    m_fillTurns.stop();
    m_pendingText = QString();
    m_pendingDone = 0;
    emit contentFilled();
    emit paneLocked(false);
    m_filling = false;
    emit statusChanged();
}

// A partly shown file must never be saved as if it were the whole file, so the editor starts empty.
void TextEditController::stopLoading()
{
    m_loadRun.cancel();
    if (!m_filling)
        return;
    m_filePath.clear();
    m_fileBytes.clear();
    m_fileLines = TextLines();
    m_decodeReport = TextDecodeReport();
    emit contentCleared();
    finishFill();
    emit titleChanged(title());
}

void TextEditController::chooseEncoding(const QString& id)
{
    const QString previous = m_encodingId;
    m_encodingId = id;
    if (isLoading() || m_fileBytes.isEmpty() || m_modified)
        return;
    if (m_fileBytes.size() <= kInstantLoadBytes) {
        showDecoded(decodeForEditor(m_fileBytes, id), false, previous);
        return;
    }
    emit paneLocked(true);
    m_loadRun.start(
        this, [bytes = m_fileBytes, id](const CancelFlag&) { return decodeForEditor(bytes, id); },
        [this, previous](EditorContent content) { showDecoded(std::move(content), true, previous); });
}

// The text as decoded anew; one the editor cannot take leaves the pane, and the encoding it is
// saved in, as they were.
void TextEditController::showDecoded(EditorContent content, bool inPieces, const QString& previousEncodingId)
{
    if (content.error.isEmpty()) {
        showContent(std::move(content), inPieces);
        return;
    }
    m_encodingId = previousEncodingId;
    emit paneLocked(false);
    emit encodingRestored();
    emit openFailed(cannotOpen(m_filePath, content.error));
}

void TextEditController::noteEdited(bool modified)
{
    if (m_filling)
        return;
    if (m_modified != modified) {
        m_modified = modified;
        emit titleChanged(title());
    }
    emit statusChanged();
}

void TextEditController::chooseSyntax(const QString& id)
{
    m_syntaxAuto = false;
    m_chosenSyntax = id.trimmed().toLower();
    if (m_chosenSyntax.isEmpty())
        m_chosenSyntax = QStringLiteral("txt");
    emit syntaxChanged();
}

void TextEditController::useDetectedSyntax()
{
    m_syntaxAuto = true;
    emit syntaxChanged();
}

TextEditSave TextEditController::prepareSave(const QString& path, const QString& paneText) const
{
    TextEditSave save;
    save.path = path;
    save.text = editedText(m_fileLines, paneText, LineEnding::Lf);
    TextEncodeReport encoded;
    save.bytes = encodeText(save.text, m_encodingId, m_fileBytes, &encoded, &m_decodeReport);
    // Bytes that did not decode and characters the chosen encoding cannot hold would be lost for
    // good by the save; the user decides.
    QStringList losses;
    if (m_decodeReport.bytesReplaced)
        losses << replacedBytesMessage(m_decodeReport, shownName());
    if (encoded.firstUnrepresentable >= 0)
        losses << unrepresentableMessage(encoded, shownName());
    if (!losses.isEmpty())
        save.lossQuestion =
            losses.join(QLatin1String("\n\n")) + QLatin1String("\n\n") + trText("Save anyway?");
    // Another program may have written the file since it was opened or saved here: a save would
    // throw that away without a word.
    save.changedOnDisk = !m_filePath.isEmpty() && QFileInfo(path).absoluteFilePath() == m_filePath
                         && m_fileStamp.changedOnDisk(m_filePath);
    return save;
}

QString TextEditController::changedOnDiskQuestion() const
{
    return trText("%1 has been changed on disk since it was opened.\nOverwrite it with the "
                  "edited text, reload it from disk (the edits are lost), or cancel?")
        .arg(m_filePath);
}

bool TextEditController::writeSave(const TextEditSave& save, QString* reason)
{
    if (!writeFileSafely(save.path, save.bytes, reason))
        return false;
    m_filePath = QFileInfo(save.path).absoluteFilePath();
    m_fileStamp = FileStamp::of(m_filePath).withDigestOf(save.bytes);
    m_fileBytes = save.bytes;
    m_fileLines = splitTextLines(save.text);
    // What was replaced in decoding is in the file now; saving again loses nothing more.
    m_decodeReport = reportAfterSave(m_decodeReport);
    // A new name may bring a new suffix: the colouring follows it unless a syntax was chosen.
    emit fileRenamed();
    if (m_modified) {
        m_modified = false;
        emit titleChanged(title());
        emit statusChanged();
    }
    emit fileSaved(m_filePath);
    return true;
}
