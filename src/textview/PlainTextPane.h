#pragma once

#include "core/SliceTimer.h"
#include "textview/PasteSlices.h"
#include "textview/TextSizeLimit.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

class QMimeData;

// The plain-text editor every editable text pane is made of. A paste reads the clipboard's text
// once and inserts that: with no clipboard owner (X11) the mime data may be missing or hold
// nothing, and Qt's own insert then reaches into it and crashes. A paste with no text does
// nothing, and one that would take the text over the pane's size limit is refused whole. A large
// paste goes in slice by slice (PasteSlices), as one undo step, and its undo and redo go the same
// way. A long line is painted only as far as it is seen: Qt would shape and draw every character
// of it at each paint. Its document is laid out by PaneDocumentLayout, which spares the shaping
// of long lines that need none. Qt still lays a line out whole the first time it is shown: once
// the window is left alone, the long lines of the pages above and below the view are laid out a
// slice at a time, so that turning a page finds them ready.
class PlainTextPane : public QPlainTextEdit
{
    Q_OBJECT

public:
    // A block with more characters than this is drawn only as far as the viewport shows it: no
    // window shows as many at once, and shorter ones are drawn whole as quickly as they are cut.
    static constexpr int kSpannedBlockChars = 1000;
    static bool isSpanned(const QTextBlock& block) { return block.length() > kSpannedBlockChars; }

    explicit PlainTextPane(QWidget* parent = nullptr);

    // Pastes and drops that would take the text over `limit` are refused (pasteRefused).
    void setSizeLimit(const TextSizeLimit& limit);
    // Part of a paste is still to go in.
    bool isPasting() const { return pasting.isPasting(); }
    // The next undo (or redo) is of a large paste, which goes on in slices.
    bool pasteIsNext(bool redo) const { return pasting.pasteIsNext(redo); }
    // Puts the rest of a paste in now, for what needs the whole text.
    void finishPaste() { pasting.finishNow(); }
    // `call` runs once a redo of a large paste, which goes on in slices, has put it all back.
    void setAfterPasteRedo(std::function<void()> call) { pasting.setAfterRedo(std::move(call)); }

signals:
    // A paste or a drop was refused, with what the tab says of a file as large.
    void pasteRefused(const QString& message);

protected:
    // The text, with the escapes of its kept bytes drawn over them.
    void paintEvent(QPaintEvent* event) override;
    // What the pane marks on a long block besides the editor's selections, in the block's
    // positions: marks handed to the editor as extra selections would make it lay out and shape
    // the whole block for each.
    virtual QList<QTextLayout::FormatRange> blockMarks(const QTextBlock& block);
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool longBlockInView() const;
    // QPlainTextEdit's paint, with each long block drawn as far as the viewport shows it.
    void paintSeenText(const QRect& exposed);

    // Puts in the pane's own document, laid out by PaneDocumentLayout: called first of all, before
    // anything connects to the document.
    QTextDocument* useDocumentOfItsOwn();

    QTextDocument* const ownDocument = useDocumentOfItsOwn();
    // Lays out the next long block of the pages around the view that is not laid out yet; false
    // when none is left.
    bool layOutAhead();

    TextSizeLimit sizeLimit;
    PasteSlices pasting{this};
    // The window is left alone this long after a paint before the pages around it are laid out:
    // a page turned meanwhile is not held up by it.
    static constexpr int kQuietBeforeAheadMs = 100;
    QTimer quietBeforeAhead;
    SliceTimer layingAhead{[this] { return layOutAhead(); }};
};
