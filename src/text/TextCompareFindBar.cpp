// The find bar of the text compare tab: one search text highlighted in both panes, with the
// count of each side, as plain text or as a regular expression matched row by row.

#include "text/TextCompareFindBar.h"

#include "core/Translate.h"
#include "kit/Icons.h"
#include "text/engine/TextCompareController.h"
#include "textview/DiffRowsPane.h"
#include "textview/RowSearch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QString countText(int left, int right)
{
    return trText("L: %1  R: %2").arg(left).arg(right);
}

} // namespace

TextCompareFindBar::TextCompareFindBar(TextCompareController& controller, ShownPane shownPane, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_shownPane(std::move(shownPane))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(new QLabel(trText("Find:")));
    m_edit = new QLineEdit;
    m_edit->setPlaceholderText(trText("Enter search text..."));
    layout->addWidget(m_edit, 1);
    m_count = new QLabel;
    layout->addWidget(m_count);
    auto* previousMatch = new QPushButton;
    setThemedIcon(previousMatch, QStringLiteral("prev_diff.png"));
    previousMatch->setFixedWidth(28);
    previousMatch->setToolTip(trText("Previous match (Shift+F3)"));
    layout->addWidget(previousMatch);
    auto* nextMatch = new QPushButton;
    setThemedIcon(nextMatch, QStringLiteral("next_diff.png"));
    nextMatch->setFixedWidth(28);
    nextMatch->setToolTip(trText("Next match (F3)"));
    layout->addWidget(nextMatch);
    auto* closeButton = new QPushButton(QStringLiteral("×"));
    closeButton->setFixedWidth(28);
    layout->addWidget(closeButton);
    m_regex = new QCheckBox(QStringLiteral(".*"));
    m_regex->setToolTip(trText("Regular expression"));
    layout->addWidget(m_regex);
    connect(m_edit, &QLineEdit::textChanged, this, &TextCompareFindBar::searchFor);
    connect(m_edit, &QLineEdit::returnPressed, this, &TextCompareFindBar::findNext);
    connect(m_regex, &QCheckBox::toggled, this, [this]() { searchFor(m_edit->text()); });
    connect(previousMatch, &QPushButton::clicked, this, &TextCompareFindBar::findPrevious);
    connect(nextMatch, &QPushButton::clicked, this, &TextCompareFindBar::findNext);
    connect(closeButton, &QPushButton::clicked, this, &TextCompareFindBar::close);
    hide();
}

void TextCompareFindBar::open()
{
    show();
    m_edit->setFocus();
    m_edit->selectAll();
}

void TextCompareFindBar::findNext()
{
    const QString text = m_edit->text();
    if (text.isEmpty())
        return;
    for (const Side side : kBothSides)
        m_shownPane(side)->findNext(text);
}

void TextCompareFindBar::findPrevious()
{
    const QString text = m_edit->text();
    if (text.isEmpty())
        return;
    for (const Side side : kBothSides)
        m_shownPane(side)->findPrevious(text);
}

void TextCompareFindBar::close()
{
    hide();
    clearMatches();
    m_count->clear();
}

void TextCompareFindBar::clearMatches()
{
    m_controller.cancelFindRun();
    for (const Side side : kBothSides)
        m_shownPane(side)->clearMatches();
}

void TextCompareFindBar::searchFor(const QString& text)
{
    clearMatches();
    if (text.isEmpty()) {
        m_count->clear();
        return;
    }
    if (!m_regex->isChecked()) {
        startSearch(RowSearch::plainText(text), text);
        return;
    }
    const QRegularExpression re(text);
    if (!re.isValid()) {
        m_count->setText(trText("Invalid regular expression"));
        return;
    }
    startSearch(RowSearch::pattern(re), QString());
}

// Matching runs on a worker over a copy of the rows, whether plain text or a pattern: every key
// typed searches every row anew, a pattern can backtrack for a very long time on a line made for
// it, and the window must stay usable meanwhile. The count shows once every row is searched; a
// plain text then goes to its next occurrence on each side that has one.
void TextCompareFindBar::startSearch(const RowSearch& search, const QString& plainText)
{
    m_count->clear();
    const SearchRows leftRows = m_shownPane(Side::Left)->searchRows();
    const SearchRows rightRows = m_shownPane(Side::Right)->searchRows();
    using Matches = QList<TextMatch>;
    m_controller.startFindRun(
        [search, leftRows, rightRows](const CancelFlag& cancel) {
            Matches left = search.matchesIn(leftRows, &cancel);
            Matches right = search.matchesIn(rightRows, &cancel);
            return qMakePair(std::move(left), std::move(right));
        },
        [this, plainText](QPair<Matches, Matches> found) {
            m_shownPane(Side::Left)->showMatches(found.first);
            m_shownPane(Side::Right)->showMatches(found.second);
            m_count->setText(countText(int(found.first.size()), int(found.second.size())));
            if (plainText.isEmpty())
                return;
            if (!found.first.isEmpty())
                m_shownPane(Side::Left)->findNext(plainText);
            if (!found.second.isEmpty())
                m_shownPane(Side::Right)->findNext(plainText);
        });
}
