#include "sources/engine/WcSizeReport.h"

#include <QByteArray>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

int octalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The byte an escape of $'...' stands for: "\n", "\t" and their kind, or three octal digits.
// Steps `at` past it; false for one GNU never writes.
bool readEscape(QByteArrayView text, qsizetype* at, QByteArray* out)
{
    if (*at >= text.size())
        return false;
    const char c = text.at(*at);
    static const char kNamed[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'},
                                     {'t', '\t'}, {'v', '\v'}, {'e', '\x1b'}, {'\\', '\\'}, {'\'', '\''},
                                     {'"', '"'}, {'?', '?'}};
    for (const auto& named : kNamed) {
        if (named[0] == c) {
            out->append(named[1]);
            ++*at;
            return true;
        }
    }
    int value = 0;
    int digits = 0;
    while (digits < 3 && *at < text.size() && octalDigit(text.at(*at)) >= 0) {
        value = value * 8 + octalDigit(text.at(*at));
        ++*at;
        ++digits;
    }
    if (digits == 0)
        return false;
    out->append(char(value));
    return true;
}

// The bytes a shell reads from `text` written in GNU's shell-escape quoting: '...' as it is,
// $'...' with its escapes, a backslash before one character, anything else as it is. False when
// it is not a whole quoted word.
bool unquoteShellWord(QByteArrayView text, QByteArray* out)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const char c = text.at(at);
        if (c == '\'') {
            const qsizetype end = text.indexOf('\'', at + 1);
            if (end < 0)
                return false;
            out->append(text.sliced(at + 1, end - at - 1));
            at = end + 1;
        } else if (c == '$' && at + 1 < text.size() && text.at(at + 1) == '\'') {
            at += 2;
            while (at < text.size() && text.at(at) != '\'') {
                if (text.at(at) == '\\') {
                    ++at;
                    if (!readEscape(text, &at, out))
                        return false;
                } else {
                    out->append(text.at(at++));
                }
            }
            if (at >= text.size())
                return false;
            ++at;
        } else if (c == '\\' && at + 1 < text.size()) {
            out->append(text.at(at + 1));
            at += 2;
        } else {
            out->append(c);
            ++at;
        }
    }
    return true;
}

// Reads the line of `name` at `at`: its size, and where the next line starts. False when the
// line there is not that name's.
bool readSizeLine(QByteArrayView report, qsizetype at, QByteArrayView name, qint64* size, qsizetype* next)
{
    while (at < report.size() && isBlank(report.at(at)))
        ++at;
    const qsizetype digitsStart = at;
    while (at < report.size() && report.at(at) >= '0' && report.at(at) <= '9')
        ++at;
    // One blank parts the size from the name, which may start with blanks of its own.
    if (at == digitsStart || at >= report.size() || !isBlank(report.at(at)))
        return false;
    bool ok = false;
    const qint64 value = report.sliced(digitsStart, at - digitsStart).toLongLong(&ok);
    ++at;
    if (!ok)
        return false;
    const qsizetype rawEnd = at + name.size();
    if (rawEnd < report.size() && report.sliced(at, name.size()) == name && report.at(rawEnd) == '\n') {
        *size = value;
        *next = rawEnd + 1;
        return true;
    }
    // Quoted, the name holds no line end of its own.
    const qsizetype lineEnd = report.indexOf('\n', at);
    QByteArray unquoted;
    if (lineEnd < 0 || !unquoteShellWord(report.sliced(at, lineEnd - at), &unquoted) || unquoted != name)
        return false;
    *size = value;
    *next = lineEnd + 1;
    return true;
}

} // namespace

QList<qint64> wcReportedSizes(QByteArrayView report, const QList<QByteArrayView>& names)
{
    QList<qint64> sizes;
    sizes.reserve(names.size());
    qsizetype at = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        qint64 size = -1;
        qsizetype next = at;
        qint64 nextSize = -1;
        if (readSizeLine(report, at, names.at(i), &size, &next)) {
            at = next;
        } else if (i + 1 == names.size() || !readSizeLine(report, at, names.at(i + 1), &nextSize, &next)) {
            // A line that is neither this name's nor the next one's is read past, so that the
            // names after it keep theirs; this name stays unsized.
            const qsizetype lineEnd = report.indexOf('\n', at);
            at = lineEnd < 0 ? report.size() : lineEnd + 1;
        }
        sizes.append(size);
    }
    return sizes;
}
