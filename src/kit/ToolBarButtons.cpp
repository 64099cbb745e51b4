#include "kit/ToolBarButtons.h"

#include "kit/Icons.h"
#include "core/Translate.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {
constexpr int kIconSide = 20;
constexpr int kButtonHeight = 48;
constexpr int kToolBarMinimumHeight = 50;
constexpr int kButtonFontPixels = 11;
// Room for the icon's side margins and the button frame around the text.
constexpr int kTextPadding = 46;
constexpr int kMinimumWidth = 38;
// A menu button also needs room for its arrow.
constexpr int kMenuArrowWidth = 28;
constexpr int kMenuSizeHintSlack = 8;
constexpr int kNoButtonWidth = 36;
constexpr int kPushButtonIconSide = 16;
// Room between a push button's text and its frame, on each side.
constexpr int kPushButtonTextMargin = 14;
constexpr int kPushButtonIconGap = 4;
// The texts whose widest one sets a button's width, beside the text it shows.
const char kWidthTextsProperty[] = "underIconWidthTexts";
// An icon-only button: the icon with the same side margins as a labelled one.
constexpr int kCompactButtonWidth = 34;
const char kCompactProperty[] = "compactButtons";
// The button that opens the menu of the commands that do not fit, at the bar's right end, and
// the room kept for it beside the last button shown.
const char kOverflowButtonName[] = "toolBarOverflowButton";
constexpr int kOverflowButtonWidth = 26;
constexpr int kOverflowRoom = kOverflowButtonWidth + 6;
// The actions the fitting hid, to be shown again when the bar has room.
const char kOverflowHiddenProperty[] = "overflowHiddenActions";
} // namespace

int underIconButtonWidth(QToolButton* button)
{
    if (!button)
        return kNoButtonWidth;
    button->ensurePolished();
    QFont font = button->font();
    font.setPixelSize(kButtonFontPixels);
    button->setFont(font);

    QStringList texts = button->property(kWidthTextsProperty).toStringList();
    texts << button->text();
    int textWidth = 0;
    const QFontMetrics metrics(font);
    for (const QString& text : std::as_const(texts)) {
        if (text.isEmpty())
            continue;
        // The three measures disagree by a pixel or two for some fonts; the widest never clips.
        textWidth = qMax(textWidth, metrics.horizontalAdvance(text));
        textWidth = qMax(textWidth, metrics.size(Qt::TextSingleLine, text).width());
        textWidth = qMax(textWidth, metrics.boundingRect(QRect(0, 0, 10000, 1000),
                                                         Qt::AlignCenter | Qt::TextSingleLine, text)
                                        .width());
    }
    const bool hasMenu = button->menu() != nullptr;
    int width = hasMenu ? qMax(textWidth + kTextPadding + kMenuArrowWidth, kMinimumWidth + kMenuArrowWidth)
                        : qMax(textWidth + kTextPadding, kMinimumWidth);
    const int hintWidth = button->sizeHint().width();
    width = qMax(width, hintWidth);
    if (hasMenu)
        width = qMax(width, hintWidth + kMenuSizeHintSlack);
    return width;
}

void keepUnderIconButtonWidthFor(QToolButton* button, const QStringList& texts)
{
    if (!button)
        return;
    button->setProperty(kWidthTextsProperty, texts);
    styleUnderIconButton(button);
}

void styleUnderIconButton(QToolButton* button)
{
    if (!button)
        return;
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kIconSide, kIconSide));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedHeight(kButtonHeight);
    const int width = underIconButtonWidth(button);
    button->setMinimumWidth(width);
    button->setFixedWidth(width);
}

QToolButton* makeUnderIconButton(const QString& text, bool checkable)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setCheckable(checkable);
    styleUnderIconButton(button);
    return button;
}

QToolButton* addUnderIconButton(QToolBar* toolBar, const QString& text, bool checkable, const QIcon& icon,
                                const QString& toolTip)
{
    QToolButton* button = makeUnderIconButton(text, checkable);
    if (!icon.isNull())
        button->setIcon(icon);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    toolBar->addWidget(button);
    return button;
}

namespace {

// A tool button of the bar itself that stands for no action: Qt's arrow of the commands that do
// not fit, or the fitting's own overflow button.
bool isOverflowArrow(const QToolBar* toolBar, const QToolButton* button)
{
    if (button->parentWidget() != toolBar)
        return false;
    if (button->objectName() == QLatin1String(kOverflowButtonName))
        return true;
    const QList<QAction*> actions = toolBar->actions();
    return std::none_of(actions.begin(), actions.end(),
                        [toolBar, button](QAction* action) { return toolBar->widgetForAction(action) == button; });
}

} // namespace

void setupUnderIconToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    toolBar->setObjectName(QStringLiteral("underIconToolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(kIconSide, kIconSide));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setMinimumHeight(kToolBarMinimumHeight);

    const QList<QToolButton*> buttons = toolBar->findChildren<QToolButton*>();
    for (QToolButton* button : buttons) {
        // The bar's own overflow arrow keeps its size: as wide as a labelled button, it would lie
        // beyond the bar's edge, in the narrow room the bar keeps for it, and never be seen.
        if (isOverflowArrow(toolBar, button))
            continue;
        // The popup mode changes the size hint, so it is set before the width is worked out.
        const bool hasMenu = button->menu() != nullptr;
        if (hasMenu) {
            button->setPopupMode(QToolButton::InstantPopup);
            button->setProperty("toolbarMenuButton", true);
        }
        styleUnderIconButton(button);
        if (hasMenu)
            button->update();
    }
}

void giveTextRoom(QPushButton* button)
{
    if (!button)
        return;
    button->ensurePolished();
    int width = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 2 * kPushButtonTextMargin;
    if (!button->icon().isNull())
        width += button->iconSize().width() + kPushButtonIconGap;
    button->setMinimumWidth(qMax(width, button->minimumSizeHint().width()));
}

namespace {

// Hides or shows a command on the bar. Qt disables a hidden action and, through the action, the
// button on the bar, then enables it again when shown: the button keeps the state its tool gave
// it instead, so that the overflow menu shows it and can click it.
void showOnBar(QToolBar* toolBar, QAction* action, bool shown)
{
    QWidget* widget = toolBar->widgetForAction(action);
    const bool enabled = widget && widget->isEnabled();
    action->setVisible(shown);
    if (widget)
        widget->setEnabled(enabled);
}

QList<QAction*> overflowHidden(const QToolBar* toolBar)
{
    QList<QAction*> hidden;
    for (const QVariant& kept : toolBar->property(kOverflowHiddenProperty).toList()) {
        if (auto* action = kept.value<QObject*>())
            hidden.append(qobject_cast<QAction*>(action));
    }
    hidden.removeAll(nullptr);
    return hidden;
}

void setOverflowHidden(QToolBar* toolBar, const QList<QAction*>& hidden)
{
    QVariantList kept;
    for (QAction* action : hidden)
        kept.append(QVariant::fromValue<QObject*>(action));
    toolBar->setProperty(kOverflowHiddenProperty, kept);
}

// The menu of the hidden commands, made each time it opens from the buttons as they are then:
// their text, icon, enabled and checked state; an entry clicks its button, a menu button's
// entry opens the button's menu.
void fillOverflowMenu(QMenu* menu, QToolBar* toolBar)
{
    menu->clear();
    const QList<QAction*> hidden = overflowHidden(toolBar);
    for (QAction* action : toolBar->actions()) {
        if (!hidden.contains(action))
            continue;
        if (action->isSeparator()) {
            menu->addSeparator();
            continue;
        }
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        if (!button)
            continue;
        const QString text = button->text().isEmpty() ? button->toolTip() : button->text();
        QAction* entry = menu->addAction(button->icon(), text);
        entry->setEnabled(button->isEnabled());
        entry->setToolTip(button->toolTip());
        if (button->menu()) {
            entry->setMenu(button->menu());
            continue;
        }
        entry->setCheckable(button->isCheckable());
        entry->setChecked(button->isChecked());
        QObject::connect(entry, &QAction::triggered, button, [button] { button->click(); });
    }
}

QToolButton* overflowButton(QToolBar* toolBar)
{
    if (auto* existing = toolBar->findChild<QToolButton*>(QLatin1String(kOverflowButtonName),
                                                          Qt::FindDirectChildrenOnly))
        return existing;
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QLatin1String(kOverflowButtonName));
    button->setText(QStringLiteral("»"));
    button->setToolTip(trText("More commands"));
    button->setAccessibleName(trText("More commands"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(kOverflowButtonWidth, kButtonHeight);
    auto* menu = new QMenu(button);
    QObject::connect(menu, &QMenu::aboutToShow, button, [menu, toolBar] { fillOverflowMenu(menu, toolBar); });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->hide();
    return button;
}

} // namespace

void placeToolBarOverflow(QToolBar* toolBar)
{
    if (QToolButton* button = toolBar->findChild<QToolButton*>(QLatin1String(kOverflowButtonName),
                                                               Qt::FindDirectChildrenOnly)) {
        const int top = qMax(0, (toolBar->height() - button->height()) / 2);
        button->move(toolBar->width() - button->width(), top);
        button->raise();
    }
}

void fitUnderIconToolBar(QToolBar* toolBar, int width)
{
    if (!toolBar)
        return;
    for (QAction* action : overflowHidden(toolBar))
        showOnBar(toolBar, action, true);
    setOverflowHidden(toolBar, {});
    QList<QToolButton*> buttons;
    for (QAction* action : toolBar->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action)))
            buttons.append(button);
    }
    if (toolBar->property(kCompactProperty).toBool()) {
        for (QToolButton* button : std::as_const(buttons))
            styleUnderIconButton(button);
        toolBar->setProperty(kCompactProperty, false);
    }
    QToolButton* overflow = overflowButton(toolBar);
    overflow->hide();
    toolBar->layout()->invalidate();
    if (toolBar->sizeHint().width() <= width)
        return;
    // First the labels go, from the buttons that have an icon to show instead: a button without
    // one keeps its label whole rather than show it cut.
    for (QToolButton* button : std::as_const(buttons)) {
        if (button->icon().isNull())
            continue;
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        const int arrow = button->menu() ? kMenuArrowWidth / 2 : 0;
        button->setMinimumWidth(0);
        button->setFixedWidth(kCompactButtonWidth + arrow);
        if (button->toolTip().isEmpty())
            button->setToolTip(button->text());
    }
    toolBar->setProperty(kCompactProperty, true);
    toolBar->layout()->invalidate();
    if (toolBar->sizeHint().width() <= width)
        return;
    // Then the last commands go behind the overflow button, until the rest fits beside it. A
    // stretching spacer goes first: it would push the last buttons under the overflow button.
    QList<QAction*> hidden;
    const QList<QAction*> actions = toolBar->actions();
    for (QAction* action : actions) {
        const QWidget* widget = toolBar->widgetForAction(action);
        if (action->isVisible() && widget && !qobject_cast<const QToolButton*>(widget)
            && (widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)) {
            showOnBar(toolBar, action, false);
            hidden.append(action);
        }
    }
    for (auto it = actions.crbegin(); it != actions.crend() && toolBar->sizeHint().width() > width - kOverflowRoom;
         ++it) {
        // Only buttons and separators: a field on the bar (a filter) cannot go into a menu.
        if (!(*it)->isVisible() || (!(*it)->isSeparator() && !qobject_cast<QToolButton*>(toolBar->widgetForAction(*it))))
            continue;
        showOnBar(toolBar, *it, false);
        hidden.append(*it);
        toolBar->layout()->invalidate();
    }
    setOverflowHidden(toolBar, hidden);
    overflow->show();
    placeToolBarOverflow(toolBar);
}

