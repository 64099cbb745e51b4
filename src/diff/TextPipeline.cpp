#include "diff/TextPipeline.h"

#include "core/Concurrently.h"
#include "diff/WhitespaceRuns.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Lines are normalised, and texts put into rows, in stretches of this many between two looks at
// the cancel flag.
constexpr std::size_t kLinesPerCancelLook = std::size_t(1) << 14;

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

// A line as a QString that holds no copy of its own, valid until `scratch` is used again: a
// UTF-16 line borrowed where it lies, a Latin-1 line widened into `scratch`, whose storage is
// reused from line to line. A character lies at the same position in either.
QString borrowedLine(LineText line, QString& scratch)
{
    if (line.isLatin1()) {
        scratch = line.latin1();
        return QString::fromRawData(scratch.constData(), scratch.size());
    }
    const QStringView units = line.utf16();
    return QString::fromRawData(units.data(), units.size());
}

// How a normalised line that is a piece of its source line holds its text: as a copy of its
// own, or borrowed from the source line, which must then outlive it. The pipeline borrows and
// keeps only where the piece lies, so most lines are normalised without allocating anything.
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
    if (!collapsingChanges(view))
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

// Where a line's normalised text lies in the line; a text that is not a piece of it (changed
// inside, or too long to say where) is kept in `owned`.
LineForms::Form formOf(const QString& line, const QString& normalized, std::vector<QString>& owned)
{
    if (normalized.isEmpty())
        return LineForms::Form{0, 0};
    const qsizetype start = normalized.constData() - line.constData();
    const bool piece = start >= 0 && start + normalized.size() <= line.size();
    if (piece && start + normalized.size() <= std::numeric_limits<std::int32_t>::max())
        return LineForms::Form{std::int32_t(start), std::int32_t(normalized.size())};
    owned.push_back(piece ? QString(normalized.constData(), normalized.size()) : normalized);
    return LineForms::Form{std::int32_t(-qsizetype(owned.size())), 0};
}

// A form made as the plain one, which need not be checked again.
constexpr LineForms::Form kMadePlain{std::numeric_limits<std::int32_t>::min(), 0};

// Keeps in `lines` the forms that are not the plain form of their line, and which ones they are.
void keepFormsNotPlain(LineForms& lines, std::vector<LineForms::Form>& forms)
{
    lines.count = qsizetype(forms.size());
    lines.keptWords.assign((forms.size() + 63) / 64, 0);
    lines.keptBeforeWord.assign(lines.keptWords.size(), 0);
    for (std::size_t k = 0; k < forms.size(); ++k) {
        if (k % 64 == 0)
            lines.keptBeforeWord[k / 64] = std::int32_t(lines.forms.size());
        const LineForms::Form form = forms[k];
        if (form.start == kMadePlain.start)
            continue;
        const LineText line = lines.source->view(lines.sourceLine(qsizetype(k)));
        const LineText plain = lines.plainForm(line);
        const bool isPlain = form.start >= 0 && form.length == plain.size()
                             && (plain.isEmpty() || form.start == line.offsetOf(plain));
        if (isPlain)
            continue;
        lines.keptWords[k / 64] |= std::uint64_t(1) << (k % 64);
        lines.forms.push_back(form);
    }
    forms = std::vector<LineForms::Form>();
}

constexpr int kUnaligned = 3;

