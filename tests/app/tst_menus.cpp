/*
 * Drives the main window through its menus and checks the wording, the keys and what each command
 * does to the tabs and to a text compare. The helpers find menus and entries by their exact text,
 * and the tests trigger those actions or send keys to the window. Edit commands are tested against
 * a text compare of two small files, reached through a probe that gives access to its panes and
 * buttons. Their states are read either after the menu's aboutToShow signal or directly, and the
 * difference matters: some tests prove that the states are right without the menu being opened.
 */
#include "app/PallatornCompare.h"
#include "core/AppVersion.h"
#include "core/SettingsStores.h"
#include "text/TextCompareProbe.h"

#include "app/ToolKinds.h"

#include <QClipboard>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>

namespace {

QTabWidget* tabsOf(PallatornCompare& window)
{
    return window.findChild<QTabWidget*>();
}

// The title is compared whole, with its "&", so "&Edit" is found and "Edit" is not. Null when no
// menu has it.
QMenu* menuTitled(PallatornCompare& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// The menu's entries in order, a separator as "-".
QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Looks at this menu's own entries and does not go down into submenus; those are reached by
// calling it again on the menu of the entry found. Null when the text is not there.
QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QMenu* editMenuOf(PallatornCompare& window)
{
    return menuTitled(window, QStringLiteral("&Edit"));
}

QAction* editAction(PallatornCompare& window, const char* text)
{
    return entry(editMenuOf(window), QString::fromUtf8(text));
}

// The menu's entries whose mnemonic letter (the one after a lone "&") another entry of the same
// menu has too, as "E: Text merge(&E), Environment compare(&E)"; each submenu is walked the same.
QStringList sharedMnemonics(const QMenu* menu)
{
    // Entries by upper-case letter. The null character is no mnemonic, so its key is free to carry
    // the finished messages of the submenus.
    QMap<QChar, QStringList> byLetter;
    for (const QAction* action : menu->actions()) {
        const QString text = action->text();
        // Going on at + 2 steps over a doubled "&&", which shows a plain "&". In "R&&D(&E)" the
        // first hit is at 1 and is followed by "&"; the search resumes at 3, finds the one at 5
        // and takes E.
        for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
             at = text.indexOf(QLatin1Char('&'), at + 2)) {
            if (text.at(at + 1) != QLatin1Char('&')) {
                // Upper case, because mnemonics ignore case: "E&xit" and a "(&X)" would answer to
                // the same key.
                byLetter[text.at(at + 1).toUpper()] << text;
                // An entry is filed once, under its first mnemonic.
                break;
            }
        }
        // The submenu's title competes with its neighbours here, while its entries compete among
        // themselves in a call of their own.
        if (action->menu())
            byLetter[QChar()] << sharedMnemonics(action->menu());
    }
    // Taken out before the loop, which would otherwise treat two submenu messages as two entries
    // with one letter.
    QStringList shared = byLetter.take(QChar());
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
        if (it.value().size() > 1)
            shared << QStringLiteral("%1 in \"%2\": %3").arg(it.key(), menu->title(), it.value().join(QStringLiteral(", ")));
    }
    return shared;
}

// enabledUndoRedo reports in this order, so the expected lists in the tests must keep to it.
const char* const kUndoRedoTexts[] = {"Undo", "Redo", "Undo left", "Redo left", "Undo right", "Redo right"};
const char* const kClipboardTexts[] = {"Cut", "Copy", "Paste", "Select all"};

} // namespace

