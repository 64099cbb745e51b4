#pragma once

#include <QString>

// An append-only text file that records start-up and drag-and-drop routing, so that a user can
// send it when dropping files does not work. Safe to call from any thread.

// The log folder, created on every call.
QString diagnosticLogDir();
QString diagnosticLogFilePath();

void appendDiagnosticLog(const QString& category, const QString& message);
void logDiagnosticSessionStart(const QString& extra);
