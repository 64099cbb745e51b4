#include "app/SingleInstance.h"

// The single-instance channel is not built yet: every start runs on its own.
bool forwardToRunningInstance(const QStringList&)
{
    return false;
}
