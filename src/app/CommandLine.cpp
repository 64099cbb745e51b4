/*
 * Covers what happens to raw arguments around the Qt parser. The options are declared on a parser
 * in the order its help prints them, the values of the language and theme options are mapped to
 * settings, and argv is converted in two independent ways: into strings that hold the complete
 * list, and into a reduced pointer array without Qt's own GUI options. The functions share no
 * state.
 */
#include "app/CommandLine.h"

#include "app/ToolKinds.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

void declareCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(trText("Ombrelayne — file and folder comparison"));
    parser.addHelpOption();
    parser.addVersionOption();

    // The descriptions passed in are only marked for translation; the lookup happens here, so the
    // language has to be set before the options are declared. A null valueName declares a plain
    // switch.
    const auto add = [&parser](const char* name, const char* valueName, const char* description) {
        const QString text = trText(description);
        if (valueName)
            parser.addOption(QCommandLineOption(QString::fromLatin1(name), text, QString::fromLatin1(valueName)));
        else
            parser.addOption(QCommandLineOption(QString::fromLatin1(name), text));
    };
    // Every tool's mode is declared, so that a first start accepts it just as a running instance
    // does when it is forwarded there.
    const auto addModes = [&add](bool afterSides) {
        // Each tool flag is declared by exactly one of the two passes: places below
        // kFlagsAfterSides come before --report, the rest after --as-right.
        for (const ToolKind* kind : toolKindsByPlace(&ToolKind::flagPlace)) {
            if ((kind->flagPlace >= kFlagsAfterSides) == afterSides)
                add(kind->flag, nullptr, kind->flagHelp);
        }
    };
    add("lang", "code", QT_TRANSLATE_NOOP("Ombrelayne", "UI language: en (default) or zh"));
    add("theme", "mode", QT_TRANSLATE_NOOP("Ombrelayne", "UI theme: light (default) or dark"));
    addModes(false);
    add("report", "file", QT_TRANSLATE_NOOP("Ombrelayne", "Export diff report to HTML after compare"));
    add("as-left", "path", QT_TRANSLATE_NOOP("Ombrelayne", "Treat path as left side (shell context menu)"));
    add("as-right", "path", QT_TRANSLATE_NOOP("Ombrelayne", "Treat path as right side; pairs with prior --as-left"));
    addModes(true);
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
    // Whole values are compared, so " ZH_CN " is trimmed and lowered to a match, while "zh-cn"
    // with a hyphen is in neither list and gives the null string.
    if (english.contains(lang))
        return QStringLiteral("en_US");
    if (chinese.contains(lang))
        return QStringLiteral("zh_CN");
    return QString();
}

QStringList commandLineArguments(int argc, char* argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    // The program path at index 0 is kept, because commandLineRequest starts reading at index 1.
    for (int i = 0; i < argc; ++i)
        arguments << fileSystemString(QByteArrayView(argv[i]));
    return arguments;
}

std::vector<char*> coreApplicationArguments(int argc, char* argv[])
{
    // Those of QGuiApplication and QApplication, each with or without a value of its own.
    static const QByteArrayList withValue{"platform", "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "geometry", "qwindowtitle", "title",
                                          "qwindowicon", "icon", "display", "session", "style", "stylesheet"};
    static const QByteArrayList flags{"reverse", "widgetcount", "testability", "nograb", "dograb"};
    std::vector<char*> kept;
    kept.reserve(size_t(argc) + 1);
    for (int i = 0; i < argc; ++i) {
        QByteArrayView word(argv[i]);
        // The program path stays even if it begins with a dash, and so does any word without one.
        if (i == 0 || !word.startsWith('-')) {
            kept.push_back(argv[i]);
            continue;
        }
        // After a bare "--" everything is positional, so the rest is copied unexamined, the marker
        // included.
        if (word == "--") {
            for (; i < argc; ++i)
                kept.push_back(argv[i]);
            break;
        }
        // Qt takes them with one dash or two.
        word = word.sliced(word.startsWith("--") ? 2 : 1);
        const qsizetype equals = word.indexOf('=');
        const QByteArray name = (equals >= 0 ? word.first(equals) : word).toByteArray();
        if (withValue.contains(name)) {
            // "-platform offscreen" has no equals sign, so the next word is skipped as its value;
            // "-style=fusion" carries its own and drops one word. As the last word, the option
            // just ends the loop.
            if (equals < 0)
                ++i;
            continue;
        }
        // A switch written with a value, such as "-reverse=1", is not dropped.
        if (flags.contains(name) && equals < 0)
            continue;
        kept.push_back(argv[i]);
    }
    // Keeps argv's closing null, so the argument count is one less than the vector's size.
    kept.push_back(nullptr);
    return kept;
}
