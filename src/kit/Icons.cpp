#include "kit/Icons.h"

#include "kit/Theme.h"

#include <QAbstractButton>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kHomeSize = 64;
constexpr int kThemedIconSize = 20;

const ToolEntry* toolAt(ToolId tool)
{
    return int(tool) >= 0 && int(tool) < kToolCount ? &toolEntry(tool) : nullptr;
}

bool loadsAsPixmap(const QString& path)
{
    return !QPixmap(path).isNull();
}

// Scales to the target square only when the image is of another size; a non-square image keeps
// its aspect ratio and so comes out smaller in one direction.
QIcon iconAtSize(const QString& path, int size)
{
    if (path.isEmpty())
        return QIcon();
    QPixmap pixmap(path);
    if (pixmap.isNull())
        return QIcon();
    if (pixmap.size() != QSize(size, size))
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QIcon(pixmap);
}

} // namespace

QString themedIconPath(const QString& name)
{
    const QLatin1String prefix("icons/");
    const QString rel = name.startsWith(prefix) ? name.mid(prefix.size()) : name;
    const QString folder = isDarkTheme() ? QStringLiteral("dark") : QStringLiteral("light");
    const QString themed = QStringLiteral(":/icons/%1/%2").arg(folder, rel);
    if (loadsAsPixmap(themed))
        return themed;
    const QString plain = QStringLiteral(":/icons/%1").arg(rel);
    return loadsAsPixmap(plain) ? plain : themed;
}

QIcon themedIcon(const QString& name)
{
    return iconAtSize(themedIconPath(name), kThemedIconSize);
}

QString toolbarIconName(ToolId tool)
{
    const ToolEntry* entry = toolAt(tool);
    return entry && entry->toolbarFile ? themedIconPath(QLatin1String(entry->toolbarFile)) : QString();
}

QIcon toolbarIcon(ToolId tool, const QColor& colour, int size)
{
    Q_UNUSED(colour);
    return iconAtSize(toolbarIconName(tool), size);
}

QString homeIconName(ToolId tool)
{
    const ToolEntry* entry = toolAt(tool);
    return entry && entry->homeFile ? themedIconPath(QLatin1String(entry->homeFile)) : QString();
}

QString homeIconResource(ToolId tool)
{
    const ToolEntry* entry = toolAt(tool);
    return entry && entry->homeResource ? QString::fromLatin1(entry->homeResource) : QString();
}

QIcon iconAt64(const QString& path)
{
    return iconAtSize(path, kHomeSize);
}

QIcon paintFallbackTile(ToolId tool)
{
    const ToolEntry* entry = toolAt(tool);
    const QColor colour = QColor::fromRgb(entry ? entry->tileColour : kDefaultTileColour);
    const QString label = QString::fromUtf8(entry ? entry->tileLabel : kDefaultTileLabel);

    QPixmap pixmap(kHomeSize, kHomeSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10, Qt::AbsoluteSize);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // Short labels (Latin abbreviations) take the larger size; four letters or two CJK glyphs fit
    // only at the smaller one.
    constexpr int kShortLabelLength = 3;
    font.setPixelSize(label.size() <= kShortLabelLength ? 16 : 13);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kHomeSize, kHomeSize), Qt::AlignCenter, label);
    painter.end();
    return QIcon(pixmap);
}

QIcon homeTileIcon(ToolId tool)
{
    QIcon icon = iconAt64(homeIconName(tool));
    if (icon.isNull())
        icon = iconAt64(homeIconResource(tool));
    if (icon.isNull())
        icon = toolbarIcon(tool, QColor(), kHomeSize);
    if (icon.isNull())
        icon = paintFallbackTile(tool);
    return icon;
}

QIcon loadedIcon(const QString& path)
{
    constexpr int kProbeSide = 16;
    const QIcon icon(path);
    return icon.pixmap(kProbeSide, kProbeSide).isNull() ? QIcon() : icon;
}

QIcon sessionKindIcon(const QString& type)
{
    const QString word = type.trimmed().toLower();
    for (const ToolEntry& entry : kToolTable) {
        for (const char* name : {entry.keyword, entry.keywordAlias}) {
            if (name && word == QLatin1String(name))
                return QIcon(QString::fromLatin1(entry.sessionIcon));
        }
    }
    return QIcon();
}

namespace {
const char kThemedIconNameProperty[] = "themedIconName";
}

void setThemedIcon(QAbstractButton* button, const QString& name)
{
    if (!button)
        return;
    button->setProperty(kThemedIconNameProperty, name);
    button->setIcon(themedIcon(name));
}

void refreshThemedIcons(QWidget* root)
{
    if (!root)
        return;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        const QString name = button->property(kThemedIconNameProperty).toString();
        if (!name.isEmpty())
            button->setIcon(themedIcon(name));
    }
}
