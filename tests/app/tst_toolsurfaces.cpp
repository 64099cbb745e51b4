/*
 * Checks two things on tool widgets created without the main window: that the folder sync's right
 * path field takes a dropped folder, and that tool bar commands stay reachable when a tool gets
 * narrow. The drop test sends drag events straight to the field and watches its text and its
 * editingFinished signal. The width test notes the commands each bar shows at 1900 pixels, shrinks
 * the tool, and then looks for each of them on the bar or in its overflow menu. Both are driven by
 * data rows, and the drop rows use a temporary folder that initTestCase() fills once.
 */
#include "TestFiles.h"
#include "content/BinaryCompareWidget.h"
#include "content/ImageCompareWidget.h"
#include "content/TableCompareWidget.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldersync/FolderSyncWidget.h"
#include "sources/GitCompareWidget.h"
#include "text/TextCompareWidget.h"
#include "text/TextEditWidget.h"
#include "text/ThreeWayMergeWidget.h"
#include "kit/DropLineEdit.h"

#include <QApplication>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

class ToolSurfacesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void syncFieldsTakeADroppedFolder_data();
    void syncFieldsTakeADroppedFolder();
    void everyToolBarCommandStaysReachableWhenNarrow_data();
    void everyToolBarCommandStaysReachableWhenNarrow();

private:
    QTemporaryDir dir;
};

void ToolSurfacesTest::initTestCase()
{
    // A failure here stops the run before any test function, so the drop rows can rely on the
    // folder and its file.
    QVERIFY(dir.isValid());
    QVERIFY(!writeTestFile(dir, "a.mp3", "ID3").isEmpty());
}

void ToolSurfacesTest::syncFieldsTakeADroppedFolder_data()
{
    QTest::addColumn<QStringList>("dropped"); // names in the fixture folder
    QTest::addColumn<bool>("taken");

    // The dot names the fixture folder itself; the field must then show the path just as dropped,
    // with its trailing dot.
    QTest::newRow("a folder is taken") << QStringList{"."} << true;
    QTest::newRow("a file is not taken") << QStringList{"a.mp3"} << false;
    // The second item is a folder that would be taken alone, so this row fails if the field
    // searches the list for a usable entry.
    QTest::newRow("only the first item is looked at") << QStringList{"a.mp3", "."} << false;
}

void ToolSurfacesTest::syncFieldsTakeADroppedFolder()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, taken);

    FolderSyncWidget sync;
    // Setting a line edit's text from code does not emit editingFinished, so the count shows that
    // the drop is announced like an edit made by hand.
    QSignalSpy edited(sync.pathEdit(Side::Right), &QLineEdit::editingFinished);
    QList<QUrl> urls;
    for (const QString& name : dropped)
        urls << QUrl::fromLocalFile(dir.filePath(name));
    QMimeData data;
    data.setUrls(urls);
    // The enter event goes first, as in a real drag. Both events refer to the same mime data,
    // which has to outlive them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sync.pathEdit(Side::Right), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sync.pathEdit(Side::Right), &drop);

    QCOMPARE(sync.pathEdit(Side::Right)->text(), taken ? dir.filePath(".") : QString());
    QCOMPARE(edited.count(), taken ? 1 : 0);
}

void ToolSurfacesTest::everyToolBarCommandStaysReachableWhenNarrow_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("width");
    for (const QString& tool : {QStringLiteral("folder compare"), QStringLiteral("text compare"),
                                QStringLiteral("text merge"), QStringLiteral("text edit"), QStringLiteral("hex compare"),
                                QStringLiteral("table compare"), QStringLiteral("image compare"),
                                QStringLiteral("folder sync"), QStringLiteral("git compare")}) {
        for (const int width : {1366, 800, 520})
            QTest::addRow("%s, %d px", qPrintable(tool), width) << tool << width;
    }
}

