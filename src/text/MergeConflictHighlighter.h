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
    // Rescans and colours again only the lines whose class changed: an edit of a long merged text
    // changes the class of few lines, and re-colouring all of them on every keystroke would not
    // keep up with typing.
    void refresh(const QString& text);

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
