#include "kit/Icons.h"

#include "kit/Theme.h"

#include <QAbstractButton>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

struct ToolIcons
{
    const char* toolbarFile;
    const char* homeFile;     // null: the tool has no Home icon
    const char* homeResource; // null: no large Home image
    QRgb tileColour;
    const char* tileLabel;    // UTF-8, a fixed text that is never translated
};

constexpr QRgb kDefaultTileColour = qRgb(92, 107, 138);
const char kDefaultTileLabel[] = "?";
constexpr int kHomeSize = 64;
constexpr int kThemedIconSize = 20;

// The large Home image that these tools name does not exist, so their tiles fall through to the
// tool-bar icon or the painted tile.
const char kMissingHomeImage[] = ":/icons/home/Archive.png";

const ToolIcons kTools[] = {
    {"home.png", nullptr, nullptr, kDefaultTileColour, kDefaultTileLabel},
    {"text.png", "home_text.png", ":/icons/home/TextCompare.png", kDefaultTileColour, kDefaultTileLabel},
    {"folder.png", "home_folder.png", ":/icons/home/FolderCompare.png", kDefaultTileColour, kDefaultTileLabel},
    {"folder_merge.png", "home_folder_merge.png", ":/icons/home/FolderMerger.png", kDefaultTileColour,
     kDefaultTileLabel},
    {"binary.png", "home_binary.png", ":/icons/home/HexCompare.png", kDefaultTileColour, kDefaultTileLabel},
    {"merge.png", "home_merge.png", ":/icons/home/TextMerger.png", kDefaultTileColour, kDefaultTileLabel},
    {"table.png", "home_table.png", ":/icons/home/TableCompare.png", kDefaultTileColour, kDefaultTileLabel},
    {"image.png", "home_image.png", ":/icons/home/ImageCompare.png", kDefaultTileColour, kDefaultTileLabel},
    {"sync.png", "home_folder_sync.png", ":/icons/home/FolderSync.png", kDefaultTileColour, kDefaultTileLabel},
    {"git.png", "home_git.png", nullptr, qRgb(240, 93, 35), "Git"},
    {"archive.png", "home_archive.png", nullptr, qRgb(142, 68, 173), "ZIP"},
    {"registry.png", "home_registry.png", ":/icons/home/RegistryCompare.png", kDefaultTileColour,
     kDefaultTileLabel},
    {"checksum.png", "home_checksum.png", nullptr, qRgb(22, 160, 133), "CRC"},
    {"tools.png", nullptr, nullptr, kDefaultTileColour, kDefaultTileLabel},
    {"clipboard.png", nullptr, nullptr, kDefaultTileColour, kDefaultTileLabel},
    {"mp3.png", "home_mp3.png", ":/icons/home/MP3Compare.png", kDefaultTileColour, kDefaultTileLabel},
    {"version.png", "home_version.png", ":/icons/home/VersionCompare.png", kDefaultTileColour, kDefaultTileLabel},
    {"archive.png", "home_archbrowse.png", kMissingHomeImage, qRgb(155, 89, 182), "浏览"},
    {"duplicate.png", "home_duplicate.png", kMissingHomeImage, qRgb(211, 84, 0), "重复"},
    {"snapshot.png", "home_snapshot.png", kMissingHomeImage, qRgb(41, 128, 185), "快照"},
    {"env.png", "home_env.png", kMissingHomeImage, qRgb(39, 174, 96), "环境"},
    {"disk.png", "home_disk.png", kMissingHomeImage, qRgb(52, 73, 94), "磁盘"},
    {"services.png", "home_service.png", kMissingHomeImage, qRgb(127, 140, 141), "服务"},
    {"startup.png", "home_startup.png", kMissingHomeImage, qRgb(192, 57, 43), "启动"},
    {"sftp.png", "home_sftp.png", kMissingHomeImage, qRgb(44, 62, 80), "SFTP"},
};
constexpr int kToolCount = int(sizeof(kTools) / sizeof(kTools[0]));

