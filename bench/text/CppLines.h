#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

// Lines of ordinary C++, every 50th one changed in the second file of a pair: the text compare
// benchmarks' 100,000-line inputs.
inline QByteArray cppLines(int count, bool changed)
{
    QByteArray text;
    text.reserve(count * 60);
    for (int i = 0; i < count; ++i) {
        const bool differs = changed && i % 50 == 7;
        text += "    int value" + QByteArray::number(i) + " = compute(alpha, \"beta\", "
            + QByteArray::number(differs ? i * 3 : i * 2) + "); // step\n";
    }
    return text;
}

// Lets the event loop run for `ms` milliseconds.
inline void waitMs(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Writes `bytes` as `name` in `dir` and gives the file's path: the benchmarks' inputs.
inline QString writeBenchFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.fileName();
}
