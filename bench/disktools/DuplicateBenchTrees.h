#pragma once

// The trees the duplicate benchmarks search: the folder benchmarks' tree of 100,000 files with
// copies and large files added, and a tree in which every file has one copy.

#include "folder/BenchTrees.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>

namespace {

// A file of random bytes from `seed`, written unless it already has the size.
void writeRandomFile(const QString& path, qint64 mebibytes, quint32 seed)
{
    if (QFileInfo(path).size() == mebibytes * 1048576)
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray block(1048576, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (qint64 i = 0; i < mebibytes; ++i) {
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        file.write(block);
    }
}

// The large files: three copies of one, and four that share a size but differ from their start,
// which a search that splits a size group after the first block hardly reads.
void makeBigFiles(const QString& folder, qint64 mebibytes)
{
    QDir().mkpath(folder);
    const QString first = folder + "/big1.bin";
    if (QFileInfo(first).size() != mebibytes * 1048576) {
        std::printf("writing three copies of %lld MiB ...\n", mebibytes);
        writeRandomFile(first, mebibytes, 3);
        for (const char* name : {"/big2.bin", "/big3.bin"}) {
            QFile::remove(folder + name);
            QFile::copy(first, folder + name);
        }
    }
    for (quint32 i = 1; i <= 4; ++i)
        writeRandomFile(folder + QStringLiteral("/same%1.bin").arg(i), 256, 10 + i);
}

// 500 small files copied into a folder of their own: true duplicates among the many files that
// only share a size.
void makeSmallCopies(const QString& tree)
{
    const QString copies = tree + "/copies";
    if (QFileInfo::exists(copies))
        return;
    for (int sub = 0; sub < 25; ++sub) {
        const QString from = tree + QStringLiteral("/t0/s%1").arg(sub);
        const QString to = copies + QStringLiteral("/s%1").arg(sub);
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + '/' + name, to + '/' + name);
    }
}

// The folder benchmarks' left tree of 100,000 files in 5,000 folders (sizes 100 to 4,100 bytes,
// so many files share a size), plus 500 copies of its files, and, unless `bigMiB` is 0, three
// copies of one file of `bigMiB` mebibytes and four different files of 256 MiB that share one
// size. Made once in `work`; the tree's path.
inline QString makeDuplicateTree(const QString& work, qint64 bigMiB)
{
    makeTrees(work);
    const QString tree = work + "/left";
    makeSmallCopies(tree);
    if (bigMiB > 0)
        makeBigFiles(tree + "/big", bigMiB);
    return tree;
}

// `files` files (an even number) in folders of 20, each content (100 to 4,100 bytes) written
// twice: file i of the first half is a copy of file i of the second. Made once; false when a
// file cannot be written.
inline bool makePairTree(const QString& root, int files)
{
    // The mark of a finished tree lies beside it, where no search of the tree meets it.
    const QString done = root + QStringLiteral(".done");
    if (QFileInfo::exists(done))
        return true;
    std::printf("making %s ...\n", qPrintable(root));
    std::fflush(stdout);
    constexpr int kFilesPerFolder = 20;
    QRandomGenerator random(7);
    const int half = files / 2;
    for (int i = 0; i < half; ++i) {
        QByteArray content(int(100 + random.bounded(4000)), Qt::Uninitialized);
        for (char& c : content)
            c = char('a' + random.bounded(26));
        for (const int index : {i, i + half}) {
            const QString folder = root + QStringLiteral("/d%1").arg(index / kFilesPerFolder);
            QFile file(folder + QStringLiteral("/f%1.txt").arg(index));
            if ((index % kFilesPerFolder == 0 && !QDir().mkpath(folder)) || !file.open(QIODevice::WriteOnly)
                || file.write(content) != content.size())
                return false;
        }
    }
    QFile mark(done);
    return mark.open(QIODevice::WriteOnly);
}

} // namespace
