// The Home page: the session panel, the latest session, and one tile per tool.

#include "app/PallatornCompare.h"

#include "app/DropRouter.h"
#include "app/HomeTileFlowWidget.h"
#include "app/RecentSessionRow.h"
#include "app/SessionHistoryPanel.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"
#include "kit/Icons.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace {

// The first six kinds in tile order become large tiles and the rest go into the flow below them.
// The loop over the large tiles indexes the list without a check, so at least this many kinds must
// have a tile place.
constexpr int kLargeTileCount = 6;
constexpr int kLargeTileSide = 118;
// The tool button's frame and margins around a label.
constexpr int kLargeTileTextRoom = 16;

// Builds the look that large and small tiles share; wireHomeTile adds the behaviour. The label is
// translated here, once, so the tile keeps the language in force when the page is built. The tile
// comes back without a parent, and the caller has to put it in a layout or flow.
QToolButton* makeTile(const ToolKind& kind, const char* objectName, int iconSize, int pointSize,
                      Qt::ToolButtonStyle style)
{
    auto* tile = new QToolButton;
    tile->setObjectName(QLatin1String(objectName));
    tile->setText(trText(kind.label));
    tile->setIcon(homeTileIcon(toolEntry(kind.id).tabIcon));
    tile->setIconSize(QSize(iconSize, iconSize));
    tile->setToolButtonStyle(style);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setAutoRaise(false);
    QFont font = tile->font();
    font.setPointSize(pointSize);
    // Set before the tile is returned, because buildHomePage measures the label with the tile's
    // own font.
    tile->setFont(font);
    return tile;
}

// The tile opens its tool, and shows its icon again after a theme switch.
void wireHomeTile(QToolButton* tile, const ToolKind& kind, PallatornCompare* window)
{
    tile->setProperty("homeIconId", QVariant::fromValue(toolEntry(kind.id).tabIcon));
    // The lambda keeps the keyword itself, not the reference to the kind. With the window as
    // context, the connection ends when either the tile or the window is destroyed.
    QObject::connect(tile, &QToolButton::clicked, window,
                     [window, keyword = kind.keyword] { window->openNewTool(keyword); });
    // A tool button answers the space bar alone; a tile reached with Tab opens with Enter too.
    for (const QKeySequence& enter : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(enter, tile);
        // The keys count only while this very tile has the focus. With the default window-wide
        // context all tiles would claim the same two keys, and Qt would treat them as ambiguous
        // and click none.
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, tile, &QToolButton::click);
    }
}

} // namespace

