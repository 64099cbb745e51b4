/*
 * Drives the preset menus and the Minor button of a text compare tab the way a user would, finding
 * controls by their visible text, and checks the session settings, tool tips and compare results
 * that follow. Each test makes its own widget, so options do not carry over from one to the next;
 * the stored defaults do, so the test that changes them puts them back. Where a pair of files is
 * compared, the probe waits for the compare to end before anything is read. Dialogs nobody
 * expected are gathered during a test and fail it in cleanup().
 */
#include "TextCompareProbe.h"

#include "session/TextOptionsStore.h"

#include <QMenu>
#include <QTemporaryDir>

namespace {

// Matches the whole text exactly and gives the first hit among all descendants, since
// findChildren() searches recursively. A missing button yields null, which the callers have to
// check or pass on.
QToolButton* toolButton(TextCompareWidget& widget, const QString& text)
{
    for (QToolButton* button : widget.findChildren<QToolButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Takes a null menu so that lookups can be chained: a missing button or submenu ends as a null
// action instead of a crash inside the helper.
QAction* actionIn(QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Goes from the Actions button to its menu, to the entry and to that entry's submenu. A step that
// finds nothing makes the result null.
QMenu* presetSubmenu(TextCompareWidget& widget)
{
    QToolButton* actions = toolButton(widget, QStringLiteral("Actions"));
    QAction* entry = actions ? actionIn(actions->menu(), QStringLiteral("Comparison preset")) : nullptr;
    return entry ? entry->menu() : nullptr;
}

int differingRows(const QList<DiffLine>& rows)
{
    int count = 0;
    // Each comparison adds 0 or 1, so fillers, changed and one-sided rows all count the same: one
    // per row that is not Equal.
    for (const DiffLine& row : rows)
        count += row.kind != DiffLineKind::Equal;
    return count;
}

} // namespace

class TestTextComparePresets : public QObject
{
    Q_OBJECT

private slots:
    // A fresh recorder for each test function and each data row, so a dialog is blamed on the row
    // that opened it.
    void init() { unexpected = std::make_unique<UnexpectedDialogs>(); }
    void cleanup() { QCOMPARE(unexpected->titles, QStringList()); }

    // Both preset menus list the four built-in presets, enabled, with their tool tip.
    void menusListTheBuiltInPresets()
    {
        TextCompareWidget widget;
        QToolButton* preset = toolButton(widget, QStringLiteral("Preset"));
        QVERIFY(preset);
        QVERIFY(preset->isEnabled());
        for (QMenu* menu : {preset->menu(), presetSubmenu(widget)}) {
            QVERIFY(menu);
            QVERIFY(menu->menuAction()->isEnabled());
            QStringList labels;
            for (QAction* action : menu->actions()) {
                labels << action->text();
                QCOMPARE(action->toolTip(), QStringLiteral("Apply built-in text comparison rules"));
            }
            // Compares the whole list, so order matters and an extra entry, even a separator with
            // its empty text, fails the test.
            QCOMPARE(labels, (QStringList{"Strict (all significant)", "Ignore whitespace", "Ignore case",
                                          "Relaxed (ws, case, EOL, blank lines)"}));
        }
    }

    // A chosen preset becomes the tab's options and the pair is compared again under them.
    void presetRecomparesThePair_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("fromSubmenu");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("ignoreWhitespace");
        QTest::addColumn<int>("differing");
        QTest::newRow("strict") << "Strict (all significant)" << false << false << false << 2;
        QTest::newRow("ignore whitespace") << "Ignore whitespace" << true << false << true << 1;
        QTest::newRow("ignore case") << "Ignore case" << false << true << false << 1;
        QTest::newRow("relaxed") << "Relaxed (ws, case, EOL, blank lines)" << true << true << true << 0;
    }
    void presetRecomparesThePair()
    {
        QFETCH(QString, label);
        QFETCH(bool, fromSubmenu);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, ignoreWhitespace);
        QFETCH(int, differing);
        QTemporaryDir dir;
        const QString left = writeTestFile(dir, "left.txt", "Alpha\nb  c\n");
        const QString right = writeTestFile(dir, "right.txt", "alpha\nb c\n");

        TextCompareWidget widget;
        TextCompareWidgetTest probe(widget);
        QVERIFY(probe.compare(left, right));
        // Created after the first compare has ended, so the count of 1 checked below belongs to
        // the preset alone.
        QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
        // The rows alternate between the two menus, so both are shown to apply a preset and not
        // only to list it.
        QMenu* menu = fromSubmenu ? presetSubmenu(widget) : toolButton(widget, "Preset")->menu();
        QAction* action = actionIn(menu, label);
        QVERIFY(action);
        action->trigger();
        QVERIFY(probe.waitIdle());

        QCOMPARE(widget.sessionSettings().ignoreCase, ignoreCase);
        // The settings hold the case rule twice with opposite meanings; a preset has to keep the
        // two in step.
        QCOMPARE(widget.sessionSettings().importantCharacterCase, !ignoreCase);
        QCOMPARE(widget.sessionSettings().ignoreWhitespace, ignoreWhitespace);
        // The preset replaces the rules, yet the compared paths must survive it, or the second
        // compare would have nothing to read.
        QCOMPARE(widget.sessionSettings().path[Side::Left], left);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(differingRows(probe.rows().toList()), differing);
        QCOMPARE(widget.pathEdit(Side::Left)->text(), left);
    }

    // Without files a preset only changes the options.
    void presetWithoutFilesComparesNothing()
    {
        TextCompareWidget widget;
        QSignalSpy finished(&widget, &TextCompareWidget::comparisonFinished);
        actionIn(presetSubmenu(widget), "Relaxed (ws, case, EOL, blank lines)")->trigger();
        QVERIFY(widget.sessionSettings().ignoreBlankLines);
        // Checked together with the signal count: a compare still running would not have emitted
        // the signal yet, so a count of 0 alone proves little.
        QVERIFY(!widget.isComparing());
        QCOMPARE(finished.count(), 0);
    }

    // The "Minor" button shows what the compare ignores: pressed for all four kinds, partly on
    // for some, and its tool tip names them; a press turns all four on, a release all four off.
    void minorButtonShowsWhatIsIgnored_data()
    {
        QTest::addColumn<QString>("preset"); // empty for the defaults of a new tab
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("partly");
        QTest::addColumn<QString>("ignored");
        QTest::newRow("the defaults") << "" << false << true << "whitespace";
        QTest::newRow("strict") << "Strict (all significant)" << false << false << "nothing";
        QTest::newRow("ignore whitespace") << "Ignore whitespace" << false << true << "whitespace";
        QTest::newRow("ignore case") << "Ignore case" << false << true << "case";
        QTest::newRow("relaxed") << "Relaxed (ws, case, EOL, blank lines)" << true << false
                                 << "whitespace, case, line endings, blank lines";
    }
    void minorButtonShowsWhatIsIgnored()
    {
        QFETCH(QString, preset);
        QFETCH(bool, checked);
        QFETCH(bool, partly);
        QFETCH(QString, ignored);
        TextCompareWidget widget;
        // The probe is a temporary that is gone after this line; the button belongs to the widget
        // and stays valid.
        QToolButton* minor = TextCompareWidgetTest(widget).minorButton();
        if (!preset.isEmpty())
            actionIn(presetSubmenu(widget), preset)->trigger();
        // Drops the first line of the tool tip and keeps everything after it. It is a lambda
        // because the text is read again after the click.
        const auto ignoredNow = [minor] { return minor->toolTip().section(QLatin1Char('\n'), 1); };
        QCOMPARE(minor->isChecked(), checked);
        QCOMPARE(minor->property("partlyOn").toBool(), partly);
        // Only the partly-on state carries a style sheet of its own; fully on and fully off use
        // the plain look.
        QCOMPARE(minor->styleSheet().isEmpty(), !partly);
        QCOMPARE(ignoredNow(), QStringLiteral("Ignored now: %1").arg(ignored));

        // A partly-on button is unchecked, so a click turns all four kinds on, just as from
        // "nothing". Only the relaxed row starts checked and ends with all four off.
        minor->click();
        const TextSessionSettings& settings = widget.sessionSettings();
        const bool allOn = !checked;
        QCOMPARE(minor->isChecked(), allOn);
        QVERIFY(!minor->property("partlyOn").toBool());
        // The AND here and the OR below are both held against allOn. The first being true means
        // all four are on, the second being false means none is, so a mixture fails in either
        // direction.
        QCOMPARE(settings.ignoreWhitespace && settings.ignoreCase && settings.ignoreLineEndings
                     && settings.ignoreBlankLines,
                 allOn);
        QCOMPARE(settings.ignoreWhitespace || settings.ignoreCase || settings.ignoreLineEndings
                     || settings.ignoreBlankLines,
                 allOn);
        QCOMPARE(ignoredNow(), allOn ? QStringLiteral("Ignored now: whitespace, case, line endings, blank lines")
                                     : QStringLiteral("Ignored now: nothing"));
    }

    // The button's context menu leads back to how important the session's defaults make each kind, after
    // a press has turned all four on; nothing else of the compare changes.
    void minorMenuResetsToTheSessionsDefaults_data()
    {
        QTest::addColumn<bool>("stored"); // defaults kept by the user; otherwise the built-in ones
        QTest::addColumn<QString>("ignored");
        QTest::newRow("the built-in defaults") << false << "whitespace";
        QTest::newRow("stored defaults") << true << "case, blank lines";
    }
    void minorMenuResetsToTheSessionsDefaults()
    {
        QFETCH(bool, stored);
        QFETCH(QString, ignored);
        TextSessionSettings defaults;
        if (stored) {
            defaults.importantLeadingWhitespace = defaults.importantEmbeddedWhitespace = true;
            defaults.importantTrailingWhitespace = true;
            defaults.importantCharacterCase = false;
            defaults.ignoreBlankLines = true;
            // The fields above are set directly, so the ignore flags derived from them have to be
            // brought up to date before the defaults are saved.
            defaults.deriveIgnoreFlags();
        }
        // Saved before the widget exists, so the tab is created with these defaults already in
        // place.
        QVERIFY(saveTextDefaults(defaults));
        TextCompareWidget widget;
        QToolButton* minor = TextCompareWidgetTest(widget).minorButton();
        // Both sets of defaults are only partly on, so this click turns all four kinds on and
        // gives the reset something to undo.
        minor->click();
        QVERIFY(minor->isChecked());
        // With this policy Qt builds the context menu from the widget's own actions, so checking
        // actions() checks the menu without opening it.
        QCOMPARE(minor->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(minor->actions().size(), 1);
        QAction* reset = minor->actions().constFirst();
        QCOMPARE(reset->text(), QStringLiteral("Reset to the session's defaults"));
        reset->trigger();
        // Puts the built-in defaults back for whatever runs next. It comes before the comparisons
        // because a failing QCOMPARE returns from the function at once.
        saveTextDefaults(TextSessionSettings());

        const TextSessionSettings& settings = widget.sessionSettings();
        QCOMPARE(minor->isChecked(), false);
        QVERIFY(minor->property("partlyOn").toBool());
        QCOMPARE(minor->toolTip().section(QLatin1Char('\n'), 1), QStringLiteral("Ignored now: %1").arg(ignored));
        QCOMPARE(settings.importantLeadingWhitespace, defaults.importantLeadingWhitespace);
        QCOMPARE(settings.importantEmbeddedWhitespace, defaults.importantEmbeddedWhitespace);
        QCOMPARE(settings.importantTrailingWhitespace, defaults.importantTrailingWhitespace);
        QCOMPARE(settings.importantCharacterCase, defaults.importantCharacterCase);
        QCOMPARE(settings.compareLineEndings, defaults.compareLineEndings);
        QCOMPARE(settings.ignoreBlankLines, defaults.ignoreBlankLines);
    }

private:
    std::unique_ptr<UnexpectedDialogs> unexpected;
};

QTEST_MAIN(TestTextComparePresets)
#include "tst_textcompare_presets.moc"
