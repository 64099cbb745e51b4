// "Unsaved" in every tool that edits a text means one thing: the text differs from what was last
// opened or saved. Undo, redo, a letter typed and deleted again by hand, and a save in between are
// followed alike in the text compare, the editor and the merge tab, as the close question reads it.

#include "TextCompareProbe.h"
#include "ThreeWayMergeProbe.h"
#include "text/TextEditWidget.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

enum class Tool { Compare, Editor, Merge };

// A tool opened on small files, with what the test needs of it: the pane the user types into,
// how it saves, and how to wait until it has taken in the last change.
struct OpenTool
{
    std::unique_ptr<QWidget> widget;
    ToolTab* tab = nullptr;
    QPlainTextEdit* edit = nullptr;
    std::function<void()> save;
    std::function<bool()> settle = [] { return true; };
};

} // namespace

class TestUnsavedText : public QObject
{
    Q_OBJECT

private slots:
    void unsavedExactlyWhileTheTextDiffers_data();
    void unsavedExactlyWhileTheTextDiffers();

private:
    void open(Tool tool, OpenTool* opened);

    QTemporaryDir dir;
    std::unique_ptr<TextCompareWidgetTest> compareProbe;
};

void TestUnsavedText::open(Tool tool, OpenTool* opened)
{
    const QString left = writeTestFile(dir, QStringLiteral("left.txt"), "alpha\nbeta\n");
    const QString right = writeTestFile(dir, QStringLiteral("right.txt"), "alpha\nBETA\n");
    switch (tool) {
    case Tool::Compare: {
        auto* widget = new TextCompareWidget;
        opened->widget.reset(widget);
        opened->tab = widget;
        compareProbe = std::make_unique<TextCompareWidgetTest>(*widget);
        TextCompareWidgetTest* probe = compareProbe.get();
        QVERIFY(probe->compare(left, right));
        widget->switchEditing(true);
        QVERIFY(probe->waitIdle());
        opened->edit = probe->pane(Side::Left);
        opened->save = [widget] { widget->onSave(Side::Left); };
        opened->settle = [probe] { return probe->waitRediff(); };
        break;
    }
    case Tool::Editor: {
        auto* widget = new TextEditWidget;
        opened->widget.reset(widget);
        opened->tab = widget;
        QVERIFY(widget->loadFile(left));
        opened->edit = widget->findChild<QPlainTextEdit*>();
        QVERIFY(opened->edit);
        QTRY_COMPARE_WITH_TIMEOUT(opened->edit->toPlainText(), QStringLiteral("alpha\nbeta\n"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!opened->edit->isReadOnly(), 30000);
        opened->save = [widget] { QVERIFY(widget->saveUnsavedChanges()); };
        break;
    }
    case Tool::Merge: {
        const QString base = writeTestFile(dir, QStringLiteral("base.txt"), "alpha\nbeta\n");
        auto* widget = new ThreeWayMergeWidget;
        opened->widget.reset(widget);
        opened->tab = widget;
        const ThreeWayMergeProbe probe(*widget);
        probe.setPaths(base, left, right);
        widget->onMerge();
        probe.waitForMerge();
        opened->edit = probe.mergedEdit();
        QTRY_VERIFY_WITH_TIMEOUT(!opened->edit->isReadOnly(), 30000);
        const QString saved = dir.filePath(QStringLiteral("merged.txt"));
        opened->save = [widget, saved] { QVERIFY(ThreeWayMergeProbe(*widget).saveTo(saved)); };
        break;
    }
    }
    opened->widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened->widget.get()));
    QVERIFY(!opened->tab->hasUnsavedChanges());
}

void TestUnsavedText::unsavedExactlyWhileTheTextDiffers_data()
{
    QTest::addColumn<int>("tool");
    // Steps in turn: t types a letter at the start of the text, b deletes it by Backspace,
    // u and r undo and redo by key, s saves.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("unsaved");

    const QList<std::pair<Tool, const char*>> tools{
        {Tool::Compare, "text compare"}, {Tool::Editor, "editor"}, {Tool::Merge, "merge"}};
    const QList<std::tuple<const char*, const char*, bool>> cases{
        {"edit, undo", "tu", false},
        {"edit, undo, redo", "tur", true},
        {"edit, delete by hand", "tb", false},
        {"save, edit, undo to the saved text", "tstu", false},
        {"undo past the save", "tsu", true},
    };
    for (const auto& [tool, toolName] : tools) {
        for (const auto& [caseName, steps, unsaved] : cases)
            QTest::addRow("%s: %s", toolName, caseName) << int(tool) << QString::fromLatin1(steps) << unsaved;
    }
}

void TestUnsavedText::unsavedExactlyWhileTheTextDiffers()
{
    QFETCH(int, tool);
    QFETCH(QString, steps);
    QFETCH(bool, unsaved);
    QVERIFY(dir.isValid());
    OpenTool opened;
    open(Tool(tool), &opened);
    if (QTest::currentTestFailed())
        return;
    QPlainTextEdit* edit = opened.edit;
    edit->setFocus();
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 't':
            edit->moveCursor(QTextCursor::Start);
            QTest::keyClicks(edit, QStringLiteral("x"));
            break;
        case 'b':
            QTest::keyClick(edit, Qt::Key_Backspace);
            break;
        case 'u':
            QTest::keySequence(edit, QKeySequence::Undo);
            break;
        case 'r':
            QTest::keySequence(edit, QKeySequence::Redo);
            break;
        case 's':
            QVERIFY(opened.settle());
            opened.save();
            QVERIFY(!opened.tab->hasUnsavedChanges());
            break;
        }
        QVERIFY(opened.settle());
    }
    // What the close question asks about.
    QCOMPARE(opened.tab->hasUnsavedChanges(), unsaved);
}

QTEST_MAIN(TestUnsavedText)
#include "tst_unsavedtext.moc"
