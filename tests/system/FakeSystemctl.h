/*
 * Writes a shell script into a temporary folder and puts that folder at the front of PATH until
 * the object is destroyed. The setters only write files beside the script, which reads them at
 * each call, so a test can change the answer between two calls.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A stand-in "systemctl" first on the search path: it prints the unit list and the unit-file
// list the test gives it, or fails with a message, or hangs.
class FakeSystemctl
{
public:
    FakeSystemctl() : savedPath(qgetenv("PATH"))
    {
        const QString script = dir.filePath(QStringLiteral("systemctl"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            // A hang wins over an error, and an error over the JSON. exec replaces the shell with
            // sleep, so killing the child ends the wait itself.
            file.write("#!/bin/sh\n"
                       "dir=$(dirname \"$0\")\n"
                       "case \"$1\" in list-units) name=units ;; *) name=files ;; esac\n"
                       "[ -f \"$dir/hang\" ] && exec sleep 30\n"
                       "if [ -f \"$dir/$name.err\" ]; then cat \"$dir/$name.err\" >&2; exit 1; fi\n"
                       "cat \"$dir/$name.json\"\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The old path stays behind the new folder, as the script itself needs dirname and cat.
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + savedPath);
        setUnits("[]");
        setUnitFiles("[]");
    }
    ~FakeSystemctl() { qputenv("PATH", savedPath); }
    FakeSystemctl(const FakeSystemctl&) = delete;
    FakeSystemctl& operator=(const FakeSystemctl&) = delete;

    void setUnits(const QByteArray& json) { put("units.json", json); }
    void setUnitFiles(const QByteArray& json) { put("files.json", json); }
    // Lasts for the object's life: setUnits does not remove the error file.
    void failUnits(const QByteArray& message) { put("units.err", message); }
    void hang() { put("hang", QByteArray()); }

private:
    void put(const char* name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QTemporaryDir dir;
    QByteArray savedPath;
};
