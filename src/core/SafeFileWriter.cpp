#include "core/SafeFileWriter.h"

#include "core/Translate.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

namespace {

// A link that points to itself, or a longer circle, must not hold the writer up.
constexpr int kMaxLinkHops = 40;
// Temporary names are random; a few tries are plenty to find one that is free.
constexpr int kTempNameTries = 16;

// The file a path finally stands for: the path itself, or what its chain of links points to
// (which need not exist yet). Empty when the chain does not end.
QString resolvedTarget(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return QString();
}

QString tempNameBeside(const QString& target)
{
    const QFileInfo info(target);
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return info.dir().filePath(QStringLiteral(".%1.%2.tmp").arg(info.fileName(), random));
}

#ifndef Q_OS_WIN
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
#endif

} // namespace

bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error)
{
    SafeFileWriter writer(path);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && error)
        *error = writer.errorString();
    return written;
}

SafeFileWriter::SafeFileWriter(const QString& path) : m_path(path) { }

SafeFileWriter::~SafeFileWriter()
{
    discard();
}

bool SafeFileWriter::fail(const QString& reason)
{
    if (!m_failed) {
        m_failed = true;
        m_error = reason;
    }
    discard();
    return false;
}

void SafeFileWriter::discard()
{
    if (m_temp.fileName().isEmpty())
        return;
    m_temp.close();
    m_temp.remove();
    m_temp.setFileName(QString());
}

bool SafeFileWriter::open()
{
    if (m_failed)
        return false;
    if (m_path.isEmpty())
        return fail(trText("No file name given"));
    m_target = resolvedTarget(m_path);
    if (m_target.isEmpty())
        return fail(trText("Too many levels of symbolic links"));
    const QFileInfo target(m_target);
    if (target.exists() && !target.isFile())
        return fail(trText("Not a regular file"));

    // A new name, created only if it is free, so nothing else's file is ever touched.
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        m_temp.setFileName(tempNameBeside(m_target));
        if (m_temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        const bool nameTaken = QFileInfo::exists(m_temp.fileName());
        const QString reason = m_temp.errorString();
        m_temp.setFileName(QString());
        if (!nameTaken)
            return fail(reason);
    }
    if (!m_temp.isOpen())
        return fail(trText("No free temporary file name beside the file"));

    if (target.exists()) {
#ifdef Q_OS_WIN
        if (!m_temp.setPermissions(QFile::permissions(m_target)))
            return fail(m_temp.errorString());
#else
        struct stat old;
        if (::stat(QFile::encodeName(m_target).constData(), &old) != 0)
            return fail(systemReason(errno));
        if (::fchmod(m_temp.handle(), old.st_mode & 07777) != 0)
            return fail(systemReason(errno));
        // Only a privileged writer can give the file back to its owner; anyone else writes their
        // own files, whose owner stays the same anyway.
        [[maybe_unused]] const int owned = ::fchown(m_temp.handle(), old.st_uid, old.st_gid);
#endif
    }
    if (m_ownerOnly && !m_temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(m_temp.errorString());
    return true;
}

bool SafeFileWriter::write(QByteArrayView bytes)
{
    if (m_failed || !m_temp.isOpen())
        return fail(trText("The file is not open for writing"));
    if (m_temp.write(bytes.data(), bytes.size()) != bytes.size())
        return fail(m_temp.errorString());
    return true;
}

void SafeFileWriter::setCommitAttributes(QFileDevice::Permissions permissions, const QDateTime& modified)
{
    m_hasAttributes = true;
    m_permissions = permissions;
    m_modified = modified;
}

bool SafeFileWriter::commit()
{
    if (m_failed || !m_temp.isOpen())
        return fail(trText("The file is not open for writing"));
    // A buffered file can take all bytes and fail only when they are flushed; nothing takes the
    // target's place before the flush and the sync have succeeded.
    if (!m_temp.flush())
        return fail(m_temp.errorString());
    if (m_hasAttributes) {
        if (m_modified.isValid() && !m_temp.setFileTime(m_modified, QFileDevice::FileModificationTime))
            return fail(m_temp.errorString());
        if (!m_temp.setPermissions(m_permissions))
            return fail(m_temp.errorString());
    }
#ifdef Q_OS_WIN
    if (!m_skipDiskSync && ::_commit(m_temp.handle()) != 0)
        return fail(trText("Cannot write the file to disk"));
#else
    if (!m_skipDiskSync && ::fsync(m_temp.handle()) != 0)
        return fail(systemReason(errno));
#endif
    m_temp.close();
    if (m_temp.error() != QFileDevice::NoError)
        return fail(m_temp.errorString());

    const QString temp = m_temp.fileName();
#ifdef Q_OS_WIN
    const std::wstring from = QDir::toNativeSeparators(temp).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(m_target).toStdWString();
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(trText("Cannot replace the file"));
#else
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(m_target).constData())
        != 0)
        return fail(systemReason(errno));
    // The rename itself reaches the disk with the folder; a failure here loses nothing that is
    // not already in place.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        if (!m_skipDiskSync)
            ::fsync(folder);
        ::close(folder);
    }
#endif
    m_temp.setFileName(QString());
    return true;
}
