// Session files: one recorded session, reopened in a tab of its own.

#include "app/PallatornCompare.h"

#include "app/FormDialog.h"
#include "app/SessionFileIo.h"
#include "app/ShellDialogs.h"
#include "app/TabSession.h"
#include "core/BackgroundRun.h"
#include "core/FileSystemName.h"
#include "core/PortableFileName.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "session/SessionTabEntry.h"

#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Milliseconds for the status line: a failure told there stays 4 seconds, a success 5.
constexpr int kFailureMessageMs = 4000;
constexpr int kDoneMessageMs = 5000;

QString sessionFilter()
{
    return trText("Ombrelayne session (*.sqsession)");
}

} // namespace

// Reads the file before returning, so the caller gets the outcome: true once a tab is open. The
// background variant ends in the same openReadSessionFile but has no result to hand back.
bool PallatornCompare::openSessionFile(const QString& path)
{
    return openReadSessionFile(path, readSessionFile(path));
}

void PallatornCompare::openSessionFileInBackground(const QString& path)
{
    // A file of tens of megabytes takes seconds to read and parse; closing the window drops it.
    if (!sessionFileRun)
        sessionFileRun = std::make_unique<BackgroundRun>(BackgroundRun::kNoStopWait);
    // Both lambdas hold their own copy of the path, since the caller's string may be gone when
    // they run. The first touches nothing of the window; messages, tab and history are left to the
    // second.
    sessionFileRun->start(
        this, [path](const CancelFlag&) { return readSessionFile(path); },
        [this, path](SessionFileReadout readout) { openReadSessionFile(path, std::move(readout)); });
}

// The common end of both ways to open a file. Each failure returns before addSessionHistory, so
// the history gains an entry only for a record that opened a tab.
bool PallatornCompare::openReadSessionFile(const QString& path, SessionFileReadout readout)
{
    SessionTabEntry& record = readout.record;
    const QString& why = readout.why;
    switch (readout.result) {
    case SessionFileRead::Missing:
        // A file that cannot be opened is told in the status line; the other failures raise a
        // message box that the user has to close.
        statusBar()->showMessage(
            trText("Cannot open session file %1: %2").arg(readableFileSystemName(path), why), kFailureMessageMs);
        return false;
    case SessionFileRead::Unreadable:
        QMessageBox::warning(this, trText("Open session"),
                             trText("The session file %1 is not opened: %2.").arg(readableFileSystemName(path), why));
        return false;
    case SessionFileRead::NotAnObject:
        QMessageBox::warning(this, trText("Open session"),
                             damagedJsonFileText(trText("Invalid session file format."), path, why));
        return false;
    case SessionFileRead::Refused:
        // Here the reason is the whole message, so it has to read as a full sentence, while the
        // cases above set it into a text of their own.
        QMessageBox::warning(this, trText("Open session"), why);
        return false;
    case SessionFileRead::Read:
        break;
    }
    // A type this version does not know (one of a later version) opens nothing: no tab, no
    // history entry, and the user learns which type it was.
    if (!isRestorableSessionType(record.type)) {
        QMessageBox::warning(this, trText("Open session"),
                             trText("Unknown session type \"%1\": this version cannot open it.").arg(record.type));
        return false;
    }
    // The record counts as run now, whatever time the file held. Time and name are set before the
    // tab opens, because openRecordTab titles the tab and fills the recent row from this record.
    record.timestamp = QDateTime::currentDateTime();
    if (record.name.isEmpty())
        record.name = QFileInfo(path).completeBaseName();
    // Nothing opened is no run: the user learns why and the history stays as it was.
    if (!openSessionRecordFromFile(record)) {
        // The type is known at this point, so a null tab means the record lacks what its tool
        // needs, as restoreKindFor decides.
        QMessageBox::warning(this, trText("Open session"),
                             trText("The session file %1 opens no tab.").arg(readableFileSystemName(path)));
        return false;
    }
    // No widget is passed, so no tab properties are written here; openRecordTab has already tagged
    // the new tab.
    addSessionHistory(record.type, record.name, record.paths.path[Side::Left], record.paths.path[Side::Right],
                      record.paths.base, nullptr);
    statusBar()->showMessage(trText("Session opened: %1").arg(path), kDoneMessageMs);
    return true;
}

void PallatornCompare::onOpenSessionFile()
{
    const QString path = ShellDialogs::askOpenFileName(this, trText("Open session file"),
                                                       sessionFilter() + QStringLiteral(";;") + trText("All files (*.*)"));
    // An empty path means that no file was chosen, and nothing is started or reported.
    if (!path.isEmpty())
        openSessionFileInBackground(path);
}

bool PallatornCompare::saveSessionRecordToFile(const SessionTabEntry& record)
{
    const QString path = ShellDialogs::saveJsonFileAsked(
        this, trText("Save session"), portableFileName(record.name) + QStringLiteral(".sqsession"), sessionFilter(),
        QStringLiteral(".sqsession"), sessionEntryToJson(record));
    // False without a saved path keeps onSaveSessionFile from recording a session that went into
    // no file.
    if (path.isEmpty())
        return false;
    statusBar()->showMessage(trText("Session saved: %1").arg(path), kDoneMessageMs);
    return true;
}

void PallatornCompare::onSaveSessionFile()
{
    QWidget* widget = tabWidget->currentWidget();
    // The home page runs no tool, so there is no session to capture from it.
    if (!widget || widget == homePage) {
        statusBar()->showMessage(trText("Switch to a compare or tool tab first"), kFailureMessageMs);
        return;
    }
    SessionTabEntry record;
    record.timestamp = QDateTime::currentDateTime();
    if (!tabTags.capture(widget, tabWidget->tabText(tabWidget->currentIndex()), &record)) {
        statusBar()->showMessage(trText("Cannot determine session type for this tab"), kFailureMessageMs);
        return;
    }

    QDialog dialog(this);
    dialog.setWindowTitle(trText("Save session file as"));
    dialog.resize(520, 240);
    auto* form = new QFormLayout(&dialog);
    auto* nameEdit = new QLineEdit(record.name, &dialog);
    auto* typeEdit = new QLineEdit(record.type, &dialog);
    // The type is shown for information only: it decides which tool reopens the file, and the
    // record keeps the captured one.
    typeEdit->setReadOnly(true);
    form->addRow(trText("Name:"), nameEdit);
    form->addRow(trText("Type:"), typeEdit);
    const PerSide<QString> sideLabels{{trText("Left:"), trText("Right:")}};
    PerSide<QLineEdit*> pathEdits{};
    for (const Side side : kBothSides) {
        pathEdits[side] = new QLineEdit(record.paths.path[side], &dialog);
        form->addRow(sideLabels[side], pathEdits[side]);
    }
    auto* baseEdit = new QLineEdit(record.paths.base, &dialog);
    form->addRow(trText("Base:"), baseEdit);
    if (!runFormDialog(dialog, form, QDialogButtonBox::Save | QDialogButtonBox::Cancel))
        return;
    // Reached only after Save; a cancelled dialog has written nothing. The name may end up empty,
    // in which case openReadSessionFile takes the file's base name on reopening.
    record.name = nameEdit->text().trimmed();
    for (const Side side : kBothSides)
        record.paths.path[side] = fieldText(pathEdits[side]);
    record.paths.base = fieldText(baseEdit);

    // Unlike on opening, the tab is passed along, so its session properties take over the paths as
    // edited in the dialog. The fields of the tool itself are not changed here.
    if (saveSessionRecordToFile(record))
        addSessionHistory(record.type, record.name, record.paths.path[Side::Left], record.paths.path[Side::Right],
                          record.paths.base, widget);
}
