#pragma once

#include <QString>
#include <QtGlobal>

// The English name of a Windows language identifier ("English" for 0x0409, "Chinese" for 0x0804),
// as GetLocaleInfoW gives it for LOCALE_SENGLISHLANGUAGENAME. Elsewhere the name comes from the
// identifier's primary language, which is what that name says. Empty when the identifier is not
// known.
QString englishLanguageName(quint16 languageId);

// The name of a language identifier with its country or region, as Windows' VerLanguageNameW
// gives it for a version resource ("English (United Kingdom)" for 0x0809). Elsewhere ICU maps the
// identifier to its locale; an identifier without a known region gives englishLanguageName's.
QString languageDisplayName(quint16 languageId);
