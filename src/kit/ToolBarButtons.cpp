#include "kit/ToolBarButtons.h"

#include "kit/Icons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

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

// A tool button of the bar itself that stands for no action: the arrow of the commands that do
// not fit.
bool isOverflowArrow(const QToolBar* toolBar, const QToolButton* button)
{
    if (button->parentWidget() != toolBar)
        return false;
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

void fitUnderIconToolBar(QToolBar* toolBar, int width)
{
    if (!toolBar)
        return;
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
    toolBar->layout()->invalidate();
    if (toolBar->sizeHint().width() <= width)
        return;
    for (QToolButton* button : std::as_const(buttons)) {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        const int arrow = button->menu() ? kMenuArrowWidth / 2 : 0;
        button->setMinimumWidth(0);
        button->setFixedWidth(kCompactButtonWidth + arrow);
        if (button->toolTip().isEmpty())
            button->setToolTip(button->text());
    }
    toolBar->setProperty(kCompactProperty, true);
    toolBar->layout()->invalidate();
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
