#pragma once

#include <QString>
#include <QStringView>

// One rule for every view of system state (environment, startup commands, registry values) on
// what is a secret and how it is shown: hidden, though compared as it is. Names are judged by
// the words they hold, in any case and with any separator (DB_PASS, MYSQL_PWD, GITHUB_AUTH,
// api_password); a value shows its URLs' passwords hidden ("https://u:pw@host"); a command line
// hides the value after an option or a header that carries one.

// What is shown in place of a secret.
QString hiddenSecret();

// Whether a name (of a variable, an option, a registry value) says its value is a secret: it
// holds PASS, PWD, SECRET, TOKEN, KEY, AUTH or CREDENTIAL. The shell's own PWD and OLDPWD (the
// working folder) are no secret.
bool isSecretName(QStringView name);

// `text` with the password of every URL's user info hidden, up to the last "@" before the host;
// the user name and host stay.
QString withUrlPasswordsHidden(const QString& text);

// A value as shown under its name: hidden whole when the name says it is a secret, else with its
// URLs' passwords hidden. An empty value stays empty.
QString shownValueOf(QStringView name, const QString& value);

// A command line as shown: the value of "NAME=value" and "--name=value" words and of a separate
// value after an option whose name says it is a secret, after -p, --pass and --password, a
// password written with its option (-pSECRET), the password of a "user:password" value of -u and
// --user, the credentials after an "Authorization:" header's scheme and after "Bearer", and URL
// passwords, each hidden. Words are split as a shell splits them: a quoted value is hidden whole,
// and a quoted word holding spaces is read as a command line of its own.
QString shownCommandLine(const QString& command);
