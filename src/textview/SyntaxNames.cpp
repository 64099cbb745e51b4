/*
 * Maps file suffixes to syntax ids and ids to translated labels, and sets button icons. A suffix
 * is trimmed and lower-cased, checked for the two Objective-C endings, then sought in the suffix
 * lists, where the first list holding it gives the id. A suffix found nowhere ends as "txt", whose
 * table row also labels unknown ids.
 */
#include "textview/SyntaxNames.h"

#include "kit/Icons.h"
#include "core/Translate.h"

#include <QAbstractButton>
#include <QIcon>
#include <QStringList>

// The labels are only marked for translation here, and syntaxDisplayName translates them at each
// call. It falls back on row 5 by index, so "txt" must stay last.
const SyntaxEntry syntaxTable[6] = {
    {"cpp", QT_TRANSLATE_NOOP("Ombrelayne", "C/C++ source")},
    {"py", QT_TRANSLATE_NOOP("Ombrelayne", "Python script")},
    {"xml", QT_TRANSLATE_NOOP("Ombrelayne", "XML / HTML")},
    {"sql", QT_TRANSLATE_NOOP("Ombrelayne", "SQL")},
    {"sh", QT_TRANSLATE_NOOP("Ombrelayne", "Shell script")},
    {"txt", QT_TRANSLATE_NOOP("Ombrelayne", "Everything else")},
};

namespace {
struct SuffixList
{
    const char* id;
    QStringList suffixes;
};

const QList<SuffixList>& suffixLists()
{
    // Built once, on the first call; later lookups share the same lists.
    static const QList<SuffixList> lists = {
        // C-like languages read well with the C rules. ".ts" is not among them: it is TypeScript
        // as often as a Qt translation file (XML), and the type shown must not claim either.
        {"cpp", {"cpp", "c", "h", "hpp", "cc", "cxx", "cs", "java", "js"}},
        {"py", {"py", "pyw"}},
        {"xml", {"xml", "html", "htm", "svg", "xhtml", "xaml", "xsl", "xslt"}},
        {"sql", {"sql", "ddl", "dml"}},
        {"sh", {"sh", "bash", "zsh", "ksh", "bat", "cmd", "ps1"}},
    };
    return lists;
}

const char kPlainTextId[] = "txt";
} // namespace

// Matches exactly: "h" gives "cpp", but "H" or " h" falls through to "txt".
QString highlighterSyntaxId(const QString& lowered)
{
    for (const SuffixList& list : suffixLists()) {
        if (list.suffixes.contains(lowered))
            return QString::fromLatin1(list.id);
    }
    return QString::fromLatin1(kPlainTextId);
}

QString syntaxIdForSuffix(const QString& suffix)
{
    const QString lowered = suffix.trimmed().toLower();
    // Objective-C sources read well with the C-like rules.
    if (lowered == QLatin1String("m") || lowered == QLatin1String("mm"))
        return QStringLiteral("cpp");
    return highlighterSyntaxId(lowered);
}

QString syntaxDisplayName(const QString& id)
{
    const QString lowered = id.trimmed().toLower();
    const char* label = syntaxTable[5].label; // the plain-text row, "Everything else"
    for (const SyntaxEntry& entry : syntaxTable) {
        if (lowered == QLatin1String(entry.id)) {
            label = entry.label;
            break;
        }
    }
    return trText(label);
}

void setButtonIcon(QAbstractButton* button, const QString& iconPath)
{
    if (!button)
        return;
    // An empty path gives a null icon, which the check below keeps from clearing the button's
    // present one.
    const QIcon icon = iconPath.isEmpty() ? QIcon() : loadedIcon(iconPath);
    if (!icon.isNull())
        button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
}

QString arrowRightIconPath()
{
    return themedIconPath(QStringLiteral("arrow_right.png"));
}
