/*
 * Sums up which of four kinds of difference the settings ignore, as a none/some/all state and as
 * tool tip text, both drawn from the one list kindsOf builds, and copies the importance fields
 * from another set of settings.
 */
#include "text/engine/IgnoredKinds.h"

#include "core/Translate.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace {

// The four kinds in the order the button's tool tip names them, each with whether it is ignored.
QList<std::pair<const char*, bool>> kindsOf(const TextSessionSettings& settings)
{
    return {{QT_TRANSLATE_NOOP("Ombrelayne", "whitespace"), settings.ignoreWhitespace},
            {QT_TRANSLATE_NOOP("Ombrelayne", "case"), settings.ignoreCase},
            {QT_TRANSLATE_NOOP("Ombrelayne", "line endings"), settings.ignoreLineEndings},
            {QT_TRANSLATE_NOOP("Ombrelayne", "blank lines"), settings.ignoreBlankLines}};
}

} // namespace

IgnoredKinds ignoredKinds(const TextSessionSettings& settings)
{
    int ignored = 0;
    const auto kinds = kindsOf(settings);
    for (const auto& kind : kinds)
        ignored += kind.second ? 1 : 0;
    // The total is taken from the list, so an entry added to kindsOf counts towards All by itself.
    // With whitespace and case ignored, 2 of 4 gives Some.
    if (ignored == 0)
        return IgnoredKinds::None;
    return ignored == int(kinds.size()) ? IgnoredKinds::All : IgnoredKinds::Some;
}

QString ignoredKindsToolTip(const TextSessionSettings& settings)
{
    QStringList ignored;
    // kindsOf holds untranslated literals, so each is translated here, when the tip is built. With
    // whitespace and case ignored, the last line reads "Ignored now: whitespace, case".
    for (const auto& kind : kindsOf(settings)) {
        if (kind.second)
            ignored << trText(kind.first);
    }
    const QString now = ignored.isEmpty() ? trText("Ignored now: nothing")
                                          : trText("Ignored now: %1").arg(ignored.join(trText(", ")));
    return trText("Ignore unimportant differences (whitespace, case, line endings, blank lines)") + QLatin1Char('\n')
           + now;
}

void takeDefaultImportance(TextSessionSettings* settings, const TextSessionSettings& defaults)
{
    settings->importantLeadingWhitespace = defaults.importantLeadingWhitespace;
    settings->importantEmbeddedWhitespace = defaults.importantEmbeddedWhitespace;
    settings->importantTrailingWhitespace = defaults.importantTrailingWhitespace;
    settings->importantCharacterCase = defaults.importantCharacterCase;
    settings->compareLineEndings = defaults.compareLineEndings;
    settings->ignoreBlankLines = defaults.ignoreBlankLines;
    // Comes after the copies so that it works on the new values.
    settings->deriveIgnoreFlags();
}
