#pragma once

#include <QJsonDocument>
#include <QString>

// The services installed on this system, as one JSON array of records with the members "Name",
// "State", "StartMode" and "DisplayName". Here they are systemd's service units, read with
// systemctl: the unit's sub-state is its state, its unit file's state the start mode and its
// description the display name.
struct ServiceListing
{
    enum class Outcome { Listed, NotFound, TimedOut, Failed };
    Outcome outcome = Outcome::Failed;
    // The program that was asked, for the messages about it.
    QString program;
    // Its own error output, trimmed, when it Failed.
    QString failure;
    // Null when its output was not understood.
    QJsonDocument services;
};

// How long the listing may take before it is given up.
constexpr int kServiceListTimeoutMs = 120000;

ServiceListing listServices(int timeoutMs = kServiceListTimeoutMs);
