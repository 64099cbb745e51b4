// The find bar of the text compare tab: one search text highlighted in both panes, with the
// count of each side, as plain text or as a regular expression matched row by row.

#include "text/TextCompareWidget.h"

#include "core/Translate.h"
#include "textview/DiffRowsPane.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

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
    shownPane(Side::Left)->findNext(text);
    shownPane(Side::Right)->findNext(text);
}

void TextCompareWidget::onFindPrev()
{
    const QString text = findEdit->text();
    if (text.isEmpty())
        return;
    shownPane(Side::Left)->findPrevious(text);
    shownPane(Side::Right)->findPrevious(text);
}

void TextCompareWidget::onFindClose()
{
    findBar->hide();
    clearFindHighlights();
    findCountLabel->clear();
}

void TextCompareWidget::clearFindHighlights()
{
    compare.cancelFindRun();
    for (const Side side : kBothSides)
        shownPane(side)->clearMatches();
}

void TextCompareWidget::onFindTextChanged(const QString& text)
{
    clearFindHighlights();
    if (text.isEmpty()) {
        findCountLabel->clear();
        return;
    }
    if (!regexCheck->isChecked()) {
        startSearch(RowSearch::plainText(text), text);
        return;
    }
    const QRegularExpression re(text);
    if (!re.isValid()) {
        findCountLabel->setText(trText("Invalid regular expression"));
        return;
    }
    startSearch(RowSearch::pattern(re), QString());
}

// Matching runs on a worker over a copy of the rows, whether plain text or a pattern: every key
// typed searches every row anew, a pattern can backtrack for a very long time on a line made for
// it, and the window must stay usable meanwhile. The count shows once every row is searched; a
// plain text then goes to its next occurrence on each side that has one.
void TextCompareWidget::startSearch(const RowSearch& search, const QString& plainText)
{
    findCountLabel->clear();
    const SearchRows leftRows = shownPane(Side::Left)->searchRows();
    const SearchRows rightRows = shownPane(Side::Right)->searchRows();
    using Matches = QList<TextMatch>;
    compare.startFindRun(
        [search, leftRows, rightRows](const CancelFlag& cancel) {
            Matches left = search.matchesIn(leftRows, &cancel);
            Matches right = search.matchesIn(rightRows, &cancel);
            return qMakePair(std::move(left), std::move(right));
        },
        [this, plainText](QPair<Matches, Matches> found) {
            shownPane(Side::Left)->showMatches(found.first);
            shownPane(Side::Right)->showMatches(found.second);
            findCountLabel->setText(countText(int(found.first.size()), int(found.second.size())));
            if (plainText.isEmpty())
                return;
            if (!found.first.isEmpty())
                shownPane(Side::Left)->findNext(plainText);
            if (!found.second.isEmpty())
                shownPane(Side::Right)->findNext(plainText);
        });
}
