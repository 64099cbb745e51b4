#pragma once

#include <QString>

// The system's words for an error number ("Permission denied"), for a message naming why a call
// failed; read `errno` right after the call.
QString systemErrorText(int error);
