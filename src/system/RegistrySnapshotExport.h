#pragma once

#include "platform/RegistryBackend.h"

#include <QString>

#include <functional>

class QWidget;

// Asks for a file to save to (title, proposed name, filter); empty when none was chosen.
using SaveFileChooser = std::function<QString(const QString& title, const QString& proposed, const QString& filter)>;

// Default name of an exported snapshot: "snapshot_<date>_<time>.hiv".
QString defaultSnapshotFileName();

// Saves the live key `subkey` below `root` as a hive snapshot file, talking to the user through
// its own dialogs: a warning when the process is not an administrator, the file dialog (through
// `chooseFile` when given), and a closing message. An existing file of the chosen name is replaced
// only by a successful save. `pathText` names the key in the message for a null root.
void exportRegistrySnapshot(QWidget* parent, const QString& pathText, RegistryKey root, const QString& subkey,
                            const SaveFileChooser& chooseFile = {});