class TestMenus : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class; each compare writes its two files here again under the
    // same names.
    QTemporaryDir dir;

    // A window whose current tab is a text compare of two small files, compared.
    TextCompareWidget* openComparedText(PallatornCompare& window)
    {
        // The new tool's tab becomes the current one, which is how the widget is found on the next
        // line.
        window.openNewTool("text");
        auto* text = qobject_cast<TextCompareWidget*>(tabsOf(window)->currentWidget());
        if (!text)
            return nullptr;
        // The files differ in their second line alone, "two" against "2", so there are equal rows
        // around a changed one.
        const QString left = writeTestFile(dir, QStringLiteral("left.txt"), "one\ntwo\nthree\n");
        const QString right = writeTestFile(dir, QStringLiteral("right.txt"), "one\n2\nthree\n");
        // A compare that fails gives null as well, so a caller has a single result to check before
        // it uses the widget.
        return TextCompareWidgetTest(*text).compare(left, right) ? text : nullptr;
    }

    // The same, the window shown and active, after Enable editing.
    TextCompareWidget* openEditedText(PallatornCompare& window)
    {
        // Keyboard focus and shortcuts need an active window, so it is shown and waited for before
        // anything is opened in it.
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        TextCompareWidget* text = openComparedText(window);
        if (text)
            editAction(window, "Enable editing")->trigger();
        return text;
    }

    // What the Edit menu shows when it opens.
    static void openEditMenu(PallatornCompare& window) { emit editMenuOf(window)->aboutToShow(); }

    // Reads the actions as they stand and does not refresh them. A test about the opened menu
    // calls openEditMenu first; one about the keys leaves that out on purpose.
    static QStringList enabledUndoRedo(PallatornCompare& window)
    {
        QStringList enabled;
        for (const char* text : kUndoRedoTexts) {
            if (editAction(window, text)->isEnabled())
                enabled << QString::fromLatin1(text);
        }
        return enabled;
    }

