/*
 * Tests the command line from two sides: the built program is run as a child process and judged by
 * its exit code and output, while the readers of arguments, theme, language and font are called
 * directly. Most tests are table-driven: a function ending in _data adds the columns and rows, and
 * the function of the same name without that ending runs once for each row. The column names there
 * have to match the names fetched here, and a new column needs a value in every row.
 */
#include "app/AppFont.h"
#include "app/CommandLine.h"
#include "app/CommandLineRequest.h"
#include "core/SettingsStores.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    struct Run {
        // Stays -1 when the program does not start, runs out of time or crashes, so a check for 0,
        // for 1 or for a positive code fails in these cases.
        int exitCode = -1;
        QString out;
        QString err;
    };
    // `display`: "offscreen" as the other tests run, "none" as on a terminal reached over ssh (no
    // display, no platform chosen), or an X display to use, which need not exist.
    static Run runProgram(const QStringList& arguments, const QString& display = QStringLiteral("offscreen"))
    {
        QProcess process;
        // The word "offscreen" is not handed on: the child just inherits the test's own
        // environment, which has to choose the platform.
        if (display != QLatin1String("offscreen")) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // All three have to go, since any one left over could still lead the child to a
            // display. For ":98" only DISPLAY is then set again.
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                environment.remove(QString::fromLatin1(name));
            if (display != QLatin1String("none"))
                environment.insert(QStringLiteral("DISPLAY"), display);
            process.setProcessEnvironment(environment);
        }
        process.start(QStringLiteral(OMBRELAYNE_EXE), arguments);
        Run run;
        // The time limit turns a program that sits on a window or a blocked read into a failed
        // check. The second wait lets the killed child end before its QProcess is destroyed; what
        // it had printed is dropped.
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // An exit code means something only after a normal exit, so a crash is mapped to -1.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private slots:
    // The program stores the language it was started with; a stored Chinese one from an earlier
    // run would translate the help text.
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    void helpListsEveryOption()
    {
        const Run run = runProgram({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QStringLiteral("Ombrelayne — file and folder comparison")));
        const QStringList expected = {
            QStringLiteral("--lang <code>"), QStringLiteral("UI language: en (default) or zh"),
            QStringLiteral("--theme <mode>"), QStringLiteral("--diff"), QStringLiteral("--folder"),
            QStringLiteral("--sync"), QStringLiteral("--binary"), QStringLiteral("--table"),
            QStringLiteral("--image"), QStringLiteral("--git"), QStringLiteral("--archive"),
            QStringLiteral("--checksum"), QStringLiteral("--version-compare"),
            QStringLiteral("--report <file>"), QStringLiteral("--as-left <path>"),
            QStringLiteral("--as-right <path>"),
            QStringLiteral("Treat path as right side; pairs with prior --as-left"),
            QStringLiteral("Left file or folder path"), QStringLiteral("Right file or folder path")};
        // Each text is checked by itself, so that a failure names the one that is not there.
        for (const QString& text : expected)
            QVERIFY2(run.out.contains(text), qPrintable(text));
        // Options appear in their declared order.
        QVERIFY(run.out.indexOf(QStringLiteral("--lang")) < run.out.indexOf(QStringLiteral("--theme")));
        // indexOf gives -1 for an absent text, which would pass as coming first; the loop above
        // has already shown that all four options are present.
        QVERIFY(run.out.indexOf(QStringLiteral("--report")) < run.out.indexOf(QStringLiteral("--as-left")));
    }

    void versionPrintsNameAndNumber()
    {
        const Run run = runProgram({QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        // Standard output has to hold this line and nothing else; trimming only takes off the
        // white space around it, such as the line end.
        QCOMPARE(run.out.trimmed(), QStringLiteral("Sorrelquintair 1.0.0"));
    }

    void undeclaredOptionFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown flag") << QStringList{QStringLiteral("--frobnicate")};
        // The option is the last word, so nothing follows that could be its value.
        QTest::newRow("option without its value") << QStringList{QStringLiteral("--report")};
    }
    void undeclaredOptionFails()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(arguments);
        // Any positive code will do, but the -1 of a timeout or a crash will not.
        QVERIFY(run.exitCode > 0);
        QVERIFY(!run.err.isEmpty());
    }

    // A report asked of a tool that writes none is refused on the terminal with a failure code,
    // before any window opens or a running one is asked.
    void reportOfAToolWithoutOneFails_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("archive") << QStringLiteral("--archive");
        QTest::newRow("git") << QStringLiteral("--git");
        QTest::newRow("binary") << QStringLiteral("--binary");
    }
    void reportOfAToolWithoutOneFails()
    {
        QFETCH(QString, mode);
        // Run without a display on purpose: a start that got as far as its window would complain
        // about the display instead, so the expected message shows that the refusal came first.
        const Run run = runProgram({mode, QStringLiteral("--report"), QStringLiteral("out.html"), QStringLiteral("a"),
                                    QStringLiteral("b")},
                                   QStringLiteral("none"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("writes no report")), qPrintable(run.err));
    }

    // A mode that cannot open the paths given with it says why on the terminal and ends with a
    // failure status before any window opens or a running one is asked; one that can goes on
    // to open its window (here: to find no display for it).
    void modeRefusalEndsTheStart_data()
    {
        QTest::addColumn<QStringList>("words"); // "f1", "f2", "f3" files, "d1", "d2" folders, made by the test
        QTest::addColumn<QString>("told"); // empty: not refused
        QTest::newRow("disk usage of two folders") << QStringList{"--diskusage", "d1", "d2"}
                                                   << "--diskusage opens one path; given: 2";
        QTest::newRow("disk usage of a file") << QStringList{"--diskusage", "f1"} << "--diskusage opens folders: ";
        // The third word is a file, yet the expected message is about the number of paths and not
        // about their kind.
        QTest::newRow("snapshot of three folders") << QStringList{"--snapshot", "d1", "d2", "f1"}
                                                   << "--snapshot opens one or two paths; given: 3";
        QTest::newRow("checksum of two folders") << QStringList{"--checksum", "d1", "d2"} << "--checksum opens files: ";
        QTest::newRow("folder compare of three folders") << QStringList{"--folder", "d1", "d2", "d1"}
                                                         << "--folder opens one or two paths; given: 3";
        QTest::newRow("snapshot of one folder") << QStringList{"--snapshot", "d1"} << QString();
        QTest::newRow("disk usage of one folder") << QStringList{"--diskusage", "d1"} << QString();
        QTest::newRow("checksum of two files") << QStringList{"--checksum", "f1", "f2"} << QString();
        QTest::newRow("a mode with no path") << QStringList{"--table"} << QString();
        QTest::newRow("text compare of one file, kept as its left side") << QStringList{"--diff", "f1"} << QString();
    }
    void modeRefusalEndsTheStart()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, told);
        QTemporaryDir place;
        QVERIFY(place.isValid());
        for (const char* name : {"f1", "f2", "f3"}) {
            QFile file(place.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(place.path()).mkpath(QStringLiteral("d1")) && QDir(place.path()).mkpath(QStringLiteral("d2")));
        QStringList arguments;
        // Words with a leading dash are passed as they are, the others become paths in the
        // temporary folder: "--diskusage", "d1" turns into "--diskusage" and the full path of d1.
        // A bare "d1" would be looked up in the folder the test was started from.
        for (const QString& word : words)
            arguments << (word.startsWith(QLatin1Char('-')) ? word : place.filePath(word));
        const Run run = runProgram(arguments, QStringLiteral("none"));
        // Both outcomes end with 1, a refusal as well as a start that finds no display, so only
        // the message below tells them apart.
        QCOMPARE(run.exitCode, 1);
        if (told.isEmpty()) {
            QVERIFY2(run.err.contains(QStringLiteral("There is no display")), qPrintable(run.err));
        } else {
            QVERIFY2(run.err.startsWith(told), qPrintable(run.err));
            // A mention of the display would mean that the program had gone on towards its window
            // after the refusal.
            QVERIFY2(!run.err.contains(QStringLiteral("display")), qPrintable(run.err));
        }
    }

    // A report the command line asks for and that cannot be written ends the run with a failure
    // code and the reason on the terminal: a script that asked for it never waits on a window.
    void aReportThatCannotBeWrittenEndsTheRun_data()
    {
        QTest::addColumn<QString>("left"); // made by the test: "big", "pipe", "folder", "small", "missing"
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("told");
        QTest::newRow("a file over the size limit") << "big" << "r.html" << "File too large";
        QTest::newRow("a named pipe") << "pipe" << "r.html" << "not a regular file";
        // No reason is given for this row, so only the general message with the report's path
        // counts.
        QTest::newRow("a folder against a file") << "folder" << "r.html" << QString();
        QTest::newRow("neither file there") << "missing" << "r.html" << "Neither file exists";
        QTest::newRow("a report folder that does not exist") << "small" << "no/such/folder/r.html" << "r.html";
    }
    void aReportThatCannotBeWrittenEndsTheRun()
    {
        QFETCH(QString, left);
        QFETCH(QString, report);
        QFETCH(QString, told);
        QTemporaryDir place;
        QVERIFY(place.isValid());
        const QString leftPath = place.filePath(left);
        // For "missing" neither side is made: the left path is just a name in the empty folder,
        // and so is "gone". In the other rows the right side is a real file.
        const QString rightPath = place.filePath(left == QLatin1String("missing") ? "gone" : "right.txt");
        if (left != QLatin1String("missing")) {
            QFile right(rightPath);
            QVERIFY(right.open(QIODevice::WriteOnly) && right.write("b\n") == 2);
        }
        // Both start as the same 2 bytes; the big one is then stretched to 51 * 1024 * 1024 =
        // 53,477,376 bytes, so that size is the only difference between the two rows.
        if (left == QLatin1String("big") || left == QLatin1String("small")) {
            QFile file(leftPath);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a\n") == 2);
            // Sparse: 51 MiB of nothing cost no disk.
            if (left == QLatin1String("big"))
                QVERIFY(file.resize(51 * 1024 * 1024));
        } else if (left == QLatin1String("pipe")) {
            // Nothing ever writes to this pipe, so a program that opened it for plain reading
            // would hang, run into the time limit of runProgram and come back with -1.
            QVERIFY(::mkfifo(QFile::encodeName(leftPath).constData(), 0600) == 0);
        } else if (left == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(leftPath));
        }
        const QString target = place.filePath(report);
        // Uses the default display, so a window could open here. Ending with 1 within the time
        // limit therefore shows that the program does not stay on one after the report has failed.
        const Run run = runProgram({QStringLiteral("--report"), target, leftPath, rightPath});
        QCOMPARE(run.exitCode, 1);
        // The message has to name the full target path. The reason is matched in any letter case,
        // so a change of capitals in its wording does not break the test.
        QVERIFY2(run.err.contains(QStringLiteral("Cannot write file: %1").arg(target)) && run.err.contains(told,
                 Qt::CaseInsensitive), qPrintable(run.err));
        // A failed report must not leave a file behind, not even an empty or half-written one.
        QVERIFY(!QFile::exists(target));
    }

    // Without a display, or with one that is set but cannot be reached (no X server answers on
    // display 98 here), the program says so and ends with 1 instead of aborting.
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        // Makes 2 * 3 = 6 rows, named for example "no display, help". Help, version and a bad
        // option have to give the same answer in both cases, as none of them needs a window.
        for (const QString& display : {QStringLiteral("none"), QStringLiteral(":98")}) {
            const char* where = display == QLatin1String("none") ? "no display" : "unreachable display";
            QTest::addRow("%s, help", where) << display << QStringList{QStringLiteral("--help")} << 0
                                             << QStringLiteral("Ombrelayne — file and folder comparison");
            QTest::addRow("%s, version", where) << display << QStringList{QStringLiteral("--version")} << 0
                                                << QStringLiteral("Sorrelquintair 1.0.0");
            QTest::addRow("%s, undeclared option", where)
                << display << QStringList{QStringLiteral("--frobnicate")} << 1 << QStringLiteral("frobnicate");
        }
        QTest::newRow("no display, a compare needs the window")
            << QStringLiteral("none") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")} << 1
            << QStringLiteral("There is no display to show the window on");
        QTest::newRow("unreachable display, a compare needs the window")
            << QStringLiteral(":98") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")} << 1
            << QStringLiteral("The display :98 cannot be reached. Start the program from a desktop session");
        // The child inherits the test's working folder, so the path it names for c.txt is the one
        // that QDir::current() gives here.
        QTest::newRow("a third path is named as ignored")
            << QStringLiteral("none") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}
            << 1 << QStringLiteral("Only the first two paths are compared; ignored: %1")
                        .arg(QDir::current().absoluteFilePath(QStringLiteral("c.txt")));
        QTest::newRow("unreachable display, no arguments")
            << QStringLiteral(":98") << QStringList() << 1 << QStringLiteral("The display :98 cannot be reached.");
    }
    void answersWithoutADisplay()
    {
        QFETCH(QString, display);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        const Run run = runProgram(arguments, display);
        QCOMPARE(run.exitCode, exitCode);
        // Both streams are searched together, because the table mixes help and version, which are
        // printed to standard output, with complaints, which go to standard error.
        QVERIFY2((run.out + run.err).contains(output), qPrintable(run.out + run.err));
    }

    void toolModeFlagsAreAccepted()
    {
        // Declared flags get as far as --help without a parse error.
        for (const char* flag : {"--registry", "--duplicate", "--snapshot", "--diskusage", "--browse"}) {
            // Pairing each flag with --version makes the program end by itself with 0 and without
            // a window. A flag that is not declared would give a failure code, as in
            // undeclaredOptionFails.
            const Run run = runProgram({QString::fromLatin1(flag), QStringLiteral("--version")});
            QVERIFY2(run.exitCode == 0, flag);
        }
    }

    void themeAndLanguageAreStoredForTheNextStart()
    {
        const QString store = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)
                              + QStringLiteral("/PallatornCompare/PallatornCompare.conf");
        // Removed first, so that the values found later can only come from this start and not from
        // an earlier one.
        QFile::remove(store);
        QProcess process;
        // Started directly and not through runProgram, since this start opens its window and
        // stays: runProgram would wait for its end, then kill it and return nothing useful. The
        // odd spaces and capitals check that the stored values are the normal forms, "1" for "
        // DARK " and "zh_CN" for "ZH_cn".
        process.start(QStringLiteral(OMBRELAYNE_EXE),
                      {QStringLiteral("--theme"), QStringLiteral(" DARK "), QStringLiteral("--lang"),
                       QStringLiteral("ZH_cn")});
        QVERIFY(process.waitForStarted());
        // Each call opens the file anew, so that the repeated check below sees what the other
        // process has written in the meantime.
        auto stored = [&store](const char* key) {
            return QSettings(store, QSettings::IniFormat).value(QString::fromLatin1(key)).toString();
        };
        // Both values have to be there in the same look at the file; the program may store them
        // one after the other.
        QTRY_VERIFY_WITH_TIMEOUT(stored("theme") == QLatin1String("1") && stored("uiLocale") == QLatin1String("zh_CN"),
                                 20000);
        // The program would go on showing its window, so it is ended here. Waiting for it keeps
        // the QProcess from being destroyed while its child still runs.
        process.kill();
        process.waitForFinished();
    }

    void themeValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("dark");
        QTest::newRow("upper case") << QStringLiteral("DARK") << true;
        QTest::newRow("between spaces") << QStringLiteral("  dark ") << true;
        QTest::newRow("one") << QStringLiteral("1") << true;
        QTest::newRow("light") << QStringLiteral("light") << false;
        QTest::newRow("zero") << QStringLiteral("0") << false;
        // A value that is not known counts as light and is no error.
        QTest::newRow("unknown") << QStringLiteral("blue") << false;
    }
    void themeValues()
    {
        QFETCH(QString, value);
        QFETCH(bool, dark);
        // Spaces around the value and its letter case do not matter: "  dark " and "DARK" both
        // give true, and so does "1".
        QCOMPARE(themeValueIsDark(value), dark);
    }

    void langValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("en_US");
        QTest::newRow("English") << QStringLiteral(" English ") << QStringLiteral("en_US");
        QTest::newRow("en_us") << QStringLiteral("EN_us") << QStringLiteral("en_US");
        QTest::newRow("ZH_cn") << QStringLiteral("ZH_cn") << QStringLiteral("zh_CN");
        QTest::newRow("chinese") << QStringLiteral("chinese") << QStringLiteral("zh_CN");
        QTest::newRow("cn") << QStringLiteral("cn") << QStringLiteral("zh_CN");
        // An unknown language gives an empty locale, which stands for no change; it does not fall
        // back to English.
        QTest::newRow("fr keeps the current one") << QStringLiteral("fr") << QString();
    }
    void langValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, locale);
        QCOMPARE(uiLocaleForLangValue(value), locale);
    }

    // What each form of the command line asks for, read without a window: the verbs' and the
    // report's steps in their order, the mode, a session or workspace file, and the paths, all
    // made absolute against the start's folder.
    void requestFields_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QVariant>("tool");
        QTest::addColumn<QString>("sessionFile");
        QTest::addColumn<QString>("workspaceFile");
        QTest::addColumn<QStringList>("paths");
        // An invalid variant stands for "no mode given" in the tool column, and the helper below
        // wraps a real id. requestFields turns the two back into an optional.
        const QVariant none;
        const auto tool = [](ToolId id) { return QVariant::fromValue(id); };
        // A relative path is resolved against the start folder, "a" to "/start/a", while the
        // absolute "/b" stays as it is.
        QTest::newRow("two paths, no mode") << QStringList{"a", "/b"} << QStringList() << none << QString() << QString()
                                            << QStringList{"/start/a", "/b"};
        QTest::newRow("the last mode counts") << QStringList{"--binary", "--diff", "a", "b"} << QStringList()
                                              << tool(ToolId::TextCompare) << QString() << QString()
                                              << QStringList{"/start/a", "/start/b"};
        QTest::newRow("one path with a mode") << QStringList{"--duplicate", "d"} << QStringList()
                                              << tool(ToolId::DuplicateFinder) << QString() << QString()
                                              << QStringList{"/start/d"};
        QTest::newRow("a mode of its own name") << QStringList{"--browse", "z.zip"} << QStringList()
                                                << tool(ToolId::ArchiveBrowse) << QString() << QString()
                                                << QStringList{"/start/z.zip"};
        // The steps keep the order of the command line, with the report ahead of the sides here. A
        // path taken by one of these options is not listed again among the plain paths.
        QTest::newRow("verbs and report in their order")
            << QStringList{"--report", "r.html", "--as-left", "x", "--as-right", "/y"}
            << QStringList{"report /start/r.html", "left /start/x", "right /y"} << none << QString() << QString()
            << QStringList();
        QTest::newRow("a report after the verbs") << QStringList{"--as-right", "x", "--report", "r.html", "a", "b"}
                                                  << QStringList{"right /start/x", "report /start/r.html"} << none
                                                  << QString() << QString() << QStringList{"/start/a", "/start/b"};
        // This reader is lenient: an option at the end without its value gives no step and no
        // error. The running program does refuse such a line, as undeclaredOptionFails shows for
        // --report.
        QTest::newRow("an option missing its value is skipped") << QStringList{"a", "--as-left"} << QStringList()
                                                                << none << QString() << QString()
                                                                << QStringList{"/start/a"};
        // The word after each of these options is used up as its value; otherwise "zh" and "dark"
        // would turn up as "/start/zh" and "/start/dark".
        QTest::newRow("language and theme values are no paths")
            << QStringList{"--lang", "zh", "--theme", "dark", "a"} << QStringList() << none << QString() << QString()
            << QStringList{"/start/a"};
        QTest::newRow("an unknown option is skipped") << QStringList{"--nonsense", "-x", "a", "b"} << QStringList()
                                                      << none << QString() << QString()
                                                      << QStringList{"/start/a", "/start/b"};
        // The ending is matched in any letter case. The session file comes before the workspace
        // file, so it is the one taken, and the plain path "a" is dropped while the mode stays.
        QTest::newRow("a session file in place of the paths")
            << QStringList{"--folder", "a", "s.SQSESSION", "w.sqworkspace"} << QStringList()
            << tool(ToolId::FolderCompare) << QStringLiteral("/start/s.SQSESSION") << QString() << QStringList();
        // Whichever file comes first wins, and the field for the other kind stays empty; neither
        // of them is left among the paths.
        QTest::newRow("the first file of either kind") << QStringList{"w.sqworkspace", "s.sqsession"} << QStringList()
                                                       << none << QString() << QStringLiteral("/start/w.sqworkspace")
                                                       << QStringList();
        // Registry keys are not file paths: resolved like the others, the second would become
        // "/start/HKEY_LOCAL_MACHINE".
        QTest::newRow("registry keys stay as they are")
            << QStringList{"--registry", "HKCU\\Software\\A", "HKEY_LOCAL_MACHINE"} << QStringList()
            << tool(ToolId::RegistryCompare) << QString() << QString()
            << QStringList{"HKCU\\Software\\A", "HKEY_LOCAL_MACHINE"};
    }
    void requestFields()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, steps);
        QFETCH(QVariant, tool);
        QFETCH(QString, sessionFile);
        QFETCH(QString, workspaceFile);
        QFETCH(QStringList, paths);
        // The program's name is put in front, as in a real argument list, and must not come out as
        // a path. The folder /start need not exist, because making a path absolute is pure text
        // work.
        const CommandLineRequest request =
            commandLineRequest(QStringList{QStringLiteral("ombrelayne")} + arguments, QDir(QStringLiteral("/start")));
        // The steps are written out as texts such as "left /start/x", so that one comparison
        // covers their kind, path and order and a failure can be read.
        QStringList readSteps;
        for (const CommandLineRequest::Step& step : request.steps) {
            // Whatever is neither of the two sides is written as a report, so a new kind of step
            // needs a branch of its own here.
            const char* kind = step.kind == CommandLineRequest::StepKind::AsLeft    ? "left"
                               : step.kind == CommandLineRequest::StepKind::AsRight ? "right"
                                                                                    : "report";
            readSteps << QStringLiteral("%1 %2").arg(QLatin1String(kind), step.path);
        }
        QCOMPARE(readSteps, steps);
        // The modes are compared by their keywords, so that a failure prints a readable name, or
        // "(none)" where no mode was given.
        const auto keyword = [](std::optional<ToolId> id) {
            return id ? QString::fromLatin1(toolEntry(*id).keyword) : QStringLiteral("(none)");
        };
        QCOMPARE(keyword(request.tool),
                 keyword(tool.isValid() ? std::optional<ToolId>(tool.value<ToolId>()) : std::nullopt));
        QCOMPARE(request.sessionFile, sessionFile);
        QCOMPARE(request.workspaceFile, workspaceFile);
        QCOMPARE(request.paths, paths);
    }

    void displayFont_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("expected");
        const QStringList both = {QStringLiteral("Microsoft YaHei"), QStringLiteral("Microsoft YaHei UI")};
        QTest::newRow("english never looks further") << QStringLiteral("en_US") << both << QStringLiteral("Segoe UI");
        // The UI family wins although it stands second in the list, so the order of the families
        // given does not decide.
        QTest::newRow("chinese prefers the UI family") << QStringLiteral("zh_CN") << both
                                                       << QStringLiteral("Microsoft YaHei UI");
        QTest::newRow("chinese takes the plain family")
            << QStringLiteral("zh_CN") << QStringList{QStringLiteral("Microsoft YaHei")}
            << QStringLiteral("Microsoft YaHei");
        QTest::newRow("chinese without either") << QStringLiteral("zh_CN") << QStringList{QStringLiteral("DejaVu Sans")}
                                                << QStringLiteral("Segoe UI");
        // A name that differs only in its capitals is not taken, and the choice falls back to the
        // default family.
        QTest::newRow("match is case-sensitive") << QStringLiteral("zh_CN")
                                                 << QStringList{QStringLiteral("microsoft yahei")}
                                                 << QStringLiteral("Segoe UI");
    }
    void displayFont()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, families);
        QFETCH(QString, expected);
        // The families are passed in and not asked of the system, so the result does not depend on
        // the fonts installed. family() gives back the name requested, which holds even where that
        // font is not there.
        const QFont font = defaultDisplayFont(locale, families);
        QCOMPARE(font.family(), expected);
        // The size is the same in every row, whichever family was chosen.
        QCOMPARE(font.pointSize(), 9);
    }
};

// Creates a QCoreApplication and no GUI one, so the test itself needs no display; the windows
// belong to the child processes.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
