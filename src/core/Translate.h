#pragma once

#include <QCoreApplication>
#include <QString>

// Every user-visible text goes through the one translation context "Ombrelayne", whichever class
// shows it; QObject::tr would use the class name instead.
inline QString trText(const char* sourceText, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("Ombrelayne", sourceText, disambiguation, n);
}
