/*
 * Turns mask text into a list of tokens once, then matches names against the tokens by a single
 * forward scan that remembers just the last star. The scan works in UTF-16 units, so a character
 * outside the basic plane counts as two for "?". The list helpers at the end compile many masks,
 * setting refused ones aside, and stop at the first mask that fits a name.
 */
#include "folder/WildcardMask.h"

#include "core/Translate.h"

namespace {

char16_t fold(QChar c)
{
    return c.toCaseFolded().unicode();
}

} // namespace

bool WildcardMask::compile(const QString& text, WildcardMask* mask, QString* error)
{
    const auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (text.isEmpty())
        return refuse(trText("the mask is empty"));
    if (text.size() > kMaxLength)
        return refuse(trText("the mask is longer than %1 characters").arg(kMaxLength));
    QVector<Token> tokens;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        Token token;
        if (c == QLatin1Char('*')) {
            // A run of stars means what one star means.
            if (!tokens.isEmpty() && tokens.last().kind == Token::Kind::AnyRun)
                continue;
            token.kind = Token::Kind::AnyRun;
        } else if (c == QLatin1Char('?')) {
            token.kind = Token::Kind::AnyOne;
        } else if (c == QLatin1Char('[')) {
            token.kind = Token::Kind::Set;
            qsizetype j = i + 1;
            if (j < text.size() && (text.at(j) == QLatin1Char('!') || text.at(j) == QLatin1Char('^'))) {
                token.negated = true;
                ++j;
            }
            // A "]" right after the opening bracket is a member, not the end.
            bool first = true;
            // In "[]a]" the first "]" is a member and the second one closes the set. In "[]" the
            // single bracket is taken as a member too, so the scan runs off the end and the mask
            // is refused as unclosed.
            for (; j < text.size() && (first || text.at(j) != QLatin1Char(']')); ++j) {
                first = false;
                const char16_t low = text.at(j).unicode();
                char16_t high = low;
                // A "-" makes a range only with a character on both sides: "[a-f]" gives a to f,
                // while "[a-]" gives the two members "a" and "-".
                if (j + 2 < text.size() && text.at(j + 1) == QLatin1Char('-') && text.at(j + 2) != QLatin1Char(']')) {
                    high = text.at(j + 2).unicode();
                    if (high < low)
                        return refuse(trText("the range %1 is reversed").arg(text.mid(j, 3)));
                    j += 2;
                }
                token.ranges.append({low, high});
            }
            if (j >= text.size())
                return refuse(trText("a \"[\" is not closed"));
            // Leaves i on the closing bracket; the outer loop's step then moves past it.
            i = j;
        } else {
            token.folded = fold(c);
        }
        tokens.append(token);
    }
    // The mask is written only once the whole text has been read, so a refused text leaves the
    // caller's mask as it was.
    mask->source = text;
    mask->tokens = std::move(tokens);
    return true;
}

bool WildcardMask::tokenMatches(const Token& token, QChar c) const
{
    switch (token.kind) {
    case Token::Kind::Literal:
        return fold(c) == token.folded;
    case Token::Kind::AnyOne:
        return true;
    case Token::Kind::Set: {
        bool inside = false;
        // Ranges keep their case as written, so the character is tried in both cases: "D" falls in
        // "[a-f]" through "d". Negation comes after all forms are tried, so "[!a-f]" turns "D"
        // away.
        for (const QChar form : {c, c.toLower(), c.toUpper()}) {
            for (const Range& range : token.ranges)
                inside = inside || (form.unicode() >= range.first && form.unicode() <= range.last);
        }
        return inside != token.negated;
    }
    case Token::Kind::AnyRun:
        break;
    }
    return false;
}

bool WildcardMask::matches(const QString& name) const
{
    // Every token but the star takes one character, so on a mismatch only the last star needs to
    // take one character more: each start of the name is tried at most once per star.
    qsizetype n = 0;
    qsizetype t = 0;
    qsizetype starToken = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (t < tokens.size() && tokens.at(t).kind == Token::Kind::AnyRun) {
            starToken = t++;
            starName = n;
        } else if (t < tokens.size() && tokenMatches(tokens.at(t), name.at(n))) {
            ++t;
            ++n;
        } else if (starToken >= 0) {
            // For "*.txt" on "a.b.txt" the star first takes nothing, then "a", then "a.", then
            // "a.b", after which the rest fits. This branch also serves when the tokens run out
            // before the name does.
            t = starToken + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // A star left over at the end may stand for nothing, so "a*" matches "a" and "*" matches an
    // empty name.
    while (t < tokens.size() && tokens.at(t).kind == Token::Kind::AnyRun)
        ++t;
    return t == tokens.size();
}

// The two-argument arg fills both places in one pass, so a "%2" inside a mask's own text is not
// replaced by the reason.
QList<WildcardMask> compileWildcardMasks(const QStringList& texts, QStringList* refused)
{
    QList<WildcardMask> masks;
    for (const QString& text : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            continue;
        WildcardMask mask;
        QString error;
        if (WildcardMask::compile(trimmed, &mask, &error))
            masks.append(mask);
        else if (refused)
            refused->append(QStringLiteral("%1: %2").arg(trimmed, error));
    }
    return masks;
}

bool matchesAnyWildcard(const QList<WildcardMask>& masks, const QString& name)
{
    for (const WildcardMask& mask : masks) {
        if (mask.matches(name))
            return true;
    }
    return false;
}
