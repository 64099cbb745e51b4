#pragma once

#include <QString>
#include <QtGlobal>

// The English name of a Windows language identifier ("English" for 0x0409, "Chinese" for 0x0804),
// as GetLocaleInfoW gives it for LOCALE_SENGLISHLANGUAGENAME. Elsewhere the name comes from the
// identifier's primary language, which is what that name says. Empty when the identifier is not
// known.
QString englishLanguageName(quint16 languageId);
