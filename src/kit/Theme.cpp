#include "kit/Theme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {
const char kDarkThemeProperty[] = "appDarkTheme";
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
    palette.setColor(QPalette::Link, accent);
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
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
