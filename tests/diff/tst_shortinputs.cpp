// The shortest inputs there are, empty and one byte, through every reader of text: each encoding
// the choosers offer, the merge's joint reading of its three inputs and the text compare's run.
// An empty QByteArray's data() may be null, and a QByteArrayView of it is: run under the
// sanitizers, these rows catch a null pointer handed to memcmp or memcpy.

#include "diff/MergeInput.h"
#include "diff/TextCompareWorker.h"
#include "diff/TextEncoding.h"
#include "diff/TextFormatChoices.h"
#include "diff/ThreeWayMergeJob.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct ShortInput {
    const char* name;
    QByteArray bytes;
};

// Empty, null or not, and single bytes of every kind: a letter, the line breaks, a control code,
// the escape that begins an ISO-2022 sequence, a zero byte (half of a UTF-16 unit), a byte that
// is a Latin-1 letter and a lead byte elsewhere, a stray continuation byte, the last byte.
QList<ShortInput> shortInputs()
{
    return {
        {"null", QByteArray()},
        {"empty", QByteArray("")},
        {"letter", QByteArray("a")},
        {"line feed", QByteArray("\n")},
        {"carriage return", QByteArray("\r")},
        {"zero byte", QByteArray(1, '\0')},
        {"escape", QByteArray("\x1B")},
        {"delete", QByteArray("\x7F")},
        {"continuation byte", QByteArray("\x80")},
        {"Latin-1 letter", QByteArray("\xE9")},
        {"last byte", QByteArray("\xFF")},
    };
}

// The merge's inputs: a short one next to a Latin-1 text gives it the text's encoding, the case
// of an empty right input that once handed memcmp a null pointer.
QList<ShortInput> mergeInputs()
{
    return {
        {"empty", QByteArray()},
        {"Latin-1 byte", QByteArray("\xE9")},
        {"line feed", QByteArray("\n")},
        {"Latin-1 text", QByteArray("caf\xE9\nna\xEFve\n")},
    };
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestShortInputs : public QObject
{
    Q_OBJECT

private slots:
    // Every encoding offered reads a short input, and writes its text back as the same bytes.
    void everyEncodingReadsAndWritesShortInputs_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("bytes");
        for (const EncodingChoice& choice : encodingChoices()) {
            for (const ShortInput& input : shortInputs())
                QTest::addRow("%s, %s", qPrintable(choice.id), input.name) << choice.id << input.bytes;
        }
    }
    void everyEncodingReadsAndWritesShortInputs()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, bytes);
        TextDecodeReport report;
        const QString text = decodeText(bytes, id, &report);
        QVERIFY(!report.codecName.isEmpty());
        QCOMPARE(encodeText(text, id, bytes).toHex(), bytes.toHex());
        QCOMPARE(decodeLines(bytes, id).join(QString()), QString(text).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')));
        const DecodedSource source = decodeSource(bytes, id);
        QCOMPARE(source.bytes.size, bytes.size());
        QCOMPARE(source.file.text.lines.size(), source.file.text.endings.size());
        QVERIFY(!detectEncoding(bytes).isEmpty());
        QVERIFY(!summarizeLineEndings(bytes).isEmpty());
    }

    // Three inputs read together, any of them empty or a byte long: each is read, and where two
    // of them are the same the merge gives the third's bytes back.
    void aMergeReadsShortInputsTogether_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        for (const ShortInput& base : mergeInputs()) {
            for (const ShortInput& left : mergeInputs()) {
                for (const ShortInput& right : mergeInputs())
                    QTest::addRow("base %s, left %s, right %s", base.name, left.name, right.name)
                        << base.bytes << left.bytes << right.bytes;
            }
        }
    }
    void aMergeReadsShortInputsTogether()
    {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString basePath = dir.filePath(QStringLiteral("base.txt"));
        const QString leftPath = dir.filePath(QStringLiteral("left.txt"));
        const QString rightPath = dir.filePath(QStringLiteral("right.txt"));
        writeFile(basePath, base);
        writeFile(leftPath, left);
        writeFile(rightPath, right);

        const ThreeWayMergeOutcome outcome = runThreeWayMerge(basePath, leftPath, rightPath);
        QCOMPARE(outcome.readError, QString());
        const QList<QByteArray> inputs{base, left, right};
        QCOMPARE(mergeCodecsOf(inputs).size(), 3);
        if (base != left && base != right && left != right)
            return;
        QCOMPARE(outcome.conflicts.size(), 0);
        const QByteArray expected = base == left ? right : left;
        const MergedFileFormat format = mergedFileFormat(outcome.base, outcome.branches[Side::Left],
                                                         outcome.branches[Side::Right]);
        QCOMPARE(encodeMergedText(outcome.mergedText, format).toHex(), expected.toHex());
    }

    // A text compare of two short files, in every encoding offered: the run ends with rows, one
    // a line, and says what it read.
    void aTextCompareRunsOnShortInputs_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        for (const EncodingChoice& choice : encodingChoices()) {
            for (const ShortInput& input : shortInputs()) {
                QTest::addRow("%s, %s against empty", qPrintable(choice.id), input.name)
                    << choice.id << input.bytes << QByteArray();
                QTest::addRow("%s, %s against a letter", qPrintable(choice.id), input.name)
                    << choice.id << input.bytes << QByteArray("a");
            }
        }
    }
    void aTextCompareRunsOnShortInputs()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TextCompareJob job;
        job.paths = {{dir.filePath(QStringLiteral("left.txt")), dir.filePath(QStringLiteral("right.txt"))}};
        writeFile(job.paths[Side::Left], left);
        writeFile(job.paths[Side::Right], right);
        job.present = {{true, true}};
        job.encodingIds = {{id, id}};
        const TextCompareOutcome outcome = textCompareWorker(job, nullptr);
        QCOMPARE(outcome.failure, QString());
        QVERIFY(!outcome.header.isEmpty());
        QCOMPARE(outcome.bytes[Side::Left].size, left.size());
        QCOMPARE(outcome.bytes[Side::Right].size, right.size());
        const qsizetype lines = std::max(outcome.files[Side::Left].text.lines.size(),
                                         outcome.files[Side::Right].text.lines.size());
        QVERIFY(outcome.rows.size() >= lines);
    }
};

QTEST_GUILESS_MAIN(TestShortInputs)
#include "tst_shortinputs.moc"
