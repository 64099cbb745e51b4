#include "core/FileSystemName.h"
#include "core/SettingsStores.h"
#include "session/SessionHistory.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QVariant>
#include <QSettings>
#include <QTest>

// Set for a copy of this program that writes bursts of history entries as a window does, named
// after the variable's value, instead of running the tests.
static const char kWriterVariable[] = "OMBRE_HISTORY_WRITER";
constexpr int kWriterBursts = 30;

// One window's writes: each burst records a run of its own and saves the history, keeping what it
// last wrote as the baseline, as the window's history panel does.
static int writeBursts(const QString& writer)
{
    QList<SessionTabEntry> ours = storedSessionHistory();
    QList<SessionTabEntry> baseline = ours;
    for (int i = 0; i < kWriterBursts; ++i) {
        const QString name = QStringLiteral("%1-%2").arg(writer).arg(i);
        appendToSessionHistory(&ours, QStringLiteral("text"), name, name + QStringLiteral(".txt"),
                               QStringLiteral("r.txt"), QString(), QDateTime::currentDateTime());
        QString error;
        if (!saveSessionHistory(&ours, baseline, nullptr, &error)) {
            qWarning("%s", qPrintable(error));
            return 1;
        }
        baseline = ours;
    }
    return 0;
}

static QStringList leftPathsOf(const QList<SessionTabEntry>& history)
{
    QStringList paths;
    for (const SessionTabEntry& entry : history)
        paths << entry.paths.path[Side::Left];
    return paths;
}

