/*
 * Exercises theme switching on two levels: applyTheme() on the application alone, and
 * PallatornCompare::switchTheme(), which also stores the mode, refreshes theme-aware widgets and
 * renews icons. All cases share one QApplication, so init() empties the shell store and applies
 * the light theme before each test function and data row; without that a case would start in the
 * palette the last one left. Palette results are compared as exact colours, while icons and
 * disabled controls are judged by their rendered pixels, through imageOf() and inkContrast().
 */
#include "kit/Icons.h"
#include "app/PallatornCompare.h"
#include "core/SettingsStores.h"
#include "core/Side.h"
#include "kit/Theme.h"
#include "kit/ToolBarButtons.h"
#include "../ThemeContrast.h"
#include "kit/ThemeAware.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {
// Records what the theme looked like at the moment of the refresh, so a test can tell a refresh
// that came too early from one that came in order. The test creates it without a parent, so
// switchTheme() has to reach it although it is no child of the window.
class RefreshCounter : public QWidget, public ThemeAware
{
public:
    void refreshTheme() override
    {
        ++refreshes;
        darkAtRefresh = isDarkTheme();
        // The palette is read here and not after the switch: a refresh sent before the new palette
        // was in place would keep the old colour and fail the comparison.
        windowColourAtRefresh = palette().color(QPalette::Window);
    }
    int refreshes = 0;
    bool darkAtRefresh = false;
    QColor windowColourAtRefresh;
};

// Asks the style that is installed at the time of the call, so it is called after the switch to
// light and not before.
QColor lightWindowColour()
{
    return QApplication::style()->standardPalette().color(QPalette::Window);
}

// Rendering both icons at one requested size makes them comparable pixel by pixel. A null icon
// gives a null image, and two null images are equal, so a caller that needs a drawn icon checks
// isNull() as well.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(64, 64).toImage();
}

