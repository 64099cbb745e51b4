#pragma once

#include <QString>

// Hands the reason of a failure to a caller that asked for it: `error` may be null.
inline void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
