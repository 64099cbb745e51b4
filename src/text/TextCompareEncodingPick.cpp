// An encoding picked on a format bar of the text compare tab: the side is read and decoded again,
// after the question about unsaved edits.

#include "text/TextCompareWidget.h"

#include "core/RegularFile.h"
#include "core/Translate.h"
#include "diff/TextEncoding.h"
#include "diff/TextCompareWorker.h"
#include "text/PaneRecompare.h"
#include "text/TextCompareFormats.h"
#include "text/TextCompareLiveEdit.h"
#include "text/TextComparePanes.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffTextEdit.h"
#include "textview/SyntaxHighlighter.h"
#include "textview/SyntaxNames.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// Reads and decodes the side's file again in its new encoding. That replaces the panes' text, so
// unsaved edits are saved or given up first; a save then writes the side in the encoding it was
// shown in. A refusal, or a file that cannot be read any more, puts the combo back.
void TextCompareWidget::changeEncoding(Side side)
{
    QComboBox* combo = formats->encodingCombo(side);
    const int chosen = combo->currentIndex();
    if (compare.side(Side::Left).bytes.size == 0 && compare.side(Side::Right).bytes.size == 0) {
        // Nothing read yet: the pick is for the file the path field names.
        compare.chooseEncoding(frame.pathEdit(side)->text().trimmed(), combo->currentData().toString());
        formats->noteEncodingChoices();
        return;
    }
    // The side whose encoding changed is read again, and a side whose unsaved edits are given
    // up below; the other side keeps what it shows.
    PerSide<bool> readAgain{};
    for (const Side which : kBothSides)
        readAgain[which] = which == side || compare.side(which).dirty;
    if (compare.hasUnsavedChanges()) {
        formats->putBackEncoding(side);
        if (!confirmDiscardEdits())
            return;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(chosen);
    }
    PerSide<QString> encodingIds;
    PerSide<TextLines> shown;
    for (const Side which : kBothSides) {
        encodingIds[which] = formats->encodingId(which);
        if (compare.side(which).bytes.size == 0)
            shown[which] = liveEdit->sideLines(which);
    }
    // The views show the new rows as soon as the controller has them.
    const QString failure = compare.decodeAgain(readAgain, encodingIds, shown);
    if (!failure.isEmpty()) {
        formats->putBackEncoding(side);
        statusLabel->setText(failure);
        return;
    }
    formats->noteEncodingChoices();
    // The pick holds for this file from now on, in later compares too.
    compare.chooseEncoding(compare.side(side).comparedPath, combo->currentData().toString());
}
