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

// Options whose value is a password, written apart from them.
bool isPasswordOption(QStringView word)
{
    return isOneOf(word, {"-p", "--pass", "--password", "-pass", "-passin", "-passout", "-password", "-passwd", "-pw",
                          "-pwd"});
}

// Options whose value is "user" or "user:password" (curl, wget and the like).
bool isUserOption(QStringView word)
{
    return isOneOf(word, {"-u", "--user", "-U", "--proxy-user"});
}

// One word of a command line: where it starts and how long it is, its quotes included.
struct CommandWord
{
    qsizetype start = 0;
    qsizetype size = 0;
};

// The words of a command line as a shell splits them: spaces inside quotes belong to the word,
// so "two words" is one value.
QList<CommandWord> commandWords(const QString& command)
{
    QList<CommandWord> words;
    qsizetype i = 0;
    const qsizetype end = command.size();
    while (i < end) {
        while (i < end && command.at(i).isSpace())
            ++i;
        if (i == end)
            break;
        const qsizetype start = i;
        QChar quote;
        for (; i < end; ++i) {
            const QChar c = command.at(i);
            if (!quote.isNull()) {
                if (c == QLatin1Char('\\') && quote == QLatin1Char('"') && i + 1 < end)
                    ++i;
                else if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c.isSpace()) {
                break;
            }
        }
        words.append({start, i - start});
    }
    return words;
}

// A word wholly inside one pair of quotes that holds a space.
bool isQuotedCommand(QStringView word)
{
    return word.size() > 2 && (word.front() == QLatin1Char('"') || word.front() == QLatin1Char('\''))
        && word.back() == word.front() && word.sliced(1, word.size() - 2).contains(QLatin1Char(' '));
}

struct Replacement
{
    qsizetype start = 0;
    qsizetype size = 0;
    QString text;
};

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
    // scheme://user:password@host: the password runs to the last "@" of the authority (a password
    // may hold one); a "/", "?" or "#" would end the authority, so "host:8080/path@x" is no
    // password.
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^\\s/?#@:]*):[^\\s/?#]*@"));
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
    const QList<CommandWord> words = commandWords(command);
    QList<Replacement> replacements;
    const auto wordText = [&](qsizetype i) {
        return QStringView(command).sliced(words.at(i).start, words.at(i).size);
    };
    // Hides what follows `offset` in word `i`, its closing quotes kept.
    const auto hideFrom = [&](qsizetype i, qsizetype offset) {
        const CommandWord& word = words.at(i);
        const QString value = command.mid(word.start + offset, word.size - offset);
        if (!unquoted(value).isEmpty())
            replacements.append({word.start + offset, value.size(), hiddenWord(value)});
    };
    // Hides the password of a "user:password" word, from its first colon on.
    const auto hidePasswordOf = [&](qsizetype i, qsizetype offset) {
        const CommandWord& word = words.at(i);
        const qsizetype colon = command.indexOf(QLatin1Char(':'), word.start + offset);
        if (colon >= 0 && colon < word.start + word.size)
            hideFrom(i, colon - word.start + 1);
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const CommandWord& word = words.at(i);
        const QStringView raw = wordText(i);
        if (isQuotedCommand(raw)) {
            // A quoted word holding spaces is a command line of its own (sh -c '...', -H "...").
            const QString inner = raw.sliced(1, raw.size() - 2).toString();
            replacements.append({word.start + 1, inner.size(), shownCommandLine(inner)});
            continue;
        }
        const QStringView text = unquoted(raw);
        if (text.isEmpty())
            continue;
        const qsizetype textOffset = text.data() - raw.data();
        const bool hasNext = i + 1 < words.size();
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0) {
            const QStringView name = text.first(equals);
            if (isSecretName(name))
                hideFrom(i, textOffset + equals + 1);
            else if (isUserOption(name))
                hidePasswordOf(i, textOffset + equals + 1);
            continue;
        }
        if (text.compare(QLatin1String("Authorization:"), Qt::CaseInsensitive) == 0) {
            // "Authorization: Bearer x", "Authorization: Basic x": the scheme stays, the
            // credentials after it are hidden; a bare value right after the header is hidden too.
            if (i + 2 < words.size()
                && isOneOf(unquoted(wordText(i + 1)), {"Bearer", "Basic", "Digest", "Token", "Negotiate"}))
                ++i;
            if (i + 1 < words.size())
                hideFrom(++i, 0);
            continue;
        }
        if (isOneOf(text, {"Bearer"}) || isPasswordOption(text)) {
            if (hasNext)
                hideFrom(++i, 0);
            continue;
        }
        if (isUserOption(text)) {
            if (hasNext)
                hidePasswordOf(++i, 0);
            continue;
        }
        if (text.startsWith(QLatin1String("-p")) && text.size() > 2 && text.at(2) != QLatin1Char('-')) {
            // A password given as one word with its option (mysql -pSECRET, sshpass -pSECRET).
            hideFrom(i, textOffset + 2);
            continue;
        }
        if (text.startsWith(QLatin1String("-u")) && text.size() > 2 && text.at(2) != QLatin1Char('-')) {
            hidePasswordOf(i, textOffset + 2);
            continue;
        }
        if (text.startsWith(QLatin1Char('-')) && isSecretName(text) && hasNext
            && command.at(words.at(i + 1).start) != QLatin1Char('-'))
            hideFrom(++i, 0);
    }
    QString shown = command;
    for (auto it = replacements.crbegin(); it != replacements.crend(); ++it)
        shown.replace(it->start, it->size, it->text);
    return withUrlPasswordsHidden(shown);
}
