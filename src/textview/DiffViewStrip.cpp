#include "textview/DiffViewStrip.h"

#include "textview/DiffTextEdit.h"

#include <QScrollBar>

DiffViewStrip::DiffViewStrip(QWidget* parent)
    : QWidget(parent)
{
}

void DiffViewStrip::setEditor(DiffTextEdit* view)
{
    if (editor) {
        disconnect(editor, nullptr, this, nullptr);
        disconnect(editor->verticalScrollBar(), nullptr, this, nullptr);
    }
    editor = view;
    if (!view)
        return;
    const auto repaint = [this] { update(); };
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view, &QPlainTextEdit::blockCountChanged, this, repaint);
    connect(view, &QPlainTextEdit::updateRequest, this, repaint);
}

void DiffViewStrip::setLines(const QList<DiffLine>& rows)
{
    lines = rows;
    update();
}

void DiffViewStrip::setHighlightRange(int first, int last)
{
    highlightStart = first;
    highlightEnd = last;
    update();
}

void DiffViewStrip::refreshTheme()
{
    update();
}

bool DiffViewStrip::highlightOverlaps(int first, int last) const
{
    return highlightStart >= 0 && first <= highlightEnd && last >= highlightStart;
}