// The rows of two sides' lines as the options align them: kinds and 1-based numbers of the
// caller's lines, whose texts are read from `shownLeft` and `shownRight`. Empty when `cancel`
// was seen.
DiffRows numberedRows(const LineList& leftLines, const LineList& rightLines, const LineList& shownLeft,
                      const LineList& shownRight, const TextSessionSettings& settings, const CancelFlag* cancel)
{
    if (settings.alignAlgorithm != kUnaligned && !normalizingChangesLines(settings, leftLines, rightLines)) {
        const RowKinds kinds = alignedRowKinds(leftLines, rightLines, diffOptionsFor(settings), cancel);
        if (isCancelled(cancel))
            return {};
        return rowsOfKinds(kinds, shownLeft, shownRight);
    }
    RowKinds kinds;
    std::vector<int> leftSource;
    std::vector<int> rightSource;
    {
        // The forms are let go before the rows are made: only the kinds, and where lines were
        // left out the numbers of the lines kept, are needed for those.
        const EqualEnds ends = equalEndsOf(leftLines, rightLines, settings, cancel);
        LineForms left = normalizedFormsBetween(leftLines, ends, settings, cancel);
        if (isCancelled(cancel))
            return {};
        LineForms right = normalizedFormsBetween(rightLines, ends, settings, cancel);
        if (isCancelled(cancel))
            return {};
        kinds = settings.alignAlgorithm == kUnaligned
                    ? positionalRowKinds(left, right)
                    : alignedRowKinds(left, right, ends, diffOptionsFor(settings), cancel);
        leftSource = std::move(left.sourceIndex);
        rightSource = std::move(right.sourceIndex);
    }
    if (isCancelled(cancel))
        return {};
    DiffRows rows = rowsOfKinds(kinds, shownLeft, shownRight);
    if (!leftSource.empty() || !rightSource.empty()) {
        const auto sourceNumber = [](const std::vector<int>& source, int number) {
            return number < 1 || source.empty() ? number : source[std::size_t(number - 1)] + 1;
        };
        for (qsizetype row = 0; row < rows.size(); ++row)
            rows.setLines(row, {sourceNumber(leftSource, rows.line(row, Side::Left)),
                                sourceNumber(rightSource, rows.line(row, Side::Right))});
    }
    return rows;
}

// Unmatched lines that a rule covers become Equal rows, unless orphans are always important;
// `textOf(row, side)` is the compared text of the row's line on that side. False when `cancel`
// stopped it.
template <typename Rows, typename TextOf>
bool demoteCoveredOrphans(const TextSessionSettings& settings, const LineRules& rules, Rows& rows,
                          const TextOf& textOf, const CancelFlag* cancel)
{
    if (settings.orphanLinesAlwaysImportant || rules.isEmpty())
        return true;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (isCancelled(cancel))
            return false;
        const DiffLineKind kind = rowKind(rows, row);
        if ((kind == DiffLineKind::Removed && rules.covers(textOf(row, Side::Left)))
            || (kind == DiffLineKind::Added && rules.covers(textOf(row, Side::Right))))
            setRowKind(rows, row, DiffLineKind::Equal);
    }
    return true;
}

// A demoted orphan is an equal row with one line: it shows that line on both sides.
void showDemotedOnBothSides(QList<DiffLine>& rows)
{
    for (DiffLine& row : rows) {
        if (row.kind != DiffLineKind::Equal)
            continue;
        if (row.line[Side::Left] < 1)
            row.text[Side::Left] = row.text[Side::Right];
        else if (row.line[Side::Right] < 1)
            row.text[Side::Right] = row.text[Side::Left];
    }
}

QString comparedText(const LineList& lines, int number, bool stripCarriageReturn, QString& scratch)
{
    const LineText line = lines.view(number - 1);
    return borrowedLine(stripCarriageReturn ? line.withoutFinalCarriageReturn() : line, scratch);
}

// The rows of two sides' lines with unimportant orphans demoted (as equal rows with one line),
// reading their texts from `shownLeft` and `shownRight`.
DiffRows rowsShowing(const LineList& leftLines, const LineList& rightLines, const LineList& shownLeft,
                     const LineList& shownRight, const TextSessionSettings& settings, const CancelFlag* cancel)
{
    const LineRules rules(settings.unimportantText);
    const bool strip = !settings.compareLineEndings;
    DiffRows rows = numberedRows(leftLines, rightLines, shownLeft, shownRight, settings, cancel);
    QString scratch;
    const auto textOf = [&](qsizetype row, Side side) {
        return comparedText(side == Side::Left ? leftLines : rightLines, rows.line(row, side), strip, scratch);
    };
    if (isCancelled(cancel) || !demoteCoveredOrphans(settings, rules, rows, textOf, cancel))
        return {};
    return rows;
}

} // namespace