// The strongest contrast any pixel of the widget's middle (where its icon or label is drawn)
// has against the face the widget is drawn on.
double inkContrast(QWidget& widget, const QColor& face)
{
    const QImage image = widget.grab().toImage();
    // A quarter is cut from each edge to keep frames and borders out. A 32 pixel wide image is
    // searched in columns 8 to 23. The rectangle comes from the image and not the widget, because
    // a grab is measured in device pixels.
    const QRect middle = image.rect().adjusted(image.width() / 4, image.height() / 4, -image.width() / 4,
                                               -image.height() / 4);
    // 1 is the contrast of a colour with itself, so a middle with nothing drawn in it returns 1.
    double strongest = 1;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x)
            strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), face));
    }
    return strongest;
}
} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings(kShellStoreName, kShellStoreName).clear();
        applyTheme(qApp, false);
    }

    void applyThemeReachesExistingWidgets_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }
    void applyThemeReachesExistingWidgets()
    {
        QFETCH(bool, dark);
        // Start from the other theme, with widgets that exist before the switch.
        applyTheme(qApp, !dark);
        // Two things that would override the application palette are planted before the switch:
        // this style sheet and, below, a palette set on one label. The switch has to clear both.
        qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
        QLabel label(QStringLiteral("before"));
        QPushButton enabled(QStringLiteral("on"));
        QPushButton disabled(QStringLiteral("off"));
        disabled.setEnabled(false);
        QPalette own = label.palette();
        own.setColor(QPalette::Window, Qt::yellow);
        label.setPalette(own);

        applyTheme(qApp, dark);

        QCOMPARE(isDarkTheme(), dark);
        QCOMPARE(qApp->property("appDarkTheme").toBool(), dark);
        QVERIFY(qApp->styleSheet().isEmpty());
        // Fusion, under the theme's own touches.
        const auto* themed = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(themed && themed->baseStyle());
        QCOMPARE(themed->baseStyle()->name().toLower(), QStringLiteral("fusion"));
        const QColor window = dark ? QColor(53, 53, 53) : lightWindowColour();
        QCOMPARE(label.palette().color(QPalette::Window), window); // its own palette is gone
        QCOMPARE(enabled.palette().color(QPalette::Window), window);
        if (dark) {
            QCOMPARE(enabled.palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::white));
            // The group is named because the greyed colours belong to the Disabled group, while
            // the same role is white in the Active one.
            QCOMPARE(disabled.palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(127, 127, 127));
            QCOMPARE(disabled.palette().color(QPalette::Disabled, QPalette::Text), QColor(127, 127, 127));
            QCOMPARE(label.palette().color(QPalette::Base), QColor(35, 35, 35));
            QCOMPARE(label.palette().color(QPalette::Highlight), QColor(42, 130, 218));
            QCOMPARE(label.palette().color(QPalette::HighlightedText), QColor(Qt::black));
            QCOMPARE(label.palette().color(QPalette::BrightText), QColor(Qt::red));
        } else {
            // Comparing whole palettes covers all groups and roles, so a single colour left over
            // from the dark theme would show.
            QCOMPARE(label.palette(), QApplication::style()->standardPalette());
        }
    }

    // A disabled control reads as disabled in either theme: its label and its icon stand out from
    // the face clearly less than an enabled one's, as drawn on the screen.
    void disabledControlsLookDisabled_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("control"); // "icon button" (the path fields' Save) or "tool bar label"
        for (const bool dark : {true, false}) {
            const char* theme = dark ? "dark" : "light";
            QTest::addRow("%s, icon button", theme) << dark << QStringLiteral("icon button");
            QTest::addRow("%s, tool bar label", theme) << dark << QStringLiteral("tool bar label");
        }
    }
    void disabledControlsLookDisabled()
    {
        QFETCH(bool, dark);
        QFETCH(QString, control);
        applyTheme(qApp, dark);
        QWidget host;
        // The two sides serve as a pair of like controls: the left one stays enabled, the right
        // one is disabled once both are built.
        PerSide<QWidget*> widgets{};
        auto* bar = new QToolBar(&host);
        for (const Side side : kBothSides) {
            if (control == QLatin1String("icon button")) {
                auto* save = new QPushButton(&host);
                setThemedIcon(save, QStringLiteral("save.png"));
                save->setFixedSize(32, 32);
                widgets[side] = save;
            } else {
                widgets[side] = addUnderIconButton(bar, QStringLiteral("Save all"), false, QIcon(), QString());
            }
        }
        setupUnderIconToolBar(bar);
        widgets[Side::Right]->setEnabled(false);
        // A push button paints its own face in the Button colour, while a tool bar label lies on
        // the window colour; measuring against the wrong one would count the face itself as ink.
        const QColor face = host.palette().color(control == QLatin1String("icon button") ? QPalette::Button
                                                                                          : QPalette::Window);
        const double enabled = inkContrast(*widgets[Side::Left], face);
        const double disabled = inkContrast(*widgets[Side::Right], face);
        const QString said = QStringLiteral("enabled %1:1, disabled %2:1").arg(enabled).arg(disabled);
        // The limits work on the contrast above 1, the part that makes ink visible. With an
        // enabled contrast of 5 the disabled control may reach 1 + 4 * 0.5 = 3, and must still
        // have 1.3. The enabled floor of 3 keeps the pair from passing by both being faint.
        QVERIFY2(enabled >= 3, qPrintable(said));
        // Clearly fainter, yet still there to be read.
        QVERIFY2(disabled <= 1 + (enabled - 1) * 0.5, qPrintable(said));
        QVERIFY2(disabled >= 1.3, qPrintable(said));
    }

    void darkPaletteIsFreshAndOpaque()
    {
        // The first palette is spoilt on purpose: if darkPalette() handed out something shared,
        // the green would turn up in the second one.
        QPalette first = darkPalette();
        first.setColor(QPalette::Window, Qt::green);
        const QPalette second = darkPalette();
        QCOMPARE(second.color(QPalette::Window), QColor(53, 53, 53));
        // Every role of the table holds in every colour group, fully opaque.
        const QList<QPair<QPalette::ColorRole, QColor>> table = {
            {QPalette::Window, QColor(53, 53, 53)},      {QPalette::WindowText, Qt::white},
            {QPalette::Base, QColor(35, 35, 35)},        {QPalette::AlternateBase, QColor(53, 53, 53)},
            {QPalette::ToolTipBase, QColor(53, 53, 53)}, {QPalette::ToolTipText, Qt::white},
            {QPalette::Button, QColor(53, 53, 53)},      {QPalette::ButtonText, Qt::white},
            {QPalette::BrightText, Qt::red},             {QPalette::Link, QColor(110, 175, 255)},
            {QPalette::Highlight, QColor(42, 130, 218)}, {QPalette::HighlightedText, Qt::black},
        };
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto& [role, colour] : table) {
                // Disabled button text is the one entry of the table that differs by group; its
                // grey is checked in applyThemeReachesExistingWidgets().
                if (group == QPalette::Disabled && role == QPalette::ButtonText)
                    continue;
                QCOMPARE(second.color(group, role), colour);
                QCOMPARE(second.color(group, role).alpha(), 255);
            }
        }
        // Text is left out of the table because its disabled colour is grey too, so its inactive
        // colour is checked here.
        QCOMPARE(second.color(QPalette::Inactive, QPalette::Text), QColor(Qt::white));
        QCOMPARE(second.color(QPalette::Inactive, QPalette::AlternateBase), QColor(53, 53, 53));
    }

    void switchThemeStoresAndRefreshes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << 1 << true;
        QTest::newRow("light") << 0 << false;
        QTest::newRow("unknown mode is light") << 7 << false;
        QTest::newRow("negative mode is light") << -1 << false;
    }
    void switchThemeStoresAndRefreshes()
    {
        QFETCH(int, mode);
        QFETCH(bool, dark);
        PallatornCompare window;
        RefreshCounter tool;
        QLabel plain;
        // Refreshes are counted from here, so those that came while the widgets were built do not
        // matter.
        const int before = tool.refreshes;

        // The cast lets a row pass a number outside the enum. Mode 7 must end as light: 0 in the
        // store, isDarkTheme() false and the light window colour.
        window.switchTheme(ThemeMode(mode));

        QCOMPARE(QSettings(kShellStoreName, kShellStoreName).value(QStringLiteral("theme")).toInt(), dark ? 1 : 0);
        QCOMPARE(isDarkTheme(), dark);
        const QColor windowColour = dark ? QColor(53, 53, 53) : lightWindowColour();
        QCOMPARE(plain.palette().color(QPalette::Window), windowColour);
        QCOMPARE(tool.refreshes, before + 1);
        // Tools refresh after the palette is in place, so painted colours follow it.
        QCOMPARE(tool.darkAtRefresh, dark);
        QCOMPARE(tool.windowColourAtRefresh, windowColour);

        // The mode already in force still rewrites the setting and refreshes every tool.
        QSettings(kShellStoreName, kShellStoreName).setValue(QStringLiteral("theme"), 5);
        // The store holds 5 at this point, so the 0 or 1 expected next can come only from a new
        // write; returning early for an unchanged mode would fail here.
        window.switchTheme(ThemeMode(mode));
        QCOMPARE(QSettings(kShellStoreName, kShellStoreName).value(QStringLiteral("theme")).toInt(), dark ? 1 : 0);
        QCOMPARE(tool.refreshes, before + 2);
    }

    void switchThemeRenewsTheHomeTabIcon()
    {
        PallatornCompare window;
        auto* tabs = window.findChild<QTabWidget*>();
        QImage images[2];
        for (int mode : {0, 1}) {
            // The icon is emptied before each switch, so the image read afterwards must come from
            // that switch. The expected icon is built inside the loop as well, because
            // toolbarIcon() draws for the theme in force.
            tabs->setTabIcon(0, QIcon());
            window.switchTheme(ThemeMode(mode));
            images[mode] = imageOf(tabs->tabIcon(0));
            QCOMPARE(images[mode], imageOf(toolbarIcon(ToolId::Home, QColor(), 20)));
        }
        QVERIFY(!images[0].isNull());
        QVERIFY(images[0] != images[1]);
    }

    void switchThemeRenewsOnlyHomeTilesWithAnId_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QVariant>("iconId");
        QTest::addColumn<bool>("renewed");
        // Renewal needs both the object name homeTile and an icon id; each of the other two rows
        // takes one of them away.
        QTest::newRow("tile with id") << QStringLiteral("homeTile") << QVariant::fromValue(ToolId::GitCompare) << true;
        QTest::newRow("tile without id") << QStringLiteral("homeTile") << QVariant() << false;
        QTest::newRow("chip with id") << QStringLiteral("homeTileChip") << QVariant::fromValue(ToolId::GitCompare) << false;
    }
    void switchThemeRenewsOnlyHomeTilesWithAnId()
    {
        QFETCH(QString, objectName);
        QFETCH(QVariant, iconId);
        QFETCH(bool, renewed);
        PallatornCompare window;
        auto* tile = new QToolButton(&window);
        tile->setObjectName(objectName);
        if (iconId.isValid())
            tile->setProperty("homeIconId", iconId);
        // A plain magenta square is unlike the tile icon, so a replaced icon shows as a pixel
        // difference and a kept one stays identical to the image taken before.
        QPixmap marker(64, 64);
        marker.fill(Qt::magenta);
        tile->setIcon(QIcon(marker));
        const QImage before = imageOf(tile->icon());

        window.switchTheme(ThemeMode::Dark);

        QCOMPARE(imageOf(tile->icon()) != before, renewed);
        if (renewed)
            QCOMPARE(imageOf(tile->icon()), imageOf(homeTileIcon(iconId.value<ToolId>())));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
