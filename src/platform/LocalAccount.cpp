/*
 * Names the account behind the process and compares it with a socket peer's, using the effective
 * user id on Unix systems.
 */
#include "platform/LocalAccount.h"

#if !defined(Q_OS_WIN)
#include <pwd.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

QString currentAccountName()
{
#if defined(Q_OS_WIN)
    return qEnvironmentVariable("USERNAME");
#else
    const uid_t uid = geteuid();
    // getpwuid returns storage that a later call may overwrite, so the name is copied out at once.
    if (const passwd* entry = getpwuid(uid); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
#endif
}

bool localPeerIsCurrentAccount(qintptr socketDescriptor)
{
#if defined(Q_OS_WIN)
    // The named pipe is created for the current user only, so no other account can connect.
    Q_UNUSED(socketDescriptor);
    return true;
#elif defined(SO_PEERCRED)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // A shorter length would mean the structure was only partly filled.
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return false;
    return credentials.uid == geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    // The result is tested first: the initial uid 0 is also root's.
    return getpeereid(int(socketDescriptor), &uid, &gid) == 0 && uid == geteuid();
#endif
}
