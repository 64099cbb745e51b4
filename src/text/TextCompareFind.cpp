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
    findRun.cancel();
    for (const Side side : {Side::Left, Side::Right})
        shownPane(side)->clearMatches();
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
    DiffRowsPane* left = shownPane(Side::Left);
    DiffRowsPane* right = shownPane(Side::Right);
    left->highlightAllMatches(text);
    right->highlightAllMatches(text);
    if (text.isEmpty()) {
        findCountLabel->clear();
        return;
    }
    findCountLabel->setText(countText(left->countMatches(text), right->countMatches(text)));
    onFindNext();
}

// Matching runs on a worker over a copy of the rows: a pattern can backtrack for a very long time
// on a line made for it, and the window must stay usable meanwhile. Each row is matched on its
// own, so a match never spans two rows.
void TextCompareWidget::startRegexSearch(const QRegularExpression& re)
{
    const QStringList leftRows = shownPane(Side::Left)->rowTexts();
    const QStringList rightRows = shownPane(Side::Right)->rowTexts();
    using Matches = QList<TextMatch>;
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
                            found.append(TextMatch{row, int(match.capturedStart()), int(match.capturedLength())});
                    }
                }
                return found;
            };
            Matches left = matchRows(leftRows);
            Matches right = matchRows(rightRows);
            return qMakePair(std::move(left), std::move(right));
        },
        [this](QPair<Matches, Matches> found) {
            shownPane(Side::Left)->showMatches(found.first);
            shownPane(Side::Right)->showMatches(found.second);
            findCountLabel->setText(countText(int(found.first.size()), int(found.second.size())));
        });
}
