#include "textview/SyntaxHighlighter.h"

#include "kit/Theme.h"
#include "textview/KeptByteEscapes.h"
#include "textview/SyntaxNames.h"

#include <QElapsedTimer>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObject>
#include <QTimer>
#include <QTextDocument>

namespace {
// Longer blocks are coloured over their first characters only: the rules would cost more than
// the rest of the view, and a layout split into thousands of coloured runs paints slowly.
constexpr int kMaxColouredChars = 20000;

// Block states handed from one block to the next.
constexpr int kOutsideComment = 0;
constexpr int kInsideComment = 1;

// A block at most this far below the last one whose comment state is known is coloured from its
// real state, worked out at once (a block costs about a microsecond); one further down is coloured
// from the state carried from there, and the states are walked on in slices of kStateWalkSliceMs
// per turn of the event loop, so a jump to the end of a file of a quarter of a million lines
// never holds the window.
constexpr int kStatesWalkedAtOnce = 5000;
constexpr qint64 kStateWalkSliceMs = 8;
// The clock is read once per this many blocks of a walk.
constexpr int kBlocksPerClockRead = 256;

// Marks a block as coloured by a given set of rules, from a comment state and to one.
struct ColouredMark : public QTextBlockUserData
{
public:
    ColouredMark(int generation, int startState, int endState)
        : generation(generation), startState(startState), endState(endState)
    {
    }
    int generation;
    int startState;
    int endState;
};

QTextCharFormat colourFormat(int red, int green, int blue, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(QColor(red, green, blue));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    return format;
}

// The light theme's colours are the long-standing ones. The dark theme has its own with the same
// meaning, light enough to keep a contrast of 4.5:1 on the dark base and the dark row colours.
struct SyntaxFormats {
    QTextCharFormat keyword, string, number, preprocessor, comment, decorator, tag, attributeName,
        attributeValue, entity, declaration, xmlComment, sqlType, sqlFunction, command, variable, shebang;
};

const SyntaxFormats& syntaxFormats()
{
    static const SyntaxFormats light{
        colourFormat(0, 0, 200, true),   colourFormat(163, 21, 21),   colourFormat(9, 134, 88),
        colourFormat(128, 128, 0),       colourFormat(0, 128, 0),     colourFormat(128, 0, 128),
        colourFormat(0, 0, 180, true),   colourFormat(200, 0, 0),     colourFormat(0, 128, 0),
        colourFormat(128, 0, 128),       colourFormat(128, 128, 0),   colourFormat(0, 128, 0, false, true),
        colourFormat(128, 0, 128),       colourFormat(0, 128, 128),   colourFormat(128, 0, 128),
        colourFormat(200, 100, 0),       colourFormat(128, 128, 0, true)};
    static const SyntaxFormats dark{
        colourFormat(120, 170, 255, true), colourFormat(240, 150, 120), colourFormat(130, 210, 160),
        colourFormat(210, 200, 110),       colourFormat(110, 190, 110), colourFormat(210, 150, 230),
        colourFormat(120, 170, 255, true), colourFormat(255, 140, 140), colourFormat(110, 190, 110),
        colourFormat(210, 150, 230),       colourFormat(210, 200, 110), colourFormat(110, 190, 110, false, true),
        colourFormat(210, 150, 230),       colourFormat(100, 200, 200), colourFormat(210, 150, 230),
        colourFormat(240, 170, 90),        colourFormat(210, 200, 110, true)};
    return isDarkTheme() ? dark : light;
}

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
    currentLanguage = language;
    ++generation;
    ++rulesChanges;
    statesKnownUpTo = -1;
    guessedUpTo = -1;
    rules.clear();
    blockCommentStart.clear();
    blockCommentEnd.clear();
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

void SyntaxHighlighter::setOnDemand(bool enabled)
{
    if (enabled == onDemand)
        return;
    onDemand = enabled;
    if (enabled) {
        // Detached, the base class no longer walks the whole document on every change.
        shownDocument = document();
        setDocument(nullptr);
        if (shownDocument)
            connect(shownDocument, &QTextDocument::contentsChange, this,
                    [this](int from, int, int) { forgetColoursFrom(from); });
    } else {
        if (shownDocument)
            disconnect(shownDocument, nullptr, this, nullptr);
        setDocument(shownDocument);
        shownDocument = nullptr;
    }
    ++generation;
    statesKnownUpTo = -1;
    guessedUpTo = -1;
}

void SyntaxHighlighter::forgetColoursFrom(int position)
{
    // Every block is coloured again when it is next asked for, from states worked out anew.
    ++generation;
    guessedUpTo = -1;
    if (shownDocument)
        statesKnownUpTo = qMin(statesKnownUpTo, shownDocument->findBlock(position).blockNumber() - 1);
}

int SyntaxHighlighter::colourBlock(QTextBlock block, int state)
{
    QList<QTextLayout::FormatRange> ranges;
    const QFont font = shownDocument->defaultFont();
    const int end = formatBlock(block.text(), state, &ranges, &font);
    block.layout()->setFormats(ranges);
    block.setUserData(new ColouredMark(generation, state, end));
    shownDocument->markContentsDirty(block.position(), block.length());
    return end;
}

void SyntaxHighlighter::walkStates(int target, qint64 budgetMs)
{
    int number = statesKnownUpTo + 1;
    if (number >= target)
        return;
    int state = kOutsideComment;
    QTextBlock walk = shownDocument->begin();
    if (statesKnownUpTo >= 0) {
        const QTextBlock known = shownDocument->findBlockByNumber(statesKnownUpTo);
        state = known.userState();
        walk = known.next();
    }
    // Only the comment delimiters are looked for on the way, which costs little per block, and
    // nothing in a block already coloured from the state it really starts in.
    QElapsedTimer clock;
    clock.start();
    for (; walk.isValid() && number < target; walk = walk.next(), ++number) {
        if (budgetMs >= 0 && number % kBlocksPerClockRead == 0 && clock.elapsed() >= budgetMs)
            return;
        const auto* mark = static_cast<const ColouredMark*>(walk.userData());
        if (mark && mark->generation == generation)
            state = mark->startState == state ? mark->endState : colourBlock(walk, state);
        else
            state = formatBlock(walk.text(), state, nullptr, nullptr);
        walk.setUserState(state);
        statesKnownUpTo = number;
    }
}

int SyntaxHighlighter::stateBefore(const QTextBlock& block, bool* guessed)
{
    *guessed = false;
    if (blockCommentStart.isEmpty() || !shownDocument)
        return kOutsideComment;
    const int number = block.blockNumber();
    if (number - statesKnownUpTo <= kStatesWalkedAtOnce)
        walkStates(number, -1);
    if (number == 0)
        return kOutsideComment;
    if (statesKnownUpTo < number - 1)
        *guessed = true;
    return shownDocument->findBlockByNumber(qMin(statesKnownUpTo, number - 1)).userState() == kInsideComment
        ? kInsideComment
        : kOutsideComment;
}

void SyntaxHighlighter::walkOnLater()
{
    if (walkQueued)
        return;
    walkQueued = true;
    QTimer::singleShot(0, this, [this]() {
        walkQueued = false;
        if (!onDemand || !shownDocument || statesKnownUpTo >= guessedUpTo)
            return;
        walkStates(guessedUpTo + 1, kStateWalkSliceMs);
        walkOnLater();
    });
}

bool SyntaxHighlighter::colourBlocks(const QTextBlock& first, int count)
{
    if (!onDemand || !shownDocument)
        return false;
    bool coloured = false;
    bool guessed = false;
    int state = stateBefore(first, &guessed);
    QTextBlock block = first;
    // Without comments that span blocks every block starts outside one.
    const bool spanning = !blockCommentStart.isEmpty();
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next()) {
        const int number = spanning ? block.blockNumber() : 0;
        // The state handed down is the real one only while it comes from the known states.
        const bool known = !spanning || number == statesKnownUpTo + 1;
        const auto* mark = static_cast<const ColouredMark*>(block.userData());
        if (mark && mark->generation == generation && (mark->startState == state || !known)) {
            state = mark->endState;
        } else {
            state = colourBlock(block, state);
            coloured = true;
        }
        if (!spanning)
            continue;
        if (known) {
            block.setUserState(state);
            statesKnownUpTo = number;
        } else {
            guessedUpTo = qMax(guessedUpTo, number);
        }
    }
    if (guessed || guessedUpTo > statesKnownUpTo)
        walkOnLater();
    return coloured;
}

