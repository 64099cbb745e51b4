// A run of the program reduced to one full extraction, for the test that kills it midway: makes
// its extract folder in the folder named by the second argument, prints the folder's path on a
// line of its own, and extracts the archive named by the first argument into it.

#include "archive/engine/ArchiveBackend.h"
#include "folder/ExtractFolder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const ExtractFolder folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.isValid())
        return 1;
    std::printf("%s\n", qPrintable(folder.path()));
    std::fflush(stdout);
    QString error;
    return extractArchive(QString::fromLocal8Bit(argv[1]), folder.path(), &error) ? 0 : 1;
}
