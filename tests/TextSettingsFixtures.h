/*
 * Turns a settings record into a map from field name to value, so that two records can be compared
 * field by field and a failure can name the field. A test passes both records through fieldsOf and
 * hands the maps to compareFields, which uses shown to print the values that differ.
 * unusualSettings supplies a record to send through such a comparison, where a value that was lost
 * or reset stands out.
 */
#pragma once

// Text options records for tests: every field by name, and a record unlike the defaults.

#include "diff/TextSessionSettings.h"

#include <QMap>
#include <QString>
#include <QTest>
#include <QVariant>

using Fields = QMap<QString, QVariant>;

// Every field of the record by its stored name, so that comparisons name the field that differs.
inline Fields fieldsOf(const TextSessionSettings& s)
{
    // A field takes part in comparisons only through its entry here, so a new field of the record
    // needs a line too. The map sorts by key, so the order of these lines has no effect.
    return {
        {"leftPath", s.path[Side::Left]},
        {"rightPath", s.path[Side::Right]},
        {"leftReadOnly", s.readOnly[Side::Left]},
        {"rightReadOnly", s.readOnly[Side::Right]},
        {"description", s.description},
        {"ignoreWhitespace", s.ignoreWhitespace},
        {"ignoreCase", s.ignoreCase},
        {"ignoreLineEndings", s.ignoreLineEndings},
        {"ignoreBlankLines", s.ignoreBlankLines},
        {"importantLeadingWhitespace", s.importantLeadingWhitespace},
        {"importantEmbeddedWhitespace", s.importantEmbeddedWhitespace},
        {"importantTrailingWhitespace", s.importantTrailingWhitespace},
        {"importantEverythingElse", s.importantEverythingElse},
        {"importantCharacterCase", s.importantCharacterCase},
        {"orphanLinesAlwaysImportant", s.orphanLinesAlwaysImportant},
        {"compareLineEndings", s.compareLineEndings},
        {"unimportantText", s.unimportantText},
        {"leftFileType", s.fileType[Side::Left]},
        {"leftEncoding", s.encoding[Side::Left]},
        {"leftEol", s.eol[Side::Left]},
        {"rightFileType", s.fileType[Side::Right]},
        {"rightEncoding", s.encoding[Side::Right]},
        {"rightEol", s.eol[Side::Right]},
        {"sameAsLeftFileFormat", s.sameAsLeftFileFormat},
        {"alignAlgorithm", s.alignAlgorithm},
        {"curvatureTolerance", s.curvatureTolerance},
        {"useNearbyMatches", s.useNearbyMatches},
        {"neverAlignDifferences", s.neverAlignDifferences},
        {"leftReplaceFind", s.replaceFind[Side::Left]},
        {"leftReplaceWith", s.replaceWith[Side::Left]},
        {"rightReplaceFind", s.replaceFind[Side::Right]},
        {"rightReplaceWith", s.replaceWith[Side::Right]},
    };
}

inline QString shown(const QVariant& value)
{
    // QVariant::toString gives an empty text for a list unless it holds exactly one item, so lists
    // are joined by hand: "a" and "b" show as [a, b], and an empty list as [].
    return value.typeId() == QMetaType::QStringList ? QLatin1Char('[') + value.toStringList().join(", ") + QLatin1Char(']')
                                                    : value.toString();
}

// Walks the expected keys only: a key missing from `actual` yields an invalid value and fails,
// while an extra key in `actual` goes unnoticed. QVERIFY2 returns from this function alone, so the
// first mismatch in key order is reported and the caller runs on.
inline void compareFields(const Fields& actual, const Fields& expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(actual.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2 instead of %3")
                                .arg(it.key(), shown(actual.value(it.key())), shown(it.value()))));
}

// A record in which every field differs from its default.
inline TextSessionSettings unusualSettings()
{
    TextSessionSettings s;
    s.path[Side::Left] = QStringLiteral("/a/left.txt");
    s.path[Side::Right] = QStringLiteral("/a/right.txt");
    s.readOnly[Side::Left] = s.readOnly[Side::Right] = true;
    s.description = QStringLiteral("review 中文");
    s.ignoreBlankLines = true;
    s.importantLeadingWhitespace = true;
    s.importantEverythingElse = false;
    s.importantCharacterCase = false;
    s.orphanLinesAlwaysImportant = true;
    s.compareLineEndings = false;
    // The backslash and the comma-free items also exercise any escaping of stored lists.
    s.unimportantText = QStringList{"//", "^\\s*#"};
    s.fileType[Side::Left] = QStringLiteral("SQL");
    s.encoding[Side::Left] = QStringLiteral("GBK");
    s.eol[Side::Left] = QStringLiteral("Unix");
    // All three format values differ from the left side's, so swapped sides show.
    s.fileType[Side::Right] = QStringLiteral("Python script");
    s.encoding[Side::Right] = QStringLiteral("UTF-16 LE");
    s.eol[Side::Right] = QStringLiteral("Mac");
    s.sameAsLeftFileFormat = false;
    s.alignAlgorithm = 2;
    s.curvatureTolerance = 17;
    s.useNearbyMatches = false;
    s.neverAlignDifferences = true;
    // Two pairs here against three on the right, so that mixed-up sides differ in length too.
    s.replaceFind[Side::Left] = QStringList{"a", "b"};
    s.replaceWith[Side::Left] = QStringList{"x", "y"};
    s.replaceFind[Side::Right] = QStringList{"c", "d", "e"};
    s.replaceWith[Side::Right] = QStringList{"1", "2", "3"};
    // Comes last, so that it works from the values set above.
    s.deriveIgnoreFlags();
    return s;
}
