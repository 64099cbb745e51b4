#include "diff/TextPipeline.h"

#include "core/Concurrently.h"

#include <QRegularExpression>
#include <QStringView>

#include <vector>

namespace {

// The unimportant-text rules of one call, trimmed and compiled once.
class LineRules
{
public:
    explicit LineRules(const QStringList& rules)
    {
        for (const QString& rule : rules) {
            const QString text = rule.trimmed();
            if (text.isEmpty())
                continue;
            QRegularExpression pattern(text);
            const bool usable = pattern.isValid();
            m_rules.push_back(Rule{text, std::move(pattern), usable});
        }
    }

    bool isEmpty() const { return m_rules.empty(); }

    bool covers(QStringView line) const
    {
        for (const Rule& rule : m_rules) {
            if (line.contains(rule.text))
                return true;
            // An invalid pattern is not used as one; it still counts as plain text above.
            if (rule.isPattern && rule.pattern.match(line).hasMatch())
                return true;
        }
        return false;
    }

private:
    struct Rule {
        QString text;
        QRegularExpression pattern;
        bool isPattern; // the text is a valid regular expression
    };
    std::vector<Rule> m_rules;
};

QStringView withoutFinalCarriageReturn(QStringView line)
{
    return line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
}

// How a normalised line that is a piece of its source line holds its text: as a copy of its
// own, or borrowed from the source line, which must then outlive it. The pipeline borrows: its
// normalised lines live only while it runs and its rows end up holding the source lines, so
// most lines are normalised without allocating anything.
enum class Piece { Owned, Borrowed };

QString pieceOf(const QString& line, QStringView view, Piece piece)
{
    if (piece == Piece::Borrowed)
        return QString::fromRawData(view.data(), view.size());
    return view.size() == line.size() ? line : view.toString();
}

// Whitespace runs become one space, and a run before any other character disappears.
// Returns the line itself when that changes nothing, so the common case copies no text.
QString collapseWhitespace(const QString& line, QStringView view, Piece piece)
{
    bool changes = false;
    bool previousSpace = true; // a run at the start disappears
    for (QChar c : view) {
        // Printable ASCII, by far the most common, is never whitespace.
        if (c.unicode() > 0x20 && c.unicode() < 0x7F) {
            previousSpace = false;
            continue;
        }
        const bool space = c.isSpace();
        if (space && (previousSpace || c != QLatin1Char(' '))) {
            changes = true;
            break;
        }
        previousSpace = space;
    }
    if (!changes)
        return pieceOf(line, view, piece);

    QString text(view.size(), Qt::Uninitialized);
    QChar* const begin = text.data();
    QChar* out = begin;
    bool inRun = false;
    for (QChar c : view) {
        if (!c.isSpace()) {
            *out++ = c;
            inRun = false;
        } else if (!inRun) {
            if (out != begin)
                *out++ = QLatin1Char(' ');
            inRun = true;
        }
    }
    text.truncate(out - begin);
    return text;
}

QString normalizeWith(const QString& line, const TextSessionSettings& settings, const LineRules& rules,
                      Piece piece)
{
    QStringView view = withoutFinalCarriageReturn(line);
    if (!rules.isEmpty() && rules.covers(view))
        return QString();
    if (!settings.importantLeadingWhitespace) {
        while (!view.isEmpty() && view.front().isSpace())
            view = view.sliced(1);
    }
    if (!settings.importantTrailingWhitespace) {
        while (!view.isEmpty() && view.back().isSpace())
            view.chop(1);
    }
    QString text;
    if (!settings.importantEmbeddedWhitespace)
        text = collapseWhitespace(line, view, piece);
    else
        text = pieceOf(line, view, piece);
    if (!settings.importantCharacterCase)
        text = std::move(text).toLower();
    if (!settings.importantEverythingElse)
        text = std::move(text).simplified();
    return text;
}

NormalizedLines normalizeRange(const QStringList& lines, qsizetype begin, qsizetype end,
                               const TextSessionSettings& settings, const LineRules& rules, Piece piece,
                               const CancelFlag* cancel)
{
    NormalizedLines result;
    result.lines.reserve(end - begin);
    result.sourceIndex.reserve(end - begin);
    // One badly backtracking rule may take a long while on each line: the flag is read between
    // lines whenever rules are tried, and the rest of the lines is then left alone.
    const CancelFlag* const poll = rules.isEmpty() ? nullptr : cancel;
    for (qsizetype i = begin; i < end; ++i) {
        if (isCancelled(poll))
            break;
        if (settings.ignoreBlankLines && QStringView(lines[i]).trimmed().isEmpty())
            continue;
        result.sourceIndex.append(int(i));
        result.lines.append(normalizeWith(lines[i], settings, rules, piece));
    }
    return result;
}

// Long lists are normalised in pieces at once, each piece with rules of its own: a compiled
// pattern is not shared between threads.
NormalizedLines normalizeInPieces(const QStringList& lines, const TextSessionSettings& settings, Piece piece,
                                  const CancelFlag* cancel = nullptr)
{
    NormalizedLines parts[kMaxPieces];
    runInPieces(std::size_t(lines.size()), kLinesPerPiece, [&](std::size_t part, std::size_t begin, std::size_t end) {
        parts[part] = normalizeRange(lines, qsizetype(begin), qsizetype(end), settings,
                                     LineRules(settings.unimportantText), piece, cancel);
    });
    // Room for all pieces at once: growing piece by piece would move the lines again each time.
    qsizetype total = 0;
    for (const NormalizedLines& part : parts)
        total += part.sourceIndex.size();
    NormalizedLines result = std::move(parts[0]);
    result.lines.reserve(total);
    result.sourceIndex.reserve(total);
    for (std::size_t part = 1; part < kMaxPieces; ++part) {
        result.lines.append(std::move(parts[part].lines));
        result.sourceIndex.append(std::move(parts[part].sourceIndex));
    }
    return result;
}

QList<DiffLine> demoteWith(const TextSessionSettings& settings, const LineRules& rules, QList<DiffLine> rows,
                           const CancelFlag* cancel = nullptr)
{
    if (settings.orphanLinesAlwaysImportant || rules.isEmpty())
        return rows;
    for (DiffLine& row : rows) {
        if (isCancelled(cancel))
            return {};
        if (row.kind == Removed && rules.covers(row.leftText)) {
            row.kind = Equal;
            row.rightText = row.leftText;
        } else if (row.kind == Added && rules.covers(row.rightText)) {
            row.kind = Equal;
            row.leftText = row.rightText;
        }
    }
    return rows;
}

// One side of a row back to its source line.
void restoreSide(int& number, QString& text, const NormalizedLines& normalized, const QStringList& lines,
                 bool stripCarriageReturn)
{
    if (number <= 0 || number - 1 >= normalized.sourceIndex.size())
        return;
    const int source = normalized.sourceIndex[number - 1];
    number = source + 1;
    text = source < lines.size() ? lines[source] : QString();
    if (stripCarriageReturn && text.endsWith(QLatin1Char('\r')))
        text.chop(1);
}

} // namespace

