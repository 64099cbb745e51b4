// The main window's list of its tools: every entry names one tool of its own, and every tool
// reopens a session as it was saved.

#include "app/PallatornCompare.h"
#include "TestFiles.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "core/SettingsStores.h"
#include "kit/ToolTab.h"
#include "session/SessionTypes.h"

#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QStringList pathsOf(const SessionTabEntry& entry)
{
    return {entry.paths.path[Side::Left], entry.paths.path[Side::Right], entry.paths.base};
}

// The session saved from the window's current tab.
SessionTabEntry capturedCurrentTab(PallatornCompare& window)
{
    auto* tabs = window.findChild<QTabWidget*>();
    SessionTabEntry record;
    if (!window.tabSessions().capture(tabs->currentWidget(), tabs->tabText(tabs->currentIndex()), &record))
        record.type = QStringLiteral("(not captured)");
    return record;
}

// A row for each tool, named and keyed by its session type.
void addRowPerKind()
{
    QTest::addColumn<QString>("keyword");
    for (const ToolKind& kind : toolKinds())
        QTest::newRow(kind.keyword) << QString::fromLatin1(kind.keyword);
}

} // namespace

class TestToolKinds : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSettings(kShellStoreName, kShellStoreName).clear();
        QVERIFY(dir.isValid());
    }

    // Every session type has its tool, under one entry.
    void everyTypeHasOneEntry()
    {
        QSet<QString> listed;
        for (const ToolKind& kind : toolKinds()) {
            const QString keyword = QLatin1String(kind.keyword);
            QVERIFY2(!listed.contains(keyword), qPrintable(keyword));
            listed.insert(keyword);
            QCOMPARE(toolKindOf(keyword), &kind);
        }
        const QSet<QString> types{
            SessionType::Text,      SessionType::TextEdit,  SessionType::Folder,  SessionType::Binary,
            SessionType::Merge,     SessionType::Sync,      SessionType::Table,   SessionType::Image,
            SessionType::Registry,  SessionType::FolderMerge, SessionType::Version, SessionType::Mp3,
            SessionType::Git,       SessionType::Archive,   SessionType::ArchiveBrowse, SessionType::Checksum,
            SessionType::Duplicate, SessionType::Snapshot,  SessionType::Sftp,    SessionType::Env,
            SessionType::Service,   SessionType::Startup,   SessionType::DiskUsage,
        };
        QCOMPARE(listed, types);
        QVERIFY(!toolKindOf(QStringLiteral("diff")));
        QVERIFY(!toolKindOf(QStringLiteral("Text")));
    }

    // An entry's factory and its New command make a tool of the entry's own kind, in a tab
    // showing the entry's icon.
    void entryMakesItsOwnTool_data() { addRowPerKind(); }
    void entryMakesItsOwnTool()
    {
        QFETCH(QString, keyword);
        const ToolKind* kind = toolKindOf(keyword);
        QVERIFY(kind && kind->create);
        std::unique_ptr<QWidget> made(kind->create());
        const ToolTab* tool = toolTabOf(made.get());
        QVERIFY(tool);
        QCOMPARE(tool->toolKind(), keyword);

        PallatornCompare window;
        window.openNewTool(kind->keyword);
        auto* tabs = window.findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 2);
        const ToolTab* opened = toolTabOf(tabs->currentWidget());
        QVERIFY(opened);
        QCOMPARE(opened->toolKind(), keyword);
        QCOMPARE(tabs->currentWidget()->property("toolIconId").value<ToolId>(), toolEntry(kind->id).tabIcon);
        QCOMPARE(window.tabSessions().tagOf(tabs->currentWidget()).type, keyword);
    }

    // A tool goes without running any of its own slots on its half-destroyed parts, whichever of
    // its fields has the focus and was typed in. Closing a window takes the focus from its field only after the
    // window's own destructor has run (a path field then ends its editing, a pane asks for a
    // repaint), so each tool is made a window of its own here. The sanitizer run is what sees
    // such a call; here it must at least not end the program.
    void toolClosesWithFocusInAnyField_data() { addRowPerKind(); }
    void toolClosesWithFocusInAnyField()
    {
        QFETCH(QString, keyword);
        const ToolKind* kind = toolKindOf(keyword);
        QVERIFY(kind && kind->create);
        int fieldCount = 0;
        for (int field = 0;; ++field) {
            QPointer<QWidget> tool(kind->create());
            tool->resize(1000, 700);
            tool->show();
            tool->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(tool));
            QList<QWidget*> fields;
            for (QWidget* child : tool->findChildren<QWidget*>())
                if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
                    fields << child;
            fieldCount = qMax(fieldCount, int(fields.size()));
            if (field < fields.size()) {
                QWidget* focused = fields.at(field);
                focused->setFocus(Qt::OtherFocusReason);
                QVERIFY2(focused->hasFocus(), focused->metaObject()->className());
                // A field the user typed in has an editing to end.
                if (auto* edit = qobject_cast<QLineEdit*>(focused); edit && !edit->isReadOnly())
                    QTest::keyClicks(edit, QStringLiteral("x"));
            }
            delete tool.data();
            QVERIFY(!tool);
            if (field >= fields.size())
                break;
        }
        QVERIFY(fieldCount > 0);
    }

    // A session saved from a tab reopens, from a file, as the same session; saved again, it is
    // unchanged. Tools whose start runs an outside program or reads the live system are filled
    // without starting, the others start on the paths; the single-file editor opens its file.
    void sessionRoundTrips_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("paths"); // left, right, base
        const QString left = writeTestFile(dir, QStringLiteral("left.txt"), "one\ntwo\n");
        const QString right = writeTestFile(dir, QStringLiteral("right.txt"), "one\n2\n");
        const QString a = QStringLiteral("/data/one");
        const QString b = QStringLiteral("/data/two");
        const QString c = QStringLiteral("/data/base");
        const QMap<QString, QStringList> sessions{
            {SessionType::Text, {left, right, ""}},
            {SessionType::Folder, {a, b, ""}},
            {SessionType::Binary, {left, right, ""}},
            {SessionType::Merge, {left, right, left}},
            {SessionType::Sync, {a, b, ""}},
            {SessionType::Table, {a, b, ""}},
            {SessionType::Image, {a, b, ""}},
            {SessionType::Registry, {"HKCU\\A", "HKCU\\B", ""}},
            {SessionType::FolderMerge, {a, b, c}},
            {SessionType::Version, {a, b, ""}},
            {SessionType::Mp3, {a, b, ""}},
            {SessionType::Git, {a, "v1|v2", ""}},
            {SessionType::Archive, {a + ".zip", b + ".7z", "full"}},
            {SessionType::ArchiveBrowse, {a + ".zip", "", ""}},
            {SessionType::Checksum, {left, "", ""}},
            {SessionType::Duplicate, {a, "", ""}},
            {SessionType::Snapshot, {a, b, ""}},
            {SessionType::Sftp, {a, "me@host:/srv", ""}},
            {SessionType::Env, {a, b, ""}},
            {SessionType::Service, {a, b, ""}},
            {SessionType::Startup, {a, b, ""}},
            {SessionType::DiskUsage, {a, "", ""}},
            {SessionType::TextEdit, {left, "", ""}},
        };
        for (const ToolKind& kind : toolKinds())
            QTest::newRow(kind.keyword) << QString::fromLatin1(kind.keyword) << sessions.value(QLatin1String(kind.keyword));
    }
    void sessionRoundTrips()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, paths);
        QVERIFY2(paths.size() == 3, "every tool needs a session here");
        PallatornCompare window;
        const SessionTabEntry record{QStringLiteral("saved"), keyword, {{paths.at(0), paths.at(1)}, paths.at(2)}, {}, {}};
        QVERIFY(window.openSessionRecordFromFile(record));
        const SessionTabEntry first = capturedCurrentTab(window);
        QCOMPARE(first.type, keyword);
        QCOMPARE(pathsOf(first), paths);

        QVERIFY(window.openSessionRecordFromFile(first));
        const SessionTabEntry second = capturedCurrentTab(window);
        QCOMPARE(second.type, keyword);
        QCOMPARE(pathsOf(second), pathsOf(first));
        QCOMPARE(second.options, first.options);
    }

private:
    QTemporaryDir dir;
};

QTEST_MAIN(TestToolKinds)
#include "tst_toolkinds.moc"
