#include "imagediff/ImageDiffSummary.h"

#include "core/Translate.h"

#include <QLocale>

namespace {

// A share too small for two decimals still tells that something differs.
QString shareText(qint64 part, qint64 whole)
{
    if (part == 0 || whole <= 0)
        return QLocale().toString(0.0, 'f', 2);
    const double percent = 100.0 * double(part) / double(whole);
    if (percent < 0.01)
        return QStringLiteral("<") + QLocale().toString(0.01, 'f', 2);
    if (part < whole && percent > 99.99)
        return QStringLiteral(">") + QLocale().toString(99.99, 'f', 2);
    return QLocale().toString(percent, 'f', 2);
}

} // namespace

QString imageDiffSummary(const ImageDiff& diff, QSize leftSize, QSize rightSize, int tolerance)
{
    QString text = trText("%1 of %2 pixels differ (%3%), tolerance %4")
                       .arg(QLocale().toString(diff.differingPixels), QLocale().toString(diff.imagePixels),
                            shareText(diff.differingPixels, diff.imagePixels))
                       .arg(tolerance);
    if (leftSize != rightSize) {
        text = trText("Different sizes: %1x%2 vs %3x%4; %5")
                   .arg(leftSize.width())
                   .arg(leftSize.height())
                   .arg(rightSize.width())
                   .arg(rightSize.height())
                   .arg(text);
    }
    if (diff.bitsPerChannel > 8)
        text += trText(", compared at %1 bits a channel (the tolerance in 8-bit steps)").arg(diff.bitsPerChannel);
    if (!diff.changedArea.isNull()) {
        const QRect& area = diff.changedArea;
        text += trText("; changes within %1x%2 at %3,%4")
                    .arg(area.width())
                    .arg(area.height())
                    .arg(area.left())
                    .arg(area.top());
    }
    return text;
}
