/*
 * Checks how file suffixes map to syntax ids, how ids turn into translated names, and how theme
 * and button icons are chosen. Qt Test runs each _data slot first, then calls the slot of the same
 * name once per row, fetching the columns by name. The locale, the translator and the theme are
 * application-wide and are not restored afterwards, so a test that depends on one sets it itself.
 */
#include "kit/Theme.h"
#include "core/UiLanguage.h"
#include "textview/SyntaxNames.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

class TestSyntaxNames : public QObject
{
    Q_OBJECT

private slots:
    void idForSuffix_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("id");
        QTest::newRow("blanks and case") << " CPP " << "cpp";
        QTest::newRow("objective-c upper case") << "M" << "cpp";
        QTest::newRow("objective-c++") << "mm" << "cpp";
        QTest::newRow("c sharp") << "cs" << "cpp";
        QTest::newRow("ts is TypeScript or a Qt translation, not C") << "ts" << "txt";
        QTest::newRow("python window script") << "pyw" << "py";
        QTest::newRow("xslt") << "XSLT" << "xml";
        QTest::newRow("ddl") << "ddl" << "sql";
        QTest::newRow("powershell") << "ps1" << "sh";
        QTest::newRow("batch") << "cmd" << "sh";
        QTest::newRow("empty") << "" << "txt";
        QTest::newRow("all blanks") << "   " << "txt";
        QTest::newRow("txt") << "txt" << "txt";
        QTest::newRow("unknown") << "rs" << "txt";
        // The dot is not stripped: " CPP " is trimmed and lowercased to cpp, but ".cpp" falls
        // through to txt, so callers must pass the bare suffix.
        QTest::newRow("with the dot") << ".cpp" << "txt";
    }
    void idForSuffix()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, id);
        QCOMPARE(syntaxIdForSuffix(suffix), id);
    }

    void everyIdMapsToItself()
    {
        QStringList ids;
        for (const SyntaxEntry& entry : syntaxTable) {
            ids << QString::fromLatin1(entry.id);
            QCOMPARE(syntaxIdForSuffix(ids.last()), ids.last());
        }
        // Pins the content and order of syntaxTable; adding, removing or moving an entry fails
        // here until this list is changed to match.
        QCOMPARE(ids, (QStringList{"cpp", "py", "xml", "sql", "sh", "txt"}));
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("python upper case") << "en_US" << "PY" << "Python script";
        QTest::newRow("xml") << "en_US" << " xml " << "XML / HTML";
        QTest::newRow("empty") << "en_US" << "" << "Everything else";
        QTest::newRow("a suffix is no id") << "en_US" << "c" << "Everything else";
        QTest::newRow("python in Chinese") << "zh_CN" << "py" << "Python 脚本";
        QTest::newRow("other in Chinese") << "zh_CN" << "htm" << "其他所有类型";
    }
    void displayName()
    {
        QFETCH(QString, locale);
        QFETCH(QString, id);
        QFETCH(QString, name);
        // Set before the translator is installed, since installUiTranslator is given only the
        // application and no locale. Doing both for each row lets English and Chinese rows run in
        // any order.
        setCurrentUiLocale(locale);
        installUiTranslator(qApp);
        QCOMPARE(syntaxDisplayName(id), name);
    }

    void arrowFollowsTheTheme()
    {
        applyTheme(qApp, true);
        QCOMPARE(arrowRightIconPath(), QStringLiteral(":/icons/dark/arrow_right.png"));
        // Switching within the same test shows that the path is worked out again after a theme
        // change, not kept from the first call.
        applyTheme(qApp, false);
        QCOMPARE(arrowRightIconPath(), QStringLiteral(":/icons/light/arrow_right.png"));
    }

    void buttonIcon_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("empty path keeps the icon") << QString() << false;
        QTest::newRow("missing file keeps the icon") << ":/icons/no-such.png" << false;
        QTest::newRow("readable icon replaces it") << ":/icons/app.png" << true;
    }
    void buttonIcon()
    {
        QFETCH(QString, path);
        QFETCH(bool, replaced);
        QPushButton button;
        QPixmap marker(8, 8);
        marker.fill(Qt::magenta);
        button.setIcon(QIcon(marker));
        // Starts at a size other than 20x20, so the size check below proves that setButtonIcon
        // sets it even when the icon is kept.
        button.setIconSize(QSize(8, 8));
        // Copies of a QIcon share a cache key, so an unchanged key means the marker icon is still
        // in place. It must be read after setIcon and before setButtonIcon.
        const qint64 before = button.icon().cacheKey();
        setButtonIcon(&button, path);
        QCOMPARE(button.icon().cacheKey() != before, replaced);
        QCOMPARE(button.iconSize(), QSize(20, 20));
        setButtonIcon(nullptr, path); // ignored
    }
};

// Supplies main() with the QApplication that qApp and QPushButton need.
QTEST_MAIN(TestSyntaxNames)
#include "tst_syntaxnames.moc"