// Each tool at a width its bars may not fit: a command the bar shows at full width is either
// on the bar, inside it and with its label whole, or in the bar's overflow menu, as it is there.
void ToolSurfacesTest::everyToolBarCommandStaysReachableWhenNarrow()
{
    QFETCH(QString, tool);
    QFETCH(int, width);
    // The keys must match the tool names in the data function, since at() throws for an unknown
    // one. Holding functions and not widgets means that a row builds just its own tool.
    const std::map<QString, std::function<QWidget*()>> makers = {
        {"folder compare", [] { return new FolderCompareWidget; }},
        {"text compare", [] { return new TextCompareWidget; }},
        {"text merge", [] { return new ThreeWayMergeWidget; }},
        {"text edit", [] { return new TextEditWidget; }},
        {"hex compare", [] { return new BinaryCompareWidget; }},
        {"table compare", [] { return new TableCompareWidget; }},
        {"image compare", [] { return new ImageCompareWidget; }},
        {"folder sync", [] { return new FolderSyncWidget; }},
        {"git compare", [] { return new GitCompareWidget; }},
    };
    // The tab it sits in: the tool takes the tab's width, even below what its parts would ask for.
    QWidget tab;
    QWidget* widget = makers.at(tool)();
    widget->setParent(&tab);
    tab.resize(1900, 700);
    // There is no layout in the tab, so the geometry is set by hand here and again after
    // shrinking; resizing the tab alone would leave the tool at its old width.
    widget->setGeometry(tab.rect());
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    const QList<QToolBar*> bars = widget->findChildren<QToolBar*>();
    // Without this check a tool with no bars would pass, as the loops below would have nothing to
    // look at.
    QVERIFY(!bars.isEmpty());
    // What each bar shows with room enough.
    std::map<QToolBar*, QList<QToolButton*>> commands;
    for (QToolBar* bar : bars) {
        for (QAction* action : bar->actions()) {
            // Separators and other widgets on the bar are no tool buttons and drop out here.
            // isVisibleTo() asks whether a button is hidden within the tool, so commands the tool
            // hides at full width are not demanded later.
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            if (button && button->isVisibleTo(widget))
                commands[bar] << button;
        }
    }

    tab.resize(width, 700);
    widget->setGeometry(tab.rect());
    // Lets pending layout work run, so that the bars have settled at the new width before they are
    // measured.
    QCoreApplication::processEvents();
    for (QToolBar* bar : bars) {
        // This is null for a bar without an overflow button, so each use below tests it first.
        auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("toolBarOverflowButton"));
        QStringList offered;
        if (overflow && overflow->isVisibleTo(widget)) {
            QVERIFY(bar->rect().contains(overflow->geometry()));
            // The signal is sent by hand so that whatever is tied to the menu's opening happens
            // without a popup on the screen.
            emit overflow->menu()->aboutToShow();
            for (QAction* entry : overflow->menu()->actions()) {
                if (!entry->isSeparator())
                    offered << entry->text();
            }
        }
        for (QToolButton* button : commands[bar]) {
            // A button without text is known by its tool tip, and the overflow menu has to offer
            // it under that same wording.
            const QString text = button->text().isEmpty() ? button->toolTip() : button->text();
            if (!button->isVisibleTo(widget)) {
                QVERIFY2(offered.contains(text),
                         qPrintable(QStringLiteral("%1 is neither shown nor offered (bar %2 px wide, asks %3, in a tool "
                                                   "%4 px wide)")
                                        .arg(text)
                                        .arg(bar->width())
                                        .arg(bar->sizeHint().width())
                                        .arg(widget->width())));
                continue;
            }
            // The button is mapped into the bar and from there into the tool, because a bar that
            // reaches past the narrow tool would still contain its own buttons.
            const QRect where(button->mapTo(bar, QPoint(0, 0)), button->size());
            QVERIFY2(bar->rect().contains(where) && widget->rect().contains(QRect(bar->mapTo(widget, where.topLeft()), where.size())),
                     qPrintable(QStringLiteral("%1 at %2..%3").arg(text).arg(where.left()).arg(where.right())));
            if (overflow && overflow->isVisibleTo(widget))
                QVERIFY2(where.right() < overflow->geometry().left(), qPrintable(text));
            // A label shown is shown whole.
            const bool labelShown = button->toolButtonStyle() != Qt::ToolButtonIconOnly || button->icon().isNull();
            // Text is drawn unless the style is icon-only, and a button without an icon shows its
            // text even then. The width of the text is a lower bound, as icon and margins are not
            // counted.
            if (labelShown && !button->text().isEmpty())
                QVERIFY2(button->width() >= QFontMetrics(button->font()).horizontalAdvance(button->text()),
                         qPrintable(text));
        }
    }
}

QTEST_MAIN(ToolSurfacesTest)
#include "tst_toolsurfaces.moc"
