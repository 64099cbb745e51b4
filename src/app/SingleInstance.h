#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The single-instance channel: a second start of the same user hands its whole command line to
// the running instance over a local socket and ends. The message is each argument's UTF-8 bytes
// followed by one zero byte, with no header and no reply.

// "Sorrelquintair-SingleInstance-" and the decimal hash of the account name, as the operating
// system reports it; on Unix the socket lies in the user's own runtime folder, so the name is that
// folder's path joined with it.
QString singleInstanceServerName();

QByteArray instanceMessage(const QStringList& arguments);
QStringList splitInstanceMessage(const QByteArray& bytes);

// The running instance has another working folder: the path arguments of a second start (the
// positional ones and the values of --report, --as-left and --as-right) are made absolute against
// this start's folder before they are sent. Element 0, the program, stays as it is.
QStringList absolutePathArguments(const QStringList& arguments, const QString& workingFolder);

// Hands the whole command line to an instance already running for this user. Returns true when
// one took it, so this start should end at once.
bool forwardToRunningInstance(const QStringList& arguments);
