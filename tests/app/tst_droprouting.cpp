/*
 * Plays drags with synthetic events on a real main window that is shown on screen, then checks
 * where the paths went. One helper sends the enter and the drop and reports whether the drop was
 * taken as a copy; the tests go on to read the tabs, the path edits and the diagnostic log. Each
 * test builds its own window and temporary folder, and the settings store is cleared before it.
 */
#include "app/PallatornCompare.h"
#include "foldercompare/FolderCompareProbe.h"
#include "core/DiagnosticLog.h"
#include "core/SettingsStores.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>

// Folders dragged anywhere over a folder compare tab reach it through the window's router, and
// every enter and drop is traced in the diagnostic log.
class TestDropRouting : public QObject
{
    Q_OBJECT

    static QString logText()
    {
        // Reads the log as it stands on disk at the time of the call. A log that cannot be opened
        // reads as empty text, so a caller's `contains` check fails in the ordinary way.
        QFile file(diagnosticLogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Sends an enter and a drop of `mime` to `receiver` at `at`, Shift held (a move proposal).
    static bool dragAndDrop(QWidget* receiver, const QMimeData& mime, QPoint at)
    {
        // sendEvent passes an event through the application's event filters before the receiver
        // and returns when it is handled. A filter there sees these events without a real drag,
        // and `mime` can live on the caller's stack.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(receiver, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
        // The drop arrives as a move, so the result is true only if a handler both accepts it and
        // changes the action to a copy. Accepting the proposed move unchanged gives false: a drag
        // source told "move" may delete the originals.
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(receiver, &drop);
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }

private slots:
    // QTest calls this before each test function and each of its data rows.
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    void foldersReachTheSideUnderTheCursor()
    {
        // Declared before the window, so the folder on disk outlives it.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
        PallatornCompare window;
        auto* tabs = window.findChild<QTabWidget*>();
        window.openNewTool("folder");
        auto* folderCompare = qobject_cast<FolderCompareWidget*>(tabs->currentWidget());
        QVERIFY(folderCompare);
        // The new tab is prepared for drops; the tab area leaves them to it and to the router.
        QVERIFY(folderCompare->acceptDrops());
        QVERIFY(!tabs->acceptDrops());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMimeData left;
        left.setUrls({QUrl::fromLocalFile(dir.filePath("a"))});
        // An item view gets its drag events on the viewport, not on the view itself, so that is
        // the receiver a real drag would meet.
        QVERIFY(dragAndDrop(FolderCompareProbe(*folderCompare).leftTree()->viewport(), left, QPoint(20, 20)));
        QCOMPARE(folderCompare->pathEdit(Side::Left)->text(), QDir::toNativeSeparators(dir.filePath("a")));
        QMimeData right;
        right.setUrls({QUrl::fromLocalFile(dir.filePath("b"))});
        // A line edit takes dropped text by itself and would insert the URL. The comparison with
        // the plain native path below shows that the drop was handled as a folder instead.
        QVERIFY(dragAndDrop(folderCompare->pathEdit(Side::Right), right, QPoint(5, 5)));
        QCOMPARE(folderCompare->pathEdit(Side::Right)->text(), QDir::toNativeSeparators(dir.filePath("b")));
        QVERIFY(FolderCompareProbe(*folderCompare).logPanel()->toPlainText().contains(QStringLiteral("Drop complete, writing paths")));
        // Each drop brought one folder, so the pair is complete only after the second one.
        QVERIFY(FolderCompareProbe(*folderCompare).logPanel()->toPlainText().contains(QStringLiteral("Both paths set; loading directories")));
        const QString log = logText();
        QVERIFY(log.contains(QStringLiteral("[AppFilter] DragEnter receiver=")));
        QVERIFY(log.contains(QStringLiteral("fc=hit hasUrls=yes formats={text/uri-list}")));
        // Loading goes on after the drop returns; it has to end before the window and the folders
        // are destroyed.
        QTRY_VERIFY(!folderCompare->controller().isBusy());
    }

    void dropsOverTheHomePageAreLeftAlone()
    {
        QTemporaryDir dir;
        PallatornCompare window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* home = window.findChild<QTabWidget*>()->widget(0);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(dir.path())});
        // False means the drop was not accepted as a copy. The log line below adds that the router
        // did see the drag and found no folder compare under it.
        QVERIFY(!dragAndDrop(home, mime, QPoint(300, 300)));
        QVERIFY(logText().contains(QStringLiteral("tab=QWidget fc=miss hasUrls=yes")));
    }

    void dropsOnATileOrTheTabBarOpenACompare_data()
    {
        // A tile decides the tool by itself, while on the tab bar the dropped kind decides: two
        // files give a text compare, two folders a folder compare.
        QTest::addColumn<QString>("target"); // a Home tile's text, or "tab bar"
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("opened"); // class of the new tab's tool
        QTest::newRow("two files on Text compare") << "Text compare" << false << "TextCompareWidget";
        QTest::newRow("two folders on Folder compare") << "Folder compare" << true << "FolderCompareWidget";
        QTest::newRow("two files on Hex compare") << "Hex compare" << false << "BinaryCompareWidget";
        QTest::newRow("two files on the tab bar") << "tab bar" << false << "TextCompareWidget";
        QTest::newRow("two folders on the tab bar") << "tab bar" << true << "FolderCompareWidget";
    }

    void dropsOnATileOrTheTabBarOpenACompare()
    {
        QFETCH(QString, target);
        QFETCH(bool, folders);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        QString left = dir.filePath("a");
        QString right = dir.filePath("b");
        if (folders) {
            QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
        } else {
            for (const QString& path : {left, right}) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(path == left ? "one\n" : "two\n");
            }
        }
        PallatornCompare window;
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* tabs = window.findChild<QTabWidget*>();
        const int before = tabs->count();
        QWidget* receiver = nullptr;
        if (target == "tab bar") {
            receiver = tabs->tabBar();
        } else {
            for (QToolButton* tile : window.findChildren<QToolButton*>()) {
                // Tiles count as visible only once the window is shown, so this search has to come
                // after the wait above.
                if (tile->text() == target && tile->isVisible())
                    receiver = tile;
            }
        }
        QVERIFY(receiver);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(left), QUrl::fromLocalFile(right)});
        QVERIFY(dragAndDrop(receiver, mime, QPoint(5, 5)));
        // Both paths go into one new tab; a tab for each path would give `before + 2`.
        QCOMPARE(tabs->count(), before + 1);
        QWidget* tool = tabs->currentWidget();
        // Comparing class names lets one test body serve every row, whatever tool the row expects.
        QCOMPARE(QString::fromLatin1(tool->metaObject()->className()), opened);
        QStringList shown;
        // Searching all the line edits keeps the check independent of how each tool names its path
        // fields. The text is turned back to forward slashes because `left` and `right` use them.
        for (QLineEdit* edit : tool->findChildren<QLineEdit*>())
            shown << QDir::fromNativeSeparators(edit->text());
        QVERIFY2(shown.contains(left) && shown.contains(right), qPrintable(shown.join(" | ")));
        if (auto* folderCompare = qobject_cast<FolderCompareWidget*>(tool))
            QTRY_VERIFY(!folderCompare->controller().isBusy());
    }
};

QTEST_MAIN(TestDropRouting)
#include "tst_droprouting.moc"
