#pragma once

#include "textview/PlainTextPane.h"

class TextLineNumberGutter;

// The editor's text pane: a plain-text edit with the line numbers of its blocks in a gutter at
// its left. Only the single-file editor uses it.
class TextLineNumberEdit : public PlainTextPane
{
public:
    TextLineNumberEdit();
    ~TextLineNumberEdit() override;

    // As many digits as the highest block number has, plus a margin.
    int gutterWidth() const;
    void paintGutter(QPaintEvent* event);
    // After a font change, and whenever the number of digits may have changed.
    void updateGutterWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateGutter(const QRect& rect, int dy);
    void placeGutter();

    TextLineNumberGutter* gutter = nullptr;
};
