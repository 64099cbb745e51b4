/*
 * Runs systemctl twice, once for the loaded units and once for the installed unit files, and
 * merges the two JSON answers into one array of records. Both runs draw on one deadline, and the
 * first that does not succeed ends the listing with its outcome and error text. The merge puts the
 * loaded units first, in the order systemctl gave them, then the unit files that no loaded unit
 * matched.
 */
#include "platform/ServiceList.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace {

const QLatin1String kServiceSuffix(".service");

struct ProgramRun
{
    ServiceListing::Outcome outcome = ServiceListing::Outcome::Failed;
    QByteArray output;
    QString failure;
};

// Blocks the calling thread until the program ends or the deadline passes. The output is filled
// only for Listed and the failure text only for Failed.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QDeadlineTimer& deadline)
{
    ProgramRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The output is parsed as JSON, so colour codes must not get into it, whatever the user's
    // environment asks for.
    environment.insert(QStringLiteral("SYSTEMD_COLORS"), QStringLiteral("0"));
    process.setProcessEnvironment(environment);
    process.start(QIODevice::ReadOnly);
    // remainingTime() is 0 once the deadline has passed, so a late wait gives up at once; only a
    // deadline that never expires gives -1, which waits without limit.
    if (!process.waitForStarted(int(deadline.remainingTime()))) {
        run.outcome = ServiceListing::Outcome::NotFound;
        return run;
    }
    if (!process.waitForFinished(int(deadline.remainingTime()))) {
        process.kill();
        // Gives the killed process time to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        run.outcome = ServiceListing::Outcome::TimedOut;
        return run;
    }
    // The outcome is still the Failed it started as, so only the error text needs filling in.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        run.failure = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return run;
    }
    run.outcome = ServiceListing::Outcome::Listed;
    run.output = process.readAllStandardOutput();
    return run;
}

QString serviceName(const QString& unit)
{
    return unit.endsWith(kServiceSuffix) ? unit.chopped(kServiceSuffix.size()) : unit;
}

// Loaded units carry their state and description; units that are installed but not loaded are
// known only by their unit file, and a unit that is not loaded is not running.
QJsonDocument servicesOf(const QByteArray& unitsJson, const QByteArray& unitFilesJson)
{
    const QJsonDocument units = QJsonDocument::fromJson(unitsJson);
    const QJsonDocument unitFiles = QJsonDocument::fromJson(unitFilesJson);
    // One answer that is not an array voids both; listServices then returns Listed with a null
    // document.
    if (!units.isArray() || !unitFiles.isArray())
        return QJsonDocument();

    QHash<QString, QString> startModes;
    // QHash keeps no order, so the order of the unit files is held beside it.
    QStringList fileOrder;
    for (const QJsonValue value : unitFiles.array()) {
        const QJsonObject file = value.toObject();
        const QString unit = file.value(QLatin1String("unit_file")).toString();
        startModes.insert(unit, file.value(QLatin1String("state")).toString());
        fileOrder << unit;
    }

    QJsonArray services;
    QSet<QString> listed;
    const auto add = [&services](const QString& unit, const QString& state, const QString& description,
                                 const QString& startMode) {
        services.append(QJsonObject{{QStringLiteral("Name"), serviceName(unit)},
                                    {QStringLiteral("State"), state},
                                    {QStringLiteral("StartMode"), startMode},
                                    {QStringLiteral("DisplayName"), description}});
    };
    for (const QJsonValue value : units.array()) {
        const QJsonObject unit = value.toObject();
        const QString name = unit.value(QLatin1String("unit")).toString();
        listed.insert(name);
        add(name, unit.value(QLatin1String("sub")).toString(),
            unit.value(QLatin1String("description")).toString(), startModes.value(name));
    }
    // A template ("name@.service") is not a service of its own until it is instantiated.
    for (const QString& unit : std::as_const(fileOrder)) {
        if (!listed.contains(unit) && !unit.contains(QLatin1String("@.")))
            add(unit, QStringLiteral("dead"), QString(), startModes.value(unit));
    }
    return QJsonDocument(services);
}

} // namespace

ServiceListing listServices(int timeoutMs)
{
    ServiceListing listing;
    listing.program = QStringLiteral("systemctl");
    // Found on the search path once, and started by that absolute path.
    const QString program = QStandardPaths::findExecutable(listing.program);
    if (program.isEmpty()) {
        listing.outcome = ServiceListing::Outcome::NotFound;
        return listing;
    }
    // Shared by both runs: of 120000 ms, a first run that takes 50000 leaves the second 70000.
    const QDeadlineTimer deadline(timeoutMs);
    const QStringList common{QStringLiteral("--type=service"), QStringLiteral("--output=json"),
                             QStringLiteral("--no-pager")};
    const ProgramRun units = runProgram(program, QStringList{QStringLiteral("list-units"), QStringLiteral("--all")} + common, deadline);
    if (units.outcome != ServiceListing::Outcome::Listed) {
        listing.outcome = units.outcome;
        listing.failure = units.failure;
        return listing;
    }
    const ProgramRun files = runProgram(program, QStringList{QStringLiteral("list-unit-files")} + common, deadline);
    if (files.outcome != ServiceListing::Outcome::Listed) {
        listing.outcome = files.outcome;
        listing.failure = files.failure;
        return listing;
    }
    listing.outcome = ServiceListing::Outcome::Listed;
    listing.services = servicesOf(units.output, files.output);
    return listing;
}
