// The find bar of the text compare tab: plain and pattern searches in both panes with their
// counts and highlights, the keys that open, step through and close it.

#include "TextCompareProbe.h"

namespace {

QList<DiffLine> rows(const QStringList& left, const QStringList& right)
{
    QList<DiffLine> result;
    for (int i = 0; i < qMax(left.size(), right.size()); ++i) {
        DiffLine row;
        row.text[Side::Left] = left.value(i);
        row.text[Side::Right] = right.value(i);
        row.line[Side::Left] = i < left.size() ? i + 1 : -1;
        row.line[Side::Right] = i < right.size() ? i + 1 : -1;
        row.kind = row.text[Side::Left] == row.text[Side::Right] ? DiffLineKind::Equal : DiffLineKind::Modified;
        result << row;
    }
    return result;
}

// The texts of the search matches the side's shown view marks.
QStringList highlighted(const TextCompareWidgetTest& probe, Side side)
{
    QStringList texts;
    for (const TextMatch& match : probe.shown(side)->shownMatches())
        texts << probe.shownRowText(side, match.row).mid(match.start, match.length);
    return texts;
}

// The text of the match the last find step went to, in the side's shown view.
QString foundText(const TextCompareWidgetTest& probe, Side side)
{
    const TextMatch found = probe.shown(side)->foundMatch();
    return found.row < 0 ? QString() : probe.shownRowText(side, found.row).mid(found.start, found.length);
}

} // namespace

class TestTextCompareFind : public QObject
{
    Q_OBJECT

private slots:
    void searchCountsAndHighlights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("leftMatches");
        QTest::addColumn<QStringList>("rightMatches");
        QTest::newRow("plain text in any letter case")
            << "abc" << false << "L: 2  R: 1" << QStringList{"abc", "ABC"} << QStringList{"Abc"};
        QTest::newRow("pattern counts only non-empty runs, row by row")
            << "a*" << true << "L: 3  R: 2" << QStringList{"a", "a", "aa"} << QStringList{"aa", "aa"};
        QTest::newRow("pattern is case-sensitive")
            << "[A-Z]+" << true << "L: 2  R: 2" << QStringList{"ABC", "X"} << QStringList{"A", "A"};
        QTest::newRow("no occurrence") << "zzz" << false << "L: 0  R: 0" << QStringList() << QStringList();
        QTest::newRow("invalid pattern") << "(" << true << "Invalid regular expression" << QStringList()
                                         << QStringList();
        QTest::newRow("cleared text") << "" << false << "" << QStringList() << QStringList();
    }
    void searchCountsAndHighlights()
    {
        QFETCH(QString, text);
        QFETCH(bool, regex);
        QFETCH(QString, count);
        QFETCH(QStringList, leftMatches);
        QFETCH(QStringList, rightMatches);
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        probe.deliver(rows({"abc a", "ABC X", "zaa"}, {"Abc A", "b aa", "aa"}));
        // A search before leaves highlights that this one must replace.
        probe.findEdit()->setText(QStringLiteral("b"));
        probe.regexCheck()->setChecked(regex);
        probe.findEdit()->setText(text);
        QTRY_COMPARE(probe.findCount(), count);
        QCOMPARE(highlighted(probe, Side::Left), leftMatches);
        QCOMPARE(highlighted(probe, Side::Right), rightMatches);
    }

    // Toggling the pattern box searches the same text again in the other mode.
    void togglingPatternModeSearchesAgain()
    {
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        probe.deliver(rows({"a.c abc"}, {"a.c"}));
        probe.findEdit()->setText(QStringLiteral("a.c"));
        QTRY_COMPARE(probe.findCount(), QStringLiteral("L: 1  R: 1"));
        probe.regexCheck()->setChecked(true);
        QTRY_COMPARE(probe.findCount(), QStringLiteral("L: 2  R: 1"));
        probe.regexCheck()->setChecked(false);
        QTRY_COMPARE(probe.findCount(), QStringLiteral("L: 1  R: 1"));
    }

    // Ctrl+F opens the bar with its text selected, F3 and Shift+F3 step through plain-text
    // occurrences (also with the pattern box checked), Escape closes the bar and removes every
    // highlight but keeps the text.
    void keysOpenStepAndClose()
    {
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        probe.deliver(rows({"one a.c", "two", "a.c three"}, {"a.c", "x", "y"}));
        QVERIFY(!probe.findBar()->isVisible());

        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(probe.findBar()->isVisible());
        QTRY_VERIFY(probe.findEdit()->hasFocus());
        probe.regexCheck()->setChecked(true);
        QTest::keyClicks(probe.findEdit(), QStringLiteral("a.c"));
        QTRY_COMPARE(probe.findCount(), QStringLiteral("L: 2  R: 1"));

        // The read-only row views shown while Edit is off start at the top, with no current row.
        QVERIFY(probe.rowsReadOnly());
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(probe.shown(Side::Left)->foundMatch().row, 0);
        QCOMPARE(foundText(probe, Side::Left), QStringLiteral("a.c"));
        QTest::keyClick(&w, Qt::Key_F3);
        QCOMPARE(probe.shown(Side::Left)->foundMatch().row, 2);
        QTest::keyClick(&w, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(probe.shown(Side::Left)->foundMatch().row, 0);

        QTest::keyClick(probe.findEdit(), Qt::Key_Escape);
        QVERIFY(!probe.findBar()->isVisible());
        QVERIFY(probe.shown(Side::Left)->shownMatches().isEmpty());
        QVERIFY(probe.shown(Side::Right)->shownMatches().isEmpty());
        QCOMPARE(probe.findCount(), QString());

        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(probe.findEdit()->text(), QStringLiteral("a.c"));
        QCOMPARE(probe.findEdit()->selectedText(), QStringLiteral("a.c"));
    }

    // A pattern that backtracks without end on a row made for it leaves the window working: the
    // next search text replaces it and is answered.
    void runawayPatternDoesNotHoldTheWindow()
    {
        TextCompareWidget w;
        TextCompareWidgetTest probe(w);
        const QString bait = QString(40, QLatin1Char('a')) + QLatin1Char('!');
        probe.deliver(rows(QStringList(200, bait), {QStringLiteral("aa")}));
        probe.regexCheck()->setChecked(true);
        probe.findEdit()->setText(QStringLiteral("(a|aa)+$"));
        probe.findEdit()->setText(QStringLiteral("aa"));
        QTRY_COMPARE(probe.findCount(), QStringLiteral("L: 4000  R: 1"));
    }
};

QTEST_MAIN(TestTextCompareFind)
#include "tst_textcompare_find.moc"
