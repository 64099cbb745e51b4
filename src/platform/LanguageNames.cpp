/*
 * Turns a Windows language identifier into an English language name, alone or with its region. On
 * Windows each function asks the system directly. Elsewhere englishLanguageName looks up the low
 * ten bits in a fixed table, and languageDisplayName adds the region that ICU and QLocale give for
 * the whole identifier. The table decides there: a language it lacks yields an empty string from
 * both functions, even when ICU knows the locale.
 */
#include "platform/LanguageNames.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QLocale>

#include <unicode/uloc.h>
#endif

namespace {

#ifndef Q_OS_WIN
// Windows primary language identifiers (the low ten bits of a language identifier) and the
// language each names.
struct PrimaryLanguage
{
    quint16 id;
    QLocale::Language language;
};

// Searched from the front by exact id, so the order is only for the reader. Ids that are left out,
// such as 0x28, end in an empty name.
constexpr PrimaryLanguage kPrimaryLanguages[] = {
    {0x01, QLocale::Arabic},     {0x02, QLocale::Bulgarian},   {0x03, QLocale::Catalan},
    {0x04, QLocale::Chinese},    {0x05, QLocale::Czech},       {0x06, QLocale::Danish},
    {0x07, QLocale::German},     {0x08, QLocale::Greek},       {0x09, QLocale::English},
    {0x0A, QLocale::Spanish},    {0x0B, QLocale::Finnish},     {0x0C, QLocale::French},
    {0x0D, QLocale::Hebrew},     {0x0E, QLocale::Hungarian},   {0x0F, QLocale::Icelandic},
    {0x10, QLocale::Italian},    {0x11, QLocale::Japanese},    {0x12, QLocale::Korean},
    {0x13, QLocale::Dutch},      {0x14, QLocale::NorwegianBokmal}, {0x15, QLocale::Polish},
    {0x16, QLocale::Portuguese}, {0x17, QLocale::Romansh},     {0x18, QLocale::Romanian},
    {0x19, QLocale::Russian},    {0x1A, QLocale::Croatian},    {0x1B, QLocale::Slovak},
    {0x1C, QLocale::Albanian},   {0x1D, QLocale::Swedish},     {0x1E, QLocale::Thai},
    {0x1F, QLocale::Turkish},    {0x20, QLocale::Urdu},        {0x21, QLocale::Indonesian},
    {0x22, QLocale::Ukrainian},  {0x23, QLocale::Belarusian},  {0x24, QLocale::Slovenian},
    {0x25, QLocale::Estonian},   {0x26, QLocale::Latvian},     {0x27, QLocale::Lithuanian},
    {0x29, QLocale::Persian},    {0x2A, QLocale::Vietnamese},  {0x2B, QLocale::Armenian},
    {0x2C, QLocale::Azerbaijani}, {0x2D, QLocale::Basque},     {0x2F, QLocale::Macedonian},
    {0x32, QLocale::Tswana},     {0x34, QLocale::Xhosa},       {0x35, QLocale::Zulu},
    {0x36, QLocale::Afrikaans},  {0x37, QLocale::Georgian},    {0x38, QLocale::Faroese},
    {0x39, QLocale::Hindi},      {0x3A, QLocale::Maltese},     {0x3C, QLocale::Irish},
    {0x3E, QLocale::Malay},      {0x3F, QLocale::Kazakh},      {0x40, QLocale::Kyrgyz},
    {0x41, QLocale::Swahili},    {0x42, QLocale::Turkmen},     {0x43, QLocale::Uzbek},
    {0x44, QLocale::Tatar},      {0x45, QLocale::Bengali},     {0x46, QLocale::Punjabi},
    {0x47, QLocale::Gujarati},   {0x48, QLocale::Oriya},       {0x49, QLocale::Tamil},
    {0x4A, QLocale::Telugu},     {0x4B, QLocale::Kannada},     {0x4C, QLocale::Malayalam},
    {0x4D, QLocale::Assamese},   {0x4E, QLocale::Marathi},     {0x50, QLocale::Mongolian},
    {0x51, QLocale::Tibetan},    {0x52, QLocale::Welsh},       {0x53, QLocale::Khmer},
    {0x54, QLocale::Lao},        {0x56, QLocale::Galician},    {0x57, QLocale::Konkani},
    {0x5A, QLocale::Syriac},     {0x5B, QLocale::Sinhala},     {0x5E, QLocale::Amharic},
    {0x61, QLocale::Nepali},     {0x62, QLocale::WesternFrisian}, {0x63, QLocale::Pashto},
    {0x68, QLocale::Hausa},      {0x6A, QLocale::Yoruba},      {0x6C, QLocale::NorthernSotho},
    {0x6D, QLocale::Bashkir},    {0x6E, QLocale::Luxembourgish}, {0x70, QLocale::Igbo},
    {0x73, QLocale::Tigrinya},   {0x7E, QLocale::Breton},      {0x83, QLocale::Corsican},
    {0x87, QLocale::Kinyarwanda}, {0x88, QLocale::Wolof},      {0x92, QLocale::CentralKurdish},
};
#endif

} // namespace

QString englishLanguageName(quint16 languageId)
{
#ifdef Q_OS_WIN
    wchar_t name[128] = {};
    const int written = GetLocaleInfoW(MAKELCID(languageId, SORT_DEFAULT), LOCALE_SENGLISHLANGUAGENAME, name, 128);
    // GetLocaleInfoW counts the terminating zero and returns 0 on failure. "English" gives 8, of
    // which 7 characters are kept; a result of 1 would be an empty name.
    return written > 1 ? QString::fromWCharArray(name, written - 1).trimmed() : QString();
#else
    // The upper six bits hold the sublanguage and are dropped: 0x0409 and 0x0809 both become 0x09,
    // English.
    const quint16 primary = languageId & 0x3FF;
    for (const PrimaryLanguage& entry : kPrimaryLanguages) {
        if (entry.id == primary)
            return QLocale::languageToString(entry.language);
    }
    return QString();
#endif
}

QString languageDisplayName(quint16 languageId)
{
#ifdef Q_OS_WIN
    wchar_t name[128] = {};
    const DWORD written = VerLanguageNameW(languageId, name, 128);
    // Unlike GetLocaleInfoW, VerLanguageNameW leaves the terminating zero out of its count, so
    // nothing is subtracted here.
    return written > 0 ? QString::fromWCharArray(name, int(written)).trimmed() : QString();
#else
    char localeName[ULOC_FULLNAME_CAPACITY] = {};
    // ICU functions return without doing anything when the status passed in already holds a
    // failure, so it must start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getLocaleForLCID(languageId, localeName, sizeof(localeName), &status);
    // Fetched before the ICU result is checked because it is both the fallback and the first half
    // of the full name.
    const QString language = englishLanguageName(languageId);
    if (U_FAILURE(status) || length <= 0 || language.isEmpty())
        return language;
    const QLocale locale(QString::fromLatin1(localeName, length));
    if (locale.territory() == QLocale::AnyTerritory)
        return language;
    // For 0x0809 ICU gives en_GB, so the text is "English (United Kingdom)". The language part
    // comes from the table and not from the locale, which keeps it the same as
    // englishLanguageName's.
    return QStringLiteral("%1 (%2)").arg(language, QLocale::territoryToString(locale.territory()));
#endif
}
