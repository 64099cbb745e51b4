#pragma once

#include <QPlainTextEdit>

class QMimeData;

// The plain-text editor every editable text pane is made of. A paste reads the clipboard's text
// once and inserts that: with no clipboard owner (X11) the mime data may be missing or hold
// nothing, and Qt's own insert then reaches into it and crashes. A paste with no text does nothing.
class PlainTextPane : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextPane(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
