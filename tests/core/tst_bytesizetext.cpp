// A file's size is written one way in every tool's lists; the summed and scaled byte counts of
// statuses and reports keep their forms, and one formatter serves them all, so each form is pinned
// here at the edges where a unit changes.

#include "core/ByteSizeText.h"

#include <QLocale>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(ByteSizeForm)

namespace {

constexpr qint64 kMiB = qint64(1) << 20;
constexpr qint64 kGiB = qint64(1) << 30;
constexpr qint64 kTiB = qint64(1) << 40;

} // namespace

class TestByteSizeText : public QObject
{
    Q_OBJECT

private slots:
    void forms_data()
    {
        QTest::addColumn<ByteSizeForm>("form");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");

        const struct
        {
            const char* name;
            ByteSizeForm form;
            const char* texts[8]; // for 0, 1023, 1024, 1 MiB - 1, 1 MiB, 1 GiB, 1 TiB, -5
        } kForms[] = {
            {"bare", ByteSizeForm::Bare,
             {"0", "1023", "1.00 KB", "1024.00 KB", "1.00 MB", "1.00 GB", "1.00 TB", "-5"}},
            {"file list", ByteSizeForm::FileList,
             {"0 B", "1023 B", "1.0 KB", "1024.0 KB", "1.00 MB", "1024.00 MB", "1048576.00 MB", "-5 B"}},
            {"disk usage", ByteSizeForm::DiskUsage,
             {"0 B", "1023 B", "1.0 KB", "1024.0 KB", "1.00 MB", "1.00 GB", "1024.00 GB", "-5 B"}},
            {"two decimals", ByteSizeForm::TwoDecimals,
             {"0 B", "1023 B", "1.00 KB", "1024.00 KB", "1.00 MB", "1.00 GB", "1024.00 GB", "-5 B"}},
            {"rounded-up KB", ByteSizeForm::RoundedUpKB,
             {"0 KB", "1 KB", "1 KB", "1,024 KB", "1,024 KB", "1,048,576 KB", "1,073,741,824 KB", "0 KB"}},
        };
        const qint64 sizes[] = {0, 1023, 1024, kMiB - 1, kMiB, kGiB, kTiB, -5};
        const char* const sizeNames[] = {"0", "1023", "1024", "1 MiB-1", "1 MiB", "1 GiB", "1 TiB", "-5"};
        for (const auto& form : kForms) {
            for (int index = 0; index < 8; ++index)
                QTest::addRow("%s, %s", form.name, sizeNames[index])
                    << form.form << sizes[index] << QString::fromLatin1(form.texts[index]);
        }
        QTest::newRow("bare, TB is the largest unit") << ByteSizeForm::Bare << (qint64(1) << 52) << "4096.00 TB";
        QTest::newRow("rounded-up KB rounds up") << ByteSizeForm::RoundedUpKB << qint64(1025) << "2 KB";
    }

    void forms()
    {
        QFETCH(ByteSizeForm, form);
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // A locale that writes a comma for the point and a point between thousands: only the
        // rounded-up KB form follows it.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German));
        const QString german = formatByteSize(bytes, form);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString english = formatByteSize(bytes, form);
        QLocale::setDefault(saved);
        QCOMPARE(english, text);
        if (form == ByteSizeForm::RoundedUpKB)
            QCOMPARE(german, QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
        else
            QCOMPARE(german, text);
    }

    // The one form of a file's size in every tool's lists.
    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("empty") << qint64(0) << "0" << "0";
        QTest::newRow("one byte") << qint64(1) << "1" << "1";
        QTest::newRow("below a thousand") << qint64(999) << "999" << "999";
        QTest::newRow("grouped") << qint64(1321) << "1,321" << "1.321";
        QTest::newRow("twenty million") << qint64(20000000) << "20,000,000" << "20.000.000";
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9,223,372,036,854,775,807"
                                 << "9.223.372.036.854.775.807";
    }
    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, english);
        QFETCH(QString, german);
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString inEnglish = fileSizeText(bytes);
        QLocale::setDefault(QLocale(QLocale::German));
        const QString inGerman = fileSizeText(bytes);
        QLocale::setDefault(saved);
        QCOMPARE(inEnglish, english);
        QCOMPARE(inGerman, german);
    }
};

QTEST_GUILESS_MAIN(TestByteSizeText)
#include "tst_bytesizetext.moc"
