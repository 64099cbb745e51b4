#pragma once

#include "core/Side.h"

#include <QString>

// The system's words for an error number ("Permission denied"), for a message naming why a call
// failed; read `errno` right after the call.
QString systemErrorText(int error);

// "Cannot open left file: …", naming the side, the path and the system's reason.
QString sideReadFailure(Side side, const QString& path, const QString& reason);
// "Cannot read left file: …": the file opened, but a read part-way through failed.
QString sidePartReadFailure(Side side, const QString& path, const QString& reason);
