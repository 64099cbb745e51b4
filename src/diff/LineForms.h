#pragma once

#include "diff/LineList.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtAlgorithms>

#include <cstdint>
#include <vector>

// The forms in which one side's lines are compared, kept small for long files. Nearly every
// normalised line is its source line without a final carriage return and with the whitespace at
// the ends that the options ignore cut off: such a form takes one bit, and is found again from
// the line when it is read. Only the other forms are kept: where the piece lies in the line, or
// for a line that normalising changed inside, a text of its own. The source lines must outlive
// their forms.
struct LineForms {
    // A piece of the source line from `start` on, or, where `start` is negative, the text
    // owned[-1 - start].
    struct Form {
        std::int32_t start;
        std::int32_t length;
    };

    const LineList* source = nullptr;
    bool trimLeading = false;  // the plain form has no whitespace at its start
    bool trimTrailing = false; // nor at its end
    // The source line of each form; empty when form k is of line firstLine + k.
    std::vector<int> sourceIndex;
    qsizetype firstLine = 0;
    // Bit k of the words is set where form k is in `forms`, not the plain one; a form's place
    // there is the count of set bits before it. Matchers read every form many times, and with
    // whitespace inside lines ignored most lines of code keep a form: the count is the words'
    // counts before its word plus the set bits below it in its word.
    std::vector<std::uint64_t> keptWords;
    std::vector<std::int32_t> keptBeforeWord;
    std::vector<Form> forms;
    std::vector<QString> owned;
    // Each form's lineTextHash32, taken while the form was made and its text was at hand, so
    // that lines are given ids without reading every form again; empty when not taken.
    std::vector<std::uint32_t> hashes;
    qsizetype count = 0;

    qsizetype size() const { return count; }

    int sourceLine(qsizetype k) const
    {
        return sourceIndex.empty() ? int(firstLine + k) : sourceIndex[std::size_t(k)];
    }

    // The plain form of a line.
    LineText plainForm(LineText line) const
    {
        line = line.withoutFinalCarriageReturn();
        if (trimLeading)
            line = line.trimmedStart();
        if (trimTrailing)
            line = line.trimmedEnd();
        return line;
    }

    LineText at(qsizetype k) const
    {
        const LineText line = source->view(sourceLine(k));
        const std::size_t word = std::size_t(k) / 64;
        const std::uint64_t below = (std::uint64_t(1) << (std::size_t(k) % 64)) - 1;
        const std::uint64_t bits = keptWords[word];
        if (!(bits & (below + 1)))
            return plainForm(line);
        const Form form = forms[std::size_t(keptBeforeWord[word]) + std::size_t(qPopulationCount(quint64(bits & below)))];
        if (form.start < 0)
            return owned[std::size_t(-1 - form.start)];
        return line.sliced(form.start, form.length);
    }
};

// The text of line k of a list, as the matchers read lines of any kind (LineList has its own).
inline QStringView lineView(const QStringList& lines, qsizetype k)
{
    return lines[k];
}

inline LineText lineView(const LineForms& lines, qsizetype k)
{
    return lines.at(k);
}
