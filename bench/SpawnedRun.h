#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

// Runs `program` (looked up on PATH) with its output thrown away and waits for it; false when it
// could not start or did not exit by itself. Started without fork: a forked bench would have
// every page it writes afterwards copied on its first write, which its next timed run would pay
// for, and the copy of its page tables would count in the program's own time. The tools never
// fork between two compares.
inline bool runQuietly(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // A program that cannot be run at all exits with 127 from the spawned child.
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

// Runs `program` as runQuietly does, under /usr/bin/time, and gives its peak resident size in
// KiB, as "time -v" shows it ("Maximum resident set size"); -1 when it cannot. The system's own
// figure for a program started from this one would not do: a program starts with this one's
// pages, which it shares until it runs its own, and its peak counts them.
inline qint64 peakResidentOfRun(const QString& program, const QStringList& arguments)
{
    QTemporaryFile report;
    if (!report.open()
        || !runQuietly(QStringLiteral("/usr/bin/time"),
                       QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report.fileName(), program}
                           + arguments))
        return -1;
    bool ok = false;
    const qint64 kib = report.readAll().trimmed().toLongLong(&ok);
    return ok ? kib : -1;
}
