// The find bar of the text compare tab: one search text highlighted in both panes, with the
// count of each side, as plain text or as a regular expression matched row by row.

#include "text/TextCompareWidget.h"

#include "core/Translate.h"
#include "textview/DiffColours.h"
#include "textview/DiffTextEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QStringList rowTexts(const QTextDocument* document)
{
    QStringList rows;
    rows.reserve(document->blockCount());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        rows << block.text();
    return rows;
}

// Occurrences of a plain text as the panes find it: case-insensitive, not overlapping.
int countOccurrences(const QTextDocument* document, const QString& text)
{
    int count = 0;
    for (QTextCursor match = document->find(text, 0); !match.isNull(); match = document->find(text, match))
        ++count;
    return count;
}

QString countText(int left, int right)
{
    return trText("L: %1  R: %2").arg(left).arg(right);
}

} // namespace

void TextCompareWidget::onFind()
{
    findBar->show();
    findEdit->setFocus();
    findEdit->selectAll();
}

void TextCompareWidget::onFindNext()
{
    const QString text = findEdit->text();
    if (text.isEmpty())
        return;
    leftPane->findNext(text);
    rightPane->findNext(text);
}

void TextCompareWidget::onFindPrev()
{
    const QString text = findEdit->text();
    if (text.isEmpty())
        return;
    leftPane->findPrevious(text);
    rightPane->findPrevious(text);
}

void TextCompareWidget::onFindClose()
{
    findBar->hide();
    clearFindHighlights();
    findCountLabel->clear();
}

void TextCompareWidget::clearFindHighlights()
{
    findRun.cancel();
    for (DiffTextEdit* pane : {leftPane, rightPane}) {
        pane->searchSelections.clear();
        pane->applyExtraSelections();
    }
}

void TextCompareWidget::onFindTextChanged(const QString& text)
{
    if (regexCheck->isChecked() && !text.isEmpty()) {
        const QRegularExpression re(text);
        clearFindHighlights();
        if (!re.isValid()) {
            findCountLabel->setText(trText("Invalid regular expression"));
            return;
        }
        findCountLabel->clear();
        startRegexSearch(re);
        return;
    }

    findRun.cancel();
    leftPane->highlightAllMatches(text);
    rightPane->highlightAllMatches(text);
    if (text.isEmpty()) {
        findCountLabel->clear();
        return;
    }
    findCountLabel->setText(
        countText(countOccurrences(leftPane->document(), text), countOccurrences(rightPane->document(), text)));
    onFindNext();
}

// Matching runs on a worker over a copy of the rows: a pattern can backtrack for a very long time
// on a line made for it, and the window must stay usable meanwhile. Each row is matched on its
// own, so a match never spans two rows.
void TextCompareWidget::startRegexSearch(const QRegularExpression& re)
{
    leftPane->showAllRows();
    rightPane->showAllRows();
    const QStringList leftRows = rowTexts(leftPane->document());
    const QStringList rightRows = rowTexts(rightPane->document());
    using Matches = QList<RegexMatch>;
    findRun.start(
        this,
        [re, leftRows, rightRows](const CancelFlag& cancel) {
            const auto matchRows = [&re, &cancel](const QStringList& rows) {
                Matches found;
                for (int row = 0; row < rows.size() && !isCancelled(&cancel); ++row) {
                    QRegularExpressionMatchIterator it = re.globalMatch(rows.at(row));
                    while (it.hasNext()) {
                        const QRegularExpressionMatch match = it.next();
                        if (match.capturedLength() > 0)
                            found.append(RegexMatch{row, int(match.capturedStart()), int(match.capturedLength())});
                    }
                }
                return found;
            };
            Matches left = matchRows(leftRows);
            Matches right = matchRows(rightRows);
            return qMakePair(std::move(left), std::move(right));
        },
        [this](QPair<Matches, Matches> found) {
            showRegexMatches(leftPane, found.first);
            showRegexMatches(rightPane, found.second);
            findCountLabel->setText(countText(int(found.first.size()), int(found.second.size())));
        });
}

// The matches join the pane's search highlights, so they stay when the pane next redraws its row
// shading or diff marks.
void TextCompareWidget::showRegexMatches(DiffTextEdit* pane, const QList<RegexMatch>& matches)
{
    QTextCharFormat format;
    format.setBackground(diffColours().searchMatch);
    QTextDocument* document = pane->document();
    pane->searchSelections.clear();
    pane->searchSelections.reserve(matches.size());
    for (const RegexMatch& match : matches) {
        const QTextBlock block = document->findBlockByNumber(match.row);
        if (!block.isValid() || match.start + match.length > block.length() - 1)
            continue; // the row was edited while the search ran
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + match.start);
        cursor.setPosition(block.position() + match.start + match.length, QTextCursor::KeepAnchor);
        QTextEdit::ExtraSelection selection;
        selection.cursor = cursor;
        selection.format = format;
        pane->searchSelections.append(selection);
    }
    pane->applyExtraSelections();
}
