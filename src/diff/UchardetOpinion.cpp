#include "diff/UchardetOpinion.h"

#include <uchardet/uchardet.h>

#include <memory>

namespace {

struct DeleteDetector {
    void operator()(uchardet* detector) const { uchardet_delete(detector); }
};

struct KnownCharset {
    const char* name;
    CharsetFamily family;
    bool decisive;
};

// The charsets uchardet 0.0.7 names that the choosers' encodings read as, or nearly as, their own.
// ISO-8859-16 is Romanian's own code page; written in the two Central European ones, Romanian
// reads alike in both. The Baltic and Latin-3 pages it names for some Croatian, Slovene and Polish texts;
// VISCII and the Nordic page it names for a few Western ones are left to ICU.
constexpr KnownCharset kKnownCharsets[] = {
    {"ISO-8859-1", CharsetFamily::Western, true},
    {"WINDOWS-1252", CharsetFamily::Western, true},
    {"ISO-8859-15", CharsetFamily::Western, true},
    {"ISO-8859-2", CharsetFamily::CentralEuropean, true},
    {"WINDOWS-1250", CharsetFamily::CentralEuropean, true},
    {"IBM852", CharsetFamily::CentralEuropean, false},
    {"MAC-CENTRALEUROPE", CharsetFamily::CentralEuropean, false},
    {"ISO-8859-16", CharsetFamily::CentralEuropean, true},
    {"ISO-8859-13", CharsetFamily::CentralEuropean, false},
    {"ISO-8859-4", CharsetFamily::CentralEuropean, false},
    {"ISO-8859-3", CharsetFamily::CentralEuropean, false},
    {"KOI8-R", CharsetFamily::Cyrillic, true},
    {"WINDOWS-1251", CharsetFamily::Cyrillic, true},
    {"ISO-8859-5", CharsetFamily::Cyrillic, true},
    {"IBM866", CharsetFamily::Cyrillic, false},
    {"IBM855", CharsetFamily::Cyrillic, false},
    {"MAC-CYRILLIC", CharsetFamily::Cyrillic, false},
    {"GB18030", CharsetFamily::EastAsian, true},
    {"BIG5", CharsetFamily::EastAsian, true},
    {"SHIFT_JIS", CharsetFamily::EastAsian, true},
    {"EUC-JP", CharsetFamily::EastAsian, true},
    {"EUC-KR", CharsetFamily::EastAsian, true},
    {"UHC", CharsetFamily::EastAsian, true},
    {"EUC-TW", CharsetFamily::EastAsian, false},
};

} // namespace

UchardetOpinion uchardetOpinionOf(QByteArrayView sample)
{
    UchardetOpinion opinion;
    const std::unique_ptr<uchardet, DeleteDetector> detector(uchardet_new());
    if (!detector || sample.isEmpty())
        return opinion;
    if (uchardet_handle_data(detector.get(), sample.data(), std::size_t(sample.size())) != 0)
        return opinion;
    uchardet_data_end(detector.get());
    const char* const charset = uchardet_get_charset(detector.get());
    if (!charset)
        return opinion;
    opinion.charset = QByteArray(charset).toUpper();
    for (const KnownCharset& known : kKnownCharsets) {
        if (opinion.charset == known.name) {
            opinion.family = known.family;
            opinion.decisive = known.decisive;
        }
    }
    return opinion;
}
