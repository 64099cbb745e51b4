#pragma once

#include <QStringList>

// Hands the whole command line to an instance already running for this user. Returns true when
// one took it, so this start should end at once.
bool forwardToRunningInstance(const QStringList& arguments);
