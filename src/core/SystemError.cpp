/*
 * Words file failures for the user, with the system's reason in brackets.
 */
#include "core/SystemError.h"

#include "core/Translate.h"

#include <cstring>

QString systemErrorText(int error)
{
    // strerror's buffer may be reused by a later call, so the text is copied at once.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString sideReadFailure(Side side, const QString& path, const QString& reason)
{
    // Whole sentences per side leave translators free word order.
    return side == Side::Left ? trText("Cannot open left file: %1 (%2)").arg(path, reason)
                              : trText("Cannot open right file: %1 (%2)").arg(path, reason);
}

QString sidePartReadFailure(Side side, const QString& path, const QString& reason)
{
    return side == Side::Left ? trText("Cannot read left file: %1 (%2)").arg(path, reason)
                              : trText("Cannot read right file: %1 (%2)").arg(path, reason);
}
