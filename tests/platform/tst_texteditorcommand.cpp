// What the "Text editor" entry starts on a desktop without Notepad, for the editors VISUAL and
// EDITOR may name and the programs the desktop has.
#include "platform/TextEditorCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the command that textEditorCall builds, without starting it. Each row fills a new folder
// with dummy programs, makes that folder the whole search path, and compares the returned program
// and arguments with the row's list.
class TextEditorCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void theEditorRunsWhereItCanShow_data()
    {
        QTest::addColumn<QStringList>("programs"); // on the search path
        QTest::addColumn<QString>("visual");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QStringList>("call"); // the program, then its arguments; BIN stands for the path's folder
        QTest::newRow("a terminal editor runs in the desktop's terminal")
            << QStringList{"vim", "x-terminal-emulator", "xdg-open"} << "" << "vim"
            << QStringList{"BIN/x-terminal-emulator", "-e", "BIN/vim", "FILE"};
        // "nano -w" must be split to find the program: -w is dropped and the file directly follows
        // the path of nano.
        QTest::newRow("its options are not taken along")
            << QStringList{"nano", "x-terminal-emulator"} << "" << "nano -w"
            << QStringList{"BIN/x-terminal-emulator", "-e", "BIN/nano", "FILE"};
        // Both editors are present, so the order of the variables decides: nvim wins and, being a
        // terminal editor, is started through xterm.
        QTest::newRow("VISUAL comes before EDITOR")
            << QStringList{"nvim", "gedit", "xterm"} << "nvim" << "gedit"
            << QStringList{"BIN/xterm", "-e", "BIN/nvim", "FILE"};
        // gnome-terminal gets -- in front of the command where the other terminals here get -e.
        QTest::newRow("a terminal of its own kind of arguments")
            << QStringList{"vi", "gnome-terminal"} << "" << "vi"
            << QStringList{"BIN/gnome-terminal", "--", "BIN/vi", "FILE"};
        QTest::newRow("a windowed editor runs by itself")
            << QStringList{"gedit", "x-terminal-emulator"} << "" << "gedit" << QStringList{"BIN/gedit", "FILE"};
        // vim is named and present, but with no terminal to run it in the choice falls through to
        // xdg-open.
        QTest::newRow("a terminal editor without a terminal: the desktop's editor")
            << QStringList{"vim", "xdg-open"} << "" << "vim" << QStringList{"BIN/xdg-open", "FILE"};
        QTest::newRow("no editor named: the desktop's editor")
            << QStringList{"x-terminal-emulator", "xdg-open"} << "" << "" << QStringList{"BIN/xdg-open", "FILE"};
        QTest::newRow("an editor that is not there: the desktop's editor")
            << QStringList{"xdg-open"} << "" << "missing-editor" << QStringList{"BIN/xdg-open", "FILE"};
    }
    void theEditorRunsWhereItCanShow()
    {
        QFETCH(QStringList, programs);
        QFETCH(QString, visual);
        QFETCH(QString, editor);
        QFETCH(QStringList, call);
        // A folder for each row keeps one row's programs from being found in the next.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        for (const QString& name : programs) {
            QFile program(bin.filePath(name));
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write("#!/bin/sh\n");
            program.close();
            QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        // PATH is replaced, not extended, so that editors and terminals installed on the machine
        // cannot change the result.
        qputenv("PATH", QFile::encodeName(bin.path()));
        qputenv("VISUAL", visual.toLocal8Bit());
        qputenv("EDITOR", editor.toLocal8Bit());
        // The blank, the semicolon and $(x) must stay inside one argument, whichever program
        // receives the file.
        const QString file = QStringLiteral("/tmp/a note; $(x).txt");
        const ProgramCall made = textEditorCall(file);
        // The environment is put back before QCOMPARE, which leaves the function on failure.
        // VISUAL and EDITOR are dropped, not restored to what they were before the test.
        qputenv("PATH", path);
        qunsetenv("VISUAL");
        qunsetenv("EDITOR");
        for (QString& part : call)
            part.replace(QLatin1String("BIN"), bin.path()).replace(QLatin1String("FILE"), file);
        // Putting the program in front of its arguments lets one comparison cover both, in the
        // layout of the `call` column.
        QCOMPARE(QStringList{made.program} + made.arguments, call);
    }
};

QTEST_GUILESS_MAIN(TextEditorCommandTest)
#include "tst_texteditorcommand.moc"
