/*
 * Answers questions about files and archive members from their names alone, without opening
 * anything. The suffix tests compare the lower-cased text after the last dot with fixed lists,
 * while the tar test looks at the end of the whole file name. The member path helpers cut or
 * escape a stored name, and the check for staying inside a folder builds on the one that strips
 * leading separators.
 */
#include "archive/engine/ArchiveNames.h"

#include "core/CaselessOrder.h"
#include "core/Translate.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace {

QString lowerSuffix(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

bool isOneOf(const QString& suffix, std::initializer_list<const char*> list)
{
    return std::any_of(list.begin(), list.end(), [&](const char* s) { return suffix == QLatin1String(s); });
}

} // namespace

bool isSupportedArchive(const QString& path)
{
    return isOneOf(lowerSuffix(path), {"zip", "7z", "rar", "tar", "gz", "tgz", "bz2", "xz", "cab", "iso"});
}

bool isTextLikeSuffix(const QString& path)
{
    static const QStringList kTextSuffixes{
        QStringLiteral("txt"),  QStringLiteral("md"),  QStringLiteral("json"), QStringLiteral("xml"),
        QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("csv"),  QStringLiteral("tsv"),
        QStringLiteral("ini"),  QStringLiteral("cfg"), QStringLiteral("log"),  QStringLiteral("cpp"),
        QStringLiteral("h"),    QStringLiteral("hpp"), QStringLiteral("c"),    QStringLiteral("py"),
        QStringLiteral("js"),   QStringLiteral("ts"),  QStringLiteral("css"),  QStringLiteral("yaml"),
        QStringLiteral("yml")};
    return kTextSuffixes.contains(lowerSuffix(path));
}

QString normalizeArchivePath(const QString& path)
{
    // Repeated prefixes go too: for "././a" dots runs 0, 2, 4 and "a" is left, and "./" alone
    // becomes empty. Two is added only after two characters matched, so sliced() never starts past
    // the end.
    qsizetype dots = 0;
    while (QStringView(path).sliced(dots).startsWith(u"./"))
        dots += 2;
    return dots == 0 ? path : path.mid(dots);
}

QString pathBelowFolder(const QString& storedName)
{
    qsizetype leading = 0;
    while (leading < storedName.size()
           && (storedName.at(leading) == QLatin1Char('/') || storedName.at(leading) == QLatin1Char('\\')))
        ++leading;
    return storedName.mid(leading);
}

bool isCompressedTar(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    // Whole endings are needed because the last suffix of "a.tar.gz" is just "gz", which a lone
    // compressed file has as well.
    for (const char* end : {".tar.gz", ".tgz", ".taz", ".tar.bz2", ".tbz2", ".tbz", ".tar.xz", ".txz", ".tar.zst",
                            ".tzst", ".tar.lz4", ".tar.lzma", ".tlz", ".tar.z"}) {
        if (name.endsWith(QLatin1String(end)))
            return true;
    }
    return false;
}

bool isTarArchive(const QString& path)
{
    return isCompressedTar(path) || lowerSuffix(path) == QLatin1String("tar");
}

bool isSafeMemberPath(const QString& memberPath)
{
    // An empty name, or one made of separators only, names nothing below the folder.
    if (pathBelowFolder(memberPath).isEmpty())
        return false;
    if (memberPath.size() >= 2 && memberPath.at(1) == QLatin1Char(':') && memberPath.at(0).isLetter())
        return false;
    // Both separators split, and only a whole part counts: "a\..\b" is refused, "a..b" passes.
    const QStringList parts = QString(memberPath).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

QString tarMemberOperand(const QString& memberPath)
{
    QString operand;
    operand.reserve(memberPath.size() + 4);
    for (const QChar c : memberPath) {
        // The backslash is in the list because it is the escape sign itself. "a[1]*" becomes
        // "a\[1]\*"; with its opening bracket escaped, the closing one needs nothing.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('\\'))
            operand += QLatin1Char('\\');
        operand += c;
    }
    return operand;
}

QStringList sortedMemberPaths(const ArchiveMembers& left, const ArchiveMembers& right)
{
    QStringList paths = left.keys();
    for (auto it = right.cbegin(); it != right.cend(); ++it) {
        // Paths in both listings are already in from the left one.
        if (!left.contains(it.key()))
            paths << it.key();
    }
    sortWithoutCase(&paths);
    return paths;
}

QString archiveDialogFilter()
{
    return trText("Archives (*.zip *.7z *.rar *.tar *.gz *.tgz *.bz2 *.xz);;All files (*.*)");
}