private slots:
    // Runs before each data row too, so every window starts from an empty store.
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    // Pins the exact wording, order, separators and keys of the menus. The other tests look
    // entries up by these texts, so a renamed entry has to be changed there as well.
    void vocabulary()
    {
        PallatornCompare window;
        QStringList titles;
        for (const QAction* action : window.menuBar()->actions())
            titles << action->text();
        QCOMPARE(titles, (QStringList{"Session(&S)", "&Edit", "&Tools", "&Help"}));

        QMenu* session = menuTitled(window, QStringLiteral("Session(&S)"));
        QCOMPARE(entryTexts(session),
                 (QStringList{"New session(&N)", "New tab(&I)", "-", "Save workspace as(&V)...",
                              "Open workspace(&O)...", "Open session file(&F)...",
                              "Save current session as(&S)...", "-", "Close tab", "E&xit"}));
        QCOMPARE(entry(session, "New tab(&I)")->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
        QCOMPARE(entry(session, "Close tab")->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
        QCOMPARE(entry(session, "E&xit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

        const QMenu* newSession = entry(session, "New session(&N)")->menu();
        QVERIFY(newSession);
        QCOMPARE(entryTexts(newSession),
                 (QStringList{"Folder compare(&F)", "Text compare(&I)", "Text merge(&E)", "Table compare(&T)",
                              "Hex compare(&H)", "Image compare(&P)", "MP3 compare(&M)", "-",
                              "Folder merge(&O)", "Folder sync(&Y)", "-", "Registry compare(&R)",
                              "Version compare(&V)", "-", "Git compare(&G)", "Archive compare(&A)",
                              "Checksum(&K)", "-", "Duplicate finder(&D)", "Folder snapshot(&N)",
                              "Environment compare(&C)", "Disk usage(&U)", "Services snapshot(&S)",
                              "Startup items(&B)", "SFTP/SSH folder compare(&L)"}));
        for (const QAction* action : newSession->actions()) {
            // An icon that is missing or cannot be drawn gives a null pixmap, which a check of the
            // icon object alone could let through.
            if (!action->isSeparator())
                QVERIFY2(!action->icon().pixmap(24, 24).isNull(), qPrintable(action->text()));
        }

        QCOMPARE(entryTexts(editMenuOf(window)),
                 (QStringList{"Enable editing", "-", "Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select all", "-",
                              "Undo left", "Redo left", "Undo right", "Redo right"}));
        // Standard keys are compared through QKeySequence, so the expectation is whatever the
        // platform uses for them.
        QCOMPARE(editAction(window, "Cut")->shortcut(), QKeySequence(QKeySequence::Cut));
        QCOMPARE(editAction(window, "Copy")->shortcut(), QKeySequence(QKeySequence::Copy));
        QCOMPARE(editAction(window, "Paste")->shortcut(), QKeySequence(QKeySequence::Paste));
        QCOMPARE(editAction(window, "Select all")->shortcut(), QKeySequence(QKeySequence::SelectAll));
        QVERIFY(editAction(window, "Enable editing")->isCheckable());
        QVERIFY(editAction(window, "Enable editing")->shortcut().isEmpty());
        QCOMPARE(editAction(window, "Undo")->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(editAction(window, "Redo")->shortcut(), QKeySequence(QKeySequence::Redo));
        // The side commands differ by Shift alone: Ctrl+Alt for the left, Ctrl+Alt+Shift for the
        // right.
        QCOMPARE(editAction(window, "Undo left")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
        QCOMPARE(editAction(window, "Redo left")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
        QCOMPARE(editAction(window, "Undo right")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(editAction(window, "Redo right")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Y));
        // The undo and redo keys work with the menu closed; "Enable editing" has none to work.
        for (const char* text : kUndoRedoTexts)
            QVERIFY(window.actions().contains(editAction(window, text)));
        QVERIFY(!window.actions().contains(editAction(window, "Enable editing")));

        QMenu* tools = menuTitled(window, QStringLiteral("&Tools"));
        QCOMPARE(entryTexts(tools), (QStringList{"Archive browse", "-", "Duplicates", "Snapshot", "Environment",
                                                 "Disk usage", "Services", "Startup", "SFTP compare", "-",
                                                 "Options..."}));
        QVERIFY(!entry(tools, "Archive browse")->icon().isNull());
        QCOMPARE(entryTexts(menuTitled(window, QStringLiteral("&Help"))),
                 (QStringList{"&Legend", "-", "&About"}));
    }

    // A row names the menu, the entry and the tab title expected. The title need not repeat the
    // entry: "Text merge(&E)" opens "Three-way merge 1" and "Hex compare(&H)" opens "Binary
    // compare 1". The number is 1 in each row because each has a window of its own.
    void entriesOpenTheirTools_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("folder") << "New session(&N)" << "Folder compare(&F)" << "Folder compare 1";
        QTest::newRow("text") << "New session(&N)" << "Text compare(&I)" << "Text compare 1";
        QTest::newRow("merge") << "New session(&N)" << "Text merge(&E)" << "Three-way merge 1";
        QTest::newRow("table") << "New session(&N)" << "Table compare(&T)" << "Table compare 1";
        QTest::newRow("hex") << "New session(&N)" << "Hex compare(&H)" << "Binary compare 1";
        QTest::newRow("image") << "New session(&N)" << "Image compare(&P)" << "Image compare 1";
        QTest::newRow("mp3") << "New session(&N)" << "MP3 compare(&M)" << "MP3 compare 1";
        QTest::newRow("folder merge") << "New session(&N)" << "Folder merge(&O)" << "Folder merge 1";
        QTest::newRow("folder sync") << "New session(&N)" << "Folder sync(&Y)" << "Folder sync 1";
        QTest::newRow("registry") << "New session(&N)" << "Registry compare(&R)" << "Registry compare 1";
        QTest::newRow("version") << "New session(&N)" << "Version compare(&V)" << "Version compare 1";
        QTest::newRow("git") << "New session(&N)" << "Git compare(&G)" << "Git compare 1";
        QTest::newRow("archive") << "New session(&N)" << "Archive compare(&A)" << "Archive compare 1";
        QTest::newRow("checksum") << "New session(&N)" << "Checksum(&K)" << "Checksum 1";
        QTest::newRow("duplicates") << "New session(&N)" << "Duplicate finder(&D)" << "Duplicate finder 1";
        QTest::newRow("snapshot") << "New session(&N)" << "Folder snapshot(&N)" << "Folder snapshot 1";
        QTest::newRow("environment") << "New session(&N)" << "Environment compare(&C)" << "Environment compare 1";
        QTest::newRow("disk usage") << "New session(&N)" << "Disk usage(&U)" << "Disk usage 1";
        QTest::newRow("services") << "New session(&N)" << "Services snapshot(&S)" << "Services snapshot 1";
        QTest::newRow("startup") << "New session(&N)" << "Startup items(&B)" << "Startup items 1";
        QTest::newRow("sftp") << "New session(&N)" << "SFTP/SSH folder compare(&L)" << "SFTP compare 1";
        QTest::newRow("tools: archive browse") << "&Tools" << "Archive browse" << "Archive browse 1";
        QTest::newRow("tools: duplicates") << "&Tools" << "Duplicates" << "Duplicate finder 1";
        QTest::newRow("tools: snapshot") << "&Tools" << "Snapshot" << "Folder snapshot 1";
        QTest::newRow("tools: environment") << "&Tools" << "Environment" << "Environment compare 1";
        QTest::newRow("tools: disk usage") << "&Tools" << "Disk usage" << "Disk usage 1";
        QTest::newRow("tools: services") << "&Tools" << "Services" << "Services snapshot 1";
        QTest::newRow("tools: startup") << "&Tools" << "Startup" << "Startup items 1";
        QTest::newRow("tools: sftp") << "&Tools" << "SFTP compare" << "SFTP compare 1";
    }
    void entriesOpenTheirTools()
    {
        QFETCH(QString, menu);
        QFETCH(QString, text);
        QFETCH(QString, title);
        PallatornCompare window;
        // "&Tools" is on the menu bar itself; the other name is a submenu and is reached through
        // the Session menu.
        const QMenu* owner = menu == QLatin1String("&Tools")
                                 ? menuTitled(window, menu)
                                 : entry(menuTitled(window, QStringLiteral("Session(&S)")), menu)->menu();
        entry(owner, text)->trigger();
        // The home tab and the one just opened; the title is then read from the current tab, so
        // the new tool must also have come to the front.
        QCOMPARE(tabsOf(window)->count(), 2);
        QCOMPARE(tabsOf(window)->tabText(tabsOf(window)->currentIndex()), title);
    }

    void newTabReturnsHomeAndCloseTabCloses()
    {
        PallatornCompare window;
        QMenu* session = menuTitled(window, QStringLiteral("Session(&S)"));
        // With the home tab at 0, these two take 1 and 2. The move below leaves checksum, disk
        // usage, home, so going to index 0 would not find the home page.
        window.openNewTool("checksum");
        window.openNewTool("diskusage");
        // Moved away from the front, the Home tab is still found.
        tabsOf(window)->tabBar()->moveTab(0, 2);
        entry(session, "New tab(&I)")->trigger();
        QCOMPARE(tabsOf(window)->currentWidget()->objectName(), QStringLiteral("homePage"));
        // Index 0 is now the checksum tab. Closing it leaves disk usage and home, hence the count
        // of 2.
        tabsOf(window)->setCurrentIndex(0);
        entry(session, "Close tab")->trigger();
        QCOMPARE(tabsOf(window)->count(), 2);
    }

    // The Edit menu is there only over a text compare, and its keys do nothing elsewhere.
    void editMenuFollowsTheCurrentTab()
    {
        PallatornCompare window;
        QMenu* edit = editMenuOf(window);
        // This is the action's own visible flag, so it can be read although the window is not
        // shown.
        QVERIFY(!edit->menuAction()->isVisible());
        QCOMPARE(enabledUndoRedo(window), QStringList());

        TextCompareWidget* text = openComparedText(window);
        QVERIFY(text);
        const TextCompareWidgetTest probe(*text);
        QVERIFY(edit->menuAction()->isVisible());
        editAction(window, "Enable editing")->trigger();
        QVERIFY(text->isEditing());
        // An edit gives the pane something to undo; without it the empty list expected after the
        // tab change would prove nothing.
        typeInto(probe.pane(Side::Left), QStringLiteral("x"));
        openEditMenu(window);
        QVERIFY(!enabledUndoRedo(window).isEmpty());

        // The text compare stays open behind the new tab with its undo step, and the commands must
        // still let go of it.
        window.openNewTool("checksum");
        QVERIFY(!edit->menuAction()->isVisible());
        QCOMPARE(enabledUndoRedo(window), QStringList());
        // The loop's text hides the widget of that name, which is needed again after the loop.
        for (const char* text : kClipboardTexts)
            QVERIFY2(!editAction(window, text)->isEnabled(), text);
        // The check stays as it was; it is read again when the menu next opens.
        QVERIFY(editAction(window, "Enable editing")->isChecked());
        // Refreshing the menu over a tool that is no text compare must not switch the commands on
        // again.
        openEditMenu(window);
        QCOMPARE(enabledUndoRedo(window), QStringList());

        // Coming back is enough to show the menu; aboutToShow is not sent here.
        tabsOf(window)->setCurrentWidget(text);
        QVERIFY(edit->menuAction()->isVisible());
    }

    // The menu entry and the tab's Edit button are two switches for one state. The entry is tried
    // in both directions, then the button alone.
    void enableEditingDrivesTheEditButton()
    {
        PallatornCompare window;
        TextCompareWidget* text = openComparedText(window);
        QVERIFY(text);
        const TextCompareWidgetTest probe(*text);
        QVERIFY(probe.editButton());
        openEditMenu(window);
        QAction* enable = editAction(window, "Enable editing");
        QVERIFY(!enable->isChecked());
        // Editing off: the panes are read-only, so nothing can be undone.
        QCOMPARE(enabledUndoRedo(window), QStringList());

        // One trigger has to move the button, the editing state and the pane's read-only flag
        // together.
        enable->trigger();
        QVERIFY(probe.editButton()->isChecked());
        QVERIFY(text->isEditing());
        QVERIFY(!probe.pane(Side::Left)->isReadOnly());
        enable->trigger();
        QVERIFY(!probe.editButton()->isChecked());
        QVERIFY(!text->isEditing());

        // The button switched by itself shows in the check when the menu opens.
        probe.editButton()->setChecked(true);
        // The check is brought up to date by the opening at the latest, so it is read after that.
        openEditMenu(window);
        QVERIFY(enable->isChecked());
    }

    // Works through one history per pane: the right pane is edited, undone and redone, then the
    // left is edited and undone. The right pane's "R" is kept in place meanwhile, so that an undo
    // landing on the wrong side shows.
    void undoAndRedoReachTheRightPane()
    {
        PallatornCompare window;
        TextCompareWidget* text = openEditedText(window);
        QVERIFY(text);
        TextCompareWidgetTest probe(*text);
        const QString leftBefore = probe.pane(Side::Left)->toPlainText();
        const QString rightBefore = probe.pane(Side::Right)->toPlainText();

        probe.pane(Side::Right)->setFocus();
        // Focus can arrive through the event loop, so it is waited for and not assumed after
        // setFocus.
        QTRY_VERIFY(probe.pane(Side::Right)->hasFocus());
        typeInto(probe.pane(Side::Right), QStringLiteral("R"));
        // Typing sets off a new compare and side undo is off while one runs, so the states are
        // read once it has ended.
        QVERIFY(probe.waitRediff());
        openEditMenu(window);
        // With the focus on the right, the plain Undo stands for that pane. The left has no edit,
        // so its command stays off.
        QCOMPARE(enabledUndoRedo(window), (QStringList{"Undo", "Undo right"}));
        editAction(window, "Undo")->trigger();
        QCOMPARE(probe.pane(Side::Right)->toPlainText(), rightBefore);
        openEditMenu(window);
        QVERIFY(editAction(window, "Redo")->isEnabled());
        QVERIFY(editAction(window, "Redo right")->isEnabled());
        QVERIFY(!editAction(window, "Redo left")->isEnabled());
        // Puts the "R" back; the steps on the left pane below rely on the right one differing from
        // its first text.
        editAction(window, "Redo")->trigger();
        QVERIFY(probe.pane(Side::Right)->toPlainText() != rightBefore);

        // With the focus in neither pane, Undo and Redo act on the left one.
        probe.pane(Side::Left)->setFocus();
        typeInto(probe.pane(Side::Left), QStringLiteral("L"));
        QVERIFY(probe.waitRediff());
        probe.pane(Side::Left)->clearFocus();
        // Makes sure that the fallback to the left pane is what gets tested, and not a focus still
        // resting there.
        QVERIFY(!probe.pane(Side::Left)->hasFocus() && !probe.pane(Side::Right)->hasFocus());
        openEditMenu(window);
        QVERIFY(editAction(window, "Undo")->isEnabled());
        QVERIFY(editAction(window, "Undo left")->isEnabled());
        editAction(window, "Undo")->trigger();
        QCOMPARE(probe.pane(Side::Left)->toPlainText(), leftBefore);
        QVERIFY(probe.pane(Side::Right)->toPlainText() != rightBefore);

        // The side keys reach their pane, the menu closed.
        openEditMenu(window);
        // The key goes to the window and not to a pane, so it has to arrive as the command's
        // shortcut. It takes back the "R" on the right.
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(probe.pane(Side::Right)->toPlainText(), rightBefore);
        // Redoes the "L" that the plain Undo took back on the left.
        QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(probe.pane(Side::Left)->toPlainText() != leftBefore);
    }

    // The commands' states follow the tool without the menu being opened: after Enable editing
    // and an edit, the side's undo key works at once, and undone, its redo key.
    void keysAnswerWithoutTheMenuOpened()
    {
        PallatornCompare window;
        TextCompareWidget* text = openEditedText(window);
        QVERIFY(text);
        TextCompareWidgetTest probe(*text);
        QVERIFY(editAction(window, "Enable editing")->isChecked());
        const QString before = probe.pane(Side::Left)->toPlainText();
        probe.pane(Side::Left)->setFocus();
        QTRY_VERIFY(probe.pane(Side::Left)->hasFocus());
        typeInto(probe.pane(Side::Left), QStringLiteral("L"));
        QVERIFY(probe.waitRediff());
        // No openEditMenu comes before this: the edit alone must have switched the commands on.
        QCOMPARE(enabledUndoRedo(window), (QStringList{"Undo", "Undo left"}));

        // Without the focus, the side key must find its pane by the side it names.
        probe.pane(Side::Left)->clearFocus();
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(probe.pane(Side::Left)->toPlainText(), before);
        // Undoing changes the text and so starts a compare as well; the redo command is read after
        // it.
        QVERIFY(probe.waitRediff());
        QVERIFY(editAction(window, "Redo left")->isEnabled());
        QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(probe.pane(Side::Left)->toPlainText() != before);

        // Editing switched off by the tab's own button: the keys have nothing to act on.
        probe.editButton()->setChecked(false);
        // The undo history may not count here: with editing off, no undo or redo command is
        // enabled.
        QCOMPARE(enabledUndoRedo(window), QStringList());
        QVERIFY(!editAction(window, "Enable editing")->isChecked());
    }

    // Side undo waits for an unlocked side and a finished compare.
    void sideUndoFollowsTheEditLock()
    {
        PallatornCompare window;
        TextCompareWidget* text = openComparedText(window);
        QVERIFY(text);
        TextCompareWidgetTest probe(*text);
        editAction(window, "Enable editing")->trigger();
        // Both sides get an edit, so a command found off later is off because of the lock or the
        // compare and not for want of a step.
        typeInto(probe.pane(Side::Left), QStringLiteral("L"));
        typeInto(probe.pane(Side::Right), QStringLiteral("R"));
        QVERIFY(probe.waitRediff());
        openEditMenu(window);
        QVERIFY(editAction(window, "Undo left")->isEnabled());
        QVERIFY(editAction(window, "Undo right")->isEnabled());

        // Locks one side and leaves the other open, which shows that the lock is looked at side by
        // side.
        probe.setReadOnly(Side::Left, true);
        openEditMenu(window);
        QVERIFY(!editAction(window, "Undo left")->isEnabled());
        QVERIFY(editAction(window, "Undo right")->isEnabled());
        const QString leftText = probe.pane(Side::Left)->toPlainText();
        // A disabled action ignores trigger(), so the signal is sent directly. The code behind the
        // command must itself refuse to change a locked side.
        emit editAction(window, "Undo left")->triggered(false);
        QCOMPARE(probe.pane(Side::Left)->toPlainText(), leftText);
        // Lifted again so that the states checked during the compare below are not owed to the
        // lock.
        probe.setReadOnly(Side::Left, false);

        // Must be in place before onCompare, which asks about the unsaved edits in a modal box and
        // would otherwise wait for a user.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Discard)});
        text->onCompare();
        QCOMPARE(answers.titles, QStringList{"Unsaved changes"});
        // The compare is still running when onCompare returns, and the next checks depend on that.
        // Nothing may wait between here and waitIdle.
        QVERIFY(text->isComparing());
        openEditMenu(window);
        QVERIFY(!editAction(window, "Undo left")->isEnabled());
        QVERIFY(!editAction(window, "Undo right")->isEnabled());
        // Lets the compare finish before the window is destroyed at the end of the test.
        QVERIFY(probe.waitIdle());
    }

    void clipboardCommandsReachTheFocusedPane()
    {
        PallatornCompare window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TextCompareWidget* text = openComparedText(window);
        QVERIFY(text);
        TextCompareWidgetTest probe(*text);
        const auto enabled = [&window](const char* entryText) { return editAction(window, entryText)->isEnabled(); };

        // Editing off, the rows read-only: only what reads the text.
        QVERIFY(probe.rowsReadOnly());
        DiffRowsView* right = probe.rowsView(Side::Right);
        right->setFocus();
        QTRY_VERIFY(right->hasFocus());
        QStringList rightLines;
        for (qsizetype row = 0; row < probe.rows().size(); ++row) {
            // Rows with no line on the right side are left out, as the selected text is expected
            // to hold the pane's real lines and no filler.
            if (probe.rows().line(row, Side::Right) >= 1)
                rightLines << probe.rows().text(row, Side::Right);
        }
        openEditMenu(window);
        // Nothing is selected yet, so there is nothing to copy; cut and paste would change the
        // text and stay off.
        QVERIFY(enabled("Select all") && !enabled("Copy") && !enabled("Cut") && !enabled("Paste"));
        editAction(window, "Select all")->trigger();
        QCOMPARE(right->selectedText(), rightLines.join(QLatin1Char('\n')));
        // Select all must keep to the pane with the focus.
        QVERIFY(!probe.rowsView(Side::Left)->hasSelection());
        openEditMenu(window);
        QVERIFY(enabled("Copy") && !enabled("Cut"));
        // Emptied first, so that text from before cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        editAction(window, "Copy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), rightLines.join(QLatin1Char('\n')));

        // Unlocked: the left pane, without the focus on either, takes the paste.
        editAction(window, "Enable editing")->trigger();
        // Switching to editing may leave work running; the paste is tried once the tool is idle.
        QVERIFY(probe.waitIdle());
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        for (const Side side : kBothSides)
            probe.pane(side)->clearFocus();
        openEditMenu(window);
        QVERIFY(enabled("Paste"));
        editAction(window, "Paste")->trigger();
        QVERIFY(probe.pane(Side::Left)->toPlainText().contains(QStringLiteral("pasted")));
        QVERIFY(!probe.pane(Side::Right)->toPlainText().contains(QStringLiteral("pasted")));
    }

    // A mnemonic letter picks one entry of its menu: the window's menus and every menu a tool
    // builds with its tab have no letter twice.
    void everyMenuHasEachLetterOnce()
    {
        PallatornCompare window;
        QStringList shared;
        // Each menu is checked within itself; the titles on the menu bar are not compared with one
        // another.
        for (const QAction* action : window.menuBar()->actions())
            shared << sharedMnemonics(action->menu());
        for (const ToolKind& kind : toolKinds()) {
            // Tools are opened by keyword from the list of kinds, so a kind added there is covered
            // without a change here.
            QWidget* tool = window.openNewTool(kind.keyword);
            QVERIFY(tool);
            // The search goes down the whole tree of children. A submenu can be met here and again
            // through its parent, so one clash may be listed twice.
            for (const QMenu* menu : tool->findChildren<QMenu*>())
                shared << sharedMnemonics(menu);
        }
        QCOMPARE(shared, QStringList());
    }

    void aboutBox()
    {
        PallatornCompare window;
        // The box is modal and trigger() returns after it has closed, so the answer has to be
        // waiting beforehand.
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        entry(menuTitled(window, QStringLiteral("&Help")), "&About")->trigger();
        QCOMPARE(answers.titles, QStringList{"About Ombrelayne"});
        const QString text = answers.texts.value(0);
        QVERIFY(text.startsWith(QStringLiteral("<h2>Ombrelayne</h2><p>File and folder comparison for Windows.</p>")));
        QCOMPARE(text.count(QStringLiteral("<li>")), 10);
        // The Qt version expected is the one running, which is what qVersion() gives.
        QVERIFY(text.endsWith(QStringLiteral("</ul><p>Version 1.0.0<br/>build %1<br/>Qt %2</p>")
                                  .arg(appBuildStamp(), QString::fromLatin1(qVersion()))));
        // Month, day, year and time.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} \\d{1,2} \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(appBuildStamp())
                    .hasMatch());
    }

    void legendOpensAndCloses()
    {
        PallatornCompare window;
        // Closes the dialog as Escape would.
        ModalAnswers answers({[](QDialog* dialog) { dialog->reject(); }});
        entry(menuTitled(window, QStringLiteral("&Help")), "&Legend")->trigger();
        QCOMPARE(answers.answered(), 1);
        // The dialog must be deleted and not just hidden, or each opening would leave one more
        // child in the window.
        QVERIFY(window.findChildren<QDialog*>().isEmpty());
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
