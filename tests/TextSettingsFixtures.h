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
    return {
        {"leftPath", s.leftPath},
        {"rightPath", s.rightPath},
        {"leftReadOnly", s.leftReadOnly},
        {"rightReadOnly", s.rightReadOnly},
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
        {"leftFileType", s.leftFileType},
        {"leftEncoding", s.leftEncoding},
        {"leftEol", s.leftEol},
        {"rightFileType", s.rightFileType},
        {"rightEncoding", s.rightEncoding},
        {"rightEol", s.rightEol},
        {"sameAsLeftFileFormat", s.sameAsLeftFileFormat},
        {"alignAlgorithm", s.alignAlgorithm},
        {"curvatureTolerance", s.curvatureTolerance},
        {"useNearbyMatches", s.useNearbyMatches},
        {"neverAlignDifferences", s.neverAlignDifferences},
        {"leftReplaceFind", s.leftReplaceFind},
        {"leftReplaceWith", s.leftReplaceWith},
        {"rightReplaceFind", s.rightReplaceFind},
        {"rightReplaceWith", s.rightReplaceWith},
    };
}

inline QString shown(const QVariant& value)
{
    return value.typeId() == QMetaType::QStringList ? QLatin1Char('[') + value.toStringList().join(", ") + QLatin1Char(']')
                                                    : value.toString();
}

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
    s.leftPath = QStringLiteral("/a/left.txt");
    s.rightPath = QStringLiteral("/a/right.txt");
    s.leftReadOnly = s.rightReadOnly = true;
    s.description = QStringLiteral("review 中文");
    s.ignoreBlankLines = true;
    s.importantLeadingWhitespace = true;
    s.importantEverythingElse = false;
    s.importantCharacterCase = false;
    s.orphanLinesAlwaysImportant = true;
    s.compareLineEndings = false;
    s.unimportantText = QStringList{"//", "^\\s*#"};
    s.leftFileType = QStringLiteral("SQL");
    s.leftEncoding = QStringLiteral("GBK");
    s.leftEol = QStringLiteral("Unix");
    s.rightFileType = QStringLiteral("Python script");
    s.rightEncoding = QStringLiteral("UTF-16 LE");
    s.rightEol = QStringLiteral("Mac");
    s.sameAsLeftFileFormat = false;
    s.alignAlgorithm = 2;
    s.curvatureTolerance = 17;
    s.useNearbyMatches = false;
    s.neverAlignDifferences = true;
    s.leftReplaceFind = QStringList{"a", "b"};
    s.leftReplaceWith = QStringList{"x", "y"};
    s.rightReplaceFind = QStringList{"c", "d", "e"};
    s.rightReplaceWith = QStringList{"1", "2", "3"};
    s.deriveIgnoreFlags();
    return s;
}
