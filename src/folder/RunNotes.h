#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What a copy, a move or a sync noticed besides its own steps, for its log and closing message,
// so that a success never reads as "all of it" when part of a folder was left where it was.
struct RunNotes {
    // Dot-named entries of a source folder whose target folder was there already: no listing
    // showed them, so they are left as they are. By source folder.
    QMap<QString, int> hiddenLeft;
    // Named pipes, sockets and devices, which no copy carries. By folder, their names.
    QMap<QString, QStringList> specialLeft;
    // Temporary files of an earlier run that was stopped, removed from a folder written into.
    QMap<QString, int> staleRemoved;

    bool isEmpty() const { return hiddenLeft.isEmpty() && specialLeft.isEmpty() && staleRemoved.isEmpty(); }
    void add(const RunNotes& other);
    // One line per folder and kind, in folder order.
    QStringList lines() const;
};
