/*
 * Checks how the UI locale is read from and written to the shell settings store, and which texts
 * the translator then returns. The stored keys and the current locale outlive a single test, so
 * both are reset before each one runs. The loading test takes its cases from a data table: it
 * writes the stored keys, loads them, then compares the resulting current locale.
 */
#include "core/SettingsStores.h"
#include "core/Translate.h"
#include "core/UiLanguage.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTest>

class TestUiLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings(kShellStoreName, kShellStoreName).clear();
        setCurrentUiLocale(QString());
    }

    void loading_data()
    {
        QTest::addColumn<QVariant>("uiLocale");  // invalid: absent
        QTest::addColumn<QVariant>("uiLanguage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fresh profile") << QVariant() << QVariant() << QStringLiteral("en_US");
        QTest::newRow("legacy zero is Chinese") << QVariant() << QVariant(0) << QStringLiteral("zh_CN");
        QTest::newRow("legacy one is English") << QVariant() << QVariant(1) << QStringLiteral("en_US");
        QTest::newRow("legacy other is English") << QVariant() << QVariant(7) << QStringLiteral("en_US");
        QTest::newRow("locale wins over legacy") << QVariant(QStringLiteral("en_US")) << QVariant(0)
                                                 << QStringLiteral("en_US");
        QTest::newRow("unknown locale kept") << QVariant(QStringLiteral("fr_FR")) << QVariant()
                                             << QStringLiteral("fr_FR");
        // QVariant(QString()) is valid, so this row does write the key, unlike the rows that leave
        // it absent.
        QTest::newRow("empty locale") << QVariant(QString()) << QVariant() << QStringLiteral("en_US");
    }
    void loading()
    {
        QFETCH(QVariant, uiLocale);
        QFETCH(QVariant, uiLanguage);
        QFETCH(QString, expected);
        {
            // The inner scope destroys the writer before loading starts, and the QSettings
            // destructor writes out pending changes.
            QSettings settings(kShellStoreName, kShellStoreName);
            if (uiLocale.isValid())
                settings.setValue(QStringLiteral("uiLocale"), uiLocale);
            if (uiLanguage.isValid())
                settings.setValue(QStringLiteral("uiLanguage"), uiLanguage);
        }
        loadUiLocale();
        QCOMPARE(currentUiLocale(), expected);
    }

    void savingMigratesTheLegacyKey()
    {
        // Zero loads as zh_CN, so a save that merely wrote the default en_US would be caught
        // below.
        QSettings(kShellStoreName, kShellStoreName).setValue(QStringLiteral("uiLanguage"), 0);
        loadUiLocale();
        saveUiLocale();
        QSettings settings(kShellStoreName, kShellStoreName);
        QCOMPARE(settings.value(QStringLiteral("uiLocale")).toString(), QStringLiteral("zh_CN"));
        QVERIFY(!settings.contains(QStringLiteral("uiLanguage")));
    }

    void emptyMeansEnglish()
    {
        setCurrentUiLocale(QString());
        QCOMPARE(currentUiLocale(), QStringLiteral("en_US"));
    }

    void translatorFollowsTheLocale()
    {
        setCurrentUiLocale(QStringLiteral("zh_CN"));
        // The translator is installed again after each locale change, and the text is looked up
        // only after that.
        installUiTranslator(QCoreApplication::instance());
        QCOMPARE(trText("Ready"), QStringLiteral("就绪"));

        setCurrentUiLocale(QStringLiteral("en_US"));
        installUiTranslator(QCoreApplication::instance());
        // Fails if the Chinese translation from the step above is still in effect after the
        // switch.
        QCOMPARE(trText("Ready"), QStringLiteral("Ready"));

        // Not treated as English, but no translation exists for it either.
        setCurrentUiLocale(QStringLiteral("En_us"));
        installUiTranslator(QCoreApplication::instance());
        QCOMPARE(trText("Ready"), QStringLiteral("Ready"));
        // The locale keeps its exact spelling even though no translation belongs to it.
        QCOMPARE(currentUiLocale(), QStringLiteral("En_us"));
    }

    void languageList()
    {
        const auto languages = availableUiLanguages();
        QCOMPARE(languages.size(), 2);
        QCOMPARE(languages.at(0).first, QStringLiteral("en_US"));
        QCOMPARE(languages.at(1).second, QStringLiteral("简体中文"));
    }
};

QTEST_GUILESS_MAIN(TestUiLanguage)
#include "tst_uilanguage.moc"
