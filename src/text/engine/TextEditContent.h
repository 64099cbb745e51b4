#pragma once

#include "diff/TextEncoding.h"
#include "core/FileStamp.h"
#include "diff/TextLines.h"

#include <QByteArray>
#include <QString>

// A file as the single-file editor holds it. The pane shows each line without its break, so the
// lines are kept with their own breaks beside it: a save gives back every byte the user did not
// change (CR LF stays CR LF, a lone carriage return inside a line stays there).
struct EditorContent
{
    QByteArray bytes;              // as read from the file
    QString encodingId;            // the chooser's id they were decoded with
    TextDecodeReport decodeReport; // whether decoding replaced bytes that a save cannot give back
    TextLines lines;               // the decoded lines with their own breaks
    // The pane's text: each line's shown form, followed by a line feed where the file breaks it.
    QString shown;
    QString error;                 // why the file could not be read; empty when it was
    FileStamp stamp;               // the file as it was just before it was read
};

// The chooser id for the encoding the bytes look like.
QString detectedEncodingId(const QByteArray& bytes);

// Decodes the bytes with the chooser id; works on any thread. A text with a line longer than
// kMaxEditableLineChars comes back as an error alone.
EditorContent decodeForEditor(QByteArray bytes, const QString& encodingId);

// Reads a whole file and decodes it with the encoding it looks like; works on any thread.
EditorContent readForEditor(const QString& path);

// The text to save: `before` are the lines behind the pane as it was last filled, `paneText` the
// pane's raw text now (blocks separated by U+2029). Lines the user did not touch come back as
// they were; new lines take the break of their neighbours, else `fallback`. A final empty block
// stands for a break after the last line.
QString editedText(const TextLines& before, const QString& paneText, LineEnding fallback);
