#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

// Two versions of a source file, made up for tests and benchmarks: C-like code, full of the
// lines that real code repeats (blank lines, lone braces, returns, else), against a copy with
// edits scattered over it. The same seed gives the same texts on every machine.

// A small random generator whose sequence is fixed by its seed, unlike the standard
// distributions, which may differ between library versions.
class SeededRandom
{
public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull); // splitmix64
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, bound).
    int below(int bound) { return int(next() % std::uint64_t(bound)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t m_state;
};

// A C-like source of about `lineCount` lines: functions of statements, conditions and loops,
// separated by blank lines and comments.
inline QStringList generatedSource(int lineCount, std::uint64_t seed)
{
    SeededRandom random(seed);
    static const char* const kStatements[] = {
        "        return 0;", "        break;", "        continue;", "        ++count;",
        "        result = 0;", "        return result;", "        i++;", "        return;",
    };
    QStringList lines;
    lines.reserve(lineCount + 64);
    int function = 0;
    while (lines.size() < lineCount) {
        const QString name = QStringLiteral("function_%1").arg(random.below(lineCount / 8 + 10));
        if (random.chance(30))
            lines << QStringLiteral("// %1 works on part %2 of the table.").arg(name).arg(function);
        lines << QStringLiteral("static int %1(int value, int limit)").arg(name) << QStringLiteral("{");
        const int statements = 2 + random.below(14);
        for (int s = 0; s < statements; ++s) {
            switch (random.below(6)) {
            case 0:
                lines << QStringLiteral("    if (value > %1) {").arg(random.below(100))
                      << QLatin1String(kStatements[random.below(8)]) << QStringLiteral("    } else {")
                      << QLatin1String(kStatements[random.below(8)]) << QStringLiteral("    }");
                break;
            case 1:
                lines << QStringLiteral("    for (int i = 0; i < limit; ++i) {")
                      << QStringLiteral("        value += table[i] * %1;").arg(random.below(10))
                      << QStringLiteral("    }");
                break;
            case 2:
                lines << QString();
                break;
            default:
                lines << QStringLiteral("    value = compute_%1(value, %2);")
                             .arg(random.below(lineCount / 4 + 10))
                             .arg(random.below(10));
                break;
            }
        }
        lines << QStringLiteral("    return value;") << QStringLiteral("}") << QString();
        ++function;
    }
    return lines;
}

// A copy of `lines` with `editCount` edits at random places: a line changed a little, a few
// lines removed, a few new lines inserted, a nearby block repeated, or a block moved far away.
// The edits are placed first and applied in one pass, so that a million lines take no longer
// than copying them.
inline QStringList withScatteredEdits(const QStringList& lines, int editCount, std::uint64_t seed)
{
    enum Kind { Change, Remove, Insert, Copy };
    struct Edit {
        int at;    // the original line before which (or at which) the edit happens
        int order; // among edits at the same line, the order in which they were made
        Kind kind;
        int count;
        int from; // Copy: the original line where the copied block starts
    };
    SeededRandom random(seed);
    const int n = int(lines.size());
    std::vector<Edit> edits;
    for (int e = 0; e < editCount && n > 0; ++e) {
        const int at = random.below(n);
        const int kind = random.below(100);
        const int order = int(edits.size());
        if (kind < 40) {
            edits.push_back(Edit{at, order, Change, 1, 0});
        } else if (kind < 60) {
            edits.push_back(Edit{at, order, Remove, 1 + random.below(5), 0});
        } else if (kind < 80) {
            edits.push_back(Edit{at, order, Insert, 1 + random.below(5), 0});
        } else if (kind < 95) {
            const int from = std::max(0, at - 1 - random.below(30));
            edits.push_back(Edit{at, order, Copy, 1 + random.below(8), from});
        } else {
            const int count = 2 + random.below(20);
            edits.push_back(Edit{at, order, Remove, count, 0});
            edits.push_back(Edit{random.below(n + 1), order + 1, Copy, count, at});
        }
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& x, const Edit& y) {
        return x.at != y.at ? x.at < y.at : x.order < y.order;
    });

    QStringList out;
    out.reserve(n + n / 8);
    std::size_t next = 0;
    int skipUntil = 0;
    for (int i = 0; i <= n; ++i) {
        bool changed = false;
        for (; next < edits.size() && edits[next].at == i; ++next) {
            const Edit& edit = edits[next];
            switch (edit.kind) {
            case Change:
                changed = true;
                break;
            case Remove:
                skipUntil = std::max(skipUntil, i + edit.count);
                break;
            case Insert:
                for (int k = 0; k < edit.count; ++k)
                    out << QStringLiteral("    added_%1_%2 = %3;").arg(edit.order).arg(k).arg(random.below(100));
                break;
            case Copy:
                for (int k = edit.from; k < std::min(n, edit.from + edit.count); ++k)
                    out << lines[k];
                break;
            }
        }
        if (i == n || i < skipUntil)
            continue;
        QString line = lines[i];
        if (changed) {
            if (random.chance(50))
                line += QStringLiteral(" // checked");
            else if (line.contains(QLatin1Char('e')))
                line.replace(line.indexOf(QLatin1Char('e')), 1, QLatin1Char('E'));
            else
                line.prepend(QLatin1Char(' '));
        }
        out << line;
    }
    return out;
}
