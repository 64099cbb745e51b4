#pragma once

#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace loopback {

// Runs a program to its end; its standard output, or a null array when it failed.
inline QByteArray run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput() + QByteArray("\n");
}

inline bool makeExecutable(const QString& path, const QByteArray& script)
{
    return writeFileContent(path, script)
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A throwaway sshd on a free loopback port, with its own host key and a user key of its own.
// Logins land in `home` instead of the account's real home folder (a forced command changes
// there first), so relative remote folders are the test's own. ssh reads the account's ~/.ssh,
// not HOME: `ssh` and `scp` wrappers first on PATH add a throwaway configuration to the real
// programs, chosen by OMBRE_TEST_SSH_CONFIG.
class LoopbackSshd
{
public:
    // Empty when it runs; else why it cannot.
    QString start()
    {
        if (!folder.isValid())
            return "no temporary folder";
        const QString sshd = "/usr/sbin/sshd";
        const QString sftpServer = "/usr/lib/openssh/sftp-server";
        if (!QFileInfo(sshd).isExecutable() || !QFileInfo(sftpServer).isExecutable())
            return "sshd is not installed";
        if (!QDir().mkpath("/run/sshd"))
            return "sshd needs /run/sshd, which cannot be made here";
        const passwd* account = getpwuid(getuid());
        if (!account)
            return "no account name";
        user = QString::fromLocal8Bit(account->pw_name);
        home = path("home");
        QDir().mkpath(home);
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return "no free loopback port";
        port = probe.serverPort();
        probe.close();

        for (const char* key : {"host_key", "user_key"}) {
            if (run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", "throwaway", "-f", path(key)}).isNull())
                return "ssh-keygen failed";
        }
        const QByteArray userKey = readTestFile(path("user_key.pub")).trimmed();
        const QByteArray hostKey = readTestFile(path("host_key.pub")).trimmed();
        // The remote command's environment is the file remote_env's doing (see putFirstOnRemotePath).
        writeFileContent(path("remote_env"), QByteArray());
        const QByteArray forced =
            QString("command=\"cd '%1' && . '%2' && exec /bin/sh -c \\\"$SSH_ORIGINAL_COMMAND\\\"\" ")
                .arg(home, path("remote_env"))
                .toUtf8();
        writeFileContent(path("authorized_keys"), forced + userKey + "\n");
        writeFileContent(path("sshd_config"), QString("ListenAddress 127.0.0.1\nPort %1\nHostKey %2\nPidFile %3\n"
                                                      "AuthorizedKeysFile %4\nPubkeyAuthentication yes\n"
                                                      "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                                      "PermitRootLogin prohibit-password\nUsePAM no\nStrictModes no\n"
                                                      "Subsystem sftp %5 -d %6\n")
                                                  .arg(port)
                                                  .arg(path("host_key"), path("sshd.pid"), path("authorized_keys"),
                                                       sftpServer, home)
                                                  .toUtf8());
        const QByteArray hostLine = QString("[127.0.0.1]:%1 ").arg(port).toUtf8() + hostKey.left(hostKey.lastIndexOf(' '));
        writeFileContent(path("known_hosts"), hostLine + "\n");
        writeFileContent(path("no_known_hosts"), QByteArray());
        for (const char* name : {"known_hosts", "no_known_hosts"}) {
            writeFileContent(path(QString("config-%1").arg(name)),
                             QString("Host *\n  IdentityFile %1\n  IdentitiesOnly yes\n  UserKnownHostsFile %2\n"
                                     "  GlobalKnownHostsFile /dev/null\n  ConnectTimeout 10\n")
                                 .arg(path("user_key"), path(name))
                                 .toUtf8());
        }
        const QString bin = path("bin");
        QDir().mkpath(bin);
        for (const char* program : {"ssh", "scp"}) {
            if (!makeExecutable(bin + '/' + program,
                                QString("#!/bin/sh\nexec /usr/bin/%1 -F \"$OMBRE_TEST_SSH_CONFIG\" \"$@\"\n")
                                    .arg(program)
                                    .toUtf8()))
                return "cannot write the ssh wrappers";
        }
        qputenv("PATH", (bin + ':').toLocal8Bit() + qgetenv("PATH"));
        trustHostKey(true);

        daemon.setProcessChannelMode(QProcess::MergedChannels);
        daemon.start(sshd, {"-D", "-e", "-f", path("sshd_config")});
        if (!daemon.waitForStarted(10000))
            return "sshd did not start";
        QElapsedTimer waited;
        waited.start();
        while (!canLogIn()) {
            if (daemon.state() != QProcess::Running || waited.hasExpired(20000))
                return "sshd did not accept a login: " + QString::fromLocal8Bit(daemon.readAll());
            QTest::qWait(100);
        }
        return QString();
    }

    ~LoopbackSshd()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished(10000);
        }
    }

    void trustHostKey(bool trusted)
    {
        qputenv("OMBRE_TEST_SSH_CONFIG",
                path(trusted ? "config-known_hosts" : "config-no_known_hosts").toLocal8Bit());
    }

    // The user's ssh config names `knownHosts` as its known hosts (written anew) and adds
    // `settings` (lines such as "StrictHostKeyChecking no"); trustHostKey() goes back.
    void useUserConfig(const QByteArray& knownHosts, const QString& settings)
    {
        writeFileContent(path("custom_known_hosts"), knownHosts);
        writeFileContent(path("config-custom"),
                         QString("Host *\n  IdentityFile %1\n  IdentitiesOnly yes\n  UserKnownHostsFile %2\n"
                                 "  GlobalKnownHostsFile /dev/null\n  ConnectTimeout 10\n%3\n")
                             .arg(path("user_key"), path("custom_known_hosts"), settings)
                             .toUtf8());
        qputenv("OMBRE_TEST_SSH_CONFIG", path("config-custom").toLocal8Bit());
    }

    // The remote commands find the programs of `folder` before the system's; an empty folder puts
    // the search path back.
    void putFirstOnRemotePath(const QString& folder)
    {
        writeFileContent(path("remote_env"),
                         folder.isEmpty() ? QByteArray() : "PATH='" + QFile::encodeName(folder) + "':$PATH; export PATH\n");
    }

    // The known-hosts line of this server with its own key, or with another one (a changed key).
    QByteArray knownHostsLine(bool ownKey)
    {
        const QString name = ownKey ? "host_key" : "other_host_key";
        if (!QFileInfo::exists(path(name + ".pub")))
            run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", "throwaway", "-f", path(name)});
        const QByteArray key = readTestFile(path(name + ".pub")).trimmed();
        return QString("[127.0.0.1]:%1 ").arg(port).toUtf8() + key.left(key.lastIndexOf(' ')) + "\n";
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QString user;
    QString home;
    int port = 0;

private:
    bool canLogIn()
    {
        QProcess probe;
        probe.setStandardInputFile(QProcess::nullDevice());
        probe.start("ssh", {"-o", "BatchMode=yes", "-p", QString::number(port), user + "@127.0.0.1", "true"});
        return probe.waitForFinished(20000) && probe.exitCode() == 0;
    }

    QTemporaryDir folder;
    QProcess daemon;
};

} // namespace loopback

using loopback::LoopbackSshd;
