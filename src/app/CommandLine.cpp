#include "app/CommandLine.h"

#include "core/Translate.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

void declareCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(trText("Ombrelayne — file and folder comparison"));
    parser.addHelpOption();
    parser.addVersionOption();

    struct OptionDef {
        const char* name;
        const char* valueName; // null for a flag
        const char* description;
    };
    static const OptionDef options[] = {
        {"lang", "code", QT_TRANSLATE_NOOP("Ombrelayne", "UI language: en (default) or zh")},
        {"theme", "mode", QT_TRANSLATE_NOOP("Ombrelayne", "UI theme: light (default) or dark")},
        {"diff", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Text compare mode")},
        {"folder", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare mode")},
        {"sync", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Folder sync mode")},
        {"binary", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Binary compare mode")},
        {"table", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Table compare mode")},
        {"image", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Image compare mode")},
        {"git", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Git repository compare mode")},
        {"archive", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Archive compare mode")},
        {"checksum", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Checksum verification mode")},
        {"version-compare", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Version info compare mode")},
        {"report", "file", QT_TRANSLATE_NOOP("Ombrelayne", "Export diff report to HTML after compare")},
        {"as-left", "path", QT_TRANSLATE_NOOP("Ombrelayne", "Treat path as left side (shell context menu)")},
        {"as-right", "path",
         QT_TRANSLATE_NOOP("Ombrelayne", "Treat path as right side; pairs with prior --as-left")},
        // The dispatch also acts on these tool modes; declared so that a first start accepts them
        // just as a running instance does when they are forwarded to it.
        {"registry", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Registry compare mode")},
        {"duplicate", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Duplicate finder mode")},
        {"snapshot", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Folder snapshot mode")},
        {"diskusage", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage mode")},
        {"browse", nullptr, QT_TRANSLATE_NOOP("Ombrelayne", "Archive browse mode")},
    };
    for (const OptionDef& def : options) {
        const QString description = trText(def.description);
        if (def.valueName)
            parser.addOption(QCommandLineOption(QString::fromLatin1(def.name), description,
                                                QString::fromLatin1(def.valueName)));
        else
            parser.addOption(QCommandLineOption(QString::fromLatin1(def.name), description));
    }
    parser.addPositionalArgument(QStringLiteral("left"), trText("Left file or folder path"));
    parser.addPositionalArgument(QStringLiteral("right"), trText("Right file or folder path"));
}

bool themeValueIsDark(const QString& value)
{
    const QString mode = value.trimmed().toLower();
    return mode == QLatin1String("dark") || mode == QLatin1String("1");
}

QString uiLocaleForLangValue(const QString& value)
{
    const QString lang = value.trimmed().toLower();
    static const QStringList english = {QStringLiteral("en"), QStringLiteral("english"), QStringLiteral("en_us")};
    static const QStringList chinese = {QStringLiteral("zh"), QStringLiteral("cn"), QStringLiteral("chinese"),
                                        QStringLiteral("zh_cn")};
    if (english.contains(lang))
        return QStringLiteral("en_US");
    if (chinese.contains(lang))
        return QStringLiteral("zh_CN");
    return QString();
}