DiffOptions diffOptionsFor(const TextSessionSettings& settings)
{
    const int mode = settings.alignAlgorithm;
    DiffOptions options;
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

bool normalizingChangesLines(const TextSessionSettings& settings, const LineList& leftLines,
                             const LineList& rightLines)
{
    if (settings.compareLineEndings || !needsNormalization(settings))
        return needsNormalization(settings);
    TextSessionSettings endingsAside = settings;
    endingsAside.compareLineEndings = true;
    if (needsNormalization(endingsAside))
        return true;
    const auto endsALineInCarriageReturn = [](const LineList& lines) {
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const LineText line = lines.view(k);
            if (!line.isEmpty() && line.back() == u'\r')
                return true;
        }
        return false;
    };
    return endsALineInCarriageReturn(leftLines) || endsALineInCarriageReturn(rightLines);
}

QList<DiffLine> computeTextDiff(const LineList& leftLines, const LineList& rightLines,
                                const TextSessionSettings& settings, const CancelFlag* cancel)
{
    QList<DiffLine> rows = rowsShowing(leftLines, rightLines, leftLines, rightLines, settings, cancel).toList();
    // Rows hold a line without one final carriage return when line endings are not compared.
    if (!settings.compareLineEndings) {
        for (DiffLine& row : rows) {
            for (QString& text : row.text) {
                if (text.endsWith(QLatin1Char('\r')))
                    text.chop(1);
            }
        }
    }
    showDemotedOnBothSides(rows);
    return rows;
}

DiffRows computeTextDiffShowing(const LineList& comparedLeft, const LineList& comparedRight,
                                const LineList& shownLeft, const LineList& shownRight,
                                const TextSessionSettings& settings, const CancelFlag* cancel)
{
    return rowsShowing(comparedLeft, comparedRight, shownLeft, shownRight, settings, cancel);
}

EqualEnds equalEndsOf(const LineList& leftLines, const LineList& rightLines, const TextSessionSettings& settings,
                      const CancelFlag* cancel)
{
    if (settings.ignoreBlankLines || settings.alignAlgorithm == kUnaligned
        || !matchTakesEqualEnds(leftLines.size(), rightLines.size()))
        return {};
    const LineRules rules(settings.unimportantText);
    QString leftScratch;
    QString rightScratch;
    const auto sameForms = [&](qsizetype k) {
        const QString left = borrowedLine(leftLines.view(k), leftScratch);
        const QString right = borrowedLine(rightLines.view(k), rightScratch);
        return normalizeWith(left, settings, rules, Piece::Borrowed)
               == normalizeWith(right, settings, rules, Piece::Borrowed);
    };
    return equalEnds(leftLines, rightLines, sameForms, cancel);
}

LineForms normalizedForms(const LineList& lines, const TextSessionSettings& settings, const CancelFlag* cancel)
{
    return normalizedFormsBetween(lines, EqualEnds{}, settings, cancel);
}

