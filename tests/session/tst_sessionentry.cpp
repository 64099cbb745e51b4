/*
 * Checks how one session tab is written to a JSON object and read back. toJson writes an entry,
 * inspects the members and then reads the same object again, so both directions are held to one
 * format. fromJson gives the reader hand-written texts, where a refusal must carry a message and
 * leave the caller's entry as it was. Times are written as local time in whole seconds, and the
 * version number depends on whether the entry has options.
 */
#include "session/SessionTabEntry.h"

#include <QJsonDocument>
#include <QTest>

class TestSessionEntry : public QObject
{
    Q_OBJECT

private slots:
    void toJson_data()
    {
        QTest::addColumn<QJsonObject>("options");
        QTest::addColumn<QDateTime>("timestamp");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("stamp");
        // The 750 milliseconds are there to be lost: 21:05:09.750 must be written as 21:05:09, cut
        // and not rounded up.
        const QDateTime evening(QDate(2026, 3, 4), QTime(21, 5, 9, 750), Qt::LocalTime);
        // An entry without options has version 1, and an invalid time is written as empty text.
        QTest::newRow("no options, no time") << QJsonObject() << QDateTime() << 1 << QString();
        QTest::newRow("options give version 2")
            << QJsonObject{{"compareBasis", 1}} << evening << 2 << QStringLiteral("2026-03-04T21:05:09");
        // toUTC() gives the same instant, so the expected text equals that of the row above in
        // whatever time zone the test runs.
        QTest::newRow("a time in UTC is written as local time")
            << QJsonObject() << evening.toUTC() << 1 << QStringLiteral("2026-03-04T21:05:09");
    }
    void toJson()
    {
        QFETCH(QJsonObject, options);
        QFETCH(QDateTime, timestamp);
        QFETCH(int, version);
        QFETCH(QString, stamp);
        SessionTabEntry entry;
        entry.name = QStringLiteral("a.txt <-> b.txt");
        entry.type = QStringLiteral("text");
        entry.paths.path[Side::Left] = QStringLiteral("/x/a.txt");
        entry.options = options;
        entry.timestamp = timestamp;
        const QJsonObject json = sessionEntryToJson(entry);
        // The fallbacks -1 and "absent" differ from every expected value, so a missing member
        // cannot pass for a version or for the empty timestamp of the first row.
        QCOMPARE(json.value("version").toInt(-1), version);
        QCOMPARE(json.value("timestamp").toString("absent"), stamp);
        // Empty options are left out of the object altogether, in contrast to empty strings, which
        // are written.
        QCOMPARE(json.contains("options"), !options.isEmpty());
        QCOMPARE(json.value("options").toObject(), options);
        // Every string member is written, the empty ones too.
        for (const char* key : {"name", "type", "leftPath", "rightPath", "basePath"})
            QVERIFY2(json.value(key).isString(), key);
        QCOMPARE(json.value("rightPath").toString(), QString());

        SessionTabEntry read;
        QVERIFY(sessionEntryFromJson(json, &read));
        QCOMPARE(read.name, entry.name);
        QCOMPARE(read.paths.path[Side::Left], entry.paths.path[Side::Left]);
        QCOMPARE(read.options, options);
        QCOMPARE(read.timestamp.isValid(), timestamp.isValid());
        // The expected time is the original less its milliseconds, as these are not stored.
        // QDateTime compares instants, so the row given in UTC matches the local time read back.
        if (timestamp.isValid())
            QCOMPARE(read.timestamp, timestamp.addMSecs(-timestamp.time().msec()));
    }

    // A record that cannot say which tool it is for is refused with its message and read into nothing;
    // any other member of the wrong type reads as empty.
    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("leftPath");
        // leftPath is what the entry holds afterwards. The refused rows expect it empty although
        // the text has "/a", since nothing may be copied before the whole record has been checked.
        QTest::newRow("no type") << QByteArray(R"({"leftPath": "/a"})") << false << QString();
        QTest::newRow("null type") << QByteArray(R"({"type": null, "leftPath": "/a"})") << false << QString();
        QTest::newRow("type as a number") << QByteArray(R"({"type": 3, "leftPath": "/a"})") << false << QString();
        QTest::newRow("empty type") << QByteArray(R"({"type": "", "leftPath": "/a"})") << false << QString();
        // Read as empty, a member of the wrong type would open a tool on nothing.
        QTest::newRow("a path as a list") << QByteArray(R"({"type": "binary", "leftPath": ["/a"]})") << false << QString();
        // A usable right path does not make up for the broken left one.
        QTest::newRow("a path as a number") << QByteArray(R"({"type": "text", "leftPath": 5, "rightPath": "/b"})")
                                            << false << QString();
        QTest::newRow("options as a number") << QByteArray(R"({"type": "binary", "leftPath": "/a", "options": 5})")
                                             << false << QString();
        QTest::newRow("a timestamp as a number") << QByteArray(R"({"type": "binary", "leftPath": "/a", "timestamp": 7})")
                                                 << false << QString();
        // A null name is refused, whereas a name that is missing altogether is accepted, as the
        // last row shows.
        QTest::newRow("a name as null") << QByteArray(R"({"type": "binary", "leftPath": "/a", "name": null})") << false
                                        << QString();
        // The timestamp has the right type, so text that is no date costs just the time: the entry
        // is read and its timestamp stays invalid.
        QTest::newRow("unparsable timestamp is no refusal")
            << QByteArray(R"({"type": "binary", "leftPath": "/a", "timestamp": "yesterday"})") << true
            << QStringLiteral("/a");
    }
    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(QString, leftPath);
        SessionTabEntry entry;
        // The preset name tells an untouched entry from one that was read into. A refusal keeps
        // "before"; an accepted text without a name replaces it with an empty one.
        entry.name = QStringLiteral("before");
        QString error;
        QCOMPARE(sessionEntryFromJson(QJsonDocument::fromJson(json).object(), &entry, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        QCOMPARE(entry.name, accepted ? QString() : QStringLiteral("before"));
        QCOMPARE(entry.paths.path[Side::Left], leftPath);
        // No row has both an accepted record and usable options or a usable time, so the two stay
        // empty in either outcome.
        QVERIFY(entry.options.isEmpty());
        QVERIFY(!entry.timestamp.isValid());
    }
};

QTEST_GUILESS_MAIN(TestSessionEntry)
#include "tst_sessionentry.moc"
