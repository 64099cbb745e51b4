// Workspace files: the whole session history and the open tool tabs, saved and restored together.

#include "app/WorkspaceFiles.h"

#include "app/PallatornCompare.h"
#include "app/SessionFileIo.h"
#include "app/SessionHistoryPanel.h"
#include "app/ShellDialogs.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "core/CountText.h"
#include "core/DamagedStore.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "session/JsonObjectText.h"
#include "session/SessionTabEntry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr int kFailureMessageMs = 4000;
constexpr int kDoneMessageMs = 5000;

QJsonObject historyEntryJson(const SessionTabEntry& entry)
{
    QJsonObject object = sessionEntryToJson(entry);
    object.remove(QStringLiteral("version"));
    object.remove(QStringLiteral("options"));
    return object;
}

// A history entry of a workspace: an empty stamp means "now", one that does not parse stays null.
SessionTabEntry historyEntryFromJson(const QJsonObject& object)
{
    SessionTabEntry entry;
    sessionEntryFromJson(object, &entry);
    entry.options = QJsonObject();
    const QString stamp = object.value(QStringLiteral("timestamp")).toString();
    entry.timestamp = stamp.isEmpty() ? QDateTime::currentDateTime() : QDateTime::fromString(stamp, Qt::ISODate);
    return entry;
}

// A workspace of more saved tabs than this comes back with its progress shown, a few tabs in
// each turn of the event loop; fewer take no longer than a moment.
constexpr qsizetype kTabsAtOnce = 8;
// The time one turn goes on restoring tabs before the window handles its events again: short
// enough for the window to stay answering, long enough for many cheap tabs a turn. A tab that
// takes longer ends its turn alone.
constexpr qint64 kTurnMs = 100;

// How many of a workspace's damaged members its notice names one by one; the rest are counted.
constexpr int kNamedDamageMax = 8;

// The versions of the workspace format this program writes or has written.
constexpr int kOldestWorkspaceVersion = 1;
constexpr int kWorkspaceVersion = 2;

// Why the members of a workspace do not all read: one reason a member of the wrong type or out of
// range, an entry or a tab record that is not one. Empty for a workspace that reads whole. What
// reads is still used: the entries and tabs that are whole.
QStringList workspaceDamage(const QJsonObject& top)
{
    QStringList reasons;
    const QJsonValue version = top.value(QStringLiteral("version"));
    if (!version.isUndefined()
        && !jsonWholeNumber(version, kOldestWorkspaceVersion, kWorkspaceVersion))
        reasons << trText("its \"%1\" is not a version this program reads").arg(QStringLiteral("version"));
    const QJsonValue active = top.value(QStringLiteral("activeTabIndex"));
    if (!active.isUndefined() && !jsonWholeNumber(active, -1, std::numeric_limits<int>::max()))
        reasons << trText("its \"%1\" is not a whole number").arg(QStringLiteral("activeTabIndex"));
    for (const char* key : {"sessions", "openTabs"}) {
        const QJsonValue list = top.value(QLatin1String(key));
        if (!list.isUndefined() && !list.isArray()) {
            reasons << trText("its \"%1\" is not a list").arg(QLatin1String(key));
            continue;
        }
        const bool tabs = qstrcmp(key, "openTabs") == 0;
        const QJsonArray items = list.toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString which = (tabs ? trText("open tab %1") : trText("saved session %1")).arg(i + 1);
            if (!items.at(i).isObject()) {
                reasons << trText("%1 is not a record").arg(which);
                continue;
            }
            const QJsonObject object = items.at(i).toObject();
            SessionTabEntry record;
            QString why;
            if (!sessionEntryFromJson(object, &record, &why))
                reasons << trText("%1: %2").arg(which, why);
            else if (tabs && object.contains(QStringLiteral("tabIndex"))
                     && !jsonWholeNumber(object.value(QStringLiteral("tabIndex")), 0, std::numeric_limits<int>::max()))
                reasons << trText("%1: its \"%2\" is not a whole number").arg(which, QStringLiteral("tabIndex"));
        }
    }
    if (reasons.size() > kNamedDamageMax) {
        const qsizetype more = reasons.size() - kNamedDamageMax;
        reasons.erase(reasons.begin() + kNamedDamageMax, reasons.end());
        reasons << trText("%1 more").arg(more);
    }
    return reasons;
}

// A saved tab that was never filled in holds no path at all.
bool holdsNoPath(const SessionTabEntry& record)
{
    return record.paths.isEmpty();
}

} // namespace

WorkspaceFiles::WorkspaceFiles(PallatornCompare* window, QTabWidget* tabs, QWidget* homePage)
    : QObject(window), window(window), tabs(tabs), homePage(homePage)
{
}

