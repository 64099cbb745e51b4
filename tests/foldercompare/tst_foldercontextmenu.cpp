/*
 * Checks the context menu of the two trees in a folder comparison: which entries a row gets, their
 * order, keys and access letters, and what triggering them does. One pair of small folders is
 * built on disk at the start; tests load it into a fresh widget, with a recorder in place of the
 * programs that would be started. Menus are built through FolderCompareProbe and searched by exact
 * entry text. A row may be looked up only after the load has ended and the rows are placed. The
 * Ctrl+R test really copies a file, so it has folders of its own.
 */
#include "ModalAnswers.h"
#include "foldercompare/FolderCompareProbe.h"
#include "folder/FolderFixture.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "platform/widgets/ExternalOpener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What would have been opened, and how.
class RecordingOpener : public ExternalOpener
{
public:
    // One string per request, in call order: a verb, a space and the path. A single list
    // comparison thus checks the kind, the target and the order.
    QStringList calls;
    void openWithDefault(const QString& path) override { calls << "default " + path; }
    void showInFileManager(const QString& path) override { calls << "show " + path; }
    void browseFolder(const QString& folder) override { calls << "browse " + folder; }
    void openInTextEditor(const QString& path) override { calls << "editor " + path; }
    void openInRichTextEditor(const QString& path) override { calls << "rich " + path; }
};

// Compares the name stored in column 0 under RelativeName, not the text shown. The iterator has no
// filter, so hidden and collapsed rows are found too; null means that no row has the name.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& relative)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, FolderRole::RelativeName).toString() == relative)
            return *it;
    }
    return nullptr;
}

// The text must match exactly, with "&", brackets and dots. Submenus are not searched: a caller
// first takes the submenu from its own entry and then searches that.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Separators are dropped and a submenu counts as its title alone, so a check on this list does not
// depend on how the entries are grouped.
QStringList entryTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            out << action->text();
    }
    return out;
}

// The whole menu in order: "-" for a separator, a submenu as "Text > first | second".
QStringList menuLayout(QMenu* menu)
{
    // Nothing is merged: two separators in a row give two "-" entries, and one inside a submenu
    // shows up between the bars.
    QStringList out;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            out << QStringLiteral("-");
        else if (action->menu())
            out << action->text() + " > " + menuLayout(action->menu()).join(" | ");
        else
            out << action->text();
    }
    return out;
}

// The access letters ("&X") that two entries of one menu share, in that menu or in a submenu.
QStringList sharedLetters(QMenu* menu)
{
    QStringList shared;
    // Made anew for each call, so a letter may return in a submenu: "Rename (&R)" and "Update
    // Right side (&R)..." do not clash, since only one of the two menus takes the key at a time.
    QSet<QChar> seen;
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // Skips a text without "&", where indexOf gives -1, and one that ends in "&", where no
        // letter follows. "Open folder" is skipped, while "Copy to folder (&F)..." gives F.
        if (at >= 0 && at + 1 < text.size()) {
            // Upper case makes "&f" and "&F" count as the same letter, as access keys do not tell
            // case apart.
            const QChar letter = text.at(at + 1).toUpper();
            if (seen.contains(letter))
                shared << QStringLiteral("%1 in \"%2\"").arg(letter).arg(text);
            seen.insert(letter);
        }
        if (action->menu())
            shared += sharedLetters(action->menu());
    }
    return shared;
}

} // namespace

