#pragma once

// Trees whose names need not be UTF-8, made and read by their bytes: QDir and QFile reach such a
// name through its text, which may name another entry or none.

#include "TestFiles.h"

#include <QByteArrayList>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// Writes the file at `path` ("folder/name=content"), or a link with "->" in place of "=", below
// `root`; its folders are made first, by their bytes too. An entry ending with a slash is a folder.
inline bool writeByteNamedEntry(const QByteArray& root, const QByteArray& entry)
{
    const bool link = entry.contains("->");
    const qsizetype split = link ? entry.indexOf("->") : entry.indexOf('=');
    const QByteArray path = root + '/' + (split < 0 ? entry : entry.left(split));
    for (qsizetype slash = path.indexOf('/', root.size() + 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
        if (::mkdir(path.left(slash).constData(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    if (split < 0)
        return entry.endsWith('/');
    return writeByteNamedFile(path, entry.mid(split + (link ? 2 : 1)), link);
}

// Every entry below `root` (hidden ones too) as writeByteNamedEntry takes it, sorted: a folder
// ends with a slash, a file gives its content after "=", a link its target after "->".
inline QByteArrayList byteNamedEntries(const QByteArray& root, const QByteArray& relative = {})
{
    QByteArrayList found;
    DIR* handle = ::opendir((root + '/' + relative).constData());
    if (!handle)
        return found;
    while (const struct dirent* item = ::readdir(handle)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        const QByteArray name = relative + item->d_name;
        const QByteArray path = root + '/' + name;
        struct stat info;
        if (::lstat(path.constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            found << name + '/';
            found += byteNamedEntries(root, name + '/');
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(path.constData(), target, sizeof target);
            found << name + "->" + QByteArray(target, std::max<ssize_t>(length, 0));
        } else {
            QByteArray content;
            const int file = ::open(path.constData(), O_RDONLY);
            char block[4096];
            for (ssize_t got; file >= 0 && (got = ::read(file, block, sizeof block)) > 0;)
                content.append(block, got);
            if (file >= 0)
                ::close(file);
            found << name + '=' + content;
        }
    }
    ::closedir(handle);
    std::sort(found.begin(), found.end());
    return found;
}
