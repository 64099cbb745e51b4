#pragma once

#include <QList>
#include <QPointer>
#include <QTextLayout>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextBlock;
class QTextDocument;

struct HighlightRule
{
    QRegularExpression pattern;
    QTextCharFormat format;
};

// Colours a document by language. It sets only foreground, weight and italics, never a background,
// so the diff views' row shading shows through. The colours follow the theme in force when the
// language is set; refreshColours() takes up a new theme.
class SyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit SyntaxHighlighter(QTextDocument* document);
    ~SyntaxHighlighter() override;

    // A syntax id or a file suffix without the dot; anything unknown gets the generic rules.
    void setLanguage(const QString& language);
    void refreshColours();

    // On demand, the rules run only for blocks that colourBlocks asks for: a large document is
    // then coloured where it is shown, not all at once. Comments that span blocks are still
    // followed through every block, which is cheap, so a block coloured later starts right.
    void setOnDemand(bool onDemand);
    // Colours `count` blocks from `first` that are not coloured yet; false when all were.
    bool colourBlocks(const QTextBlock& first, int count);

    // The same rules for a text outside the document, as a read-only row view shows it: its
    // formats (without those of kept bytes, which the view adds in its own font) from the
    // comment state the text starts in (0 outside a comment), and the state it ends in.
    int formatText(const QString& text, int previousState, QList<QTextLayout::FormatRange>* ranges) const
    {
        return formatBlock(text, previousState, ranges, nullptr);
    }
    // Whether a comment may span texts: else every text starts outside one.
    bool hasSpanningComments() const { return !blockCommentStart.isEmpty(); }
    // Bumped whenever the rules change, so a view that keeps states or formats knows to drop them.
    int rulesVersion() const { return rulesChanges; }

protected:
    void highlightBlock(const QString& text) override;

private:
    void setupGenericRules();
    void setupCppRules();
    void setupPythonRules();
    void setupXmlRules();
    void setupSqlRules();
    void setupShellRules();

    void addRule(const QString& pattern, const QTextCharFormat& format,
                 QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);
    void addKeywordRules(const QStringList& words, const QTextCharFormat& format,
                         QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);
    void addQuoteRules(const QTextCharFormat& format);
    void setBlockComments(const QString& start, const QString& end, const QTextCharFormat& format);

    // The formats of one block's text (when `ranges` is given, with those of its kept bytes in
    // `keptByteFont` when given) and the comment state it ends in.
    int formatBlock(const QString& text, int previousState, QList<QTextLayout::FormatRange>* ranges,
                    const QFont* keptByteFont) const;
    // Colours the block as starting in `state`; the state it ends in.
    int colourBlock(QTextBlock block, int state);
    // The comment state the block starts in, worked out from the last block whose state is known
    // when that is near enough; else the state carried from there, a guess that the walk put off
    // to later turns of the event loop puts right.
    int stateBefore(const QTextBlock& block, bool* guessed);
    // Works the comment states out from the last block whose state is known up to block `target`,
    // for at most `budgetMs` milliseconds (-1: no limit); a block on the way that was coloured from
    // a wrong guess is coloured again.
    void walkStates(int target, qint64 budgetMs);
    void walkOnLater();
    void forgetColoursFrom(int position);

    QString currentLanguage;
    bool onDemand = false;
    QPointer<QTextDocument> shownDocument;
    // Bumped when the rules or the text change: a block carries the generation it was coloured
    // in, and one of an older generation is coloured again when it is asked for.
    int generation = 0;
    int rulesChanges = 0;
    // The comment states of the blocks up to this one are those of the current text and rules.
    int statesKnownUpTo = -1;
    // Blocks up to this one may have been coloured from a guessed state: the walk goes on to it.
    int guessedUpTo = -1;
    bool walkQueued = false;
    QList<HighlightRule> rules;
    QTextCharFormat blockCommentFormat;
    // The delimiters of comments that span blocks, plain text; empty: there are none.
    QString blockCommentStart;
    QString blockCommentEnd;
};
