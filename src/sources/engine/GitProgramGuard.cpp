#include "sources/engine/GitProgramGuard.h"

#include "core/FileSystemName.h"

#include <QSet>

namespace {

// The values the driver options name; both are set by gitGuardEnvironment.
const QByteArray kNoCommandVariable = "OMBRELAYNE_GIT_NO_COMMAND";
const QByteArray kFalseVariable = "OMBRELAYNE_GIT_FALSE";

struct DriverKey
{
    const char* variable;
    const QByteArray& value;
};

// The commands each kind of driver can name, and what each key becomes. A diff driver's
// commands run only for a patch, which the compare never asks for; they are emptied all the
// same, so no later command can reach them.
QList<DriverKey> driverKeys(const QByteArray& section)
{
    if (section == "filter")
        return {{"clean", kNoCommandVariable},
                {"smudge", kNoCommandVariable},
                {"process", kNoCommandVariable},
                {"required", kFalseVariable}};
    if (section == "diff")
        return {{"textconv", kNoCommandVariable}, {"command", kNoCommandVariable}};
    return {};
}

} // namespace

QStringList gitFixedGuardOptions()
{
    return {QStringLiteral("--no-pager"), QStringLiteral("-c"), QStringLiteral("core.fsmonitor=false"),
            QStringLiteral("-c"), QStringLiteral("core.hooksPath=/dev/null")};
}

QStringList gitConfigListArguments()
{
    return {QStringLiteral("config"), QStringLiteral("--null"), QStringLiteral("--includes"), QStringLiteral("--list")};
}

QStringList gitDriverGuardOptions(const QByteArray& configList)
{
    QStringList options;
    QSet<QByteArray> drivers;
    for (const QByteArray& entry : configList.split('\0')) {
        // A key holds no line end; the value after it may.
        const qsizetype keyEnd = entry.indexOf('\n');
        const QByteArray key = keyEnd < 0 ? entry : entry.left(keyEnd);
        // section.driver.variable: git gives the section in lower case and the driver's name,
        // which may hold dots, as written.
        const qsizetype firstDot = key.indexOf('.');
        const qsizetype lastDot = key.lastIndexOf('.');
        if (firstDot < 0 || lastDot == firstDot)
            continue;
        const QByteArray driver = key.left(lastDot);
        if (driverKeys(key.left(firstDot)).isEmpty() || drivers.contains(driver))
            continue;
        drivers.insert(driver);
        for (const DriverKey& driverKey : driverKeys(key.left(firstDot))) {
            // git splits at the last '=', after the key, which ends in a plain variable name.
            options << fileSystemString(QByteArray("--config-env=") + driver + '.' + driverKey.variable + '='
                                        + driverKey.value);
        }
    }
    return options;
}

namespace {

// What tells git which repository, index, objects or settings to use instead of those of the
// folder it runs in. git sets several for the programs its hooks start, and a user may have any
// of them set: the compare is of the folder the user chose, as it stands.
bool redirectsRepository(const QString& name)
{
    static const QStringList kLocating{
        QStringLiteral("GIT_DIR"),
        QStringLiteral("GIT_WORK_TREE"),
        QStringLiteral("GIT_IMPLICIT_WORK_TREE"),
        QStringLiteral("GIT_INDEX_FILE"),
        QStringLiteral("GIT_OBJECT_DIRECTORY"),
        QStringLiteral("GIT_ALTERNATE_OBJECT_DIRECTORIES"),
        QStringLiteral("GIT_COMMON_DIR"),
        QStringLiteral("GIT_NAMESPACE"),
        QStringLiteral("GIT_CEILING_DIRECTORIES"),
        QStringLiteral("GIT_DISCOVERY_ACROSS_FILESYSTEM"),
        QStringLiteral("GIT_PREFIX"),
        QStringLiteral("GIT_GRAFT_FILE"),
        QStringLiteral("GIT_SHALLOW_FILE"),
        QStringLiteral("GIT_REPLACE_REF_BASE"),
        QStringLiteral("GIT_NO_REPLACE_OBJECTS"),
        // Settings added on top of every configuration file, as "-c" adds them.
        QStringLiteral("GIT_CONFIG"),
        QStringLiteral("GIT_CONFIG_PARAMETERS"),
        QStringLiteral("GIT_CONFIG_COUNT"),
    };
    return kLocating.contains(name) || name.startsWith(QLatin1String("GIT_CONFIG_KEY_"))
           || name.startsWith(QLatin1String("GIT_CONFIG_VALUE_"));
}

} // namespace

QProcessEnvironment gitGuardEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (redirectsRepository(name))
            environment.remove(name);
    }
    environment.insert(QString::fromLatin1(kNoCommandVariable), QString());
    environment.insert(QString::fromLatin1(kFalseVariable), QStringLiteral("false"));
    // A list of allowed transports overrides every protocol setting, the repository's included;
    // this one names none.
    environment.insert(QStringLiteral("GIT_ALLOW_PROTOCOL"), QStringLiteral("none"));
    // git from 2.45 on refuses a lazy fetch outright.
    environment.insert(QStringLiteral("GIT_NO_LAZY_FETCH"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    return environment;
}
