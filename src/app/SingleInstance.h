#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// The single-instance channel: a second start of the same user hands its whole command line to
// the running instance over a local socket and ends. The message is each argument's UTF-8 bytes
// (a path's bytes that are not UTF-8 included) followed by one zero byte, then one end mark (a byte
// that UTF-8 never holds); the running
// instance answers with one byte as soon as it has the whole message, whatever it is doing.
inline constexpr char kInstanceMessageEnd = '\xff';
inline constexpr char kInstanceStartTaken = '\x06';
// A start that asks for a report waits, after that answer, for the report's outcome: one of these
// bytes, then the message's UTF-8 bytes (empty for a report written) and the end mark. The
// instance may instead hand the start back (it began to quit before opening it): the start then
// opens a window of its own.
inline constexpr char kReportWritten = '\x01';
inline constexpr char kReportNotWritten = '\x02';
inline constexpr char kInstanceStartHandedBack = '\x03';

// How long a start waits for a running instance's first answer. A window that has not answered
// by then is stopped or hung: the start goes on as if it were alone.
inline constexpr int kInstanceAnswerWaitMs = 4000;

// What became of a start offered to the running instance.
enum class Handover {
    Taken,       // the running instance took it: this start ends
    NoInstance,  // none runs (or it is quitting, or of another account): this start goes on
    NotAnswering // one runs but did not answer in time: this start goes on as if alone
};

// "Sorrelquintair-SingleInstance-" and the decimal hash of the account name, as the operating
// system reports it. On Unix the socket lies in a folder that belongs to the user and that no
// other account may enter: the runtime folder when it is such a folder, else "Sorrelquintair" in
// the user's cache folder (made, or made owner-only, as needed). Never in a shared folder, where
// another account could take the name; empty when no such folder can be had (no channel then).
QString singleInstanceServerName();

QByteArray instanceMessage(const QStringList& arguments);
QStringList splitInstanceMessage(const QByteArray& bytes);

// The running instance has another working folder: the path arguments of a second start (the
// positional ones and the values of --report, --as-left and --as-right) are made absolute against
// this start's folder before they are sent. Element 0, the program, stays as it is.
QStringList absolutePathArguments(const QStringList& arguments, const QString& workingFolder);
// A start of ours sends only absolute paths: a relative one came from something else, and taken
// against the running window's own folder it would name a file no one meant. The first such path
// argument of a message; empty when there is none.
QString relativePathArgument(const QStringList& arguments);

// What the running instance said of the report a handed-over start asked for.
struct ReportOutcome
{
    // Untold: the instance hung up without saying (it ended, or it is of a build that does not).
    enum class Kind { Written, NotWritten, Untold };
    Kind kind = Kind::Untold;
    QString message;
};

// Hands the whole command line to an instance already running for this user. Taken only when one
// answered that it took it, so this start should end at once; a server of another account is told
// nothing, and an instance that is quitting (or drops the message) hangs up: this start then opens
// its own window. Waits `answerWaitMs` at most for an instance that says nothing at all.
// With `report` given (the command line asks for a report), a start that was taken then waits,
// as long as it takes, for the report's outcome; one handed back is NoInstance.
Handover forwardToRunningInstance(const QStringList& arguments, ReportOutcome* report = nullptr);
// The same on a given channel name.
Handover forwardToInstanceAt(const QString& name, const QStringList& arguments,
                             int answerWaitMs = kInstanceAnswerWaitMs, ReportOutcome* report = nullptr);

// Starts made at the same moment (a file manager opening several items at once) would each find
// no instance and each open a window, the later taking the channel's name from the earlier. A start
// that found none takes this lock, beside the channel, before it asks once more and, if still no
// one answers, opens its window; it keeps the lock until that window listens, so the next start in
// line finds it. Null when there is no channel, or the lock could not be had in time (a start that
// hangs while holding it): the start then goes on as it would alone.
std::unique_ptr<QLockFile> lockInstanceChannel();
std::unique_ptr<QLockFile> lockInstanceChannelAt(const QString& name);