// The folders in dir serve all tests but the Ctrl+R one, so a test must leave their files as they
// are: later rows count on only.txt being absent on the right. Dialogs that could change files are
// cancelled.
class FolderContextMenuTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The two roots, set once in initTestCase. Expected paths are made by adding "/" and the
    // relative name.
    QString left;
    QString right;
    // Replaced by each loadInto, so its list starts empty for every widget loaded that way.
    std::shared_ptr<RecordingOpener> recorder;

    // left: both/ (same.txt), only.txt, pair.txt, tool.sh (executable)
    // right: both/ (same.txt), pair.txt
    void loadInto(FolderCompareWidget& widget)
    {
        recorder = std::make_shared<RecordingOpener>();
        FolderCompareProbe(widget).fileCommands()->setOpener(recorder);
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        // The load may go on after applyPathsAndLoad returns; this keeps the event loop running
        // until the controller is idle.
        QTRY_VERIFY(!widget.controller().isBusy());
        // Expanding comes before the last wait because findItem sees only rows that are already in
        // the tree. The wait after it ends when no more rows are being placed.
        widget.onExpandAll();
        QTRY_VERIFY(!FolderCompareProbe(widget).trees()->placingRows());
    }

    // The menu of the row of `relative` in the left or the right tree.
    static QMenu* menuOnRow(FolderCompareWidget& widget, bool leftTree, const QString& relative)
    {
        // The caller owns the menu and keeps it in a unique_ptr. A name that findItem does not
        // know is passed on as null, for which noMenuOffTheRows expects no menu.
        QTreeWidget* tree = leftTree ? FolderCompareProbe(widget).leftTree() : FolderCompareProbe(widget).rightTree();
        return FolderCompareProbe(widget).buildTreeContextMenu(tree, findItem(tree, relative));
    }

