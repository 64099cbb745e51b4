/*
 * Checks how icons for tools and sessions are looked up, themed and replaced when a picture is
 * missing. Most tests are tables of rows, several of which cast numbers that name no tool to
 * ToolId to pin down what unknown tools get. Pictures are compared pixel by pixel through imageOf.
 * The lookups follow the theme last set with applyTheme, and no test puts it back afterwards, so a
 * test whose result depends on the theme has to set it first.
 */
#include "kit/Icons.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Brings icons to a common form for comparing. QImage's == also looks at the format, so both sides
// are converted to the same one. An icon whose picture cannot be loaded gives a null image, and
// two null images are equal, so callers must check separately that something was loaded.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The box around the white label pixels of a painted tile.
QRect whiteBox(const QImage& image)
{
    // The box starts null, and uniting a null rectangle with another gives the other, so the first
    // white pixel sets it. With no white pixel it stays invalid, which fallbackTiles checks for.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The margin below 255 also takes in letter edges that smoothing has made slightly
            // darker than white.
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
        QTest::addColumn<ToolId>("tool");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("git") << ToolId::GitCompare << QColor(240, 93, 35);
        QTest::newRow("archive") << ToolId::ArchiveCompare << QColor(142, 68, 173);
        QTest::newRow("checksum") << ToolId::Checksum << QColor(22, 160, 133);
        QTest::newRow("archive browse") << ToolId::ArchiveBrowse << QColor(155, 89, 182);
        QTest::newRow("startup") << ToolId::StartupItems << QColor(192, 57, 43);
        QTest::newRow("sftp") << ToolId::SftpCompare << QColor(44, 62, 80);
        // This row and the three after it share one colour: Home and TextEdit are named tools, yet
        // they get the same default tile as numbers outside the table.
        QTest::newRow("home is default") << ToolId::Home << QColor(92, 107, 138);
        QTest::newRow("text edit shows another's pictures") << ToolId::TextEdit << QColor(92, 107, 138);
        QTest::newRow("past the table") << ToolId(kToolCount) << QColor(92, 107, 138);
        QTest::newRow("negative") << ToolId(-1) << QColor(92, 107, 138);
    }
    void fallbackTiles()
    {
        QFETCH(ToolId, tool);
        QFETCH(QColor, colour);
        const QIcon icon = paintFallbackTile(tool);
        QVERIFY(!icon.isNull());
        // One size of exactly 64 by 64 means imageOf returns the tile unscaled, so the pixel
        // positions below address it directly.
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
        const QImage image = imageOf(icon);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);     // outside the rounded corner
        QCOMPARE(image.pixelColor(63, 63).alpha(), 0);
        // This point is half way down the side, away from the rounded corners, so the colour can
        // be compared exactly.
        QCOMPARE(image.pixelColor(4, 32), colour);       // the tile's left edge
        QCOMPARE(image.pixelColor(32, 59), colour);      // below the label
        const QRect label = whiteBox(image);
        QVERIFY(label.isValid());                         // the label is drawn in white...
        // The label's box has to be centred on the tile, with 3 pixels of play across and 4 down
        // because the shapes of the letters shift it.
        QVERIFY2(qAbs(label.center().x() - 32) <= 3 && qAbs(label.center().y() - 32) <= 4,
                 qPrintable(QStringLiteral("label box %1,%2 %3x%4")
                                .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())));
    }

    void themedPathPrefix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("expected");
        QTest::newRow("themed light") << QStringLiteral("save.png") << false << QStringLiteral(":/icons/light/save.png");
        QTest::newRow("themed dark") << QStringLiteral("save.png") << true << QStringLiteral(":/icons/dark/save.png");
        // A leading "icons/" is dropped before the theme folder is put in front, so this row and
        // the one above give the same path.
        QTest::newRow("icons prefix on a themed icon") << QStringLiteral("icons/save.png") << true << QStringLiteral(":/icons/dark/save.png");
        QTest::newRow("themed in a subfolder") << QStringLiteral("text/minor.png") << true << QStringLiteral(":/icons/dark/text/minor.png");
        QTest::newRow("copy arrow") << QStringLiteral("arrow_right.png") << false << QStringLiteral(":/icons/light/arrow_right.png");
        // With no copy in the theme folders the path goes straight to :/icons/, in light and dark
        // alike.
        QTest::newRow("no themed variant, light") << QStringLiteral("snapshot.png") << false << QStringLiteral(":/icons/snapshot.png");
        QTest::newRow("no themed variant, dark") << QStringLiteral("snapshot.png") << true << QStringLiteral(":/icons/snapshot.png");
        // A name found in neither place still yields the path in the theme folder, so a non-empty
        // result does not mean that the picture exists.
        QTest::newRow("mp3 exists nowhere") << QStringLiteral("mp3.png") << true << QStringLiteral(":/icons/dark/mp3.png");
        QTest::newRow("version exists nowhere") << QStringLiteral("version.png") << false << QStringLiteral(":/icons/light/version.png");
        QTest::newRow("missing light") << QStringLiteral("no-such.png") << false << QStringLiteral(":/icons/light/no-such.png");
        QTest::newRow("missing dark") << QStringLiteral("no-such.png") << true << QStringLiteral(":/icons/dark/no-such.png");
        QTest::newRow("icons prefix dropped") << QStringLiteral("icons/no-such.png") << false << QStringLiteral(":/icons/light/no-such.png");
        // The prefix is matched by case, so "Icons/" is kept as if it were a subfolder.
        QTest::newRow("capital prefix kept") << QStringLiteral("Icons/no-such.png") << false << QStringLiteral(":/icons/light/Icons/no-such.png");
        QTest::newRow("subfolder") << QStringLiteral("text/no-such.png") << true << QStringLiteral(":/icons/dark/text/no-such.png");
        QTest::newRow("theme-neutral window icon") << QStringLiteral("app.png") << true << QStringLiteral(":/icons/app.png");
    }
    void themedPathPrefix()
    {
        QFETCH(QString, name);
        QFETCH(bool, dark);
        QFETCH(QString, expected);
        // The theme must be set before the lookup: the same name gives a light or a dark path
        // depending on it.
        applyTheme(qApp, dark);
        QCOMPARE(themedIconPath(name), expected);
    }

    // Each row tells which of three lookups find something: the tool-bar icon name, the Home icon
    // name and the path of the large image. They are independent of each other: Home has just the
    // first, git the first two, sftp all three, and TextEdit none although it is a named tool.
    void lookupsOutsideTheTable_data()
    {
        QTest::addColumn<ToolId>("tool");
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<bool>("home");
        QTest::addColumn<bool>("resource");
        QTest::newRow("home") << ToolId::Home << true << false << false;
        QTest::newRow("git has no large image") << ToolId::GitCompare << true << true << false;
        QTest::newRow("archive has no large image") << ToolId::ArchiveCompare << true << true << false;
        QTest::newRow("tools") << ToolId::Tools << true << false << false;
        QTest::newRow("clipboard") << ToolId::Clipboard << true << false << false;
        QTest::newRow("sftp") << ToolId::SftpCompare << true << true << true;
        QTest::newRow("text edit shows another's pictures") << ToolId::TextEdit << false << false << false;
        QTest::newRow("past the table") << ToolId(kToolCount) << false << false << false;
        QTest::newRow("negative") << ToolId(-1) << false << false << false;
    }
    void lookupsOutsideTheTable()
    {
        QFETCH(ToolId, tool);
        QFETCH(bool, toolbar);
        QFETCH(bool, home);
        QFETCH(bool, resource);
        // An empty string means that a lookup has nothing to offer, so the rows carry flags
        // instead of names.
        QCOMPARE(!toolbarIconName(tool).isEmpty(), toolbar);
        QCOMPARE(!homeIconName(tool).isEmpty(), home);
        QCOMPARE(!homeIconResource(tool).isEmpty(), resource);
        // A tool without a tool-bar name must give a null icon even when a colour and a size are
        // asked for.
        if (!toolbar)
            QVERIFY(toolbarIcon(tool, Qt::red, 20).isNull());
    }

    // Every tool's icons load in both themes, except the two that exist nowhere; a themed icon
    // really differs between the themes.
    void toolIconsInBothThemes_data()
    {
        QTest::addColumn<ToolId>("tool");
        // The rows come from the tool table itself, so a new entry with a tool-bar file is tested
        // without a change here. Entries whose toolbarFile is null are skipped.
        for (const ToolEntry& entry : kToolTable) {
            if (entry.toolbarFile)
                QTest::addRow("tool %d", int(entry.id)) << entry.id;
        }
    }
    void toolIconsInBothThemes()
    {
        QFETCH(ToolId, tool);
        const bool noToolbarIcon = tool == ToolId::Mp3Compare || tool == ToolId::VersionCompare;
        // Indexed by dark: images[0] is the light picture and images[1] the dark one. Both stay
        // null for the two tools without an icon.
        QImage images[2];
        for (bool dark : {false, true}) {
            applyTheme(qApp, dark);
            const QIcon icon = toolbarIcon(tool, QColor(), 20);
            QCOMPARE(icon.isNull(), noToolbarIcon);
            if (!icon.isNull()) {
                QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(20, 20)});
                images[dark] = imageOf(icon);
            }
            // For a tool without an icon the list of sizes is empty and value() supplies the
            // expected size, so the line passes. For the others it checks that the icon has the
            // size asked for.
            QCOMPARE(toolbarIcon(tool, QColor(), 64).availableSizes().value(0, QSize(64, 64)), QSize(64, 64));
            if (!homeIconName(tool).isEmpty())
                QVERIFY2(!QPixmap(homeIconName(tool)).isNull(), qPrintable(homeIconName(tool)));
        }
        // The pictures of these tools are drawn for both themes alike.
        const QList<ToolId> themeNeutralTools{ToolId::FolderSnapshot, ToolId::Environment, ToolId::DiskUsage,
                                              ToolId::Services,       ToolId::StartupItems, ToolId::SftpCompare};
        // The comparison below works in both directions: it fails when a theme-neutral tool gets
        // differing pictures, and when a themed tool shows the same one in light and dark.
        const bool themeNeutral = themeNeutralTools.contains(tool);
        if (!noToolbarIcon)
            QCOMPARE(images[0] == images[1], themeNeutral);
    }

    // In source, %1 stands for the theme's folder and is filled in by the test. An empty source
    // means that no picture exists and the painted tile is expected.
    void homeTileFallbackChain_data()
    {
        QTest::addColumn<ToolId>("tool");
        QTest::addColumn<QString>("source");
        QTest::newRow("text compare: its Home icon") << ToolId::TextCompare << QStringLiteral(":/icons/%1/home_text.png");
        QTest::newRow("git: its Home icon") << ToolId::GitCompare << QStringLiteral(":/icons/%1/home_git.png");
        QTest::newRow("startup: its Home icon") << ToolId::StartupItems << QStringLiteral(":/icons/%1/home_startup.png");
        QTest::newRow("tools: the tool-bar icon") << ToolId::Tools << QStringLiteral(":/icons/%1/tools.png");
        QTest::newRow("home: the tool-bar icon") << ToolId::Home << QStringLiteral(":/icons/%1/home.png");
        QTest::newRow("unknown: the painted tile") << ToolId(99) << QString();
    }
    void homeTileFallbackChain()
    {
        QFETCH(ToolId, tool);
        QFETCH(QString, source);
        for (bool dark : {false, true}) {
            applyTheme(qApp, dark);
            const QIcon tile = homeTileIcon(tool);
            // Whichever step of the chain supplies the tile, it holds one picture of 64 by 64.
            QCOMPARE(tile.availableSizes(), QList<QSize>{QSize(64, 64)});
            const QIcon expected = source.isEmpty()
                ? paintFallbackTile(tool)
                : iconAt64(source.arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
            // QIcon has no comparison of its own, so the pixels are compared.
            QCOMPARE(imageOf(tile), imageOf(expected));
        }
    }

    void largeHomeImages_data()
    {
        QTest::addColumn<ToolId>("tool");
        QTest::addColumn<bool>("loads");
        for (ToolId tool : {ToolId::TextCompare, ToolId::FolderCompare, ToolId::FolderMerge, ToolId::HexCompare,
                            ToolId::TextMerge, ToolId::TableCompare, ToolId::ImageCompare, ToolId::FolderSync,
                            ToolId::RegistryCompare, ToolId::Mp3Compare, ToolId::VersionCompare})
            QTest::addRow("tool %d", int(tool)) << tool << true;
        // Those that name the absent archive image reach the next step of the chain.
        for (ToolId tool : {ToolId::ArchiveBrowse, ToolId::DuplicateFinder, ToolId::SftpCompare})
            QTest::addRow("tool %d", int(tool)) << tool << false;
    }
    void largeHomeImages()
    {
        QFETCH(ToolId, tool);
        QFETCH(bool, loads);
        const QString path = homeIconResource(tool);
        // The path has to be there for the rows that do not load as well: iconAt64 also gives a
        // null icon for an empty path, and such a row would then pass for the wrong reason.
        QVERIFY(!path.isEmpty());
        QCOMPARE(!iconAt64(path).isNull(), loads);
    }

    void iconAt64KeepsTheAspectRatio()
    {
        // The directory and the file saved in it are removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString wide = dir.filePath(QStringLiteral("wide.png"));
        QImage image(100, 50, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(wide));
        // The longer side is brought to 64 and the other follows: 50 * 64 / 100 = 32.
        QCOMPARE(iconAt64(wide).availableSizes(), QList<QSize>{QSize(64, 32)});
        // A missing file and an empty path both give a null icon, which is how a caller can tell
        // that it has to use another picture.
        QVERIFY(iconAt64(dir.filePath(QStringLiteral("missing.png"))).isNull());
        QVERIFY(iconAt64(QString()).isNull());
    }

    // Several type names may share a picture: "text", "diff" and "textedit" all show the text
    // comparison icon, and the long and short names for browsing an archive show the archive one.
    void sessionKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << "folder" << ":/icons/sessions/FolderCompare.ico";
        QTest::newRow("folder merge") << "foldermerge" << ":/icons/sessions/FolderMerge.ico";
        QTest::newRow("sync") << "sync" << ":/icons/sessions/FolderSync.ico";
        QTest::newRow("text") << "text" << ":/icons/sessions/TextCompare.ico";
        // Blanks around the type and the case of its letters do not matter; "BINARY" below relies
        // on the same rule.
        QTest::newRow("diff trimmed, any case") << "  Diff " << ":/icons/sessions/TextCompare.ico";
        QTest::newRow("text edit") << "textedit" << ":/icons/sessions/TextCompare.ico";
        QTest::newRow("merge") << "merge" << ":/icons/sessions/TextMerge.ico";
        QTest::newRow("table") << "table" << ":/icons/sessions/TableCompare.ico";
        QTest::newRow("binary") << "BINARY" << ":/icons/sessions/HexCompare.ico";
        QTest::newRow("mp3") << "mp3" << ":/icons/sessions/MP3Compare.ico";
        QTest::newRow("image") << "image" << ":/icons/sessions/ImageCompare.ico";
        QTest::newRow("registry") << "registry" << ":/icons/sessions/RegistryCompare.ico";
        QTest::newRow("version") << "version" << ":/icons/sessions/VersionCompare.ico";
        QTest::newRow("git") << "git" << ":/icons/sessions/git.png";
        QTest::newRow("archive") << "archive" << ":/icons/sessions/archive.png";
        QTest::newRow("archive browse") << "archivebrowse" << ":/icons/sessions/archive.png";
        QTest::newRow("archive browse, short") << "archbrowse" << ":/icons/sessions/archive.png";
        QTest::newRow("checksum") << "checksum" << ":/icons/sessions/checksum.png";
        QTest::newRow("duplicate") << "duplicate" << ":/icons/sessions/duplicate.png";
        QTest::newRow("snapshot") << "snapshot" << ":/icons/sessions/snapshot.png";
        QTest::newRow("sftp") << "sftp" << ":/icons/sessions/sftp.png";
        QTest::newRow("env") << "env" << ":/icons/sessions/env.png";
        QTest::newRow("disk usage") << "diskusage" << ":/icons/sessions/disk.png";
        QTest::newRow("service") << "service" << ":/icons/sessions/services.png";
        QTest::newRow("startup") << "startup" << ":/icons/sessions/startup.png";
    }
    void sessionKinds()
    {
        QFETCH(QString, type);
        QFETCH(QString, path);
        const QIcon icon = sessionKindIcon(type);
        QVERIFY(!icon.isNull());
        // A QIcon made from a file name is not null even when the file cannot be read, so a pixmap
        // has to be asked for. Without this check two unreadable icons would compare as equal on
        // the next line.
        QVERIFY2(!icon.pixmap(16, 16).isNull(), qPrintable(path));
        QCOMPARE(imageOf(icon), imageOf(QIcon(path)));
    }

    // Icons that the menus, the session tree and the copy arrows load by their fixed paths.
    void fixedResources_data()
    {
        QTest::addColumn<QString>("path");
        // The resource names carry the size and colour depth, so just the changing part is listed;
        // it also serves as the row's name.
        for (const char* name : {"FolderCompare", "TextCompare", "TextMerge", "TableCompare", "HexCompare",
                                 "ImageCompare", "MP3Compare", "FolderMerge", "FolderSync", "RegistryCompare",
                                 "VersionCompare"})
            QTest::newRow(name) << QStringLiteral(":/icons/24/%1_24x24_32bit.ico").arg(QLatin1String(name));
        for (const char* path : {":/icons/app.png", ":/icons/new.png", ":/icons/drawer.png",
                                 ":/icons/arrow_left.png", ":/icons/arrow_right.png"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void fixedResources()
    {
        QFETCH(QString, path);
        const QIcon icon(path);
        // Rendering at both sizes proves that the file can be read, which a non-null QIcon alone
        // does not.
        for (int side : {16, 24})
            QVERIFY2(!icon.pixmap(side, side).isNull(), qPrintable(path));
    }

    void unknownToolTileIsTheDefaultTile()
    {
        QCOMPARE(imageOf(homeTileIcon(ToolId(99))), imageOf(paintFallbackTile(ToolId(99))));
    }

    void unknownSessionKindHasNoIcon_data()
    {
        QTest::addColumn<QString>("type");
        // Clipboard is a tool in ToolId, but there is no session picture for it.
        QTest::newRow("clipboard") << QStringLiteral("clipboard");
        QTest::newRow("empty") << QString();
        // Trimming takes blanks off the ends, not out of the middle, so this does not match
        // "foldermerge".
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
