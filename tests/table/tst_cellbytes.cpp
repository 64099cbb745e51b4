#include "table/CellBytes.h"

#include <QtTest>

#include <initializer_list>

namespace {

// A text of the code units given, lone surrogates included, which no string literal may hold.
QString units(std::initializer_list<char16_t> list)
{
    return QString(reinterpret_cast<const QChar*>(list.begin()), qsizetype(list.size()));
}

} // namespace

class CellBytesTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void differentTextsHaveDifferentBytes();
};

void CellBytesTest::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("validUtf8");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("ASCII") << QStringLiteral("id,\"x\"\t1") << true;
    QTest::newRow("two- and three-byte characters") << QStringLiteral("caf\u00e9 \u4e2d\u6587 \u20ac") << true;
    QTest::newRow("a character beyond the first plane") << QString::fromUcs4(U"a\U0001F600b") << true;
    QTest::newRow("a mark in the middle") << QStringLiteral("a\ufeffb") << true;
    QTest::newRow("a mark at the start") << QStringLiteral("\ufeffa") << true;
    QTest::newRow("marks around a kept byte") << units({0xFEFF, 0xFEFF, 0xDCE9, 0xFEFF, u'a'}) << false;
    QTest::newRow("the last character before the surrogates") << QStringLiteral("\ud7ff") << true;
    // Kept bytes, as a decoding keeps bytes that are no UTF-8.
    QTest::newRow("kept bytes that would read as one character")
        << units({0xDCE2, 0xDC82, 0xDCAC}) << false;
    QTest::newRow("a kept byte between characters") << units({u'a', 0xDCE9, 0xE9}) << false;
    QTest::newRow("a lone high surrogate at the end") << units({u'x', 0xD83D}) << false;
    QTest::newRow("a low surrogate before a high one") << units({0xDE00, 0xD83D}) << false;
}

// Bytes come back as the text they were made of; a text UTF-8 can hold is kept as its UTF-8.
void CellBytesTest::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(bool, validUtf8);
    const QByteArray bytes = cellBytes(text);
    const QString back = cellText(bytes);
    QCOMPARE(back.size(), text.size());
    QVERIFY(back == text);
    if (validUtf8)
        QCOMPARE(bytes, text.toUtf8());
}

// The compare looks at bytes alone: texts that differ, however alike they read, never share them.
void CellBytesTest::differentTextsHaveDifferentBytes()
{
    const QStringList texts{QStringLiteral("\u20ac"), units({0xDCE2, 0xDC82, 0xDCAC}),
                            QStringLiteral("?"),       QStringLiteral("\ufffd"),
                            QString::fromUcs4(U"\U0001F600"), units({0xDE00, 0xD83D}),
                            units({0xD83D}), units({0xDE00}),
                            units({0xD83D, u'?'}), QString()};
    const QSet<QString> distinct(texts.cbegin(), texts.cend());
    QCOMPARE(distinct.size(), texts.size());
    QSet<QByteArray> bytes;
    for (const QString& text : std::as_const(distinct))
        bytes.insert(cellBytes(text));
    QCOMPARE(bytes.size(), distinct.size());
}

QTEST_GUILESS_MAIN(CellBytesTest)
#include "tst_cellbytes.moc"
