#pragma once

#include "core/Concurrently.h"
#include "diff/LineList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The user's text as lines, kept apart from what a pane shows and from what the pipeline
// compares: each line exactly as the file holds it, and the break that ended it, so that a save
// gives back every byte the user did not change.

enum class LineEnding : quint8 { None, Lf, CrLf, Cr };

// No pane shows or edits a line longer than this whole: Qt lays a line out whole, in time that
// grows faster than its length, so a line of megabytes held the window for minutes and every key
// on it for seconds. A line of this size is shown and typed on within a few hundredths of a
// second; a longer one is shown read-only and cut, with a mark that counts what is left out, and
// is compared, kept and saved whole.
constexpr int kMaxEditableLineChars = 20000;

struct TextLines {
    LineList lines;            // without their breaks; a carriage return inside a line is text
    QList<LineEnding> endings; // one per line; None for a last line without a break
};

// A file as the user's lines, and the converter they were decoded with (which a save encodes
// with).
struct DecodedFile {
    TextLines text;
    QString codecName;
};

// A text with line feeds breaks at them (a carriage return just before one belongs to the
// break); a text without any breaks at carriage returns. An empty text has no lines. The lines
// share the text's storage, so a text given as a temporary is not copied. A large text is split
// in pieces of at least `minPieceCharacters` on several threads, to the same lines.
TextLines splitTextLines(QString text, std::size_t minPieceCharacters = kBytesPerPiece);
// The same for a text that is all Latin-1, one character a byte, whose lines are then kept in
// 8 bits: the same lines and breaks as the text widened would give.
TextLines splitLatin1Lines(QByteArray text, std::size_t minPieceCharacters = kBytesPerPiece);

QString lineEndingText(LineEnding ending);
// The break most lines end with; None when no line has one.
LineEnding usualLineEnding(const TextLines& text);

// The lines as one text. Every line but the last ends with its own break; one without (new, or
// the old last line) takes the break of the nearest line before it that has one, else after
// it, else `fallback`. The last line ends with a break only when `finalBreak` is set.
QString joinTextLines(const TextLines& text, LineEnding fallback, bool finalBreak);

// How a pane shows a line: without carriage returns, and with a stand-in for every character at
// which the pane's document would start a new block (line feeds too unless `keepLineFeeds`).
QString shownLineText(QString text, bool keepLineFeeds = false);

// The line behind a shown text the user edited: where the edit left the start and the end of
// the line's shown form as they were, the line's own characters come back there (stand-ins,
// carriage returns); what lies between is taken as typed. A line edited through and through is
// taken as typed.
QString restoreEditedLine(const QString& original, const QString& shown);

// The lines behind a pane's blocks now. `before` holds the line behind each block as the pane
// was last filled (a row without a line has an empty text and no ending); `shown` the blocks'
// texts now. Blocks that still show what they showed keep their line; the others are
// restored from the block they replaced, in order, and new blocks have no ending yet.
TextLines recoverPaneLines(const TextLines& before, const QStringList& shown);
// The same where the pane showed `oldShown` for the lines of `before` (a pane may show more
// than shownLineText does, such as a long row cut short).
TextLines recoverPaneLines(const TextLines& before, const QStringList& oldShown, const QStringList& shown);
