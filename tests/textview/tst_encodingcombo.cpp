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
        combo.addItem(QStringLiteral("stale"));
        fillEncodingCombo(&combo);
        const QStringList texts = {QStringLiteral("UTF-8"),        QStringLiteral("ASCII"),       QStringLiteral("Windows-1252"),
                                   QStringLiteral("ISO-8859-15"),  QStringLiteral("GBK"),         QStringLiteral("Big5"),
                                   QStringLiteral("Shift-JIS"),    QStringLiteral("EUC-JP"),      QStringLiteral("EUC-KR"),
                                   QStringLiteral("KOI8-R"),       QStringLiteral("Windows-1251"), QStringLiteral("ISO-8859-5"),
                                   QStringLiteral("UTF-16 LE"),    QStringLiteral("UTF-16 BE"),   QStringLiteral("Auto detect")};
        const QStringList ids = {QStringLiteral("UTF-8"),       QStringLiteral("ASCII"),        QStringLiteral("Windows-1252"),
                                 QStringLiteral("ISO-8859-15"), QStringLiteral("GBK"),          QStringLiteral("Big5"),
                                 QStringLiteral("Shift-JIS"),   QStringLiteral("EUC-JP"),       QStringLiteral("EUC-KR"),
                                 QStringLiteral("KOI8-R"),      QStringLiteral("Windows-1251"), QStringLiteral("ISO-8859-5"),
                                 QStringLiteral("UTF-16LE"),    QStringLiteral("UTF-16BE"),     QStringLiteral("auto")};
        QCOMPARE(combo.count(), texts.size());
        for (int i = 0; i < combo.count(); ++i) {
            QCOMPARE(combo.itemText(i), texts.at(i));
            QCOMPARE(combo.itemData(i).toString(), ids.at(i));
        }
    }

    void nullComboIsIgnored() { fillEncodingCombo(nullptr); }
};

QTEST_MAIN(TestEncodingCombo)
#include "tst_encodingcombo.moc"
