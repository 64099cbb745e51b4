// Every store the user changes reports a write that did not reach the disk: on a full disk each
// says so, with the store's file, and the file keeps what it held.

#include "core/SettingsStores.h"
#include "core/UiLanguage.h"
#include "FullDisk.h"
#include "session/FolderSettingsStore.h"
#include "session/SessionHistory.h"
#include "session/TextOptionsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Each data row saves one store while the disk is full, and a second test covers a save that
// works. QSettings::setPath sends the stores' files below a temporary place, so it has to run
// before a store is opened.
class TestSettingsWrites : public QObject
{
    Q_OBJECT

private slots:
    void aWriteToAFullDiskIsReported_data()
    {
        // `store` names the QSettings file to watch and `kind` picks the branch of `save` below. A
        // kind without a branch falls through to the session history, so a new row needs its own
        // branch.
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("kind");
        QTest::newRow("text defaults") << QString::fromLatin1(kToolStoreName) << QStringLiteral("text defaults");
        QTest::newRow("text preset") << QString::fromLatin1(kToolStoreName) << QStringLiteral("text preset");
        QTest::newRow("folder defaults") << QString::fromLatin1(kToolStoreName) << QStringLiteral("folder defaults");
        QTest::newRow("folder preset") << QString::fromLatin1(kToolStoreName) << QStringLiteral("folder preset");
        QTest::newRow("interface language") << QString::fromLatin1(kShellStoreName) << QStringLiteral("language");
        QTest::newRow("session history") << QString::fromLatin1(kShellStoreName) << QStringLiteral("history");
    }
    void aWriteToAFullDiskIsReported()
    {
        QFETCH(QString, store);
        QFETCH(QString, kind);
        FullDisk disk;
        if (!disk.reason().isEmpty())
            QSKIP(qPrintable(disk.reason()));
        const QString folder = disk.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(folder));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        const QString file = QSettings(store, store).fileName();
        // QSettings ignores the path for NativeFormat on Windows and macOS; this stops the test
        // before anything is written elsewhere.
        QVERIFY(file.startsWith(folder));
        {
            // The block ends the QSettings object, whose destructor writes the value out before
            // the file is read.
            QSettings before(store, store);
            before.setValue(QStringLiteral("kept"), QStringLiteral("old"));
        }
        const QByteArray old = readAll(file);
        // readAll gives an empty array for a file it cannot open, so without this check the last
        // comparison could pass on two empty results.
        QVERIFY(old.contains("old"));

        TextSessionSettings text;
        text.ignoreBlankLines = !text.ignoreBlankLines;
        FolderSessionSettings folders;
        folders.description = QString(4000, QLatin1Char('d'));
        const std::function<bool(QString*)> save = [&](QString* error) {
            if (kind == QLatin1String("text defaults"))
                return saveTextDefaults(text, error);
            if (kind == QLatin1String("text preset"))
                return saveTextPreset(QStringLiteral("mine"), text, error);
            if (kind == QLatin1String("folder defaults"))
                return saveFolderDefaults(folders, error);
            if (kind == QLatin1String("folder preset"))
                return saveFolderPreset(QStringLiteral("mine"), folders, error);
            if (kind == QLatin1String("language")) {
                // saveUiLocale takes only the error, so the language to save has to be set first.
                setCurrentUiLocale(QStringLiteral("zh_CN"));
                return saveUiLocale(error);
            }
            QList<SessionTabEntry> history;
            for (int i = 0; i < 30; ++i)
                history.append({QStringLiteral("entry %1").arg(i), QStringLiteral("text"), QStringLiteral("/l"),
                                QStringLiteral("/r"), {}, {}, QDateTime::currentDateTime()});
            return storeSessionHistory(history, error);
        };
        // Filled only now, since the old content above needs room to be written.
        QVERIFY(disk.fill());
        QString error;
        const bool saved = save(&error);
        // Released before the checks, because a failing QVERIFY returns at once and would skip
        // this call.
        disk.release();
        QVERIFY(!saved);
        QCOMPARE(error, QStringLiteral("The settings were not saved: %1 cannot be written.").arg(QDir::toNativeSeparators(file)));
        // Byte for byte, so a truncated or half-written file fails too.
        QCOMPARE(readAll(file), old);
    }

    void aWriteThatWorksSaysSo()
    {
        QTemporaryDir folder;
        // The path set by the other test holds for the whole process, so this one sets its own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QString error;
        TextSessionSettings text;
        text.ignoreBlankLines = !text.ignoreBlankLines;
        QVERIFY(saveTextDefaults(text, &error));
        QVERIFY(error.isEmpty());
        // A fresh record holds the default flag, the opposite of the saved one, so equality shows
        // that the value came from the store.
        TextSessionSettings loaded;
        loadTextDefaults(&loaded);
        QCOMPARE(loaded.ignoreBlankLines, text.ignoreBlankLines);
        // A refused name returns false but leaves the error empty: false alone does not mean that
        // the disk failed.
        QVERIFY(!saveTextPreset(QStringLiteral("@preset/taken"), text, &error));
        QVERIFY(error.isEmpty());
    }

private:
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QTEST_GUILESS_MAIN(TestSettingsWrites)
#include "tst_settingswrites.moc"
