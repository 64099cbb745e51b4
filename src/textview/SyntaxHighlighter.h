#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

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

    QString currentLanguage;
    QList<HighlightRule> rules;
    QTextCharFormat blockCommentFormat;
    QRegularExpression blockCommentStart; // an empty pattern: no comments spanning blocks
    QRegularExpression blockCommentEnd;
};