DiffOptions diffOptionsFor(const TextSessionSettings& settings)
{
    const int mode = settings.alignAlgorithm;
    DiffOptions options;
    options.mode = mode;
    options.similarityThreshold = settings.neverAlignDifferences || mode == 1 ? 1.0 : mode == 2 ? 0.5 : 0.35;
    options.minWindow = mode == 1 ? 0 : settings.useNearbyMatches ? 3 : 0;
    options.maxDrift = settings.curvatureTolerance > 0 ? settings.curvatureTolerance : 0;
    return options;
}

bool needsNormalization(const TextSessionSettings& settings)
{
    return settings.ignoreBlankLines || !settings.unimportantText.isEmpty() || !settings.importantLeadingWhitespace
           || !settings.importantEmbeddedWhitespace || !settings.importantTrailingWhitespace
           || !settings.importantEverythingElse || !settings.importantCharacterCase || !settings.compareLineEndings;
}

QList<DiffLine> computeTextDiff(const QStringList& leftLines, const QStringList& rightLines,
                                const TextSessionSettings& settings, const CancelFlag* cancel)
{
    const LineRules rules(settings.unimportantText);
    constexpr int kUnaligned = 3;
    QList<DiffLine> rows;
    if (settings.alignAlgorithm == kUnaligned || needsNormalization(settings)) {
        // The rows get their texts back from the source lines, so none keeps a borrowed one.
        // Lines are left out only where rules were tried and the flag was seen.
        const bool polled = !rules.isEmpty();
        const NormalizedLines left = normalizeInPieces(leftLines, settings, Piece::Borrowed, cancel);
        if (polled && isCancelled(cancel))
            return {};
        const NormalizedLines right = normalizeInPieces(rightLines, settings, Piece::Borrowed, cancel);
        if (polled && isCancelled(cancel))
            return {};
        rows = settings.alignAlgorithm == kUnaligned ? diffLinesPositional(left.lines, right.lines)
                                                     : diffLines(left.lines, right.lines, diffOptionsFor(settings));
        restoreOriginalLines(rows, left, right, leftLines, rightLines, !settings.compareLineEndings);
    } else {
        rows = diffLines(leftLines, rightLines, diffOptionsFor(settings));
    }
    return demoteWith(settings, rules, std::move(rows), cancel);
}

NormalizedLines normalizeLineList(const QStringList& lines, const TextSessionSettings& settings,
                                  const CancelFlag* cancel)
{
    return normalizeInPieces(lines, settings, Piece::Owned, cancel);
}

QString normalizeLine(const QString& line, const TextSessionSettings& settings)
{
    return normalizeWith(line, settings, LineRules(settings.unimportantText), Piece::Owned);
}

void restoreOriginalLines(QList<DiffLine>& rows, const NormalizedLines& left, const NormalizedLines& right,
                          const QStringList& leftLines, const QStringList& rightLines, bool stripCarriageReturn)
{
    // One thread: the lines share one text, so every copy of a line touches its one reference
    // count, which threads would only take turns at.
    for (DiffLine& row : rows) {
        restoreSide(row.leftLine, row.leftText, left, leftLines, stripCarriageReturn);
        restoreSide(row.rightLine, row.rightText, right, rightLines, stripCarriageReturn);
    }
}

QList<DiffLine> demoteUnimportantOrphans(const TextSessionSettings& settings, QList<DiffLine> rows)
{
    return demoteWith(settings, LineRules(settings.unimportantText), std::move(rows));
}
