#pragma once

#include "core/Side.h"

#include <QWidget>

#include <functional>

class DiffRowsPane;
class QCheckBox;
class QLabel;
class QLineEdit;
class RowSearch;
class TextCompareController;

// The find bar of the text compare tab: one search text highlighted in the views that show both
// sides, with the count of each side, as plain text or as a regular expression matched row by
// row. The searches run on the controller's find run.
class TextCompareFindBar : public QWidget
{
    Q_OBJECT

public:
    // `shownPane` gives the view that shows a side's rows now.
    using ShownPane = std::function<DiffRowsPane*(Side side)>;
    TextCompareFindBar(TextCompareController& controller, ShownPane shownPane, QWidget* parent = nullptr);

    // Shows the bar with its text selected, ready for typing.
    void open();
    void findNext();
    void findPrevious();
    // Hides the bar and the matches.
    void close();

    QLineEdit* edit() const { return m_edit; }
    QLabel* countLabel() const { return m_count; }
    QCheckBox* regexCheck() const { return m_regex; }

private:
    void searchFor(const QString& text);
    void clearMatches();
    void startSearch(const RowSearch& search, const QString& plainText);

    TextCompareController& m_controller;
    ShownPane m_shownPane;
    QLineEdit* m_edit = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox* m_regex = nullptr;
};
