/*
 * Builds the name in three steps whose order matters: the test for reserved names comes last, so
 * "NUL." has already lost its dot and becomes "NUL_".
 */
#include "core/PortableFileName.h"

#include <QRegularExpression>

QString portableFileName(const QString& name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name)
        result += (c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c)) ? QLatin1Char('_') : c;
    while (result.endsWith(QLatin1Char('.')) || result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(result).hasMatch()) {
        // The mark goes before the first dot, since the pattern matches any extension:
        // "con.tar.gz" becomes "con_.tar.gz".
        const qsizetype dot = result.indexOf(QLatin1Char('.'));
        result.insert(dot < 0 ? result.size() : dot, QLatin1Char('_'));
    }
    return result;
}