const ToolIcons* toolAt(int toolIndex)
{
    return toolIndex >= 0 && toolIndex < kToolCount ? &kTools[toolIndex] : nullptr;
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

struct SessionKindIcon
{
    const char* keyword;
    const char* path;
};

const SessionKindIcon kSessionKinds[] = {
    {"folder", ":/icons/sessions/FolderCompare.ico"},
    {"foldermerge", ":/icons/sessions/FolderMerge.ico"},
    {"sync", ":/icons/sessions/FolderSync.ico"},
    {"text", ":/icons/sessions/TextCompare.ico"},
    {"diff", ":/icons/sessions/TextCompare.ico"},
    {"textedit", ":/icons/sessions/TextCompare.ico"},
    {"merge", ":/icons/sessions/TextMerge.ico"},
    {"table", ":/icons/sessions/TableCompare.ico"},
    {"binary", ":/icons/sessions/HexCompare.ico"},
    {"mp3", ":/icons/sessions/MP3Compare.ico"},
    {"image", ":/icons/sessions/ImageCompare.ico"},
    {"registry", ":/icons/sessions/RegistryCompare.ico"},
    {"version", ":/icons/sessions/VersionCompare.ico"},
    {"git", ":/icons/sessions/git.png"},
    {"archive", ":/icons/sessions/archive.png"},
    {"archivebrowse", ":/icons/sessions/archive.png"},
    {"archbrowse", ":/icons/sessions/archive.png"},
    {"checksum", ":/icons/sessions/checksum.png"},
    {"duplicate", ":/icons/sessions/duplicate.png"},
    {"snapshot", ":/icons/sessions/snapshot.png"},
    {"sftp", ":/icons/sessions/sftp.png"},
    {"env", ":/icons/sessions/env.png"},
    {"diskusage", ":/icons/sessions/disk.png"},
    {"service", ":/icons/sessions/services.png"},
    {"startup", ":/icons/sessions/startup.png"},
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

QString toolbarIconName(int toolIndex)
{
    const ToolIcons* tool = toolAt(toolIndex);
    return tool ? themedIconPath(QLatin1String(tool->toolbarFile)) : QString();
}

QIcon toolbarIcon(int toolIndex, const QColor& colour, int size)
{
    Q_UNUSED(colour);
    return iconAtSize(toolbarIconName(toolIndex), size);
}

QString homeIconName(int toolIndex)
{
    const ToolIcons* tool = toolAt(toolIndex);
    return tool && tool->homeFile ? themedIconPath(QLatin1String(tool->homeFile)) : QString();
}

QString homeIconResource(int toolIndex)
{
    const ToolIcons* tool = toolAt(toolIndex);
    return tool && tool->homeResource ? QString::fromLatin1(tool->homeResource) : QString();
}

QIcon iconAt64(const QString& path)
{
    return iconAtSize(path, kHomeSize);
}

QIcon paintFallbackTile(int toolIndex)
{
    const ToolIcons* tool = toolAt(toolIndex);
    const QColor colour = QColor::fromRgb(tool ? tool->tileColour : kDefaultTileColour);
    const QString label = QString::fromUtf8(tool ? tool->tileLabel : kDefaultTileLabel);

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

QIcon homeTileIcon(int toolIndex)
{
    QIcon icon = iconAt64(homeIconName(toolIndex));
    if (icon.isNull())
        icon = iconAt64(homeIconResource(toolIndex));
    if (icon.isNull())
        icon = toolbarIcon(toolIndex, QColor(), kHomeSize);
    if (icon.isNull())
        icon = paintFallbackTile(toolIndex);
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
    const QString keyword = type.trimmed().toLower();
    for (const SessionKindIcon& kind : kSessionKinds) {
        if (keyword == QLatin1String(kind.keyword))
            return QIcon(QString::fromLatin1(kind.path));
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
