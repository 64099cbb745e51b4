#include "textview/PaneMirror.h"

#include "textview/FillerBlocks.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

PaneMirror::PaneMirror(const QTextDocument* document)
    : document(document)
{
}

PaneSnapshot PaneMirror::snapshot(Side side)
{
    keep();
    mirror.side = side;
    mirror.revision = contentRevision;
    return mirror;
}

void PaneMirror::keep()
{
    if (kept)
        return;
    if (documentShowsRows()) {
        mirror = paneShowing(rowsInDocument, rowsSide);
        if (!rowsMarked)
            mirror.fillerMarks.fill(false);
    } else {
        walkDocument();
    }
    kept = true;
    forgetRows();
}

// A walk over every block: slow on a large document, and needed only where the pane was edited
// in other ways than through its rows.
void PaneMirror::walkDocument()
{
    mirror.texts.clear();
    mirror.fillerMarks.clear();
    mirror.texts.reserve(document->blockCount());
    mirror.fillerMarks.reserve(document->blockCount());
    // The blocks share a handful of formats: each one is asked once for its mark.
    QHash<int, bool> markOfFormat;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        mirror.texts.append(block.text());
        const int format = block.blockFormatIndex();
        auto known = markOfFormat.constFind(format);
        if (known == markOfFormat.cend())
            known = markOfFormat.insert(format, block.blockFormat().boolProperty(FillerBlocks::kProperty));
        mirror.fillerMarks.append(*known);
    }
}

void PaneMirror::noteRowsShown(const QList<DiffLine>& rows, Side side, bool marked)
{
    rowsInDocument = rows;
    rowsSide = side;
    rowsMarked = marked;
    rowsRevision = contentRevision;
    rowsHeld = true;
}

void PaneMirror::forgetRows()
{
    rowsHeld = false;
    rowsInDocument = {};
}

bool PaneMirror::documentShowsRows() const
{
    return rowsHeld && rowsRevision == contentRevision;
}

void PaneMirror::drop()
{
    mirror = PaneSnapshot();
    kept = false;
}

void PaneMirror::take(const QStringList& texts, const QList<bool>& fillerMarks)
{
    mirror.texts = texts;
    mirror.fillerMarks = fillerMarks;
    kept = true;
}

void PaneMirror::followChange(int position, int added)
{
    // The first change to a pane that showed its rows: the copy starts from them, and takes the
    // change as any other.
    if (!kept && !byHand && documentShowsRows())
        keep();
    ++contentRevision;
    if (byHand || !kept)
        return;
    const auto blockAt = [this](int at) {
        const QTextBlock block = document->findBlock(at);
        return block.isValid() ? block : document->lastBlock();
    };
    QTextBlock block = blockAt(position);
    const int first = block.blockNumber();
    const int newSpan = blockAt(position + added).blockNumber() - first + 1;
    const int oldSpan = newSpan - (document->blockCount() - int(mirror.texts.size()));
    if (oldSpan < 0 || first + oldSpan > mirror.texts.size()) {
        // Not a change this reading can follow: the next snapshot walks the document again.
        drop();
        return;
    }
    const int common = qMin(oldSpan, newSpan);
    if (newSpan > oldSpan) {
        mirror.texts.insert(first + common, newSpan - common, QString());
        mirror.fillerMarks.insert(first + common, newSpan - common, false);
    } else {
        mirror.texts.remove(first + common, oldSpan - common);
        mirror.fillerMarks.remove(first + common, oldSpan - common);
    }
    for (int i = first; i < first + newSpan; ++i, block = block.next()) {
        mirror.texts[i] = block.text();
        mirror.fillerMarks[i] = block.blockFormat().boolProperty(FillerBlocks::kProperty);
    }
}
