/*
 * Checks that filling a combo box replaces its contents with a fixed, ordered list of encodings,
 * each row pairing a visible label with an id in its item data.
 */
#include "textview/EncodingCombo.h"

#include <QComboBox>
#include <QTest>

class TestEncodingCombo : public QObject
{
    Q_OBJECT

private slots:
    void itemsAndIdsInOrder()
    {
        QComboBox combo;
        // If filling appended instead of replacing, this item would make the count 22, not 21.
        combo.addItem(QStringLiteral("stale"));
        fillEncodingCombo(&combo);
        const QStringList texts = {"UTF-8",        "ASCII",        "Windows-1252", "ISO-8859-15", "Windows-1250",
                                   "ISO-8859-2",   "GBK",          "Big5",         "Shift-JIS",   "EUC-JP",
                                   "ISO-2022-JP",  "EUC-KR",       "CP949 (UHC)",  "KOI8-R",       "Windows-1251", "ISO-8859-5",
                                   "UTF-16 LE",    "UTF-16 BE",    "UTF-32 LE",    "UTF-32 BE",   "Auto detect"};
        // Ids run parallel to the labels but differ in places: row 12 shows "CP949 (UHC)" and
        // carries "CP949".
        const QStringList ids = {"UTF-8",       "ASCII",       "Windows-1252", "ISO-8859-15",  "Windows-1250",
                                 "ISO-8859-2",  "GBK",         "Big5",         "Shift-JIS",    "EUC-JP",
                                 "ISO-2022-JP", "EUC-KR",      "CP949",        "KOI8-R",       "Windows-1251", "ISO-8859-5",
                                 "UTF-16LE",    "UTF-16BE",    "UTF-32LE",     "UTF-32BE",     "auto"};
        // QCOMPARE leaves the test on a mismatch, which keeps at(i) below in range.
        QCOMPARE(combo.count(), texts.size());
        for (int i = 0; i < combo.count(); ++i) {
            QCOMPARE(combo.itemText(i), texts.at(i));
            QCOMPARE(combo.itemData(i).toString(), ids.at(i));
        }
    }

    // With no assertion, this passes as long as the call returns without crashing.
    void nullComboIsIgnored() { fillEncodingCombo(nullptr); }
};

QTEST_MAIN(TestEncodingCombo)
#include "tst_encodingcombo.moc"
