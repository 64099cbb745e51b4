#include "kit/Icons.h"

#include "kit/Theme.h"

#include <QAbstractButton>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <optional>

namespace {

constexpr int kHomeSize = 64;
constexpr int kThemedIconSize = 20;

const ToolEntry* toolAt(ToolId tool)
{
    return int(tool) >= 0 && int(tool) < kToolCount ? &toolEntry(tool) : nullptr;
}

// The images of a built-in picture (an .ico holds several sizes), read in the format its name
// says. Left to find the format itself, the reader would first load and ask every image format
// plugin installed, the largest part of what the first picture of the start costs. A built-in
// picture never changes while the program runs: each is read once, however often the start, the
// menus and a theme switch ask for it. Only resource paths are kept, and only on the window's
// thread, where icons are made.
const QList<QPixmap>& resourceImages(const QString& path)
{
    static QHash<QString, QList<QPixmap>> read;
    const auto kept = read.constFind(path);
    if (kept != read.constEnd())
        return *kept;
    QImageReader reader(path, path.section(QLatin1Char('.'), -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    QList<QPixmap> images;
    QImage image;
    // A reader of a one-image file reads that image again and again.
    do {
        if (!reader.read(&image))
            break;
        images << QPixmap::fromImage(image);
    } while (reader.jumpToNextImage());
    return *read.insert(path, images);
}

QPixmap decodedPixmap(const QString& path)
{
    if (!path.startsWith(QLatin1Char(':')))
        return QPixmap(path);
    const QList<QPixmap>& images = resourceImages(path);
    return images.isEmpty() ? QPixmap() : images.constFirst();
}

bool loadsAsPixmap(const QString& path)
{
    return !decodedPixmap(path).isNull();
}

// Scales to the target square only when the image is of another size; a non-square image keeps
// its aspect ratio and so comes out smaller in one direction.
QIcon scaledIcon(const QString& path, int size)
{
    QPixmap pixmap = decodedPixmap(path);
    if (pixmap.isNull())
        return QIcon();
    if (pixmap.size() != QSize(size, size))
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QIcon(pixmap);
}

QIcon iconAtSize(const QString& path, int size)
{
    if (path.isEmpty())
        return QIcon();
    if (!path.startsWith(QLatin1Char(':')))
        return scaledIcon(path, size);
    static QHash<QPair<QString, int>, QIcon> scaled;
    const QPair<QString, int> key(path, size);
    const auto kept = scaled.constFind(key);
    if (kept != scaled.constEnd())
        return *kept;
    return *scaled.insert(key, scaledIcon(path, size));
}

// Makes the icon on its first use (painted, asked for a pixmap, a size or whether it is null);
// copies of the icon share what was made.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : state(std::make_shared<State>(State{std::move(make), {}}))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State iconState) override
    {
        made().paint(painter, rect, Qt::AlignCenter, mode, iconState);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State iconState) override
    {
        return made().actualSize(size, mode, iconState);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State iconState) override
    {
        return made().pixmap(size, mode, iconState);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State iconState, qreal scale) override
    {
        return made().pixmap(size, scale, mode, iconState);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State iconState) override
    {
        return made().availableSizes(mode, iconState);
    }
    bool isNull() override { return made().isNull(); }
    QString iconName() override { return made().name(); }
    QString key() const override { return QStringLiteral("deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct State {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };

    const QIcon& made()
    {
        if (!state->icon)
            state->icon = state->make();
        return *state->icon;
    }

    std::shared_ptr<State> state;
};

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

QIcon resourceIcon(const QString& path)
{
    QIcon icon;
    for (const QPixmap& image : resourceImages(path))
        icon.addPixmap(image);
    return icon;
}

QIcon deferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make)));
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
                return resourceIcon(QString::fromLatin1(entry.sessionIcon));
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