LineForms normalizedFormsBetween(const LineList& lines, EqualEnds ends, const TextSessionSettings& settings,
                                 const CancelFlag* cancel)
{
    // Long lists are normalised in pieces at once, each piece with rules of its own (a compiled
    // pattern is not shared between threads) and its forms where its lines are; where lines
    // were left out the pieces then move together.
    LineForms result;
    result.source = &lines;
    result.firstLine = ends.prefix;
    result.trimLeading = !settings.importantLeadingWhitespace;
    result.trimTrailing = !settings.importantTrailingWhitespace;
    // Every form while the pieces make them; only those that are not plain are kept.
    const auto count = std::size_t(lines.size() - ends.prefix - ends.suffix);
    std::vector<LineForms::Form> forms(count);
    result.hashes.resize(count);
    if (settings.ignoreBlankLines)
        result.sourceIndex.resize(count);
    struct Part {
        std::size_t begin = 0;
        std::size_t kept = 0;
        std::vector<QString> owned;
    };
    Part parts[kMaxPieces];
    // Options that only cut whitespace and a final carriage return leave most lines a piece of
    // themselves; case, simplification and rules change lines on their own terms.
    const bool cutsOnlyWhitespace =
        settings.unimportantText.isEmpty() && settings.importantCharacterCase && settings.importantEverythingElse;
    runInPieces(count, kLinesPerPiece, [&](std::size_t part, std::size_t begin, std::size_t end) {
        const LineRules rules(settings.unimportantText);
        QString scratch;
        // One badly backtracking rule may take a long while on each line: the flag is read
        // between lines whenever rules are tried, else between stretches of lines, and the rest
        // of the lines is then left alone.
        const std::size_t linesPerLook = rules.isEmpty() ? kLinesPerCancelLook : 1;
        Part& own = parts[part];
        own.begin = begin;
        std::size_t next = begin;
        for (std::size_t i = begin; i < end; ++i) {
            if ((i - begin) % linesPerLook == 0 && isCancelled(cancel))
                break;
            const qsizetype lineNumber = ends.prefix + qsizetype(i);
            const LineText lineText = lines.view(lineNumber);
            if (settings.ignoreBlankLines && lineText.trimmed().isEmpty())
                continue;
            if (cutsOnlyWhitespace) {
                // Most lines' forms are their plain pieces, found where they lie.
                const LineText piece = result.plainForm(lineText);
                if (settings.importantEmbeddedWhitespace || !collapsingChanges(piece)) {
                    if (settings.ignoreBlankLines)
                        result.sourceIndex[next] = int(lineNumber);
                    result.hashes[next] = lineTextHash32(piece);
                    forms[next++] = kMadePlain;
                    continue;
                }
            }
            // The line borrowed, without a reference taken on the shared text by every thread
            // for every line; its forms' positions hold in the line as the list keeps it.
            const QString line = borrowedLine(lineText, scratch);
            if (settings.ignoreBlankLines)
                result.sourceIndex[next] = int(lineNumber);
            const QString form = normalizeWith(line, settings, rules, Piece::Borrowed);
            result.hashes[next] = lineTextHash32(form);
            forms[next++] = formOf(line, form, own.owned);
        }
        own.kept = next - begin;
    });
    std::size_t next = 0;
    for (Part& part : parts) {
        // Owned texts are numbered across all pieces.
        if (const std::int32_t base = std::int32_t(result.owned.size())) {
            for (std::size_t k = part.begin; k < part.begin + part.kept; ++k) {
                if (forms[k].start < 0 && forms[k].start != kMadePlain.start)
                    forms[k].start -= base;
            }
        }
        if (next != part.begin) {
            const auto moveDown = [&](auto& items) {
                std::move(items.begin() + std::ptrdiff_t(part.begin),
                          items.begin() + std::ptrdiff_t(part.begin + part.kept), items.begin() + std::ptrdiff_t(next));
            };
            moveDown(forms);
            moveDown(result.hashes);
            if (!result.sourceIndex.empty())
                moveDown(result.sourceIndex);
        }
        std::move(part.owned.begin(), part.owned.end(), std::back_inserter(result.owned));
        next += part.kept;
    }
    forms.resize(next);
    result.hashes.resize(next);
    if (!result.sourceIndex.empty())
        result.sourceIndex.resize(next);
    keepFormsNotPlain(result, forms);
    return result;
}

QString normalizeLine(const QString& line, const TextSessionSettings& settings)
{
    return normalizeWith(line, settings, LineRules(settings.unimportantText), Piece::Owned);
}

QList<DiffLine> demoteUnimportantOrphans(const TextSessionSettings& settings, QList<DiffLine> rows)
{
    const auto textOf = [&](qsizetype row, Side side) { return QStringView(rows.at(row).text[side]); };
    demoteCoveredOrphans(settings, LineRules(settings.unimportantText), rows, textOf, nullptr);
    showDemotedOnBothSides(rows);
    return rows;
}