namespace {

// Watches the tool's show and resize events; a child of the tool bar, so it goes with it.
class UnderIconToolBarFitter : public QObject
{
public:
    UnderIconToolBarFitter(QToolBar* toolBar, QWidget* tool)
        : QObject(toolBar)
        , toolBar(toolBar)
        , tool(tool)
    {
        tool->installEventFilter(this);
        toolBar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == tool) {
            if (event->type() == QEvent::Show) {
                setupUnderIconToolBar(toolBar);
                fitUnderIconToolBar(toolBar, tool->width());
            } else if (event->type() == QEvent::Resize) {
                fitUnderIconToolBar(toolBar, tool->width());
            }
        } else if (watched == toolBar && event->type() == QEvent::Resize) {
            // The bar may be narrower than the tool (margins, a neighbour in its row): fitted
            // again to its own width once the tool's layout has placed it.
            fitUnderIconToolBar(toolBar, qMin(tool->width(), toolBar->width()));
        } else if (watched == toolBar && event->type() == QEvent::LayoutRequest
                   && toolBar->sizeHint().width() > toolBar->width()) {
            // Its contents grew (a label's new text) past what it fitted; once it fits again,
            // its own requests pass by here.
            fitUnderIconToolBar(toolBar, qMin(tool->width(), toolBar->width()));
        }
        return false;
    }

private:
    QToolBar* toolBar;
    QWidget* tool;
};

} // namespace

void keepUnderIconToolBarFitted(QToolBar* toolBar, QWidget* tool)
{
    new UnderIconToolBarFitter(toolBar, tool);
}

QPushButton* makeIconButton(QWidget* parent, const QString& text, const char* iconPath,
                            std::function<void()> onClicked)
{
    auto* button = new QPushButton(text, parent);
    if (iconPath && *iconPath) {
        const QIcon icon = loadedIcon(QString::fromUtf8(iconPath));
        if (!icon.isNull())
            button->setIcon(icon);
    }
    button->setIconSize(QSize(kPushButtonIconSide, kPushButtonIconSide));
    // The connection ends with parent, so a click after parent is gone reaches nothing it owned.
    QObject* context = parent ? static_cast<QObject*>(parent) : button;
    QObject::connect(button, &QPushButton::clicked, context, [onClicked] {
        if (onClicked)
            onClicked();
    });
    return button;
}
