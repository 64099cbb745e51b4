#include "core/AppVersion.h"

namespace {
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionPatch = 0;
}

QString appVersionString()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch);
}

QString appBuildStamp()
{
    // The compiler pads a one-digit day with a blank; one blank between the parts is wanted.
    return QStringLiteral(__DATE__ " " __TIME__).simplified();
}