void WorkspaceFiles::save()
{
    QJsonArray sessions;
    for (const SessionTabEntry& entry : window->sessionHistoryEntries())
        sessions.append(historyEntryJson(entry));
    QJsonArray openTabs;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* widget = tabs->widget(i);
        if (!widget || widget == homePage)
            continue;
        SessionTabEntry record;
        if (!window->tabSessions().capture(widget, tabs->tabText(i), &record))
            continue;
        QJsonObject object = sessionEntryToJson(record);
        object.insert(QStringLiteral("tabIndex"), i);
        openTabs.append(object);
    }
    QJsonObject top;
    top.insert(QStringLiteral("version"), kWorkspaceVersion);
    top.insert(QStringLiteral("sessions"), sessions);
    top.insert(QStringLiteral("openTabs"), openTabs);
    top.insert(QStringLiteral("activeTabIndex"), tabs->currentIndex());

    const QString path = ShellDialogs::saveJsonFileAsked(window, trText("Save workspace"),
                                                         QStringLiteral("workspace.sqworkspace"),
                                                         trText("Ombrelayne workspace (*.sqworkspace)"),
                                                         QStringLiteral(".sqworkspace"), top);
    if (path.isEmpty())
        return;
    window->sessionHistory().save();
    window->statusBar()->showMessage(trText("Workspace saved: %1 (%2)")
                                         .arg(path, countText(openTabs.size(), QT_TRANSLATE_NOOP("Ombrelayne", "%1 open tab"),
                                                              QT_TRANSLATE_NOOP("Ombrelayne", "%1 open tabs"))),
                             kDoneMessageMs);
}

void WorkspaceFiles::open()
{
    const QString path = ShellDialogs::askOpenFileName(
        window, trText("Open workspace"),
        trText("Ombrelayne workspace (*.sqworkspace)") + QStringLiteral(";;") + trText("All files (*.*)"));
    if (!path.isEmpty())
        openFileInBackground(path);
}

bool WorkspaceFiles::openFile(const QString& path)
{
    return openReadFile(path, readJsonObjectFileReadout(path));
}

void WorkspaceFiles::openFileInBackground(const QString& path)
{
    fileRun.start(
        this, [path](const CancelFlag&) { return readJsonObjectFileReadout(path); },
        [this, path](const JsonFileReadout& readout) { openReadFile(path, readout); });
}

