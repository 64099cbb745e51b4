#include "textview/SyntaxHighlighter.h"

#include "textview/SyntaxNames.h"

#include <QFont>
#include <QTextDocument>

namespace {
// Block states handed from one block to the next.
constexpr int kOutsideComment = 0;
constexpr int kInsideComment = 1;

QTextCharFormat colourFormat(int red, int green, int blue, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(QColor(red, green, blue));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    return format;
}

// The colours are the same in both themes by design: they are chosen to stay readable on the
// light and the dark diff backgrounds alike.
const QTextCharFormat kKeywordFormat = colourFormat(0, 0, 200, true);
const QTextCharFormat kStringFormat = colourFormat(163, 21, 21);
const QTextCharFormat kNumberFormat = colourFormat(9, 134, 88);
const QTextCharFormat kPreprocessorFormat = colourFormat(128, 128, 0);
const QTextCharFormat kCommentFormat = colourFormat(0, 128, 0);
const QTextCharFormat kDecoratorFormat = colourFormat(128, 0, 128);
const QTextCharFormat kTagFormat = colourFormat(0, 0, 180, true);
const QTextCharFormat kAttributeNameFormat = colourFormat(200, 0, 0);
const QTextCharFormat kAttributeValueFormat = colourFormat(0, 128, 0);
const QTextCharFormat kEntityFormat = colourFormat(128, 0, 128);
const QTextCharFormat kDeclarationFormat = colourFormat(128, 128, 0);
const QTextCharFormat kXmlCommentFormat = colourFormat(0, 128, 0, false, true);
const QTextCharFormat kSqlTypeFormat = colourFormat(128, 0, 128);
const QTextCharFormat kSqlFunctionFormat = colourFormat(0, 128, 128);
const QTextCharFormat kCommandFormat = colourFormat(128, 0, 128);
const QTextCharFormat kVariableFormat = colourFormat(200, 100, 0);
const QTextCharFormat kShebangFormat = colourFormat(128, 128, 0, true);

const QString kSingleQuoted = QStringLiteral(R"('[^']*')");
const QString kDecimal = QStringLiteral(R"(\b[0-9]+(\.[0-9]+)?\b)");
} // namespace

SyntaxHighlighter::SyntaxHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
    setupGenericRules();
}

SyntaxHighlighter::~SyntaxHighlighter() = default;

void SyntaxHighlighter::setLanguage(const QString& language)
{
    rules.clear();
    blockCommentStart = QRegularExpression();
    blockCommentEnd = QRegularExpression();
    blockCommentFormat = QTextCharFormat();

    const QString id = highlighterSyntaxId(language.toLower());
    if (id == QLatin1String("cpp"))
        setupCppRules();
    else if (id == QLatin1String("py"))
        setupPythonRules();
    else if (id == QLatin1String("xml"))
        setupXmlRules();
    else if (id == QLatin1String("sql"))
        setupSqlRules();
    else if (id == QLatin1String("sh"))
        setupShellRules();
    else
        setupGenericRules();
    rehighlight();
}

void SyntaxHighlighter::addRule(const QString& pattern, const QTextCharFormat& format,
                                QRegularExpression::PatternOptions options)
{
    rules.append({QRegularExpression(pattern, options), format});
}

// One rule per word rather than one alternation, so each word stays its own simple expression.
void SyntaxHighlighter::addKeywordRules(const QStringList& words, const QTextCharFormat& format,
                                        QRegularExpression::PatternOptions options)
{
    for (const QString& word : words)
        addRule(QStringLiteral("\\b%1\\b").arg(word), format, options);
}