void SyntaxHighlighter::refreshColours()
{
    setLanguage(currentLanguage);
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
    blockCommentStart = start;
    blockCommentEnd = end;
    blockCommentFormat = format;
}

void SyntaxHighlighter::setupGenericRules()
{
    const SyntaxFormats& f = syntaxFormats();
    addQuoteRules(f.string);
    addRule(kDecimal, f.number);
}

void SyntaxHighlighter::setupCppRules()
{
    const SyntaxFormats& f = syntaxFormats();
    addKeywordRules({"auto", "bool", "break", "case", "catch", "char", "class", "const", "constexpr",
                     "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "extern",
                     "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "namespace",
                     "new", "noexcept", "nullptr", "operator", "override", "private", "protected", "public",
                     "return", "short", "signed", "sizeof", "static", "static_cast", "struct", "switch",
                     "template", "this", "throw", "true", "try", "typedef", "typename", "union", "unsigned",
                     "using", "virtual", "void", "volatile", "while", "include", "define", "ifdef", "ifndef",
                     "endif", "pragma"},
                    f.keyword);
    addQuoteRules(f.string);
    addRule(QStringLiteral(R"(\b[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?[fFlLuU]*\b)"), f.number);
    addRule(QStringLiteral(R"(\b0[xX][0-9a-fA-F]+[uUlL]*\b)"), f.number);
    addRule(QStringLiteral(R"(^\s*#[^\n]*)"), f.preprocessor);
    addRule(QStringLiteral(R"(//[^\n]*)"), f.comment);
    setBlockComments(QStringLiteral("/*"), QStringLiteral("*/"), f.comment);
}

