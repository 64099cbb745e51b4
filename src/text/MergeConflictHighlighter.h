#pragma once

#include <QList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours the conflict blocks of the merge tab's merged text: marker lines bold on a strong
// background, section lines on a light one. It never parses while painting: rescan classifies
// the whole text once, and each block only looks its line up.
class MergeConflictHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit MergeConflictHighlighter(QTextDocument* document);

    // The caller follows this with rehighlight().
    void rescan(const QString& text);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat leftMarkerFormat;
    QTextCharFormat baseMarkerFormat;
    QTextCharFormat separatorFormat;
    QTextCharFormat rightMarkerFormat;
    QTextCharFormat leftTextFormat;
    QTextCharFormat baseTextFormat;
    QTextCharFormat rightTextFormat;
    QList<int> lineStates;
};
