#include "system/engine/SecretText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A word's own text, without the quotes a command line puts around it.
QStringView unquoted(QStringView word)
{
    while (!word.isEmpty() && (word.front() == QLatin1Char('"') || word.front() == QLatin1Char('\'')))
        word = word.sliced(1);
    while (!word.isEmpty() && (word.back() == QLatin1Char('"') || word.back() == QLatin1Char('\'')))
        word.chop(1);
    return word;
}

// The word hidden, its quotes kept, so the line still reads as it was written.
QString hiddenWord(const QString& word)
{
    const QStringView text = unquoted(word);
    if (text.isEmpty())
        return word;
    const qsizetype start = text.data() - word.constData();
    return word.left(start) + hiddenSecret() + word.mid(start + text.size());
}

bool isOneOf(QStringView word, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString hiddenSecret()
{
    return QString(8, QChar(0x2022));
}

bool isSecretName(QStringView name)
{
    static const char* const kSecretWords[] = {"PASS", "PWD", "SECRET", "TOKEN", "KEY", "AUTH", "CREDENTIAL"};
    if (isOneOf(name, {"PWD", "OLDPWD"}))
        return false;
    for (const char* word : kSecretWords) {
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString withUrlPasswordsHidden(const QString& text)
{
    if (!text.contains(QLatin1String("://")))
        return text;
    // scheme://user:password@host: the password ends at the first "@"; a "/" would end the user
    // info, so "host:8080/path@x" is no password.
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^\\s/@:]*):[^\\s/@]*@"));
    QString shown = text;
    shown.replace(userInfo, QStringLiteral("\\1:") + hiddenSecret() + QLatin1Char('@'));
    return shown;
}

QString shownValueOf(QStringView name, const QString& value)
{
    if (value.isEmpty())
        return value;
    return isSecretName(name) ? hiddenSecret() : withUrlPasswordsHidden(value);
}

QString shownCommandLine(const QString& command)
{
    QStringList words = command.split(QLatin1Char(' '));
    const auto hideNext = [&words](qsizetype i) {
        if (i + 1 < words.size() && !unquoted(words.at(i + 1)).isEmpty())
            words[i + 1] = hiddenWord(words.at(i + 1));
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        const QStringView text = unquoted(word);
        if (text.isEmpty())
            continue;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0) {
            if (isSecretName(text.first(equals)) && equals + 1 < text.size()) {
                const qsizetype at = text.data() - word.constData() + equals + 1;
                words[i] = word.left(at) + hiddenWord(word.mid(at));
            }
            continue;
        }
        if (text.compare(QLatin1String("Authorization:"), Qt::CaseInsensitive) == 0) {
            // "Authorization: Bearer x", "Authorization: Basic x": the scheme stays, the
            // credentials after it are hidden; a bare value right after the header is hidden too.
            const bool schemeFollows = i + 2 < words.size()
                && isOneOf(unquoted(words.at(i + 1)), {"Bearer", "Basic", "Digest", "Token", "Negotiate"});
            if (schemeFollows)
                ++i;
            hideNext(i);
            ++i;
            continue;
        }
        if (isOneOf(text, {"Bearer"}) || isOneOf(text, {"-p", "--pass", "--password"})) {
            hideNext(i);
            ++i;
            continue;
        }
        if (text.startsWith(QLatin1Char('-')) && isSecretName(text) && i + 1 < words.size()
            && !words.at(i + 1).startsWith(QLatin1Char('-'))) {
            hideNext(i);
            ++i;
        }
    }
    return withUrlPasswordsHidden(words.join(QLatin1Char(' ')));
}