private slots:
    void initTestCase()
    {
        left = dir.filePath(QStringLiteral("left"));
        right = dir.filePath(QStringLiteral("right"));
        QVERIFY(buildTree(left, {"both/same.txt", "only.txt", "pair.txt=a", "tool.sh=#!/bin/sh"}));
        QVERIFY(buildTree(right, {"both/same.txt", "pair.txt=b"}));
        // The execute permission makes tool.sh a program, which programsAreRunOnlyWhenConfirmed
        // needs. pair.txt does not get it here and is opened without a question in
        // openersReceiveThePath.
        QVERIFY(QFile::setPermissions(left + "/tool.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Here present and absent name only the telling entries of a row, whereas syncEntries must be
    // the complete submenu without its separators. The full order is left to wholeMenuInOrder.
    void entriesPerRow_data()
    {
        QTest::addColumn<bool>("leftTree");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("syncEntries");
        QTest::addColumn<bool>("alignEnabled");
        // The right tree has a row for only.txt although the file is on the left alone. Entries
        // that need a file on this side, such as Delete or Rename, are gone, but synchronizing can
        // still go from left to right.
        QTest::newRow("left-only file from the right tree")
            << false << "only.txt" << QStringList{"Open in new view (&O)", "Compare...", "Exclude (&E)"}
            << QStringList{"Copy to Left side (&V)...", "Delete (&D)...", "Rename (&R)", "Open with (&W)",
                           "Properties (&A)..."}
            << QStringList{"Update Right side (&R)...", "Mirror to Right side (&G)..."} << true;
        // The same file seen from the side that has it: copy, move and rename are back, and the
        // synchronize entries are the same two as from the right tree.
        QTest::newRow("left-only file from the left tree")
            << true << "only.txt"
            << QStringList{"Copy to Right side (&V)...", "Move to Right side (&M)...", "Open with (&W)", "Rename (&R)"}
            << QStringList{"Open folder", "Compare contents (&C)..."}
            << QStringList{"Update Right side (&R)...", "Mirror to Right side (&G)..."} << true;
        // With both sides there, synchronizing can go either way, which gives five entries instead
        // of two. A pair has nothing left to align, so that entry is off.
        QTest::newRow("folder pair")
            << true << "both"
            << QStringList{"Open folder", "Open subfolders", "Close subfolders", "Set as base folder (&B)",
                           "Set as base on other side (&H)", "Compare contents (&C)..."}
            << QStringList{"Open with (&W)"}
            << QStringList{"Update Right side (&R)...", "Update Left side (&L)...", "Update both sides (&B)...",
                           "Mirror to Right side (&G)...", "Mirror to Left side (&F)..."}
            << false;
        QTest::newRow("file pair")
            << false << "pair.txt" << QStringList{"Open with (&W)", "Copy to Left side (&V)..."}
            << QStringList{"Set as base folder (&B)", "Compare contents (&C)..."}
            << QStringList{"Update Right side (&R)...", "Update Left side (&L)...", "Update both sides (&B)...",
                           "Mirror to Right side (&G)...", "Mirror to Left side (&F)..."}
            << false;
    }

    void entriesPerRow()
    {
        QFETCH(bool, leftTree);
        QFETCH(QString, relative);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, syncEntries);
        QFETCH(bool, alignEnabled);
        FolderCompareWidget widget;
        loadInto(widget);
        std::unique_ptr<QMenu> menu(menuOnRow(widget, leftTree, relative));
        QVERIFY(menu);
        const QStringList shown = entryTexts(menu.get());
        for (const QString& text : present)
            QVERIFY2(shown.contains(text), qPrintable(text));
        for (const QString& text : absent)
            QVERIFY2(!shown.contains(text), qPrintable(text));
        QAction* sync = actionNamed(menu.get(), QStringLiteral("Synchronize (&Z)"));
        QVERIFY(sync && sync->menu());
        QCOMPARE(entryTexts(sync->menu()), syncEntries);
        // Alignment is shown for every row of the data and only switched off for a pair, unlike
        // entries such as Rename, which leave the menu.
        QAction* align = actionNamed(menu.get(), QStringLiteral("Alignment (&L)..."));
        QCOMPARE(align->isEnabled(), alignEnabled);
        // The entry carries its key even while it is disabled. What F6, F7 and Insert do when
        // pressed is checked in menuKeysWorkOnTheTree.
        QCOMPARE(align->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(actionNamed(menu.get(), QStringLiteral("Compare..."))->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(actionNamed(menu.get(), QStringLiteral("New folder (&N)..."))->shortcut(), QKeySequence(Qt::Key_Insert));
        QCOMPARE(actionNamed(menu.get(), QStringLiteral("Refresh selection (&S)"))->shortcut(),
                 QKeySequence(QStringLiteral("Shift+F5")));
        QVERIFY(actionNamed(menu.get(), QStringLiteral("Accept (&T)..."))->isEnabled());
    }

    void wholeMenuInOrder_data()
    {
        QTest::addColumn<bool>("leftTree");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QStringList>("layout");
        // The part that is the same for all three rows; the rows differ in what comes before it
        // and in the Synchronize submenu that follows.
        const QStringList tail{"Accept (&T)...", "Exclude (&E)", "New folder (&N)...", "Copy file path (&I)",
                               "Ignored (&G)", "Refresh selection (&S)"};
        // Linux words on Linux: no Windows program is named.
        const QString explorer = "File manager (&X) > Browse | Show in file manager";
        // For rows with both sides. The "-" between the bars is the separator that parts updating
        // from mirroring.
        const QString fullSync = "Synchronize (&Z) > Update Right side (&R)... | Update Left side (&L)... | "
                                 "Update both sides (&B)... | - | Mirror to Right side (&G)... | "
                                 "Mirror to Left side (&F)...";
        QTest::newRow("folder pair from the left")
            << true << "both"
            << QStringList{"Open folder", "Open subfolders", "Close subfolders", "Set as base folder (&B)",
                           "Set as base on other side (&H)", "Open in new view (&O)", "Compare...",
                           "Alignment (&L)...", "Compare contents (&C)...", "-", "Copy to Right side (&V)...",
                           "Move to Right side (&M)...", "Copy to folder (&F)...", "Move to folder (&U)...",
                           "Delete (&D)...", "Rename (&R)", "Properties (&A)...", "-"}
                   + tail + QStringList{fullSync, "-", explorer, "Export HTML report..."};
        // The two "-" side by side are intended: the group from copying to Properties stands
        // between them in the other rows and is empty here, as the right side has no file. "Open
        // with" is missing for the same reason.
        QTest::newRow("left-only file from the right")
            << false << "only.txt"
            << QStringList{"Open in new view (&O)", "Compare...", "Alignment (&L)...", "-", "-"} + tail
                   + QStringList{"Synchronize (&Z) > Update Right side (&R)... | Mirror to Right side (&G)...", "-",
                                 explorer, "Export HTML report..."};
        // A file has "Open with" where the folder has its open, close and base folder entries, and
        // no "Compare contents".
        QTest::newRow("file pair from the right")
            << false << "pair.txt"
            << QStringList{"Open in new view (&O)", "Open with (&W) > System default | Text editor",
                           "Compare...", "Alignment (&L)...", "-", "Copy to Left side (&V)...",
                           "Move to Left side (&M)...", "Copy to folder (&F)...", "Move to folder (&U)...",
                           "Delete (&D)...", "Rename (&R)", "Properties (&A)...", "-"}
                   + tail + QStringList{fullSync, "-", explorer, "Export HTML report..."};
    }

    void wholeMenuInOrder()
    {
        QFETCH(bool, leftTree);
        QFETCH(QString, relative);
        QFETCH(QStringList, layout);
        FolderCompareWidget widget;
        loadInto(widget);
        std::unique_ptr<QMenu> menu(menuOnRow(widget, leftTree, relative));
        QVERIFY(menu);
        QCOMPARE(menuLayout(menu.get()), layout);
        // Each letter reaches one entry of its menu.
        QCOMPARE(sharedLetters(menu.get()), QStringList());
        QVERIFY(!actionNamed(menu.get(), QStringLiteral("Synchronize (&Z)"))->icon().isNull());
        QCOMPARE(actionNamed(menu.get(), QStringLiteral("Alignment (&L)..."))->toolTip(),
                 QStringLiteral("Pair left-only or right-only items with a unique item on the other side"));
    }

    // Uses the left tree because a copy from there goes to the right, the direction that Ctrl+R
    // stands for. ctrlRCopiesTheCurrentRow presses the key itself.
    void copyEntryHasShortcutAndArrow()
    {
        FolderCompareWidget widget;
        loadInto(widget);
        std::unique_ptr<QMenu> menu(FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).leftTree(), findItem(FolderCompareProbe(widget).leftTree(), "only.txt")));
        QAction* copy = actionNamed(menu.get(), QStringLiteral("Copy to Right side (&V)..."));
        QVERIFY(copy);
        QCOMPARE(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QVERIFY(!copy->icon().isNull());
        QCOMPARE(actionNamed(menu.get(), QStringLiteral("Rename (&R)"))->shortcut(), QKeySequence(Qt::Key_F2));
    }

    void noMenuOffTheRows()
    {
        FolderCompareWidget widget;
        loadInto(widget);
        QVERIFY(!FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).leftTree(), nullptr));
        // An item that is in no tree and has no relative name: being non-null is not enough to get
        // a menu.
        QTreeWidgetItem stray;
        QVERIFY(!FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).leftTree(), &stray));
    }

    void openersReceiveThePath()
    {
        FolderCompareWidget widget;
        loadInto(widget);
        const QString pair = left + "/pair.txt";
        std::unique_ptr<QMenu> menu(FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).leftTree(), findItem(FolderCompareProbe(widget).leftTree(), "pair.txt")));
        QMenu* openWith = actionNamed(menu.get(), QStringLiteral("Open with (&W)"))->menu();
        QMenu* explorer = actionNamed(menu.get(), QStringLiteral("File manager (&X)"))->menu();
        actionNamed(openWith, QStringLiteral("System default"))->trigger();
        actionNamed(openWith, QStringLiteral("Text editor"))->trigger();
        actionNamed(explorer, QStringLiteral("Browse"))->trigger();
        actionNamed(explorer, QStringLiteral("Show in file manager"))->trigger();
        // "Browse" gets the folder that holds the file, here the left root, while the other three
        // get the file itself.
        QCOMPARE(recorder->calls, (QStringList{"default " + pair, "editor " + pair, "browse " + left,
                                               "show " + pair}));
        actionNamed(menu.get(), QStringLiteral("Copy file path (&I)"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), pair);
    }

    void programsAreRunOnlyWhenConfirmed()
    {
        FolderCompareWidget widget;
        loadInto(widget);
        std::unique_ptr<QMenu> menu(FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).leftTree(), findItem(FolderCompareProbe(widget).leftTree(), "tool.sh")));
        QAction* openDefault = actionNamed(actionNamed(menu.get(), QStringLiteral("Open with (&W)"))->menu(),
                                           QStringLiteral("System default"));
        {
            // The answer must be in place before trigger(), which comes back only when the
            // question is closed. The block ends these answers before the next ones are set up.
            ModalAnswers answers({ModalAnswers::click(QMessageBox::No)});
            openDefault->trigger();
            // Shows that the question really came up. Without this check, an empty call list could
            // also mean that the entry did nothing.
            QVERIFY(answers.allAnswered());
        }
        QVERIFY(recorder->calls.isEmpty());
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Yes)});
        openDefault->trigger();
        // Exactly one call is expected: No left none behind, and Yes adds one.
        QCOMPARE(recorder->calls, QStringList{"default " + left + "/tool.sh"});
    }

    void excludeAndIgnore()
    {
        FolderCompareWidget widget;
        loadInto(widget);
        std::unique_ptr<QMenu> menu(FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).rightTree(), findItem(FolderCompareProbe(widget).rightTree(), "pair.txt")));
        QAction* ignored = actionNamed(menu.get(), QStringLiteral("Ignored (&G)"));
        QVERIFY(ignored->isCheckable() && !ignored->isChecked());
        ignored->trigger();
        QVERIFY(widget.ignoredNameSet().contains(QStringLiteral("pair.txt")));
        // The name was marked from the right tree and is read back on the left, since it holds for
        // both sides. A new menu is built so that its check mark comes from the state after the
        // trigger.
        std::unique_ptr<QMenu> again(FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).leftTree(), findItem(FolderCompareProbe(widget).leftTree(), "pair.txt")));
        QVERIFY(actionNamed(again.get(), QStringLiteral("Ignored (&G)"))->isChecked());
        actionNamed(again.get(), QStringLiteral("Exclude (&E)"))->trigger();
        QVERIFY(widget.excludedNameSet().contains(QStringLiteral("pair.txt")));
        // An excluded row is hidden but stays in the tree, so findItem still reaches it.
        QVERIFY(findItem(FolderCompareProbe(widget).leftTree(), "pair.txt")->isHidden());
    }

    void openInNewViewAndBaseFolders()
    {
        FolderCompareWidget widget;
        loadInto(widget);
        QSignalSpy folders(&widget, &FolderCompareWidget::openFolderCompare);
        QSignalSpy texts(&widget, &FolderCompareWidget::openTextCompare);
        std::unique_ptr<QMenu> menu(FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).rightTree(), findItem(FolderCompareProbe(widget).rightTree(), "both")));
        actionNamed(menu.get(), QStringLiteral("Open in new view (&O)"))->trigger();
        QCOMPARE(folders.size(), 1);
        // The side of the clicked tree comes first: from the right tree the request is right/both,
        // then left/both.
        QCOMPARE(folders.at(0).at(0).toString(), right + "/both");
        QCOMPARE(folders.at(0).at(1).toString(), left + "/both");
        std::unique_ptr<QMenu> fileMenu(FolderCompareProbe(widget).buildTreeContextMenu(FolderCompareProbe(widget).rightTree(), findItem(FolderCompareProbe(widget).rightTree(), "only.txt")));
        actionNamed(fileMenu.get(), QStringLiteral("Compare..."))->trigger();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.at(0).at(0).toString(), right + "/only.txt"); // completed, though missing
        actionNamed(menu.get(), QStringLiteral("Set as base on other side (&H)"))->trigger();
        // The right tree was clicked, so only the left base moves, from left to left/both, and the
        // right one keeps its root.
        QCOMPARE(widget.pathEdit(Side::Right)->text(), right);
        QCOMPARE(widget.pathEdit(Side::Left)->text(), left + "/both");
        // The new base starts another load; the widget should not go out of scope in the middle of
        // it.
        QTRY_VERIFY(!widget.controller().isBusy());
    }

    // A key the menu shows beside an entry does on the focused tree what the entry does on the
    // current row: the same dialog or the same request, and nothing where the entry is off.
    void menuKeysWorkOnTheTree_data()
    {
        QTest::addColumn<bool>("leftTree");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("entry");
        // Whether anything must happen at all. Each row is run once through the menu and once by
        // key, and both runs must agree with this.
        QTest::addColumn<bool>("acts");
        QTest::newRow("F7 compares a file pair") << true << "pair.txt" << QKeySequence(Qt::Key_F7) << "Compare..." << true;
        QTest::newRow("F6 aligns a one-sided file")
            << true << "only.txt" << QKeySequence(Qt::Key_F6) << "Alignment (&L)..." << true;
        // The entry is in the menu but disabled, so neither way may do anything.
        QTest::newRow("F6 on a pair does nothing")
            << true << "pair.txt" << QKeySequence(Qt::Key_F6) << "Alignment (&L)..." << false;
        QTest::newRow("F2 renames") << false << "pair.txt" << QKeySequence(Qt::Key_F2) << "Rename (&R)" << true;
        // Here the menu has no such entry at all, as the right side lacks the file. The lookup
        // gives null and the menu run stays empty.
        QTest::newRow("F2 on a missing side does nothing")
            << false << "only.txt" << QKeySequence(Qt::Key_F2) << "Rename (&R)" << false;
        QTest::newRow("Ins makes a folder")
            << true << "both" << QKeySequence(Qt::Key_Insert) << "New folder (&N)..." << true;
    }
    void menuKeysWorkOnTheTree()
    {
        QFETCH(bool, leftTree);
        QFETCH(QString, relative);
        QFETCH(QKeySequence, key);
        QFETCH(QString, entry);
        QFETCH(bool, acts);
        FolderCompareWidget widget;
        loadInto(widget);
        widget.show();
        widget.activateWindow();
        // Focus and key handling depend on the active window, so the test waits for it before
        // going on.
        QVERIFY(QTest::qWaitForWindowActive(&widget));
        QTreeWidget* tree = leftTree ? FolderCompareProbe(widget).leftTree() : FolderCompareProbe(widget).rightTree();
        QTreeWidgetItem* item = findItem(tree, relative);
        QVERIFY(item);
        QSignalSpy texts(&widget, &FolderCompareWidget::openTextCompare);
        // What happened: every dialog's title (each is cancelled) and every request for a tab.
        const auto happened = [&](const std::function<void()>& run) {
            // Leaves room for two dialogs in a run. Rejecting them keeps the files unchanged, so
            // the key run starts from the same folders as the menu run.
            ModalAnswers answers({[](QDialog* d) { d->reject(); }, [](QDialog* d) { d->reject(); }});
            // Both runs share the spy; without this, the second would also report the requests of
            // the first.
            texts.clear();
            run();
            QStringList events = answers.titles;
            // as_const lets the loop read the recorded signals without detaching the list. Each
            // request becomes one event of the form "first path | second path".
            for (const QList<QVariant>& request : std::as_const(texts))
                events << request.at(0).toString() + " | " + request.at(1).toString();
            return events;
        };
        const QStringList byMenu = happened([&] {
            std::unique_ptr<QMenu> menu(FolderCompareProbe(widget).buildTreeContextMenu(tree, item));
            // An entry the row's menu does not show does nothing by its key either.
            QAction* action = actionNamed(menu.get(), entry);
            if (!action)
                return;
            // Ties the key in the data to the entry: the key pressed later must be the one the
            // menu shows.
            QCOMPARE(action->shortcut(), key);
            if (action->isEnabled())
                action->trigger();
        });
        // A dialog the entry opened took the focus; the keys go to the tree again.
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
        tree->setFocus();
        // The menu was given its item, but a key knows only the current row, so both must be the
        // same row.
        tree->setCurrentItem(item);
        const QStringList byKey = happened([&] { QTest::keySequence(tree, key); });
        QCOMPARE(byKey, byMenu);
        // Equal lists alone would also pass if neither way did anything. F6 on only.txt must give
        // at least one event, F6 on pair.txt none.
        QCOMPARE(!byKey.isEmpty(), acts);
    }

    // Ctrl+R, which copies at once, copies the current row to the other side as its entry does.
    void ctrlRCopiesTheCurrentRow()
    {
        // The copy is real and would give the shared right folder a file it must not have.
        // Declared before the widget, the directory is also removed after it.
        QTemporaryDir own;
        QVERIFY(buildTree(own.filePath("L"), {"alone.txt=x", "pair.txt=a"}));
        QVERIFY(buildTree(own.filePath("R"), {"pair.txt=b"}));
        FolderCompareWidget widget;
        widget.pathEdit(Side::Left)->setText(own.filePath("L"));
        widget.pathEdit(Side::Right)->setText(own.filePath("R"));
        QVERIFY(widget.applyPathsAndLoad());
        // No expanding is needed, as alone.txt lies at the top level, and no recorder, as nothing
        // is opened.
        QTRY_VERIFY(!widget.controller().isBusy());
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
        QTreeWidget* tree = FolderCompareProbe(widget).leftTree();
        tree->setFocus();
        tree->setCurrentItem(findItem(tree, "alone.txt"));
        QTest::keyClick(tree, Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(own.filePath("R/alone.txt")));
        // The file can exist before the copy has ended, so the test also waits for the operation
        // before the widget and the folders go away.
        QTRY_VERIFY(!widget.controller().fileOperationRunning());
    }

    // Enter on a file row opens it as a double-click does: its two sides in a text compare.
    void enterOpensAFileRow()
    {
        FolderCompareWidget widget;
        loadInto(widget);
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
        QTreeWidget* tree = FolderCompareProbe(widget).rightTree();
        QSignalSpy texts(&widget, &FolderCompareWidget::openTextCompare);
        tree->setFocus();
        tree->setCurrentItem(findItem(tree, "pair.txt"));
        QTest::keyClick(tree, Qt::Key_Return);
        QTRY_COMPARE(texts.size(), 1);
        // The left path comes first although the key was pressed in the right tree. "Compare..."
        // differs: it puts the clicked side first.
        QCOMPARE(texts.at(0).at(0).toString(), left + "/pair.txt");
        QCOMPARE(texts.at(0).at(1).toString(), right + "/pair.txt");
        // A folder row opens and closes as a double-click does.
        QTreeWidgetItem* folder = findItem(tree, "both");
        tree->setCurrentItem(folder);
        // Read before the key is pressed, so the check asks for a change of state and does not
        // rely on the expanding done in loadInto.
        const bool wasOpen = folder->isExpanded();
        // Enter on the keypad has a key code other than Return, so this step covers the second key
        // as well.
        QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(folder->isExpanded(), !wasOpen);
        // Still the one request from pair.txt: a folder row asks for no text compare.
        QCOMPARE(texts.size(), 1);
    }
};

// Makes the QApplication that widgets need and runs the private slots, each with its _data rows if
// it has them. The moc file is included because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FolderContextMenuTest)
#include "tst_foldercontextmenu.moc"
