// The Home page's tiles: the flow of the small tiles at different widths and the tiles of the
// real main window, each of which opens its tool.

#include "app/HomeTileFlowWidget.h"
#include "app/PallatornCompare.h"
#include "session/SessionHistory.h"

#include <QFontMetrics>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

class TestHomeTiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { storeSessionHistory({}); }

    // Where the sixteen tiles go at a given width: rows, height, and the place of two tiles.
    void flowFollowsTheWidth_data()
    {
        QTest::addColumn<int>("maxColumns");
        QTest::addColumn<bool>("center");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("fifth");
        QTest::addColumn<QPoint>("last");
        // Tiles of 100 x 50 with 10 pixels between them.
        QTest::newRow("narrow: four columns") << 0 << false << 450 << 234 << QPoint(0, 60) << QPoint(330, 180);
        QTest::newRow("wide: nine columns") << 0 << false << 1000 << 114 << QPoint(440, 0) << QPoint(660, 60);
        QTest::newRow("four columns, centred") << 4 << true << 700 << 234 << QPoint(135, 60) << QPoint(465, 180);
        QTest::newRow("wide, nine columns, centred") << 0 << true << 1000 << 114 << QPoint(450, 0) << QPoint(780, 60);
    }
    void flowFollowsTheWidth()
    {
        QFETCH(int, maxColumns);
        QFETCH(bool, center);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QPoint, fifth);
        QFETCH(QPoint, last);
        HomeTileFlowWidget flow;
        flow.resize(width, 10);
        flow.setMaxColumns(maxColumns);
        flow.setCenterRows(center);
        flow.setTileSize(QSize(100, 50));
        flow.setSpacing(10, 10);
        QList<QWidget*> tiles;
        for (int i = 0; i < 16; ++i) {
            tiles << new QWidget;
            flow.addTile(tiles.last());
        }
        QCOMPARE(flow.width(), width);
        QCOMPARE(flow.height(), height);
        QCOMPARE(flow.minimumHeight(), height);
        QCOMPARE(tiles.at(4)->pos(), fifth);
        QCOMPARE(tiles.at(15)->pos(), last);
        QCOMPARE(tiles.at(15)->size(), QSize(100, 50));
    }

    // Sixteen tiles of 150 x 60 in rows of four take 630 x 274.
    void naturalSizeOfFourColumns()
    {
        HomeTileFlowWidget flow;
        flow.setMaxColumns(4);
        flow.setTileSize(QSize(150, 60));
        for (int i = 0; i < 16; ++i)
            flow.addTile(new QWidget);
        QCOMPARE(flow.naturalWidth(), 630);
        QCOMPARE(flow.sizeHint().height(), 274);
        HomeTileFlowWidget empty;
        QCOMPARE(empty.sizeHint(), QSize(0, 0));
        QCOMPARE(empty.naturalWidth(), 0);
    }

    void everyTileOpensItsTool()
    {
        PallatornCompare window;
        const QList<QToolButton*> large = window.findChildren<QToolButton*>(QStringLiteral("homeTile"));
        const QList<QToolButton*> small = window.findChildren<QToolButton*>(QStringLiteral("homeTileChip"));
        QCOMPARE(large.size(), 6);
        QCOMPARE(small.size(), 16);
        QCOMPARE(large.first()->text(), QStringLiteral("Folder compare"));
        QCOMPARE(small.last()->text(), QStringLiteral("Startup"));
        auto* tabs = window.findChild<QTabWidget*>();
        int expected = tabs->count();
        for (QToolButton* tile : large + small) {
            QVERIFY(!tile->icon().isNull());
            QVERIFY(tile->property("homeIconId").isValid());
            tile->click();
            ++expected;
            QCOMPARE(tabs->count(), expected);
        }
    }

    // A tile reached from the keyboard opens its tool with Enter, as a click does.
    void enterOpensAFocusedTile_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("large tile, Return") << "homeTile" << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("small tile, keypad Enter") << "homeTileChip" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterOpensAFocusedTile()
    {
        QFETCH(QString, objectName);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        PallatornCompare window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QToolButton* tile = window.findChild<QToolButton*>(objectName);
        QVERIFY(tile);
        auto* tabs = window.findChild<QTabWidget*>();
        const int before = tabs->count();
        tile->setFocus(Qt::TabFocusReason);
        QVERIFY(tile->hasFocus());
        QTest::keyClick(tile, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(tabs->count(), before + 1);
        const QString byKey = QString::fromLatin1(tabs->currentWidget()->metaObject()->className());
        tile->click();
        QCOMPARE(QString::fromLatin1(tabs->currentWidget()->metaObject()->className()), byKey);
    }

    // The large tiles are square where their labels fit, and one width wide enough for the
    // longest label where the font makes them longer: no label is cut short.
    void largeTileLabelsAreWhole()
    {
        PallatornCompare window;
        const QList<QToolButton*> large = window.findChildren<QToolButton*>(QStringLiteral("homeTile"));
        QVERIFY(!large.isEmpty());
        for (QToolButton* tile : large) {
            QCOMPARE(tile->height(), 118);
            QCOMPARE(tile->width(), large.first()->width());
            QVERIFY(tile->width() >= 118);
            QVERIFY2(QFontMetrics(tile->font()).horizontalAdvance(tile->text()) < tile->width() - 8,
                     qPrintable(tile->text()));
        }
    }
};

QTEST_MAIN(TestHomeTiles)
#include "tst_hometiles.moc"