// Needs tabWidget and sessionPanel to exist already, since both are used directly below. The
// history is read only inside the callbacks, when the user acts on the recent session row.
void PallatornCompare::buildHomePage()
{
    auto* page = homePage = new QWidget;
    page->setObjectName(QStringLiteral("homePage"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("homeContent"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(6, 6, 6, 6);
    contentLayout->setSpacing(12);
    recentSessionRow = new RecentSessionRow(
        content,
        [this] {
            // Looked up at the moment of the click, so runs added after the page was built count
            // too. The check is needed because constLast() must not be called on an empty list.
            if (!history->entries().isEmpty())
                openSessionRecord(history->entries().constLast());
        },
        [this] { history->editNewest(); });
    contentLayout->addWidget(recentSessionRow);

    auto* hint = new QLabel(trText("Drag folders or files onto a session icon, or click a session icon to begin:"), content);
    hint->setObjectName(QStringLiteral("homeHint"));
    hint->setWordWrap(true);
    contentLayout->addWidget(hint);

    auto* primaryRow = new QWidget(content);
    primaryRow->setObjectName(QStringLiteral("homePrimaryRow"));
    auto* primaryLayout = new QHBoxLayout(primaryRow);
    primaryLayout->setContentsMargins(0, 8, 0, 16);
    primaryLayout->setSpacing(14);
    primaryLayout->addStretch();
    const std::vector<const ToolKind*> tiles = toolKindsByPlace(&ToolKind::tilePlace);
    QList<QToolButton*> largeTiles;
    // Grows to the widest label and never shrinks below the side. A label 110 pixels wide needs
    // 110 + 16 = 126, so all six tiles become 126 by 118; if no label is wider than 102, they stay
    // 118 square.
    int largeWidth = kLargeTileSide;
    for (int i = 0; i < kLargeTileCount; ++i) {
        const ToolKind& kind = *tiles[i];
        QToolButton* tile = makeTile(kind, "homeTile", 56, 13, Qt::ToolButtonTextUnderIcon);
        largeWidth = qMax(largeWidth, QFontMetrics(tile->font()).horizontalAdvance(tile->text()) + kLargeTileTextRoom);
        wireHomeTile(tile, kind, this);
        tile->setProperty(kHomeToolKeywordProperty, QLatin1String(kind.keyword));
        primaryLayout->addWidget(tile, 0, Qt::AlignTop);
        largeTiles << tile;
    }
    // Square where the labels fit; wider, all alike, where the font or the language makes a label
    // longer, so that no label is cut short.
    for (QToolButton* tile : std::as_const(largeTiles))
        tile->setFixedSize(largeWidth, kLargeTileSide);
    primaryLayout->addStretch();
    contentLayout->addWidget(primaryRow);

    auto* secondaryHost = new QWidget(content);
    secondaryHost->setObjectName(QStringLiteral("homeSecondaryHost"));
    auto* hostLayout = new QHBoxLayout(secondaryHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    auto* flow = new HomeTileFlowWidget;
    flow->setObjectName(QStringLiteral("homeTileFlow"));
    flow->setMaxColumns(4);
    flow->setCenterRows(true);
    flow->setTileSize(QSize(120, 96));
    flow->setSpacing(10, 10);
    // Goes on where the large tiles stopped, at index 6, so each kind in the list gets exactly one
    // tile.
    for (int i = kLargeTileCount; i < int(tiles.size()); ++i) {
        const ToolKind& kind = *tiles[i];
        QToolButton* tile = makeTile(kind, "homeTileChip", 20, 10, Qt::ToolButtonTextBesideIcon);
        wireHomeTile(tile, kind, this);
        tile->setProperty(kHomeToolKeywordProperty, QLatin1String(kind.keyword));
        flow->addTile(tile);
    }
    // Comes after the last tile is added and before the size is read: the height and width read
    // next are frozen by setFixedSize.
    flow->fitTilesToText();
    const int flowHeight = flow->sizeHint().height();
    flow->setFixedSize(flow->naturalWidth(), flowHeight);
    flow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    secondaryHost->setMinimumHeight(flowHeight);
    hostLayout->addStretch();
    hostLayout->addWidget(flow, 0, Qt::AlignHCenter | Qt::AlignTop);
    hostLayout->addStretch();
    contentLayout->addWidget(secondaryHost, 0, Qt::AlignTop);
    // Takes up the spare height, so the rows stay together at the top of a tall window.
    contentLayout->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setWidget(content);
    // Lets the content grow with the viewport; without it the stretches around the tiles would
    // have no spare width to centre them in.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The panel stands beside the scroll area, not in it, so it stays in place while the tiles
    // scroll. The stretch of 1 gives the extra width to the tiles.
    layout->addWidget(sessionPanel);
    layout->addWidget(scroll, 1);

    homeTabIndex = tabWidget->addTab(page, toolbarIcon(ToolId::Home, palette().color(QPalette::WindowText), 20), trText("Home"));
    tabWidget->setTabToolTip(homeTabIndex, trText("Home"));
    // A null button removes the one the tab bar may have put there, so Home shows no close button
    // on that side.
    tabWidget->tabBar()->setTabButton(homeTabIndex, QTabBar::RightSide, nullptr);
    tabWidget->setCurrentIndex(homeTabIndex);
}
