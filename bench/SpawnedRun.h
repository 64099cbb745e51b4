#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

// Runs `program` (looked up on PATH) with its output thrown away and waits for it; false when it
// could not start or did not exit by itself. Started without fork: a forked bench would have
// every page it writes afterwards copied on its first write, which its next timed run would pay
// for, and the copy of its page tables would count in the program's own time. The tools never
// fork between two compares. `peakKiB`, when given, receives the program's peak resident size, as
// "time -v" shows it.
inline bool runQuietly(const QString& program, const QStringList& arguments, qint64* peakKiB = nullptr)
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
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return false;
    }
    if (peakKiB)
        *peakKiB = usage.ru_maxrss;
    // A program that cannot be run at all exits with 127 from the spawned child.
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}
