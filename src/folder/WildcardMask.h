#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// One file-name mask: "*" stands for any run of characters, "?" for one character, "[...]" for one
// character of a set ("a-z" ranges; "[!...]" or "[^...]" for one outside it); everything else is
// literal, letter case aside. The whole name must match.
//
// Masks come from session files and stored options, so from anywhere: a mask is matched by a
// scan whose cost is at most the name length times the mask length, never by backtracking that
// a crafted mask could make explode, and a mask that cannot be read is refused when compiled.
class WildcardMask
{
public:
    // Longer masks are refused: no file name needs one, and each costs its length per name.
    static constexpr int kMaxLength = 1024;

    // False, with `error` saying why, for an empty, overlong or malformed mask (an unclosed or
    // empty set, a reversed range).
    static bool compile(const QString& text, WildcardMask* mask, QString* error = nullptr);

    bool matches(const QString& name) const;
    const QString& text() const { return source; }

private:
    struct Range {
        char16_t first;
        char16_t last;
    };
    struct Token {
        enum class Kind { Literal, AnyOne, AnyRun, Set } kind = Kind::Literal;
        char16_t folded = 0;    // Literal: the case-folded character
        QVector<Range> ranges;  // Set
        bool negated = false;   // Set
    };
    bool tokenMatches(const Token& token, QChar c) const;

    QString source;
    QVector<Token> tokens;
};

// The masks of `texts` that compile, trimmed, blank ones skipped; each refused one is added to
// `refused` as "mask: reason".
QList<WildcardMask> compileWildcardMasks(const QStringList& texts, QStringList* refused);

// True when at least one mask matches `name`; false for no masks.
bool matchesAnyWildcard(const QList<WildcardMask>& masks, const QString& name);
