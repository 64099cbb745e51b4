#pragma once

#include <QString>
#include <QStringView>

class QTextCursor;

// The size a pane's text may reach by a paste or a drop: that of the largest file its tab
// opens, so that an edit never builds a text the tab would refuse to read back. A pane's text is
// measured as a file in UTF-8 with one byte per line break, as its encoding is the tab's to know.
class TextSizeLimit
{
public:
    // No limit.
    TextSizeLimit() = default;
    // At most `maxBytes`; `refusal` is what the tab says of a file over it.
    TextSizeLimit(qint64 maxBytes, QString refusal);

    // Whether the text stays within the limit once `pasted` replaces the cursor's selection.
    bool allows(const QTextCursor& at, QStringView pasted) const;
    const QString& refusal() const { return refusalText; }

private:
    qint64 maxBytes = -1;
    QString refusalText;
};

// The size of `text` written as a file in UTF-8, each line break (a line feed or the document's
// paragraph separator) one byte.
qint64 textFileBytes(QStringView text);