// Text between double quotes, then text between single quotes.
void SyntaxHighlighter::addQuoteRules(const QTextCharFormat& format)
{
    addRule(QStringLiteral(R"("[^"]*")"), format);
    addRule(kSingleQuoted, format);
}

void SyntaxHighlighter::setBlockComments(const QString& start, const QString& end, const QTextCharFormat& format)
{
    blockCommentStart = QRegularExpression(start);
    blockCommentEnd = QRegularExpression(end);
    blockCommentFormat = format;
}

void SyntaxHighlighter::setupGenericRules()
{
    addQuoteRules(kStringFormat);
    addRule(kDecimal, kNumberFormat);
}

void SyntaxHighlighter::setupCppRules()
{
    addKeywordRules({"auto", "bool", "break", "case", "catch", "char", "class", "const", "constexpr",
                     "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "extern",
                     "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "namespace",
                     "new", "noexcept", "nullptr", "operator", "override", "private", "protected", "public",
                     "return", "short", "signed", "sizeof", "static", "static_cast", "struct", "switch",
                     "template", "this", "throw", "true", "try", "typedef", "typename", "union", "unsigned",
                     "using", "virtual", "void", "volatile", "while", "include", "define", "ifdef", "ifndef",
                     "endif", "pragma"},
                    kKeywordFormat);
    addQuoteRules(kStringFormat);
    addRule(QStringLiteral(R"(\b[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?[fFlLuU]*\b)"), kNumberFormat);
    addRule(QStringLiteral(R"(\b0[xX][0-9a-fA-F]+[uUlL]*\b)"), kNumberFormat);
    addRule(QStringLiteral(R"(^\s*#[^\n]*)"), kPreprocessorFormat);
    addRule(QStringLiteral(R"(//[^\n]*)"), kCommentFormat);
    setBlockComments(QStringLiteral(R"(/\*)"), QStringLiteral(R"(\*/)"), kCommentFormat);
}

void SyntaxHighlighter::setupPythonRules()
{
    addKeywordRules({"and", "as", "assert", "async", "await", "break", "class", "continue", "def", "del",
                     "elif", "else", "except", "False", "finally", "for", "from", "global", "if", "import",
                     "in", "is", "lambda", "None", "nonlocal", "not", "or", "pass", "raise", "return", "True",
                     "try", "while", "with", "yield"},
                    kKeywordFormat);
    addQuoteRules(kStringFormat);
    addRule(kDecimal, kNumberFormat);
    addRule(QStringLiteral(R"(#[^\n]*)"), kCommentFormat);
    addRule(QStringLiteral(R"(@\w+)"), kDecoratorFormat);
}

void SyntaxHighlighter::setupXmlRules()
{
    addRule(QStringLiteral(R"(</?[a-zA-Z][a-zA-Z0-9:._-]*)"), kTagFormat);
    addRule(QStringLiteral(R"(/?>)"), kTagFormat);
    addRule(QStringLiteral(R"(\b[a-zA-Z:_][a-zA-Z0-9:._-]*(?=\s*=))"), kAttributeNameFormat);
    addQuoteRules(kAttributeValueFormat);
    addRule(QStringLiteral(R"(&[a-zA-Z0-9#]+;)"), kEntityFormat);
    addRule(QStringLiteral(R"(<\?[^?]*\?>)"), kDeclarationFormat);
    addRule(QStringLiteral(R"(<!DOCTYPE[^>]*>)"), kDeclarationFormat);
    addRule(QStringLiteral(R"(<!\[CDATA\[.*?\]\]>)"), kDeclarationFormat);
    addRule(QStringLiteral(R"(<!--[^>]*-->)"), kXmlCommentFormat);
    setBlockComments(QStringLiteral("<!--"), QStringLiteral("-->"), kXmlCommentFormat);
}

void SyntaxHighlighter::setupSqlRules()
{
    const auto anyCase = QRegularExpression::CaseInsensitiveOption;
    addKeywordRules({"SELECT", "FROM", "WHERE", "INSERT", "INTO", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER",
                     "TABLE", "INDEX", "VIEW", "JOIN", "INNER", "OUTER", "LEFT", "RIGHT", "ON", "AND", "OR",
                     "NOT", "IN", "IS", "NULL", "AS", "GROUP", "BY", "ORDER", "HAVING", "LIMIT", "OFFSET",
                     "UNION", "ALL", "DISTINCT", "CASE", "WHEN", "THEN", "ELSE", "END", "EXISTS", "BETWEEN",
                     "LIKE", "SET", "VALUES", "BEGIN", "COMMIT", "ROLLBACK", "DECLARE", "CURSOR", "PRIMARY",
                     "KEY", "FOREIGN", "REFERENCES", "DEFAULT", "CONSTRAINT", "ASC", "DESC"},
                    kKeywordFormat, anyCase);
    addKeywordRules({"INT", "INTEGER", "VARCHAR", "CHAR", "TEXT", "BOOLEAN", "DATE", "TIMESTAMP", "FLOAT",
                     "DOUBLE", "DECIMAL", "NUMERIC", "BLOB", "CLOB", "BIGINT", "SMALLINT"},
                    kSqlTypeFormat, anyCase);
    addKeywordRules({"COUNT", "SUM", "AVG", "MIN", "MAX", "COALESCE", "IFNULL", "CAST", "CONVERT", "UPPER",
                     "LOWER", "TRIM", "SUBSTRING", "LENGTH", "ROUND", "NOW"},
                    kSqlFunctionFormat, anyCase);
    addRule(kSingleQuoted, kStringFormat);
    addRule(kDecimal, kNumberFormat);
    addRule(QStringLiteral(R"(--[^\n]*)"), kCommentFormat);
    setBlockComments(QStringLiteral(R"(/\*)"), QStringLiteral(R"(\*/)"), kCommentFormat);
}

void SyntaxHighlighter::setupShellRules()
{
    addKeywordRules({"if", "then", "else", "elif", "fi", "for", "while", "do", "done", "case", "esac", "in",
                     "function", "return", "export", "local", "readonly", "unset", "shift", "exit", "break",
                     "continue", "source", "alias", "echo", "printf", "read", "test", "set", "eval", "exec",
                     "trap"},
                    kKeywordFormat);
    addKeywordRules({"cd", "pwd", "ls", "cp", "mv", "rm", "mkdir", "rmdir", "chmod", "chown", "grep", "sed",
                     "awk", "cat", "tail", "head", "find", "xargs", "sort", "uniq", "wc", "cut", "tar", "curl",
                     "wget", "sudo"},
                    kCommandFormat);
    addRule(QStringLiteral(R"(\$\{?[a-zA-Z_][a-zA-Z0-9_]*\}?)"), kVariableFormat);
    addRule(QStringLiteral(R"(\$[0-9#@?$!*-])"), kVariableFormat);
    addQuoteRules(kStringFormat);
    addRule(kDecimal, kNumberFormat);
    addRule(QStringLiteral(R"(#[^\n]*)"), kCommentFormat);
    // After the comment rule, so a "#!" line is wholly in this format.
    addRule(QStringLiteral(R"(^#!.*)"), kShebangFormat);
}

void SyntaxHighlighter::highlightBlock(const QString& text)
{
    // A later rule overrides an earlier one on the characters both match.
    for (const HighlightRule& rule : std::as_const(rules)) {
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
        }
    }
    if (blockCommentStart.pattern().isEmpty())
        return;

    setCurrentBlockState(kOutsideComment);
    qsizetype start = 0;
    if (previousBlockState() != kInsideComment) {
        const QRegularExpressionMatch opening = blockCommentStart.match(text);
        if (!opening.hasMatch())
            return;
        start = opening.capturedStart();
    }
    for (;;) {
        // Searched from the opening delimiter itself, so "/*/" closes on the shared asterisk.
        const QRegularExpressionMatch closing = blockCommentEnd.match(text, start);
        qsizetype length;
        if (closing.hasMatch()) {
            length = closing.capturedStart() - start + closing.capturedLength();
        } else {
            setCurrentBlockState(kInsideComment);
            length = text.size() - start;
        }
        setFormat(int(start), int(length), blockCommentFormat);
        const QRegularExpressionMatch next = blockCommentStart.match(text, start + length);
        if (!next.hasMatch())
            break;
        start = next.capturedStart();
    }
}
