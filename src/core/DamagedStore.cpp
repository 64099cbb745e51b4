#include "core/DamagedStore.h"

#include "core/FileSystemName.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "core/WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <limits>

namespace {

const QString kDamagedSuffix = QStringLiteral(".damaged-");

// No file the program checks for damage is larger: settings stores, sessions and workspaces are
// refused well below it.
constexpr qint64 kLargestCheckedFile = 64 * 1024 * 1024;

QByteArray fileBytes(const QString& path)
{
    QByteArray bytes;
    readWholeFile(path, kLargestCheckedFile, &bytes);
    return bytes;
}

// A name beside `path` for what is kept of it, after it and the time, that nothing holds yet.
QString freeDamagedName(const QString& path)
{
    const QString stem = path + kDamagedSuffix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = stem + QLatin1Char('-') + QString::number(n);
    return name;
}

// A key as the settings writer leaves it: never empty, never with quotes, braces or control
// characters (it escapes them), which a JSON document or random bytes in its place would hold.
bool plausibleKey(QByteArrayView key)
{
    if (key.trimmed().isEmpty())
        return false;
    for (const char c : key) {
        const uchar u = uchar(c);
        if (u < 0x20 || c == '"' || c == '{' || c == '}' || c == '[' || c == ']')
            return false;
    }
    return true;
}

} // namespace

QString keepDamagedStore(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const QByteArray bytes = fileBytes(path);
    const QDir folder = info.dir();
    const QStringList earlier = folder.entryList({info.fileName() + kDamagedSuffix + QLatin1Char('*')}, QDir::Files,
                                                 QDir::Name | QDir::Reversed);
    for (const QString& name : earlier) {
        const QString copy = folder.filePath(name);
        if (QFileInfo(copy).size() == bytes.size() && fileBytes(copy) == bytes)
            return copy;
    }
    const QString copy = freeDamagedName(path);
    QFile source(path);
    if (!source.copy(copy)) {
        if (error)
            *error = source.errorString();
        return QString();
    }
    // It may hold private paths: no one else reads it, whatever the original allowed.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

QString setAsideStore(const QString& path, QString* error)
{
    const QString aside = freeDamagedName(path);
    if (std::rename(fileSystemBytes(path).constData(), fileSystemBytes(aside).constData()) == 0)
        return aside;
    if (error)
        *error = systemErrorText(errno);
    return QString();
}

QString refusedStoreNotice(const QString& path, const QString& reason, const QString& setAsideAs,
                           const QString& moveError)
{
    const QString file = QDir::toNativeSeparators(path);
    if (setAsideAs.isEmpty())
        return trText("%1 is not read (%2), and it could not be set aside: %3. The program starts with its "
                      "defaults and keeps this run's settings nowhere.")
            .arg(file, reason, moveError);
    return trText("%1 is not read (%2). It is set aside as %3, and the program starts with its defaults.")
        .arg(file, reason, QDir::toNativeSeparators(setAsideAs));
}

QString damagedStoreNotice(const QString& path, const QStringList& reasons, const QString& keptAs,
                           const QString& copyError)
{
    const QString why = reasons.join(QStringLiteral("; "));
    const QString file = QDir::toNativeSeparators(path);
    if (keptAs.isEmpty())
        return trText("%1 is damaged (%2). What could be read of it is used; it could not be copied aside: %3.")
            .arg(file, why, copyError);
    return trText("%1 is damaged (%2). What could be read of it is used, and the file as it was is kept as %3.")
        .arg(file, why, QDir::toNativeSeparators(keptAs));
}

QString settingsTextDamage(QByteArrayView bytes)
{
    if (bytes.contains('\0'))
        return trText("it holds zero bytes");
    int lineNumber = 0;
    qsizetype start = 0;
    bool continued = false;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        // A value the writer broke over lines goes on after a backslash.
        const bool wasContinued = continued;
        continued = line.endsWith('\\');
        if (wasContinued)
            continue;
        const QByteArrayView text = line.trimmed();
        if (text.isEmpty() || text.startsWith(';') || text.startsWith('#'))
            continue;
        if (text.startsWith('[')) {
            if (text.endsWith(']') && text.size() > 2)
                continue;
            return trText("line %1 is not a group name").arg(lineNumber);
        }
        const qsizetype equals = text.indexOf('=');
        if (equals <= 0 || !plausibleKey(text.first(equals)))
            return trText("line %1 is not a setting").arg(lineNumber);
    }
    return QString();
}

bool storedInteger(const QVariant& value, qint64 low, qint64 high, qint64* number)
{
    bool ok = false;
    qint64 read = 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        read = value.toString().trimmed().toLongLong(&ok);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        read = value.toLongLong(&ok);
        break;
    default:
        break;
    }
    if (!ok || read < low || read > high)
        return false;
    if (number)
        *number = read;
    return true;
}

qint64 storedRowCount(const QSettings& store, const QString& key)
{
    qint64 count = 0;
    if (!storedInteger(store.value(key), 0, std::numeric_limits<qint64>::max(), &count))
        return 0;
    return qMin(count, qint64(store.childKeys().size()));
}

QStringList unreadableSettingsValues(const QSettings& store)
{
    QStringList keys;
    for (const QString& key : store.allKeys()) {
        const QVariant value = store.value(key);
        // The reader keeps a typed value it cannot decode ("@Variant(" cut short) as its text, and
        // one whose bytes hold nothing as no value at all.
        const bool undecoded = value.typeId() == QMetaType::QString && value.toString().startsWith(QLatin1Char('@'))
            && !value.toString().startsWith(QLatin1String("@@"));
        if (!value.isValid() || undecoded)
            keys << key;
    }
    return keys;
}
