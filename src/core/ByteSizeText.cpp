#include "core/ByteSizeText.h"

#include <QLocale>

namespace {

constexpr qint64 kKiB = 1024;

// A count scaled to the largest unit it reaches, up to the form's largest.
struct ScaledForm
{
    const char* byteSuffix;
    int largestUnit; // 1 = KB, 2 = MB, 3 = GB, 4 = TB
    int kbDecimals;
    int decimals;
};

QString scaled(qint64 bytes, const ScaledForm& form)
{
    if (bytes < kKiB)
        return QString::number(bytes) + QLatin1String(form.byteSuffix);
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= kKiB && unit < form.largestUnit) {
        value /= kKiB;
        ++unit;
    }
    // QString::number formats in the C locale, so the point never becomes a comma.
    return QString::number(value, 'f', unit == 1 ? form.kbDecimals : form.decimals) + QLatin1Char(' ')
           + QLatin1String(kUnits[unit - 1]);
}

} // namespace

QString formatByteSize(qint64 bytes, ByteSizeForm form)
{
    switch (form) {
    case ByteSizeForm::Bare:
        return scaled(bytes, {"", 4, 2, 2});
    case ByteSizeForm::FileList:
        return scaled(bytes, {" B", 2, 1, 2});
    case ByteSizeForm::DiskUsage:
        return scaled(bytes, {" B", 3, 1, 2});
    case ByteSizeForm::TwoDecimals:
        return scaled(bytes, {" B", 3, 2, 2});
    case ByteSizeForm::RoundedUpKB:
        return QStringLiteral("%1 KB").arg(QLocale().toString((bytes + kKiB - 1) / kKiB));
    }
    return QString();
}

QString fileSizeText(qint64 bytes)
{
    return QLocale().toString(bytes);
}
