#include "diff/TextPipeline.h"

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

// Whitespace runs become one space, and a run before any other character disappears.
// Returns the line itself when that changes nothing, so the common case copies no text.
QString collapseWhitespace(const QString& line, QStringView view)
{
    bool changes = false;
    bool previousSpace = true; // a run at the start disappears
    for (QChar c : view) {
        const bool space = c.isSpace();
        if (space && (previousSpace || c != QLatin1Char(' '))) {
            changes = true;
            break;
        }
        previousSpace = space;
    }
    if (!changes)
        return view.size() == line.size() ? line : view.toString();

    QString text;
    text.reserve(view.size());
    bool inRun = false;
    for (QChar c : view) {
        if (!c.isSpace()) {
            text.append(c);
            inRun = false;
        } else if (!inRun) {
            if (!text.isEmpty())
                text.append(QLatin1Char(' '));
            inRun = true;
        }
    }
    return text;
}

QString normalizeWith(const QString& line, const TextSessionSettings& settings, const LineRules& rules)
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
        text = collapseWhitespace(line, view);
    else
        text = view.size() == line.size() ? line : view.toString();
    if (!settings.importantCharacterCase)
        text = std::move(text).toLower();
    if (!settings.importantEverythingElse)
        text = std::move(text).simplified();
    return text;
}

NormalizedLines normalizeListWith(const QStringList& lines, const TextSessionSettings& settings,
                                  const LineRules& rules)
{
    NormalizedLines result;
    result.lines.reserve(lines.size());
    result.sourceIndex.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (settings.ignoreBlankLines && QStringView(lines[i]).trimmed().isEmpty())
            continue;
        result.sourceIndex.append(int(i));
        result.lines.append(normalizeWith(lines[i], settings, rules));
    }
    return result;
}

QList<DiffLine> demoteWith(const TextSessionSettings& settings, const LineRules& rules, QList<DiffLine> rows)
{
    if (settings.orphanLinesAlwaysImportant || rules.isEmpty())
        return rows;
    for (DiffLine& row : rows) {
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
                                const TextSessionSettings& settings)
{
    const LineRules rules(settings.unimportantText);
    constexpr int kUnaligned = 3;
    QList<DiffLine> rows;
    if (settings.alignAlgorithm == kUnaligned || needsNormalization(settings)) {
        const NormalizedLines left = normalizeListWith(leftLines, settings, rules);
        const NormalizedLines right = normalizeListWith(rightLines, settings, rules);
        rows = settings.alignAlgorithm == kUnaligned ? diffLinesPositional(left.lines, right.lines)
                                                     : diffLines(left.lines, right.lines, diffOptionsFor(settings));
        restoreOriginalLines(rows, left, right, leftLines, rightLines, !settings.compareLineEndings);
    } else {
        rows = diffLines(leftLines, rightLines, diffOptionsFor(settings));
    }
    return demoteWith(settings, rules, std::move(rows));
}

NormalizedLines normalizeLineList(const QStringList& lines, const TextSessionSettings& settings)
{
    return normalizeListWith(lines, settings, LineRules(settings.unimportantText));
}

QString normalizeLine(const QString& line, const TextSessionSettings& settings)
{
    return normalizeWith(line, settings, LineRules(settings.unimportantText));
}

bool isUnimportantLine(const QString& line, const TextSessionSettings& settings)
{
    return LineRules(settings.unimportantText).covers(line);
}

void restoreOriginalLines(QList<DiffLine>& rows, const NormalizedLines& left, const NormalizedLines& right,
                          const QStringList& leftLines, const QStringList& rightLines, bool stripCarriageReturn)
{
    for (DiffLine& row : rows) {
        restoreSide(row.leftLine, row.leftText, left, leftLines, stripCarriageReturn);
        restoreSide(row.rightLine, row.rightText, right, rightLines, stripCarriageReturn);
    }
}

QList<DiffLine> demoteUnimportantOrphans(const TextSessionSettings& settings, QList<DiffLine> rows)
{
    return demoteWith(settings, LineRules(settings.unimportantText), std::move(rows));
}
