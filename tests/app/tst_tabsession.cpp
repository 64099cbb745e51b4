#include "app/PallatornCompare.h"
#include "app/TabSession.h"
#include "content/BinaryCompareWidget.h"
#include "core/SettingsStores.h"
#include "foldertools/ChecksumWidget.h"
#include "foldertools/DropLineEdit.h"
#include "session/OptionsJson.h"
#include "text/TextCompareWidget.h"

#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// How a test makes each tool and types into its path fields (left, right, base).
struct ToolCase {
    std::function<QWidget*()> make;
    std::function<void(QWidget*, const QString&, const QString&, const QString&)> fill;
};

template <typename Tool>
ToolCase twoPathTool()
{
    return {[] { return new Tool; },
            [](QWidget* widget, const QString& left, const QString& right, const QString&) {
                auto* tool = static_cast<Tool*>(widget);
                tool->leftPathEdit->setText(left);
                tool->rightPathEdit->setText(right);
            }};
}

const QMap<QString, ToolCase>& toolCases()
{
    static const QMap<QString, ToolCase> cases{
        {"text", twoPathTool<TextCompareWidget>()},
        {"binary", twoPathTool<BinaryCompareWidget>()},
        {"checksum", twoPathTool<ChecksumWidget>()},
    };
    return cases;
}

QStringList pathsOf(const SessionTabEntry& entry)
{
    return {entry.leftPath, entry.rightPath, entry.basePath};
}

} // namespace

class TestTabSession : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings(kShellStoreName, kShellStoreName).clear(); }

    // Each tool's own fields (typed with blanks around) give its type and paths.
    void captureFromFields_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("typed");    // left, right, base
        QTest::addColumn<QStringList>("captured"); // left, right, base
        QTest::newRow("text") << "text" << QStringList{"  /a/left.txt ", "/a/right.txt", ""}
                              << QStringList{"/a/left.txt", "/a/right.txt", ""};
        QTest::newRow("text, one side only") << "text" << QStringList{" /a/left.txt\t", "", ""}
                                             << QStringList{"/a/left.txt", "", ""};
        QTest::newRow("binary") << "binary" << QStringList{"/b/1.bin ", " /b/2.bin", ""}
                                << QStringList{"/b/1.bin", "/b/2.bin", ""};
        QTest::newRow("checksum of one file") << "checksum" << QStringList{"/c/file.iso", "  ", ""}
                                              << QStringList{"/c/file.iso", "", ""};
    }
    void captureFromFields()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, captured);
        const ToolCase& tool = toolCases()[type];
        std::unique_ptr<QWidget> widget(tool.make());
        tool.fill(widget.get(), typed[0], typed[1], typed[2]);
        // An earlier run recorded other paths: the live fields win over them.
        setTabSessionProperties(widget.get(), QString(), "/old/l", "/old/r", "/old/b");

        SessionTabEntry entry;
        QVERIFY(captureTabSession(widget.get(), "title", &entry));
        QCOMPARE(entry.name, QString("title"));
        QCOMPARE(entry.type, type);
        QCOMPARE(pathsOf(entry), captured);
        QVERIFY(!entry.timestamp.isValid());
    }

    // A tool whose fields were emptied after a run is recorded with the run's paths.
    void captureFromProperties_data()
    {
        QTest::addColumn<QString>("type");
        for (auto it = toolCases().begin(); it != toolCases().end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void captureFromProperties()
    {
        QFETCH(QString, type);
        std::unique_ptr<QWidget> widget(toolCases()[type].make());
        setTabSessionProperties(widget.get(), type, " /run/l ", "/run/r", "/run/b");
        SessionTabEntry entry;
        QVERIFY(captureTabSession(widget.get(), "t", &entry));
        QCOMPARE(entry.type, type);
        // Taken as recorded, not trimmed.
        QCOMPARE(pathsOf(entry), (QStringList{" /run/l ", "/run/r", "/run/b"}));
    }

    void textCaptureCarriesTheOptions()
    {
        TextCompareWidget widget;
        const QJsonObject expected = textSessionSettingsToJson(widget.sessionSettings());
        SessionTabEntry entry;
        QVERIFY(captureTabSession(&widget, "t", &entry));
        QCOMPARE(entry.options, expected);
        QCOMPARE(entry.options.value("alignAlgorithm").toInt(-1), widget.sessionSettings().alignAlgorithm);
    }

    // The type property wins over the class; the paths still come from the live tool, and a tool
    // without options leaves the record's options alone.
    void typePropertyWinsOverClass()
    {
        BinaryCompareWidget widget;
        widget.leftPathEdit->setText("/x/a");
        setTabSessionProperties(&widget, "text", "/p/l", "/p/r", "");
        SessionTabEntry entry;
        entry.options = QJsonObject{{"kept", true}};
        QVERIFY(captureTabSession(&widget, "t", &entry));
        QCOMPARE(entry.type, QString("text"));
        QCOMPARE(pathsOf(entry), (QStringList{"/x/a", "", ""}));
        QCOMPARE(entry.options, (QJsonObject{{"kept", true}}));
    }

    // A widget of no known class is captured from its properties alone, and not without a type.
    void unknownClass_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("captured");
        QTest::newRow("editor tab registered as textedit") << "textedit" << true;
        QTest::newRow("no type property") << "" << false;
    }
    void unknownClass()
    {
        QFETCH(QString, type);
        QFETCH(bool, captured);
        QWidget editor;
        setTabSessionProperties(&editor, type, "/e/file.txt", "", "");
        SessionTabEntry entry;
        QCOMPARE(captureTabSession(&editor, "file.txt", &entry), captured);
        QCOMPARE(entry.name, QString("file.txt"));
        QCOMPARE(entry.type, type);
        QCOMPARE(entry.leftPath, captured ? QString("/e/file.txt") : QString());
        QVERIFY(!captureTabSession(nullptr, "x", &entry));
        QVERIFY(!captureTabSession(&editor, "x", nullptr));
    }

    // The main window tags the tool even when the run repeats the newest entry, and its history
    // lasts across starts.
    void historyOfTheMainWindow()
    {
        {
            PallatornCompare window;
            QVERIFY(window.sessionHistoryEntries().isEmpty());
            BinaryCompareWidget tool;
            window.addSessionHistory("binary", "a <-> b", "/a", "/b", "", &tool);
            window.addSessionHistory("binary", "renamed", "/a", "/b", "", &tool);
            QCOMPARE(window.sessionHistoryEntries().size(), 1);
            setTabSessionProperties(&tool, "binary", "", "", "");
            window.addSessionHistory("binary", "again", "/a", "/b", "", &tool);
            QCOMPARE(window.sessionHistoryEntries().size(), 1);
            QCOMPARE(tool.property("sq_left").toString(), QString("/a"));
            window.addSessionHistory("text", "c <-> d", "/c", "/d", "", nullptr);
        }
        PallatornCompare restarted;
        const QList<SessionTabEntry> history = restarted.sessionHistoryEntries();
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.first().name, QString("a <-> b"));
        QCOMPARE(history.last().type, QString("text"));
        QVERIFY(history.last().timestamp.isValid());
    }
};

QTEST_MAIN(TestTabSession)
#include "tst_tabsession.moc"
