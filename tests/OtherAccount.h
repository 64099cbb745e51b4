#pragma once

// Runs a piece of a test as an account without root's rights. Root reads and writes every file
// whatever its permissions, so a check of a refused read or write proves nothing when the suite
// runs as root (as CI does); such a check runs here, in a child process that drops to the account
// "nobody" when this process is root and keeps this process's account otherwise.
//
// The child works in a folder of its own under /tmp, which every account may pass through: the
// test's own temporary folder may lie in a home that only its owner may enter.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <functional>

#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

class OtherAccount
{
public:
    // The account "nobody" of Debian and most other systems.
    static constexpr uid_t kNobody = 65534;

    OtherAccount()
    {
        QByteArray pattern("/tmp/ombre-account-XXXXXX");
        if (!mkdtemp(pattern.data()))
            return;
        m_folder = QFile::decodeName(pattern);
        // The child owns its folder, so that it can make and lock its fixtures there.
        if (geteuid() == 0 && chown(pattern.constData(), kNobody, kNobody) != 0)
            m_folder.clear();
    }
    ~OtherAccount()
    {
        if (m_folder.isEmpty())
            return;
        // What the child locked, the parent (root, or the same account) opens again to remove it.
        const std::function<void(const QString&)> unlock = [&unlock](const QString& path) {
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            for (const QString& name : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
                unlock(path + QLatin1Char('/') + name);
        };
        unlock(m_folder);
        QDir(m_folder).removeRecursively();
    }
    OtherAccount(const OtherAccount&) = delete;
    OtherAccount& operator=(const OtherAccount&) = delete;

    bool isValid() const { return !m_folder.isEmpty(); }
    // Where the child works; every account may reach it.
    QString folder() const { return m_folder; }
    // Whether the child runs as an account other than this process's.
    static bool switchesAccount() { return geteuid() == 0; }

    // Runs `work` in the child and returns what it returned; a text starting with "<" when the
    // child could not switch account or ended without an answer. The work runs in a copy of this
    // process: it must not use QTest's checks, which would report into the copy, and it hands
    // back what the test then compares.
    QString run(const std::function<QString()>& work) const
    {
        int channel[2];
        if (m_folder.isEmpty() || pipe(channel) != 0)
            return QStringLiteral("<no folder or pipe>");
        const pid_t child = fork();
        if (child < 0) {
            close(channel[0]);
            close(channel[1]);
            return QStringLiteral("<fork failed>");
        }
        if (child == 0) {
            close(channel[0]);
            QByteArray answer("<could not become nobody>");
            if (!switchesAccount()
                || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0))
                answer = work().toUtf8();
            for (qsizetype done = 0; done < answer.size();) {
                const ssize_t written = write(channel[1], answer.constData() + done, size_t(answer.size() - done));
                if (written <= 0)
                    break;
                done += written;
            }
            // No destructor of the copied process may run: they belong to the test.
            _exit(0);
        }
        close(channel[1]);
        QByteArray answer;
        char buffer[4096];
        for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            answer.append(buffer, got);
        }
        close(channel[0]);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return QStringLiteral("<the child ended abnormally>");
        return QString::fromUtf8(answer);
    }

private:
    QString m_folder;
};
