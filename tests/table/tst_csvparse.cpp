/*
 * Checks the CSV parser both on decoded text and on raw UTF-8 bytes, which must give the same
 * records. Hand-written cases fix the rules for quotes, line ends and empty fields, and two large
 * ones reach wide records and the end of a parsing block. Truncated and random text then checks
 * that parsing ends and that no letter is lost.
 */
#include "table/CsvParse.h"

#include <QRandomGenerator>
#include <QtTest>

using Records = QList<QStringList>;

class CsvParseTest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void hostileTextNeverCrashes();
};

void CsvParseTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<Records>("expected");
    const QChar comma = u',';

    QTest::newRow("empty text") << QString() << comma << Records{};
    // A carriage return outside quotes is dropped, so nothing is left that could start a record.
    QTest::newRow("only carriage returns") << QStringLiteral("\r\r\r") << comma << Records{};
    QTest::newRow("final line feed adds no record") << QStringLiteral("a,b\n") << comma << Records{{"a", "b"}};
    QTest::newRow("last line without line feed") << QStringLiteral("a,b") << comma << Records{{"a", "b"}};
    QTest::newRow("trailing delimiter gives an empty field")
        << QStringLiteral("a,b,\n") << comma << Records{{"a", "b", ""}};
    // A blank line between records counts as a record with one empty field, while the line feed
    // that ends the text starts no new one.
    QTest::newRow("blank line is one empty field")
        << QStringLiteral("a\n\nb\n") << comma << Records{{"a"}, {""}, {"b"}};
    QTest::newRow("CR LF behaves like LF") << QStringLiteral("a,b\r\nc,d\r\n") << comma
                                           << Records{{"a", "b"}, {"c", "d"}};
    QTest::newRow("lone CR joins its neighbours") << QStringLiteral("a\rb,c\n") << comma << Records{{"ab", "c"}};
    QTest::newRow("quoted delimiter, line feed and doubled quotes")
        << QStringLiteral("\"x,y\",\"line1\nline2\",\"say \"\"hi\"\"\"\n") << comma
        << Records{{"x,y", "line1\nline2", "say \"hi\""}};
    // A quote switches quoting on or off wherever it stands, not just at the start of a field, so
    // the comma after c is text.
    QTest::newRow("quotes in the middle of a field") << QStringLiteral("ab\"c,d\"e\n") << comma
                                                     << Records{{"abc,de"}};
    QTest::newRow("quoted CR is kept") << QStringLiteral("\"a\r\nb\"\n") << comma << Records{{"a\r\nb"}};
    QTest::newRow("unterminated quote runs to the end")
        << QStringLiteral("a,\"b\nc,d\n") << comma << Records{{"a", "b\nc,d\n"}};
    QTest::newRow("empty quoted field") << QStringLiteral("\"\",x\n") << comma << Records{{"", "x"}};
    QTest::newRow("tab delimiter leaves commas") << QStringLiteral("a,b\tc\n") << QChar(u'\t')
                                                 << Records{{"a,b", "c"}};
    QTest::newRow("semicolon trailing field") << QStringLiteral("a;x;") << QChar(u';') << Records{{"a", "x", ""}};
    // Records this wide keep where every field starts; the narrow ones find a field by walking.
    QStringList wide;
    for (int c = 0; c < 200; ++c)
        wide << QString::number(c);
    QTest::newRow("wide records") << wide.join(u',') + "\n\"a,b\",x\n" + wide.join(u',') << comma
                                  << Records{wide, {"a,b", "x"}, wide};
    // The parse runs in blocks of 2^20 characters; a doubled quote may straddle two of them.
    const QString run(1048574, u'a');
    // The opening quote is at index 0 and the run fills 1 to 1048574, so the doubled quote lies at
    // 1048575 and 1048576: the last character of the first block and the first of the second.
    QTest::newRow("doubled quote across a block end")
        << "\"" + run + "\"\"b\"\nc\n" << comma << Records{{run + "\"b"}, {"c"}};
}

void CsvParseTest::parse()
{
    QFETCH(QString, text);
    QFETCH(QChar, delimiter);
    QFETCH(Records, expected);
    QCOMPARE(parseCsvRecords(text, delimiter), expected);
    // UTF-8 bytes are parsed without being decoded first, to the same records.
    QCOMPARE(parseCsvTable(text.toUtf8(), delimiter).toList(), expected);
}

// Truncated well-formed text and random text of the characters that steer the parser, and of
// characters of several bytes beside them: it must always end, and every character outside quotes'
// control characters must land in some field.
void CsvParseTest::hostileTextNeverCrashes()
{
    // Cutting at every length stops inside quotes, between doubled quotes and between CR and LF.
    // The result is not checked; the calls just have to return.
    const QString sample = QStringLiteral("id,\"na,me\"\r\n1,\"a \"\"b\"\"\nc\"\n2,x,\n\n3");
    for (int cut = 0; cut <= sample.size(); ++cut)
        parseCsvRecords(sample.left(cut), u',');

    const QString alphabet = QStringLiteral("\",\n\r;|\tab\x1f\u00e9\u4e2d");
    // The fixed seed makes a failing round repeat on the next run.
    QRandomGenerator random(31);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        // Gives 0 to 63, so empty text is among the rounds.
        const int length = int(random.bounded(64));
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(int(random.bounded(alphabet.size()))));
        const Records records = parseCsvRecords(text, u',');
        QCOMPARE(parseCsvTable(text.toUtf8(), u',').toList(), records);
        qsizetype letters = 0;
        for (const QStringList& record : records) {
            // Even a blank line yields one field, so a record without fields would be wrong.
            QVERIFY(!record.isEmpty());
            for (const QString& field : record)
                letters += field.count(u'a') + field.count(u'b');
        }
        // Quotes, delimiters and line ends may vanish from the fields, but the letters a and b
        // have no such role, so their number must match that of the input.
        QCOMPARE(letters, text.count(u'a') + text.count(u'b'));
    }
}

QTEST_GUILESS_MAIN(CsvParseTest)
#include "tst_csvparse.moc"
