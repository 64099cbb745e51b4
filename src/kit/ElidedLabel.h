#pragma once

#include <QLabel>

// A one-line label that gives way when its row is short of room: it shrinks and draws its text
// cut with an ellipsis, while text() stays whole. A text whose end matters most (the counts
// after a summary) keeps its last part, from the last `keptTailSeparator` on, whole: the label
// never shrinks below it and only the part before it is cut.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(const QString& keptTailSeparator = QString(), QWidget* parent = nullptr);

    // The text as drawn at the label's present width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom() const;
    bool isRich() const;
    // The part kept whole; empty when there is none.
    QString keptTail() const;

    QString separator;
};