void SyntaxHighlighter::setupPythonRules()
{
    const SyntaxFormats& f = syntaxFormats();
    addKeywordRules({"and", "as", "assert", "async", "await", "break", "class", "continue", "def", "del",
                     "elif", "else", "except", "False", "finally", "for", "from", "global", "if", "import",
                     "in", "is", "lambda", "None", "nonlocal", "not", "or", "pass", "raise", "return", "True",
                     "try", "while", "with", "yield"},
                    f.keyword);
    addQuoteRules(f.string);
    addRule(kDecimal, f.number);
    addRule(QStringLiteral(R"(#[^\n]*)"), f.comment);
    addRule(QStringLiteral(R"(@\w+)"), f.decorator);
}

void SyntaxHighlighter::setupXmlRules()
{
    const SyntaxFormats& f = syntaxFormats();
    addRule(QStringLiteral(R"(</?[a-zA-Z][a-zA-Z0-9:._-]*)"), f.tag);
    addRule(QStringLiteral(R"(/?>)"), f.tag);
    addRule(QStringLiteral(R"(\b[a-zA-Z:_][a-zA-Z0-9:._-]*(?=\s*=))"), f.attributeName);
    addQuoteRules(f.attributeValue);
    addRule(QStringLiteral(R"(&[a-zA-Z0-9#]+;)"), f.entity);
    addRule(QStringLiteral(R"(<\?[^?]*\?>)"), f.declaration);
    addRule(QStringLiteral(R"(<!DOCTYPE[^>]*>)"), f.declaration);
    addRule(QStringLiteral(R"(<!\[CDATA\[.*?\]\]>)"), f.declaration);
    addRule(QStringLiteral(R"(<!--[^>]*-->)"), f.xmlComment);
    setBlockComments(QStringLiteral("<!--"), QStringLiteral("-->"), f.xmlComment);
}

void SyntaxHighlighter::setupSqlRules()
{
    const SyntaxFormats& f = syntaxFormats();
    const auto anyCase = QRegularExpression::CaseInsensitiveOption;
    addKeywordRules({"SELECT", "FROM", "WHERE", "INSERT", "INTO", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER",
                     "TABLE", "INDEX", "VIEW", "JOIN", "INNER", "OUTER", "LEFT", "RIGHT", "ON", "AND", "OR",
                     "NOT", "IN", "IS", "NULL", "AS", "GROUP", "BY", "ORDER", "HAVING", "LIMIT", "OFFSET",
                     "UNION", "ALL", "DISTINCT", "CASE", "WHEN", "THEN", "ELSE", "END", "EXISTS", "BETWEEN",
                     "LIKE", "SET", "VALUES", "BEGIN", "COMMIT", "ROLLBACK", "DECLARE", "CURSOR", "PRIMARY",
                     "KEY", "FOREIGN", "REFERENCES", "DEFAULT", "CONSTRAINT", "ASC", "DESC"},
                    f.keyword, anyCase);
    addKeywordRules({"INT", "INTEGER", "VARCHAR", "CHAR", "TEXT", "BOOLEAN", "DATE", "TIMESTAMP", "FLOAT",
                     "DOUBLE", "DECIMAL", "NUMERIC", "BLOB", "CLOB", "BIGINT", "SMALLINT"},
                    f.sqlType, anyCase);
    addKeywordRules({"COUNT", "SUM", "AVG", "MIN", "MAX", "COALESCE", "IFNULL", "CAST", "CONVERT", "UPPER",
                     "LOWER", "TRIM", "SUBSTRING", "LENGTH", "ROUND", "NOW"},
                    f.sqlFunction, anyCase);
    addRule(kSingleQuoted, f.string);
    addRule(kDecimal, f.number);
    addRule(QStringLiteral(R"(--[^\n]*)"), f.comment);
    setBlockComments(QStringLiteral("/*"), QStringLiteral("*/"), f.comment);
}

