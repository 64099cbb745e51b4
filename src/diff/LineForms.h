#pragma once

#include "diff/LineList.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

// The forms in which one side's lines are compared, kept small for long files. Nearly every
// normalised line is a piece of its source line (trimmed, or the line itself), so such a form is
// only where the piece lies in the line: 8 bytes, where a list of strings would take 24 and more.
// Only a line that normalising changed inside holds a text of its own. The source lines must
// outlive their forms.
struct LineForms {
    // A piece of the source line from `start` on, or, where `start` is negative, the text
    // owned[-1 - start].
    struct Form {
        std::int32_t start;
        std::int32_t length;
    };

    const LineList* source = nullptr;
    std::vector<Form> forms;
    std::vector<int> sourceIndex; // the source line of each form; empty when form k is of line k
    std::vector<QString> owned;

    qsizetype size() const { return qsizetype(forms.size()); }

    int sourceLine(qsizetype k) const { return sourceIndex.empty() ? int(k) : sourceIndex[std::size_t(k)]; }

    QStringView at(qsizetype k) const
    {
        const Form form = forms[std::size_t(k)];
        if (form.start < 0)
            return owned[std::size_t(-1 - form.start)];
        return source->view(sourceLine(k)).sliced(form.start, form.length);
    }
};

// The text of line k of a list, as the matchers read lines of any kind (LineList has its own).
inline QStringView lineView(const QStringList& lines, qsizetype k)
{
    return lines[k];
}

inline QStringView lineView(const LineForms& lines, qsizetype k)
{
    return lines.at(k);
}