bool WorkspaceFiles::openReadFile(const QString& path, const JsonFileReadout& readout)
{
    const QJsonObject& top = readout.object;
    const FileRefusal& refusal = readout.refusal;
    const QString& unparsed = readout.damage;
    if (!readout.read) {
        if (refusal.kind == FileRefusal::Kind::Missing) {
            window->statusBar()->showMessage(
                trText("Cannot open workspace file %1: %2").arg(readableFileSystemName(path), unparsed),
                kFailureMessageMs);
        } else if (refusal.refuses()) {
            QMessageBox::warning(window, trText("Open workspace"),
                                 trText("The workspace file %1 is not opened: %2.").arg(readableFileSystemName(path), unparsed));
        } else {
            QMessageBox::warning(window, trText("Open failed"),
                                 damagedJsonFileText(trText("Invalid workspace file format."), path, unparsed));
        }
        return false;
    }
    // A damaged workspace is copied aside and said so, in a message that stays until read, before
    // anything else happens; what reads of it is still opened. The file itself is never written.
    const QStringList damage = workspaceDamage(top);
    if (!damage.isEmpty()) {
        QString copyError;
        const QString kept = keepDamagedStore(path, &copyError);
        QMessageBox::warning(window, trText("Open workspace"), damagedStoreNotice(path, damage, kept, copyError));
    }
    // Checked whole before anything changes: a workspace without one usable entry replaces nothing.
    QList<SessionTabEntry> history;
    for (const QJsonValue& value : top.value(QStringLiteral("sessions")).toArray()) {
        const SessionTabEntry entry = historyEntryFromJson(value.toObject());
        if (!entry.type.isEmpty())
            history.append(entry);
    }
    const QJsonArray openTabs = top.value(QStringLiteral("openTabs")).toArray();
    const bool reopensTabs = std::any_of(openTabs.begin(), openTabs.end(), [](const QJsonValue& value) {
        SessionTabEntry record;
        return sessionEntryFromJson(value.toObject(), &record) && isRestorableSessionType(record.type);
    });
    // A workspace saved with open tabs and an empty history still brings its tabs back.
    if (history.isEmpty() && !reopensTabs) {
        QMessageBox::information(window, trText("Open workspace"), trText("This workspace has no saved sessions."));
        return false;
    }
    if (!history.isEmpty() && !window->sessionHistoryEntries().isEmpty()
        && QMessageBox::question(window, trText("Open workspace"),
                                 trText("Replace current session history with %1 session(s) from the workspace?")
                                     .arg(history.size()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
        return false;

    if (!history.isEmpty())
        window->sessionHistory().replace(history);

    const QString question = openTabs.isEmpty()
        ? trText("Open %1 session(s) from the workspace as tabs?").arg(window->sessionHistoryEntries().size())
        : trText("Restore %1 saved open tab(s)?").arg(openTabs.size());
    if (QMessageBox::question(window, trText("Open workspace"), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No)
        == QMessageBox::Yes) {
        if (openTabs.isEmpty()) {
            const QList<SessionTabEntry> toOpen = window->sessionHistoryEntries();
            for (const SessionTabEntry& entry : toOpen)
                window->openSessionRecordFromFile(entry);
        } else if (!restoreTabs(openTabs, top.value(QStringLiteral("activeTabIndex")).toInt(-1))) {
            return true;
        }
    }
    window->statusBar()->showMessage(trText("Workspace loaded: %1").arg(path), kDoneMessageMs);
    return true;
}

bool WorkspaceFiles::restoreTabs(const QJsonArray& openTabs, int activeTabIndex)
{
    // The saved active index counted the Home tab and every tab; here it picks the tab that the
    // workspace itself opens for the saved tab at that index, whatever was open before.
    QPointer<QWidget> active;
    QStringList skipped; // "name: why", one a tab that did not come back
    const qsizetype total = openTabs.size();
    // Many tabs come back a few at a time, the window's events handled in between: it paints,
    // shows how far it is and answers starts, which its channel holds while this dialog is open
    // and opens after. The dialog keeps the window's own commands out of the way meanwhile.
    std::unique_ptr<QProgressDialog> progress;
    if (total > kTabsAtOnce) {
        progress = std::make_unique<QProgressDialog>(QString(), trText("Stop"), 0, int(total), window);
        progress->setWindowTitle(trText("Open workspace"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoReset(false);
        progress->setAutoClose(false);
    }
    QElapsedTimer turn;
    turn.start();
    qsizetype done = 0;
    for (; done < total; ++done) {
        if (progress && (done == 0 || turn.hasExpired(kTurnMs))) {
            progress->setLabelText(trText("Restoring saved tabs: %1 of %2").arg(done).arg(total));
            progress->setValue(int(done));
            QCoreApplication::processEvents();
            if (progress->wasCanceled())
                break;
            turn.restart();
        }
        const QJsonValue value = openTabs.at(done);
        const QJsonObject object = value.toObject();
        SessionTabEntry record;
        QString why;
        if (!value.isObject())
            why = trText("not a saved tab");
        QWidget* opened = nullptr;
        if (value.isObject() && sessionEntryFromJson(object, &record, &why)) {
            record.timestamp = QDateTime();
            opened = openTab(record, &why);
        }
        if (!opened) {
            const QString name = object.value(QStringLiteral("name")).toString();
            skipped << trText("%1: %2").arg(name.isEmpty() ? trText("(no name)") : name, why);
            continue;
        }
        if (object.value(QStringLiteral("tabIndex")).toInt(-1) == activeTabIndex)
            active = opened;
    }
    progress.reset();
    if (active && tabs->indexOf(active) >= 0)
        tabs->setCurrentWidget(active);
    const bool stopped = done < total;
    // Stays until the next message: the user stopped it and may look away while it ends.
    if (stopped)
        window->statusBar()->showMessage(
            countText(total, QT_TRANSLATE_NOOP("Ombrelayne", "Workspace restore stopped: %2 of %1 saved tab opened."),
                      QT_TRANSLATE_NOOP("Ombrelayne", "Workspace restore stopped: %2 of %1 saved tabs opened."))
                .arg(done - skipped.size()));
    if (!skipped.isEmpty()) {
        const QString lead =
            countText(total, QT_TRANSLATE_NOOP("Ombrelayne", "%2 of %1 saved tab could not be restored:"),
                      QT_TRANSLATE_NOOP("Ombrelayne", "%2 of %1 saved tabs could not be restored:"))
                .arg(skipped.size());
        QMessageBox::warning(window, trText("Open workspace"),
                             lead + QLatin1Char('\n') + skipped.join(QLatin1Char('\n')));
    }
    return !stopped;
}

QWidget* WorkspaceFiles::openTab(const SessionTabEntry& record, QString* why)
{
    const ToolKind* kind = toolKindOf(record.type);
    if (!kind) {
        *why = trText("unknown session type \"%1\"").arg(record.type);
        return nullptr;
    }
    if (recordSuitsKind(*kind, record))
        return window->openSessionRecordFromFile(record);
    // Saved from a tab the user had not filled in, or only in part: the same tab again, its
    // fields as they were, not started.
    QWidget* tab = window->openNewTool(kind->keyword, record.name);
    window->tabSessions().keepTitle(tab, record.name);
    if (holdsNoPath(record) || toolTabOf(tab)->fillWithoutStarting(record))
        return tab;
    // A tool that takes paths only to start would start without what it needs.
    tabs->removeTab(tabs->indexOf(tab));
    delete tab;
    *why = trText(recordLacksForKind(*kind, record));
    return nullptr;
}
