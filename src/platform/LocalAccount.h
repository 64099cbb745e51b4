#pragma once

#include <QString>
#include <QtGlobal>

// Who runs this process, as the operating system reports it, and whether the other end of a
// local socket is the same account. The single-instance channel relies on both: environment
// variables such as USERNAME are often unset and can be set to anything.

// The account's login name; its numeric id where the system knows no name for it.
QString currentAccountName();

// Whether the peer of a connected local (Unix domain) socket runs as this process's account.
// False when the system cannot tell, so an unknown peer is never trusted.
bool localPeerIsCurrentAccount(qintptr socketDescriptor);
