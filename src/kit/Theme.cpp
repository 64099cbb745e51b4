#include "kit/Theme.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {
const char kDarkThemeProperty[] = "appDarkTheme";

// Fusion draws a check box's and a radio button's edge a shade darker than the window, which on
// the dark window leaves the box all but invisible (1.3:1); the dark theme draws a light edge
// over it. Keyboard focus keeps Fusion's highlighted edge.
class ThemeStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool indicator = element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton;
        const bool focused = option->state.testFlag(State_HasFocus) && option->state.testFlag(State_KeyboardFocusChange);
        if (!indicator || focused || !isDarkTheme())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        const QRectF edge = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorCheckBox) {
            painter->setPen(darkControlOutline());
            painter->drawRect(edge);
        } else {
            // Smoothing spreads a one-pixel ring over two pixels at half strength: it is drawn
            // thicker so that its pixels keep the edge's contrast.
            painter->setPen(QPen(darkControlOutline(), 1.5));
            painter->drawEllipse(edge.adjusted(0.75, 0.75, -0.75, -0.75));
        }
        painter->restore();
    }

    // Fusion greys a disabled icon by lightening it, which on the dark face leaves it as bright as
    // an enabled one: the dark theme fades the grey icon into the face instead.
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override
    {
        const QPixmap generated = QProxyStyle::generatedIconPixmap(mode, pixmap, option);
        if (mode != QIcon::Disabled || !isDarkTheme())
            return generated;
        QPixmap faded(generated.size());
        faded.setDevicePixelRatio(generated.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(kDarkDisabledIconOpacity);
        painter.drawPixmap(0, 0, generated);
        return faded;
    }

private:
    // Low enough that a disabled icon reads as half as strong against the face as an enabled one.
    static constexpr qreal kDarkDisabledIconOpacity = 0.35;
};

} // namespace

QColor darkControlOutline()
{
    return QColor(138, 138, 138);
}

bool isDarkTheme()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->property(kDarkThemeProperty).toBool();
}

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor accent(42, 130, 218);
    // The accent is a selection colour; as text on the dark window it would read at 3:1 only.
    const QColor link(110, 175, 255);
    const QColor disabledText(127, 127, 127);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    // The default placeholder grey is meant for a light base and vanishes on this one.
    palette.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    return palette;
}

void ensureFusionStyle()
{
    // A new style would polish every widget again, for nothing.
    if (dynamic_cast<ThemeStyle*>(QApplication::style()))
        return;
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive))
        QApplication::setStyle(new ThemeStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}

void applyTheme(QApplication* app, bool dark)
{
    ensureFusionStyle();
    if (!app)
        return;
    app->setProperty(kDarkThemeProperty, dark);
    app->setStyleSheet(QString());
    if (dark)
        QApplication::setPalette(darkPalette());
    else if (QStyle* style = QApplication::style())
        QApplication::setPalette(style->standardPalette());
    // Widgets that carry a palette of their own would keep the old colours otherwise.
    const QPalette palette = QApplication::palette();
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget)
            widget->setPalette(palette);
    }
}
