#pragma once

#include "core/Side.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

// Every option of one text comparison. The ignore flags are derived from the importance flags
// (the comparison reads only the latter); whoever changes one side restores the other with
// deriveIgnoreFlags or applyIgnoreFlags.
struct TextSessionSettings {
    PerSide<QString> path;
    PerSide<bool> readOnly{};
    QString description;

    bool ignoreWhitespace = true;   // derived: no whitespace kind is important
    bool ignoreCase = false;        // derived: not importantCharacterCase
    bool ignoreLineEndings = false; // derived: not compareLineEndings
    bool ignoreBlankLines = false;  // lines empty after trimming take no part in the comparison

    bool importantLeadingWhitespace = false;
    bool importantEmbeddedWhitespace = false;
    bool importantTrailingWhitespace = false;
    bool importantEverythingElse = true; // when off, lines are compared in simplified form
    bool importantCharacterCase = true;
    bool orphanLinesAlwaysImportant = false; // unmatched lines stay differences even when a rule covers them
    bool compareLineEndings = true;
    QStringList unimportantText; // plain texts or regular expressions covering whole lines

    // File type: "Everything else" (the default's "其它一切" is a synonym), "C/C++ source",
    // "Python script", "XML / HTML", "SQL", "Shell script". Encoding: "Auto detect" (the
    // default's "自动检测" is a synonym), "UTF-8", "ASCII", "GBK", "Big5", "Shift-JIS",
    // "UTF-16 LE", "UTF-16 BE". Line ending: "PC", "Unix", "Mac".
    PerSide<QString> fileType{{QStringLiteral("其它一切"), QStringLiteral("其它一切")}};
    PerSide<QString> encoding{{QStringLiteral("自动检测"), QStringLiteral("自动检测")}};
    PerSide<QString> eol{{QStringLiteral("PC"), QStringLiteral("PC")}};
    bool sameAsLeftFileFormat = true;

    // 0 "Standard alignment", 1 "Myers O(ND) alignment", 2 "Patience Diff alignment", 3 "Unaligned".
    int alignAlgorithm = 0;
    int curvatureTolerance = 2000; // how far, in lines, a pairing may drift from the last anchor's offset
    bool useNearbyMatches = true;  // the gap search window is at least 3 lines (not in mode 1)
    bool neverAlignDifferences = false;

    // Rule i of a side replaces find[i] by with[i] (empty when with is shorter); an empty find does nothing.
    PerSide<QStringList> replaceFind;
    PerSide<QStringList> replaceWith;

    // The ignore flags from the importance flags.
    void deriveIgnoreFlags()
    {
        ignoreCase = !importantCharacterCase;
        ignoreLineEndings = !compareLineEndings;
        ignoreWhitespace = !importantLeadingWhitespace && !importantEmbeddedWhitespace && !importantTrailingWhitespace;
    }

    // The importance flags from the ignore flags.
    void applyIgnoreFlags()
    {
        importantCharacterCase = !ignoreCase;
        compareLineEndings = !ignoreLineEndings;
        importantLeadingWhitespace = !ignoreWhitespace;
        importantEmbeddedWhitespace = !ignoreWhitespace;
        importantTrailingWhitespace = !ignoreWhitespace;
    }
};

Q_DECLARE_METATYPE(TextSessionSettings)
