/*
 * Checks the icon lookups against tables of expected values: painted tiles by their pixels, themed
 * paths as text, and name lookups by whether they give anything. Painted icons are first turned
 * into images, so that single pixels or whole tiles can be compared. The theme is application-wide
 * state that the path test sets and nothing here resets; the tests after it only check for
 * emptiness or compare two icons under the same theme.
 */
#include "app/Icons.h"
#include "app/Theme.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {
QImage imageOf(const QIcon& icon)
{
    // One fixed pixel format lets two images be compared as a whole, and keeps the alpha that the
    // corner checks read.
    return icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The box around the white label pixels of a painted tile.
QRect whiteBox(const QImage& image)
{
    // Starts as a null rectangle, which the union ignores, so the first white pixel alone sets the
    // box. With no white pixel it stays null and the caller's isValid() check fails.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // All three channels must exceed 240, which leaves out the tile colours and the darker
            // blended pixels at the letters' edges. A red of exactly 240, as in the git tile, does
            // not pass either.
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void fallbackTiles_data()
    {
        QTest::addColumn<int>("toolIndex");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("git") << 9 << QColor(240, 93, 35);
        QTest::newRow("archive") << 10 << QColor(142, 68, 173);
        QTest::newRow("checksum") << 12 << QColor(22, 160, 133);
        QTest::newRow("archive browse") << 17 << QColor(155, 89, 182);
        QTest::newRow("startup") << 23 << QColor(192, 57, 43);
        QTest::newRow("sftp") << 24 << QColor(44, 62, 80);
        // Index 0, the first index past the table and a negative one share one colour, so an
        // unknown index is painted rather than refused.
        QTest::newRow("home is default") << 0 << QColor(92, 107, 138);
        QTest::newRow("past the table") << 25 << QColor(92, 107, 138);
        QTest::newRow("negative") << -1 << QColor(92, 107, 138);
    }
    void fallbackTiles()
    {
        QFETCH(int, toolIndex);
        QFETCH(QColor, colour);
        const QIcon icon = paintFallbackTile(toolIndex);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
        const QImage image = imageOf(icon);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);     // outside the rounded corner
        QCOMPARE(image.pixelColor(63, 63).alpha(), 0);
        // The comparison includes alpha, so the tile has to be fully opaque here and its colour
        // exact.
        QCOMPARE(image.pixelColor(4, 32), colour);       // the tile's left edge
        QCOMPARE(image.pixelColor(32, 59), colour);      // below the label
        const QRect label = whiteBox(image);
        QVERIFY(label.isValid());                         // the label is drawn in white...
        // The font decides the label's exact size, so its centre has some play: 29 to 35 across
        // and 28 to 36 down. A box from x = 20 to 43 has its centre at 31, one off, and passes.
        QVERIFY2(qAbs(label.center().x() - 32) <= 3 && qAbs(label.center().y() - 32) <= 4,
                 qPrintable(QStringLiteral("label box %1,%2 %3x%4")
                                .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())));
    }

    void themedPathPrefix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("expected");
        // The expected values are paths only, and no image is loaded. A lower-case "icons/" is
        // dropped before the theme folder is put in front, while "Icons/" stays as a subfolder;
        // "app.png" gets no theme folder even when dark.
        QTest::newRow("missing light") << QStringLiteral("no-such.png") << false << QStringLiteral(":/icons/light/no-such.png");
        QTest::newRow("missing dark") << QStringLiteral("no-such.png") << true << QStringLiteral(":/icons/dark/no-such.png");
        QTest::newRow("icons prefix dropped") << QStringLiteral("icons/no-such.png") << false << QStringLiteral(":/icons/light/no-such.png");
        QTest::newRow("capital prefix kept") << QStringLiteral("Icons/no-such.png") << false << QStringLiteral(":/icons/light/Icons/no-such.png");
        QTest::newRow("subfolder") << QStringLiteral("text/no-such.png") << true << QStringLiteral(":/icons/dark/text/no-such.png");
        QTest::newRow("theme-neutral window icon") << QStringLiteral("app.png") << true << QStringLiteral(":/icons/app.png");
    }
    void themedPathPrefix()
    {
        QFETCH(QString, name);
        QFETCH(bool, dark);
        QFETCH(QString, expected);
        // themedIconPath takes only the name, so the theme has to be set before the lookup.
        applyTheme(qApp, dark);
        QCOMPARE(themedIconPath(name), expected);
    }

    void lookupsOutsideTheTable_data()
    {
        QTest::addColumn<int>("toolIndex");
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<bool>("home");
        QTest::addColumn<bool>("resource");
        QTest::newRow("home") << 0 << true << false << false;
        // The last two columns are separate questions: git has a Home icon name but no resource
        // for it, whereas sftp has both.
        QTest::newRow("git has no large image") << 9 << true << true << false;
        QTest::newRow("archive has no large image") << 10 << true << true << false;
        QTest::newRow("tools") << 13 << true << false << false;
        QTest::newRow("clipboard") << 14 << true << false << false;
        QTest::newRow("sftp") << 24 << true << true << true;
        QTest::newRow("past the table") << 25 << false << false << false;
        QTest::newRow("negative") << -1 << false << false << false;
    }
    void lookupsOutsideTheTable()
    {
        QFETCH(int, toolIndex);
        QFETCH(bool, toolbar);
        QFETCH(bool, home);
        QFETCH(bool, resource);
        QCOMPARE(!toolbarIconName(toolIndex).isEmpty(), toolbar);
        QCOMPARE(!homeIconName(toolIndex).isEmpty(), home);
        QCOMPARE(!homeIconResource(toolIndex).isEmpty(), resource);
        // An index without a toolbar name must give a null icon, not a painted tile.
        if (!toolbar)
            QVERIFY(toolbarIcon(toolIndex, Qt::red, 20).isNull());
    }

    void unknownToolTileIsTheDefaultTile()
    {
        // QIcon has no equality operator, so the two icons are compared as images.
        QCOMPARE(imageOf(homeTileIcon(99)), imageOf(paintFallbackTile(99)));
    }

    void unknownSessionKindHasNoIcon_data()
    {
        QTest::addColumn<QString>("type");
        // Session kinds are looked up by text and have no default tile: an unknown one gives a
        // null icon, so a caller has to be ready for that.
        QTest::newRow("clipboard") << QStringLiteral("clipboard");
        QTest::newRow("empty") << QString();
        QTest::newRow("inner blank") << QStringLiteral("folder merge");
    }
    void unknownSessionKindHasNoIcon()
    {
        QFETCH(QString, type);
        QVERIFY(sessionKindIcon(type).isNull());
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
