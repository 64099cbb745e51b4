#pragma once

#include <QByteArrayView>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

// A store found damaged (a crash, a full disk or a hand edit leaves it so) is copied beside
// itself before anything writes to it, read as far as it reads, and the user is told where the
// copy lies. One rule for every store the program keeps: a value of the wrong type or out of its
// range makes the store damaged as much as bytes that do not parse.

// Keeps a copy of `path` beside it, named after it with ".damaged-" and the time. A copy of the
// same bytes kept before (an earlier step of this start found the same damage) is reused. The
// copy's path, or empty with the reason in `error`.
QString keepDamagedStore(const QString& path, QString* error = nullptr);

// A store that is no file of ours to read (a folder, a named pipe, a device, a file of another
// account or far too large) is moved aside whole under the same kind of name, the entry itself:
// a link stays a link and nothing is read through it. The new path, or empty with the reason in
// `error`.
QString setAsideStore(const QString& path, QString* error = nullptr);

// The text the user is shown for a store that is not read: which file, why, and where it lies now
// (or why it could not be moved).
QString refusedStoreNotice(const QString& path, const QString& reason, const QString& setAsideAs,
                           const QString& moveError);

// The text the user is shown for a damaged store: which file, why, and where its copy lies (or
// why there is none).
QString damagedStoreNotice(const QString& path, const QStringList& reasons, const QString& keptAs,
                           const QString& copyError);

// Why the bytes of a settings store in its text form ("[group]" and "key=value" lines) cannot be
// read whole; empty when they can. Zero bytes, a JSON document or random bytes written in its
// place all fail here, before the settings reader quietly drops what it cannot parse.
QString settingsTextDamage(QByteArrayView bytes);

// A whole number a store holds as text or as a number, when it lies in [low, high].
bool storedInteger(const QVariant& value, qint64 low, qint64 high, qint64* number = nullptr);

// The count of numbered rows the current group of `store` keeps under `key`, never more than the
// keys the group holds (each row has one at least): no count a store holds can make its reader
// look for billions of rows. Anything else than a whole number reads as 0.
qint64 storedRowCount(const QSettings& store, const QString& key);

// The keys of `store` whose value the settings reader could not decode (a typed value cut short or
// with broken bytes): it hands them on as text or as nothing, which no reader of the key expects.
QStringList unreadableSettingsValues(const QSettings& store);