class TestSessionHistory : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    // Each row appends to a history whose newest entry is text a.txt / b.txt (base empty).
    void repeatRule_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("added");
        QTest::newRow("same run again") << "text" << "a <-> b" << "a.txt" << "b.txt" << "" << false;
        QTest::newRow("same run under another name") << "text" << "renamed" << "a.txt" << "b.txt" << "" << false;
        QTest::newRow("another type") << "binary" << "a <-> b" << "a.txt" << "b.txt" << "" << true;
        QTest::newRow("letter case differs") << "text" << "a <-> b" << "A.txt" << "b.txt" << "" << true;
        QTest::newRow("a base added") << "text" << "a <-> b" << "a.txt" << "b.txt" << "c.txt" << true;
        QTest::newRow("blanks are not trimmed") << "text" << "a <-> b" << "a.txt " << "b.txt" << "" << true;
    }
    void repeatRule()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, base);
        QFETCH(bool, added);
        QList<SessionTabEntry> history;
        const QDateTime then = QDateTime::currentDateTime().addDays(-1);
        QVERIFY(appendToSessionHistory(&history, "text", "first", "a.txt", "b.txt", "", then));
        QCOMPARE(appendToSessionHistory(&history, type, name, left, right, base, QDateTime::currentDateTime()), added);
        QCOMPARE(history.size(), added ? 2 : 1);
        QCOMPARE(history.first().name, QString("first"));
        QCOMPARE(history.first().timestamp, then);
        QCOMPARE(history.last().paths.path[Side::Left], left);
    }

    // Only the newest entry counts as a repeat: a, b, a gives three entries.
    void olderRunIsAddedAgain()
    {
        QList<SessionTabEntry> history;
        for (const char* left : {"a", "b", "a", "a"})
            appendToSessionHistory(&history, "folder", "n", left, "r", "", QDateTime::currentDateTime());
        QCOMPARE(leftPathsOf(history), (QStringList{"a", "b", "a"}));
    }

    // The 101st entry pushes out the oldest, in memory and in the store; the store lasts.
    void limitAndStore()
    {
        QList<SessionTabEntry> history;
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), Qt::LocalTime);
        for (int i = 0; i <= kMaxSessionHistory; ++i)
            QVERIFY(appendToSessionHistory(&history, "text", QString::number(i), QString::number(i), "r", "",
                                           start.addSecs(i)));
        QCOMPARE(history.size(), kMaxSessionHistory);
        QCOMPARE(history.first().paths.path[Side::Left], QString("1"));
        QCOMPARE(history.last().paths.path[Side::Left], QString::number(kMaxSessionHistory));
        storeSessionHistory(history);

        const QList<SessionTabEntry> stored = storedSessionHistory();
        QCOMPARE(leftPathsOf(stored), leftPathsOf(history));
        QCOMPARE(stored.first().timestamp, start.addSecs(1));
        QCOMPARE(stored.first().type, QString("text"));
        QCOMPARE(stored.first().paths.path[Side::Right], QString("r"));
        QVERIFY(stored.first().options.isEmpty());
        // The time is kept as a date-time, not as text.
        QSettings store(kShellStoreName, kShellStoreName);
        QCOMPARE(store.value("sessions/1/timestamp").typeId(), QMetaType::QDateTime);
    }

    // A shorter list written over a longer one reads back as the shorter one; an empty one as empty.
    void shorterListReplacesLonger()
    {
        QList<SessionTabEntry> history;
        for (const char* left : {"a", "b", "c"})
            appendToSessionHistory(&history, "text", "n", left, "r", "", QDateTime::currentDateTime());
        storeSessionHistory(history);
        history.removeFirst();
        storeSessionHistory(history);
        QCOMPARE(leftPathsOf(storedSessionHistory()), (QStringList{"b", "c"}));
        storeSessionHistory({});
        QCOMPARE(storedSessionHistory().size(), 0);
        QCOMPARE(QSettings(kShellStoreName, kShellStoreName).value("sessions/size").toInt(), 0);
    }

    // A loaded history is taken as it is: no limit, repeats and typeless entries kept.
    void loadTakesEverything()
    {
        QSettings store(kShellStoreName, kShellStoreName);
        store.beginWriteArray("sessions");
        for (int i = 0; i < kMaxSessionHistory + 5; ++i) {
            store.setArrayIndex(i);
            store.setValue("leftPath", "same");
        }
        store.endArray();
        store.sync();
        const QList<SessionTabEntry> loaded = storedSessionHistory();
        QCOMPARE(loaded.size(), kMaxSessionHistory + 5);
        QCOMPARE(loaded.first().type, QString());
        QVERIFY(!loaded.first().timestamp.isValid());
    }

    // Two windows writing the one store: what the other added since this one read it is kept;
    // what this one removed or renamed stays so. Entries are "name@minute" ("b@2" is named b and
    // recorded at minute 2), all of one type and paths.
    void writesKeepWhatAnotherWindowAdded_data()
    {
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QStringList>("baseline");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("merged");
        QTest::addColumn<bool>("othersAdded");
        QTest::newRow("nobody else wrote") << QStringList{"a@1", "b@2"} << QStringList{"a@1"} << QStringList{"a@1"}
                                           << QStringList{"a@1", "b@2"} << false;
        QTest::newRow("both added, in time order") << QStringList{"a@1", "b@3"} << QStringList{"a@1"}
                                                   << QStringList{"a@1", "x@2", "y@4"}
                                                   << QStringList{"a@1", "x@2", "b@3", "y@4"} << true;
        QTest::newRow("removed here, not brought back") << QStringList{"b@2"} << QStringList{"a@1", "b@2"}
                                                        << QStringList{"a@1", "b@2", "x@3"}
                                                        << QStringList{"b@2", "x@3"} << true;
        QTest::newRow("renamed here, the old name not brought back")
            << QStringList{"renamed@1"} << QStringList{"a@1"} << QStringList{"a@1"} << QStringList{"renamed@1"}
            << false;
        QTest::newRow("the store was emptied meanwhile") << QStringList{"a@1", "b@2"} << QStringList{"a@1"}
                                                         << QStringList() << QStringList{"a@1", "b@2"} << false;
    }
    void writesKeepWhatAnotherWindowAdded()
    {
        QFETCH(QStringList, ours);
        QFETCH(QStringList, baseline);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, merged);
        QFETCH(bool, othersAdded);
        const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
        const auto entries = [&start](const QStringList& specs) {
            QList<SessionTabEntry> list;
            for (const QString& spec : specs) {
                SessionTabEntry entry;
                entry.name = spec.section('@', 0, 0);
                entry.type = "text";
                entry.paths.path[Side::Left] = "l";
                entry.paths.path[Side::Right] = "r";
                entry.timestamp = start.addSecs(60 * spec.section('@', 1).toInt());
                list << entry;
            }
            return list;
        };
        bool added = !othersAdded;
        const QList<SessionTabEntry> result = mergedSessionHistory(entries(ours), entries(baseline), entries(stored), &added);
        QStringList specs;
        for (const SessionTabEntry& entry : result)
            specs << QStringLiteral("%1@%2").arg(entry.name).arg(start.secsTo(entry.timestamp) / 60);
        QCOMPARE(specs, merged);
        QCOMPARE(added, othersAdded);
    }

    // A path whose bytes are not UTF-8 comes back from the file as the same bytes, and one that is
    // UTF-8 stays readable text in the file.
    void pathsKeepTheirBytesInTheFile()
    {
        const QString latin = fileSystemString(QByteArrayView("/d/lat\xe9in.txt"));
        QList<SessionTabEntry> history;
        appendToSessionHistory(&history, "text", latin, latin, "/d/été.txt", "", QDateTime::currentDateTime());
        QVERIFY(storeSessionHistory(history));
        const QString file = QSettings(kShellStoreName, kShellStoreName).fileName();
        // Another name for the same bytes, so that nothing comes from the store's cache.
        const QString copy = file + QStringLiteral(".copy");
        QFile::remove(copy);
        QVERIFY(QFile::copy(file, copy));
        QSettings reread(copy, QSettings::IniFormat);
        reread.beginReadArray("sessions");
        reread.setArrayIndex(0);
        QCOMPARE(pathOfSettingsValue(reread.value("leftPath")), latin);
        QCOMPARE(pathOfSettingsValue(reread.value("name")), latin);
        QCOMPARE(reread.value("rightPath").toString(), QStringLiteral("/d/été.txt"));
        reread.endArray();
        QFile::remove(copy);
    }

    // The count line decides only where it names entries that are there: one cut short, broken or
    // past the entries reads every entry the store holds (and nothing more) and is told as damage;
    // one that holds is taken, also when a longer list written before left entries behind it.
    void theCountNeverDecidesPastTheEntries_data()
    {
        QTest::addColumn<QVariant>("count"); // invalid: the line is gone
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("damaged");
        const QStringList all{"a", "b", "c"};
        QTest::newRow("count holds") << QVariant("3") << all << false;
        QTest::newRow("shorter list written over a longer") << QVariant("2") << QStringList{"a", "b"} << false;
        QTest::newRow("count cut off") << QVariant() << all << true;
        QTest::newRow("not a number") << QVariant("abc") << all << true;
        QTest::newRow("below zero") << QVariant("-3") << all << true;
        QTest::newRow("past the entries") << QVariant("1000") << all << true;
        QTest::newRow("two thousand million") << QVariant("2000000000") << all << true;
        QTest::newRow("past every number") << QVariant("99999999999999999999") << all << true;
    }
    void theCountNeverDecidesPastTheEntries()
    {
        QFETCH(QVariant, count);
        QFETCH(QStringList, expected);
        QFETCH(bool, damaged);
        QList<SessionTabEntry> history;
        for (const char* left : {"a", "b", "c"})
            appendToSessionHistory(&history, "text", "n", left, "r", "", QDateTime::currentDateTime());
        QVERIFY(storeSessionHistory(history));
        {
            QSettings store(kShellStoreName, kShellStoreName);
            if (count.isValid())
                store.setValue("sessions/size", count);
            else
                store.remove("sessions/size");
            store.sync();
        }
        QCOMPARE(leftPathsOf(storedSessionHistory()), expected);
        QSettings store(kShellStoreName, kShellStoreName);
        const QString damage = sessionHistoryDamage(store);
        QVERIFY2(damage.isEmpty() != damaged, qPrintable(damage));
    }

    // Two windows on one store, each saving a run after another as fast as it can: every entry
    // of both is in the store after, not only those of whichever wrote last.
    void twoWindowsWritingAtOnceLoseNothing()
    {
        QList<QProcess*> writers;
        const QStringList names{QStringLiteral("first"), QStringLiteral("second")};
        for (const QString& name : names) {
            auto* writer = new QProcess(this);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kWriterVariable), name);
            writer->setProcessEnvironment(environment);
            writer->setProcessChannelMode(QProcess::ForwardedChannels);
            writer->start(QCoreApplication::applicationFilePath(), {});
            writers << writer;
        }
        for (QProcess* writer : writers) {
            QVERIFY(writer->waitForFinished(120000));
            QCOMPARE(writer->exitCode(), 0);
            delete writer;
        }
        QStringList stored;
        for (const SessionTabEntry& entry : storedSessionHistory())
            stored << entry.name;
        stored.sort();
        QStringList expected;
        for (const QString& name : names) {
            for (int i = 0; i < kWriterBursts; ++i)
                expected << QStringLiteral("%1-%2").arg(name).arg(i);
        }
        expected.sort();
        QCOMPARE(stored, expected);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString writer = qEnvironmentVariable(kWriterVariable);
    if (!writer.isEmpty())
        return writeBursts(writer);
    TestSessionHistory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sessionhistory.moc"
