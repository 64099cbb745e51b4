/*
 * Turns a file's bytes into the pane's text and the pane's text back into the text to save.
 * Reading guesses the encoding, decodes, and keeps the split lines with their own breaks;
 * editedText later matches the pane's blocks against such lines to recover those breaks.
 */
#include "text/engine/TextEditContent.h"

#include "core/Translate.h"

#include <QFile>

QString detectedEncodingId(const QByteArray& bytes)
{
    return canonicalEncodingId(detectEncoding(bytes));
}

EditorContent decodeForEditor(QByteArray bytes, const QString& encodingId)
{
    EditorContent content;
    content.encodingId = encodingId;
    content.lines = splitTextLines(decodeText(bytes, encodingId, &content.decodeReport));
    qsizetype size = 0;
    for (qsizetype i = 0; i < content.lines.lines.size(); ++i) {
        const qsizetype length = content.lines.lines[i].size();
        // One overlong line refuses the whole text; the fresh object carries the error without any
        // half-filled content.
        if (length > kMaxEditableLineChars) {
            EditorContent refused;
            refused.error = trText("line %L1 has %L2 characters, more than the %L3 the editor takes; "
                                   "the text compare shows it read-only")
                                .arg(i + 1)
                                .arg(length)
                                .arg(kMaxEditableLineChars);
            return refused;
        }
        // The extra one is room for the line feed; this total only sizes the reserve below.
        size += length + 1;
    }
    content.bytes = std::move(bytes);
    content.shown.reserve(size);
    const qsizetype count = content.lines.lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        content.shown += shownLineText(content.lines.lines[i]);
        // A last line without a break gets no line feed, so the pane shows no empty line the file
        // lacks.
        if (content.lines.endings[i] != LineEnding::None)
            content.shown += QLatin1Char('\n');
    }
    return content;
}

EditorContent readForEditor(const QString& path)
{
    // Taken first: a change made while the file is read shows as a change at the next save.
    const FileStamp stamp = FileStamp::of(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        EditorContent failed;
        failed.error = file.errorString();
        return failed;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        EditorContent failed;
        failed.error = file.errorString();
        return failed;
    }
    const QString id = detectedEncodingId(bytes);
    // Encoding and digest are both taken before the bytes are moved away below.
    const FileStamp read = stamp.withDigestOf(bytes);
    EditorContent content = decodeForEditor(std::move(bytes), id);
    content.stamp = read;
    return content;
}

QString editedText(const TextLines& before, const QString& paneText, LineEnding fallback)
{
    QStringList blocks = paneText.split(QChar(QChar::ParagraphSeparator));
    // With P for the separator, "aPbP" splits into a, b and an empty block: the empty one is
    // dropped and finalBreak records it. An empty pane gives one empty block, which leaves no
    // lines.
    const bool finalBreak = blocks.size() > 1 && blocks.constLast().isEmpty();
    if (finalBreak || (blocks.size() == 1 && blocks.constFirst().isEmpty()))
        blocks.removeLast();
    const LineEnding usual = usualLineEnding(before);
    return joinTextLines(recoverPaneLines(before, blocks), usual == LineEnding::None ? fallback : usual,
                         finalBreak);
}
