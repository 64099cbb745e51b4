#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// git runs programs that configuration names: a filter's clean, smudge or process command when
// it reads or writes a working file, a text converter or an external diff driver when it shows a
// diff, a file-system monitor, hooks when it writes the index, a transport (ssh, a command of
// the remote's) when it fetches an object a partial clone lacks. A repository's own
// configuration is written by whoever made the repository, so looking at it must run none of
// them. What is switched off here is switched off for every git command the compare runs; git
// then reads every working file as its raw bytes.

// git's own options, given before the command, that switch off what needs no knowledge of the
// configuration: the pager, the file-system monitor and hooks.
QStringList gitFixedGuardOptions();

// The command that lists the configuration as git reads it for the folder it runs in, all
// scopes and included files, each entry "key\nvalue" or a lone "key" ended by a NUL.
QStringList gitConfigListArguments();

// git's options that empty every filter and diff driver command the listing names, and make no
// filter required (a required filter without a command would fail every read). Each goes as
// --config-env: a "-c" option splits at the first '=', which a driver's name may hold, and a
// name keeps its bytes (core/FileSystemName.h).
QStringList gitDriverGuardOptions(const QByteArray& configList);

// The environment git runs in: ours without what points git at another repository, index or
// object store or adds settings (GIT_DIR, GIT_INDEX_FILE, GIT_CONFIG_PARAMETERS...), with no
// transport allowed (a lazy fetch fails instead of running whatever the remote names), no
// prompt, and the values the driver options refer to.
QProcessEnvironment gitGuardEnvironment();
