#pragma once

#include <QPlainTextEdit>

// The merge tab's merged text: a plain text editor that frames the conflict block the takes act
// on, as the diff views frame the block the user is at.
class MergedTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Frames lines first..last (0-based); -1, -1 for no frame.
    void setFramedLines(int first, int last);
    int framedFirst() const { return frameFirst; }
    int framedLast() const { return frameLast; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int frameFirst = -1;
    int frameLast = -1;
};
