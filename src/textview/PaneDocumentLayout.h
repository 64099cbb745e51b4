#pragma once

#include <QPlainTextDocumentLayout>
#include <QStringView>

class QTextBlock;

// The layout of an editable pane's document. Qt lays a block out whole the first time it is
// shown, and shaping is most of what that costs for a long one: a long block (as a pane spans it)
// whose characters each draw as a glyph of their own, one after the other, is laid out without
// shaping, which puts them where shaping would. One that holds a combining mark, a kept byte, a
// joiner or a script that joins or runs right to left is shaped as before. The choice is a format
// over the whole block among its layout's formats, put right as a change of text or formats (a
// highlighter's too) reaches the layout: set there, it makes no change of the document of its own.
class PaneDocumentLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit PaneDocumentLayout(QTextDocument* document);

    // Whether a long block of `text` is laid out without shaping.
    static bool isLaidOutUnshaped(QStringView text);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    static void fitShaping(const QTextBlock& block);
};