void SyntaxHighlighter::setupShellRules()
{
    const SyntaxFormats& f = syntaxFormats();
    addKeywordRules({"if", "then", "else", "elif", "fi", "for", "while", "do", "done", "case", "esac", "in",
                     "function", "return", "export", "local", "readonly", "unset", "shift", "exit", "break",
                     "continue", "source", "alias", "echo", "printf", "read", "test", "set", "eval", "exec",
                     "trap"},
                    f.keyword);
    addKeywordRules({"cd", "pwd", "ls", "cp", "mv", "rm", "mkdir", "rmdir", "chmod", "chown", "grep", "sed",
                     "awk", "cat", "tail", "head", "find", "xargs", "sort", "uniq", "wc", "cut", "tar", "curl",
                     "wget", "sudo"},
                    f.command);
    addRule(QStringLiteral(R"(\$\{?[a-zA-Z_][a-zA-Z0-9_]*\}?)"), f.variable);
    addRule(QStringLiteral(R"(\$[0-9#@?$!*-])"), f.variable);
    addQuoteRules(f.string);
    addRule(kDecimal, f.number);
    addRule(QStringLiteral(R"(#[^\n]*)"), f.comment);
    // After the comment rule, so a "#!" line is wholly in this format.
    addRule(QStringLiteral(R"(^#!.*)"), f.shebang);
}

void SyntaxHighlighter::highlightBlock(const QString& text)
{
    QList<QTextLayout::FormatRange> ranges;
    const QFont font = document()->defaultFont();
    const int state = formatBlock(text, previousBlockState(), &ranges, &font);
    for (const QTextLayout::FormatRange& range : std::as_const(ranges))
        setFormat(range.start, range.length, range.format);
    // Without comments that span blocks the state is left as it was.
    if (!blockCommentStart.isEmpty())
        setCurrentBlockState(state);
}

int SyntaxHighlighter::formatBlock(const QString& fullText, int previousState,
                                   QList<QTextLayout::FormatRange>* ranges, const QFont* keptByteFont) const
{
    const QString text = fullText.size() > kMaxColouredChars ? fullText.left(kMaxColouredChars) : fullText;
    const auto add = [ranges](qsizetype start, qsizetype length, const QTextCharFormat& format) {
        if (ranges)
            ranges->append({int(start), int(length), format});
    };
    // A later rule overrides an earlier one on the characters both match.
    if (ranges) {
        for (const HighlightRule& rule : std::as_const(rules)) {
            QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                add(match.capturedStart(), match.capturedLength(), rule.format);
            }
        }
        if (keptByteFont)
            addKeptByteFormats(text, *keptByteFont, *ranges);
    }
    if (blockCommentStart.isEmpty())
        return kOutsideComment;

    int state = kOutsideComment;
    qsizetype start = 0;
    if (previousState != kInsideComment) {
        start = text.indexOf(blockCommentStart);
        if (start < 0)
            return state;
    }
    for (;;) {
        // Searched from the opening delimiter itself, so "/*/" closes on the shared asterisk.
        const qsizetype closing = text.indexOf(blockCommentEnd, start);
        qsizetype length;
        if (closing >= 0) {
            length = closing - start + blockCommentEnd.size();
        } else {
            state = kInsideComment;
            length = text.size() - start;
        }
        add(start, length, blockCommentFormat);
        start = text.indexOf(blockCommentStart, start + length);
        if (start < 0)
            break;
    }
    return state;
}
