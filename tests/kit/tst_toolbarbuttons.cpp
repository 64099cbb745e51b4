/*
 * Checks the width, styling and overflow of tool-bar buttons that show their text under an icon.
 * The smaller tests measure single buttons; the larger ones put a tool bar into a tool widget, add
 * buttons, style the bar and then show or resize the tool. Some of the layout settles only when
 * events are processed, so these tests wait for the window to be exposed and use the QTRY macros
 * for later changes. They keep their own list of the buttons to tell them from those the bar adds.
 */
#include "kit/ToolBarButtons.h"

#include <algorithm>

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QMap>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Gives buttons a real icon without a resource file. It matters for the narrow bars: a button with
// no icon keeps its label instead of going to icons only.
QIcon squareIcon()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::darkCyan);
    return QIcon(pixmap);
}

// Measures the label on a copy of the font set to 11 pixels, so the result does not depend on
// whether the button has been styled yet.
int textAdvanceAt11Pixels(const QToolButton& button)
{
    QFont font = button.font();
    font.setPixelSize(11);
    return QFontMetrics(font).horizontalAdvance(button.text());
}
} // namespace

class TestToolBarButtons : public QObject
{
    Q_OBJECT

private slots:
    // A menu adds 28 to both the padding and the floor. A label 30 pixels wide needs 30 + 46 = 76
    // without a menu and 30 + 74 = 104 with one.
    void widthRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("floor");
        QTest::newRow("empty") << QString() << false << 46 << 38;
        QTest::newRow("empty with menu") << QString() << true << 74 << 66;
        QTest::newRow("short") << QStringLiteral("Go") << false << 46 << 38;
        QTest::newRow("long") << QStringLiteral("Compare the whole tree again") << false << 46 << 38;
        QTest::newRow("long with menu") << QStringLiteral("Compare the whole tree again") << true << 74 << 66;
        QTest::newRow("Chinese") << QStringLiteral("重新比较") << false << 46 << 38;
    }
    void widthRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, withMenu);
        QFETCH(int, padding);
        QFETCH(int, floor);
        QToolButton button;
        button.setText(text);
        QMenu menu;
        if (withMenu)
            button.setMenu(&menu);

        // This has to come before sizeHint() is read: after the call the button has the 11 pixel
        // font, and the hint must be measured with it.
        const int width = underIconButtonWidth(&button);

        QCOMPARE(button.font().pixelSize(), 11);
        const int hint = button.sizeHint().width();
        const int textWidth = text.isEmpty() ? 0 : textAdvanceAt11Pixels(button);
        const int byText = qMax(textWidth + padding, floor);
        // The width is the larger of the one worked out from the text and the button's own hint,
        // to which a menu adds 8.
        const int byHint = withMenu ? hint + 8 : hint;
        // The text may measure a pixel or two wider by its bounding box than by its advance.
        QVERIFY2(width >= qMax(byText, byHint), qPrintable(QString::number(width)));
        // The upper bound catches a width that is merely large enough. An empty text leaves
        // nothing to measure, so there the rule must match exactly.
        QVERIFY2(width <= qMax(byText + 3, byHint), qPrintable(QString::number(width)));
        if (text.isEmpty())
            QCOMPARE(width, qMax(byText, byHint));
    }

    void noButtonHasTheDefaultWidth()
    {
        // A null button still gives a usable width, while the two calls below have to return
        // without touching the pointer.
        QCOMPARE(underIconButtonWidth(nullptr), 36);
        styleUnderIconButton(nullptr); // ignored
        setupUnderIconToolBar(nullptr); // ignored
    }

    void madeButtonIsStyled_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::newRow("plain") << false;
        QTest::newRow("checkable") << true;
    }
    void madeButtonIsStyled()
    {
        QFETCH(bool, checkable);
        // The button is made without a parent, so the caller owns it; here the scoped pointer
        // deletes it.
        QScopedPointer<QToolButton> button(makeUnderIconButton(QStringLiteral("Swap"), checkable));
        QVERIFY(!button->parent());
        QCOMPARE(button->text(), QStringLiteral("Swap"));
        QCOMPARE(button->isCheckable(), checkable);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(button->iconSize(), QSize(20, 20));
        QVERIFY(button->autoRaise());
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
        QCOMPARE(button->minimumHeight(), 48);
        QCOMPARE(button->maximumHeight(), 48);
        // Asking again after styling must give the width the button was fixed to, as its minimum
        // and its maximum.
        const int width = underIconButtonWidth(button.data());
        QCOMPARE(button->minimumWidth(), width);
        QCOMPARE(button->maximumWidth(), width);
    }

    void toolBarStylesEveryButtonBelowIt()
    {
        QToolBar toolBar;
        // The bar starts out movable, so the check further down shows that the setup turned it
        // off.
        toolBar.setMovable(true);
        QAction* compare = toolBar.addAction(QStringLiteral("Compare"));
        auto* actionsMenu = new QMenu(&toolBar);
        actionsMenu->addAction(QStringLiteral("Copy"));
        // It has the same label as the action above, which lets the two widths be compared at the
        // end.
        auto* menuButton = makeUnderIconButton(QStringLiteral("Compare"), false);
        menuButton->setMenu(actionsMenu);
        toolBar.addWidget(menuButton);
        // A button inside a widget placed on the tool bar is styled as well.
        auto* host = new QWidget;
        auto* nested = new QToolButton(host);
        nested->setText(QStringLiteral("Nested"));
        (new QHBoxLayout(host))->addWidget(nested);
        toolBar.addWidget(host);

        setupUnderIconToolBar(&toolBar);
        // A second run must change nothing: menu room added twice, for instance, would show in the
        // expected width below.
        setupUnderIconToolBar(&toolBar); // again, as a theme switch does

        QCOMPARE(toolBar.objectName(), QStringLiteral("underIconToolBar"));
        QVERIFY(!toolBar.isMovable());
        QVERIFY(!toolBar.isFloatable());
        QCOMPARE(toolBar.iconSize(), QSize(20, 20));
        QCOMPARE(toolBar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(toolBar.minimumHeight(), 50);

        // The tool bar makes the button for a plain action itself, so it has to be asked for it.
        auto* actionButton = qobject_cast<QToolButton*>(toolBar.widgetForAction(compare));
        QVERIFY(actionButton);
        for (QToolButton* button : {actionButton, nested, menuButton}) {
            QCOMPARE(button->maximumHeight(), 48);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QCOMPARE(button->font().pixelSize(), 11);
        }
        QCOMPARE(menuButton->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(menuButton->property("toolbarMenuButton").toBool(), true);
        // On a button without a menu the property is not set at all, rather than set to false.
        QVERIFY(!actionButton->property("toolbarMenuButton").isValid());
        // Same text, so the menu arrow alone makes the difference (unless the hint is wider).
        const int expected = qMax(actionButton->width() + 28, menuButton->sizeHint().width() + 8);
        QCOMPARE(menuButton->maximumWidth(), expected);
    }

    // A bar too narrow for its buttons shows its overflow arrow inside its own edge, left as Qt
    // made it, and the buttons that do not fit go behind it.
    void overflowArrowShowsInsideTheBar_data()
    {
        QTest::addColumn<int>("missing"); // how many pixels the bar lacks
        QTest::newRow("one button short") << 40;
        QTest::newRow("half the bar") << 300;
    }
    void overflowArrowShowsInsideTheBar()
    {
        QFETCH(int, missing);
        QWidget tool;
        auto* toolBar = new QToolBar(&tool);
        auto* layout = new QVBoxLayout(&tool);
        // Without margins the bar is as wide as the tool, so the width set below is the width the
        // bar gets.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(toolBar);
        QList<QToolButton*> buttons;
        for (const QString& text : {QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Refresh"),
                                    QStringLiteral("Legend"), QStringLiteral("Expand"), QStringLiteral("Export")}) {
            buttons << addUnderIconButton(toolBar, text, false, QIcon(), QString());
            toolBar->addSeparator();
        }
        setupUnderIconToolBar(toolBar);
        // Taking the shortage off the bar's own hint keeps it the same whatever the labels measure
        // in the font at hand.
        tool.resize(toolBar->sizeHint().width() - missing, 100);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        setupUnderIconToolBar(toolBar); // again, as a tool does when it shows
        // The last button disappears once the layout has run, so its hiding is waited for before
        // the arrow is looked up.
        QTRY_VERIFY(!buttons.last()->isVisible());
        QToolButton* arrow = nullptr;
        // Qt's arrow is found by elimination: it is the direct QToolButton child that the test did
        // not add. keepUnderIconToolBarFitted is not called here, so the bar is left to Qt's own
        // overflow handling.
        for (QToolButton* button : toolBar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!buttons.contains(button))
                arrow = button;
        }
        QVERIFY(arrow);
        QTRY_VERIFY(arrow->isVisible());
        QVERIFY2(toolBar->rect().contains(arrow->geometry()),
                 qPrintable(QStringLiteral("arrow at %1..%2, bar %3 wide")
                                .arg(arrow->geometry().left())
                                .arg(arrow->geometry().right())
                                .arg(toolBar->width())));
    }

    // A start/cancel button is as wide as the wider of its texts whichever it shows, also after
    // the tool bar styles it again.
    void switchingTextsKeepsOneWidth()
    {
        QToolBar toolBar;
        QToolButton* start = addUnderIconButton(&toolBar, QStringLiteral("Go"), false, QIcon(), QString());
        QToolButton* wide =
            addUnderIconButton(&toolBar, QStringLiteral("Stop this long run"), false, QIcon(), QString());
        // The button that shows the longer text for good supplies the width the switching one must
        // have.
        const int wideWidth = wide->width();
        QVERIFY(wideWidth > start->width());

        // The width has to change at once, although the button still shows the shorter "Go".
        keepUnderIconButtonWidthFor(start, {QStringLiteral("Go"), QStringLiteral("Stop this long run")});
        QCOMPARE(start->width(), wideWidth);
        for (const QString& text : {QStringLiteral("Stop this long run"), QStringLiteral("Go")}) {
            start->setText(text);
            // Styling works out a width from the text shown at the moment, so both ways of styling
            // are run after each change to prove that the wider one is kept.
            styleUnderIconButton(start);
            setupUnderIconToolBar(&toolBar);
            QCOMPARE(start->width(), wideWidth);
            QCOMPARE(start->maximumWidth(), wideWidth);
        }
    }

    // Shown or resized, the tool's bar shows labels when it fits and icons only when it does not;
    // a button added after the bar was styled is styled when the tool is shown.
    void barFollowsTheToolsWidth_data()
    {
        QTest::addColumn<int>("shownWidth");
        QTest::addColumn<int>("resizedWidth");
        QTest::newRow("shown wide, made narrow") << 1600 << 200;
        QTest::newRow("shown narrow, made wide") << 200 << 1600;
    }
    void barFollowsTheToolsWidth()
    {
        QFETCH(int, shownWidth);
        QFETCH(int, resizedWidth);
        // The rows use just 200 and 1600, so the limit of 1000 merely tells them apart; it is not
        // the width at which the bar switches.
        const auto styleAt = [](int width) {
            return width > 1000 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
        };
        QWidget tool;
        auto* toolBar = new QToolBar(&tool);
        (new QVBoxLayout(&tool))->addWidget(toolBar);
        QList<QToolButton*> buttons;
        for (const QString& text : {QStringLiteral("Compare both"), QStringLiteral("Previous difference"),
                                    QStringLiteral("Next difference"), QStringLiteral("Swap the sides")})
            buttons << addUnderIconButton(toolBar, text, false, squareIcon(), QString());
        setupUnderIconToolBar(toolBar);
        keepUnderIconToolBarFitted(toolBar, &tool);
        // Made by hand and added after both setup calls, so neither of them has seen it.
        auto* late = new QToolButton;
        late->setText(QStringLiteral("Late"));
        late->setIcon(squareIcon());
        toolBar->addWidget(late);
        // Without this check the 11 pixels found after showing would not prove that showing did
        // the styling.
        QVERIFY(late->font().pixelSize() != 11);
        buttons << late;

        tool.resize(shownWidth, 200);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        QCOMPARE(late->font().pixelSize(), 11);
        // Compared without waiting: the bar must already have the right style when the window
        // first appears.
        for (QToolButton* button : std::as_const(buttons))
            QCOMPARE(button->toolButtonStyle(), styleAt(shownWidth));

        tool.resize(resizedWidth, 200);
        // After a resize the style may change a few events later, hence the waiting form.
        for (QToolButton* button : std::as_const(buttons))
            QTRY_COMPARE(button->toolButtonStyle(), styleAt(resizedWidth));
    }

    // What does not fit goes behind the overflow button at the bar's right end, whose menu offers
    // each hidden command as its button is, and triggers it; no button shows its label cut, and
    // a button without an icon keeps its label.
    void overflowMenuOffersTheHiddenCommands_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("wide: everything on the bar") << 1600 << false;
        // At this width the labels do not fit but the icons do, so the bar must drop the labels
        // before it hides a button.
        QTest::newRow("icons only fit") << 560 << false;
        QTest::newRow("narrow") << 300 << true;
        QTest::newRow("very narrow") << 120 << true;
    }
    void overflowMenuOffersTheHiddenCommands()
    {
        QFETCH(int, width);
        QFETCH(bool, overflows);
        QWidget tool;
        auto* toolBar = new QToolBar(&tool);
        auto* layout = new QVBoxLayout(&tool);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(toolBar);
        QList<QToolButton*> buttons;
        // Counts the clicks that reach each button, to show later that a menu entry triggers its
        // own button and does so once.
        QMap<QToolButton*, int> clicks;
        for (const QString& text : {QStringLiteral("Compare"), QStringLiteral("Previous"), QStringLiteral("Next"),
                                    QStringLiteral("Swap sides"), QStringLiteral("Edit"), QStringLiteral("Save")}) {
            // Edit alone is checkable, so its entry is the one that can show a tick.
            QToolButton* button = addUnderIconButton(toolBar, text, text == QLatin1String("Edit"), squareIcon(), QString());
            connect(button, &QToolButton::clicked, this, [&clicks, button] { ++clicks[button]; });
            buttons << button;
        }
        toolBar->addSeparator();
        // Without an icon: it can only keep its label or go behind the overflow button.
        buttons << addUnderIconButton(toolBar, QStringLiteral("Merge all"), false, QIcon(), QString());
        // The button is captured now because buttons.last() will be a different one once Options
        // is added.
        connect(buttons.last(), &QToolButton::clicked, this, [&clicks, b = buttons.last()] { ++clicks[b]; });
        auto* menu = new QMenu(&tool);
        QAction* menuEntry = menu->addAction(QStringLiteral("Ignore case"));
        buttons << addUnderIconButton(toolBar, QStringLiteral("Options"), false, squareIcon(), QString());
        buttons.last()->setMenu(menu);
        // Counting from 0 in the order added, 4 is Edit and 5 is Save. One is checked and the
        // other disabled so that the menu has differing states to mirror.
        buttons.at(4)->setChecked(true);
        buttons.at(5)->setEnabled(false);
        setupUnderIconToolBar(toolBar);
        keepUnderIconToolBarFitted(toolBar, &tool);
        tool.resize(width, 120);
        tool.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));

        // The button is found by its object name, which must not change without this test.
        auto* overflow = toolBar->findChild<QToolButton*>(QStringLiteral("toolBarOverflowButton"));
        QVERIFY(overflow);
        QTRY_COMPARE(overflow->isVisible(), overflows);
        QList<QToolButton*> hidden;
        for (QToolButton* button : std::as_const(buttons)) {
            if (!button->isVisible()) {
                // The list is walked in the order of the bar, so hidden ends up in the order the
                // menu entries must have.
                hidden << button;
                continue;
            }
            const QString where = QStringLiteral("%1 at %2..%3, bar %4 wide, overflow button at %5")
                                      .arg(button->text())
                                      .arg(button->geometry().left())
                                      .arg(button->geometry().right())
                                      .arg(toolBar->width())
                                      .arg(overflow->geometry().left());
            QVERIFY2(toolBar->rect().contains(button->geometry()), qPrintable(where));
            if (overflows)
                QVERIFY2(button->geometry().right() < overflow->geometry().left(), qPrintable(where));
            // A label shown is shown whole.
            if (button->toolButtonStyle() != Qt::ToolButtonIconOnly || button->icon().isNull())
                QVERIFY2(button->width() >= textAdvanceAt11Pixels(*button), qPrintable(where));
        }
        // Buttons are hidden exactly when the overflow button shows: none may vanish without a
        // menu to reach it.
        QCOMPARE(hidden.isEmpty(), !overflows);
        if (!overflows)
            return;
        QVERIFY(toolBar->rect().contains(overflow->geometry()));
        // The hidden commands must be reachable from the keyboard too.
        QVERIFY(overflow->focusPolicy() & Qt::TabFocus);
        // The menu as it opens: one entry per hidden button, in order, as the button is.
        QMenu* offered = overflow->menu();
        QVERIFY(offered);
        // The entries are brought up to date when the menu is about to show. Sending the signal by
        // hand does that without opening a popup.
        emit offered->aboutToShow();
        QList<QAction*> entries;
        for (QAction* entry : offered->actions()) {
            // Separators have no button to match and would upset the pairing by index below.
            if (!entry->isSeparator())
                entries << entry;
        }
        QCOMPARE(entries.size(), hidden.size());
        for (qsizetype i = 0; i < hidden.size(); ++i) {
            QToolButton* button = hidden.at(i);
            QAction* entry = entries.at(i);
            QCOMPARE(entry->text(), button->text());
            // Hidden, a button keeps the state its tool gave it: only Save was disabled.
            QCOMPARE(button->isEnabled(), button != buttons.at(5));
            // The entry mirrors its button: enabled state, tick and menu are compared with the
            // button itself rather than with fixed values.
            QCOMPARE(entry->isEnabled(), button->isEnabled());
            QCOMPARE(entry->isChecked(), button->isChecked());
            QCOMPARE(entry->menu(), button->menu());
            // A disabled entry does nothing when triggered, and one with a menu opens it instead
            // of clicking, so both are left out.
            if (!button->menu() && button->isEnabled()) {
                const int before = clicks.value(button);
                entry->trigger();
                QCOMPARE(clicks.value(button), before + 1);
            }
        }
        if (hidden.contains(buttons.last()))
            QVERIFY(entries.last()->menu()->actions().contains(menuEntry));
        // A state changed while hidden is what the menu shows next time.
        hidden.first()->setEnabled(!hidden.first()->isEnabled());
        // The signal is sent again to have the entries refreshed. The first one is then looked up
        // anew instead of taken from entries, which was collected before the refresh.
        emit offered->aboutToShow();
        const auto firstEntry = std::find_if(offered->actions().cbegin(), offered->actions().cend(),
                                             [](const QAction* entry) { return !entry->isSeparator(); });
        QVERIFY(firstEntry != offered->actions().cend());
        QCOMPARE((*firstEntry)->isEnabled(), hidden.first()->isEnabled());
        // Wide again: every button back on the bar, the overflow button gone.
        tool.resize(1600, 120);
        // 1600 is the width at which the first row expects no overflow, so the bar has to recover
        // fully from the narrow state.
        QTRY_VERIFY(!overflow->isVisible());
        for (QToolButton* button : std::as_const(buttons))
            QTRY_VERIFY2(button->isVisible(), qPrintable(button->text()));
        // Shown again, each with the state its tool gave it.
        QVERIFY(!buttons.at(5)->isEnabled());
    }

    void iconButton_data()
    {
        // A null array becomes a null pointer in the test and an empty one becomes "", so the two
        // ways of giving no path are tested apart.
        QTest::addColumn<QByteArray>("path"); // null: no path given
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("no path") << QByteArray() << false;
        QTest::newRow("empty path") << QByteArray("") << false;
        QTest::newRow("missing file") << QByteArray(":/icons/no-such-icon.png") << false;
        QTest::newRow("window icon") << QByteArray(":/icons/app.png") << true;
    }
    void iconButton()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, hasIcon);
        // Allocated on the heap because the test deletes it while the button is still in use.
        auto* parent = new QWidget;
        int clicks = 0;
        QPushButton* button = makeIconButton(parent, QStringLiteral("X"), path.isNull() ? nullptr : path.constData(),
                                             [&clicks] { ++clicks; });
        QCOMPARE(button->parent(), parent);
        QCOMPARE(button->text(), QStringLiteral("X"));
        QCOMPARE(!button->icon().isNull(), hasIcon);
        QCOMPARE(button->iconSize(), QSize(16, 16));
        button->click();
        button->click();
        QCOMPARE(clicks, 2);

        // Once parent is gone the function is not called any more, even if the button lives on.
        QWidget survivor;
        // A QObject deletes its children, so the button has to move to survivor before parent
        // goes; survivor then deletes it at the end.
        button->setParent(&survivor);
        delete parent;
        // The click still happens, but the function is tied to the life of the original parent, so
        // the count stays at 2.
        button->click();
        QCOMPARE(clicks, 2);
    }
};

QTEST_MAIN(TestToolBarButtons)
#include "tst_toolbarbuttons.moc"
