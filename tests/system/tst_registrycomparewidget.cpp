/*
 * Checks the registry compare widget as a user meets it: paths go into the line edits, slots are
 * called, and the rows, status line, details, export and snapshot files are compared with expected
 * texts. RegistryCompareProbe reaches the inner widgets, and its save file chooser is replaced by
 * one that returns saveAnswer and notes the request in chosen. Where a modal dialog will open,
 * ModalAnswers has to be set up before the slot is called, as the dialog would otherwise wait for
 * a user. A FixtureRegistry over a JSON store serves as the live registry, and cleanup() waits
 * until no loaded snapshot is left.
 */
#include "RegistryFixture.h"
#include "FullDisk.h"
#include "ModalAnswers.h"

#include "RegistryCompareProbe.h"
#include "system/engine/RegistryTree.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

namespace {

// The size a saved snapshot is reported with: bytes below a kilobyte, whole kilobytes above.
QString savedSize(const QString& path)
{
    // Integer division drops the rest, so 1023 stays "1023 bytes" and 1536 becomes "1 KB".
    const qint64 bytes = QFileInfo(path).size();
    return bytes < 1024 ? QStringLiteral("%1 bytes").arg(bytes) : QStringLiteral("%1 KB").arg(bytes / 1024);
}

// Keys "k0", "k1"... (numbers `width` digits wide) of `values` DWORDs each, named "0", "1"... and
// holding their own number.
std::vector<std::pair<QString, RegKey>> numberedKeys(int keys, int values, int width)
{
    // Width 0 gives k0, k1, k10; width 4 gives k0000 to k2499, where order by name and order by
    // number are the same, so a test can tell the first and the last key by position.
    std::vector<std::pair<QString, RegKey>> made;
    for (int k = 0; k < keys; ++k) {
        QList<RegKey::Value> list;
        for (int v = 0; v < values; ++v)
            list << dword(QString::number(v), quint32(v));
        made.emplace_back(QString("k%1").arg(k, width, 10, QLatin1Char('0')), regKey(list));
    }
    return made;
}

QString readAll(const QString& path)
{
    QFile file(path);
    // The marker makes a missing file fail the comparison with a readable text instead of passing
    // for an empty one.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<unreadable>");
}

// Each row of the tree as "name | left type | left data | right type | right data | status",
// indented by depth, with "*" after a coloured row.
QStringList shownRows(const QTreeWidget* tree)
{
    QStringList rows;
    std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* item, int depth) {
        QStringList columns;
        // Items are read whether or not they are expanded or hidden. A row that a filter leaves
        // out must therefore be gone from the tree, and a key that has not been filled yet shows
        // without its values.
        for (int column = 0; column < 6; ++column)
            columns << item->text(column);
        rows << QString(depth * 2, ' ') + columns.join(" | ")
                    + (item->background(0).style() == Qt::NoBrush ? "" : " *");
        for (int child = 0; child < item->childCount(); ++child)
            add(item->child(child), depth + 1);
    };
    for (int top = 0; top < tree->topLevelItemCount(); ++top)
        add(tree->topLevelItem(top), 0);
    return rows;
}

QTreeWidgetItem* findRow(const QTreeWidget* tree, const QString& name)
{
    // Searches the name column at every depth and takes the first hit, so a test should ask for a
    // name that occurs once. Null means that there is no such row.
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

ModalAnswers::Answer typeText(const QString& text)
{
    return [text](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        // A dialog of another kind is closed, as leaving it open would keep the test inside the
        // dialog's event loop.
        if (!input)
            return dialog->reject();
        input->setTextValue(text);
        input->accept();
    };
}

} // namespace

// One object serves all the tests, so init() clears what the last one left in chosen and
// saveAnswer, while dir keeps its files from test to test.
class RegistryCompareWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptySideStartsNothing();
    void comparesALiveKeyWithItsSnapshot();
    void leftOnlyFilterKeepsBareParents();
    void cancelDuringTheRightWalk();
    void closingDuringARunLeavesNoCopy();
    void bigResultFillsKeysWhenOpened();
    void bigResultOpensOnlyTheFirstKeys();
    void longValuesAreShownCut();
    void exportFailureIsReported();
    void snapshotMenu_data();
    void snapshotMenu();
    void snapshotOnAFullDiskSaysWhy();
    void drops_data();
    void drops();

private:
    void writeStore(const RegKey& app);
    void compareAndWait(const QString& left, const QString& right);
    // Made anew for each call, because init() replaces the widget for each test. It dereferences
    // tool, so it must not be called before init() or after the widget has been reset.
    RegistryCompareProbe probe() const { return RegistryCompareProbe(*tool); }
    QLabel* status() const { return probe().statusLabel(); }
    QLabel* details() const { return probe().detailLabel(); }
    QTreeWidget* tree() const { return probe().resultTree(); }

    QTemporaryDir dir;
    std::shared_ptr<FixtureRegistry> registry;
    std::unique_ptr<RegistryCompareWidget> tool;
    // One "title / proposed name / filter" entry for each time the save dialog is asked for.
    QStringList chosen;
    // The path that the save dialog returns. It is read when the dialog is asked for, so a test
    // can set it at any time before that.
    QString saveAnswer;
};

void RegistryCompareWidgetTest::init()
{
    QVERIFY(dir.isValid());
    registry = std::make_shared<FixtureRegistry>(dir.filePath("registry.json"));
    setRegistryBackend(registry);
    writeStore(regKey({sz("", "default"), sz("Path", "a"), sz("Tag", "<b>x</b>"), dword("Count", 42)},
                      {{"Sub", regKey({sz("Deep", "x")})}}));
    tool = std::make_unique<RegistryCompareWidget>();
    chosen.clear();
    saveAnswer.clear();
    probe().setSaveFileChooser([this](const QString& title, const QString& proposed, const QString& filter) {
        chosen << QStringList{title, proposed, filter}.join(" / ");
        return saveAnswer;
    });
    // The drop tests rely on this width: the two halves meet at x = 400.
    tool->resize(800, 600);
}

void RegistryCompareWidgetTest::cleanup()
{
    // The widget has to go before the registry, since it may hold a loaded snapshot or a run that
    // still reads from it.
    tool.reset();
    setRegistryBackend(nullptr);
    registry.reset();
    QTRY_COMPARE(hiveCopies(), QStringList());
}

void RegistryCompareWidgetTest::writeStore(const RegKey& app)
{
    QVERIFY(writeBytes(dir.filePath("registry.json"),
                       storeDocument({{"HKEY_CURRENT_USER", regKey({}, {{"Software", regKey({}, {{"App", app}})}})}})));
}

void RegistryCompareWidgetTest::compareAndWait(const QString& left, const QString& right)
{
    // Waits for the end of the run, good or bad, so callers check the status text or the rows.
    // isComparing() must be true as soon as onCompare() returns, or the wait would end at once and
    // the earlier result would be read.
    probe().pathEdit(Side::Left)->setText(left);
    probe().pathEdit(Side::Right)->setText(right);
    tool->onCompare();
    QTRY_VERIFY(!tool->isComparing());
}

void RegistryCompareWidgetTest::emptySideStartsNothing()
{
    probe().pathEdit(Side::Left)->setText("HKCU\\Software");
    // Blanks alone count as an empty side.
    probe().pathEdit(Side::Right)->setText("   ");
    tool->onCompare();
    QVERIFY(!tool->isComparing());
    QCOMPARE(status()->text(), "Enter both paths (registry path or .hiv snapshot file)");
}

void RegistryCompareWidgetTest::comparesALiveKeyWithItsSnapshot()
{
    // The key is saved through "Custom path…", then changed, then compared with the snapshot.
    saveAnswer = dir.filePath("snap.hiv");
    {
        // The answers are used in the order in which the dialogs open: first the path prompt, then
        // the closing message. The file chooser between them is the replaced one and takes no
        // answer.
        ModalAnswers answers({typeText("HKCU\\Software\\App"), ModalAnswers::click(QMessageBox::Ok)});
        tool->onSnapshotCustom();
        QTRY_VERIFY(answers.allAnswered());
        QCOMPARE(answers.titles, (QStringList{"Custom export path", "Export snapshot"}));
        QCOMPARE(answers.texts.at(1), QStringLiteral("Snapshot saved\n\n%1\n%2")
                                          .arg(QDir::toNativeSeparators(saveAnswer), savedSize(saveAnswer)));
    }
    QVERIFY(chosen.first().startsWith("Save registry snapshot / snapshot_"));
    // The privilege is turned on for the export and off again, once each.
    QCOMPARE(registry->privilegeChanges, (QList<bool>{true, false}));

    // Tag is now TAG on the left. Value names match whatever their case, so it counts as same and
    // is shown in the left spelling. With the default value and Deep that makes 3 same; Path
    // differs, New and e are left only and Count is right only: 7 in all.
    writeStore(regKey({sz("", "default"), sz("Path", "b"), sz("TAG", "<b>x</b>"), sz("New", "n")},
                      {{"Sub", regKey({sz("Deep", "x")})}, {"Extra", regKey({dword("e", 1)})}}));
    QSignalSpy titles(tool.get(), &RegistryCompareWidget::tabTitleChanged);
    // The blanks around the path do not keep the key from being opened, but the title is made from
    // the text as typed, hence the two blanks in "App  <->".
    compareAndWait(" HKCU\\Software\\App ", saveAnswer);
    QCOMPARE(status()->text(), "7 values: 3 same, 1 different, 2 left only, 1 right only");
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.first().first().toString(), "App  <-> snap.hiv");
    QCOMPARE(hiveCopies().size(), 1); // the snapshot stays loaded with the result

    // The start key is a row of its own with its values beneath it, and its subkeys stand beside
    // it at the top level. (root) holds differing values and is Different, while Sub holds none
    // and is Same.
    const QStringList all{
        "(root) |  |  |  |  | Different *",
        "  (default) | REG_SZ | default | REG_SZ | default | Same",
        "  Count |  |  | REG_DWORD | 0x0000002a (42) | Right only *",
        "  New | REG_SZ | n |  |  | Left only *",
        "  Path | REG_SZ | b | REG_SZ | a | Different *",
        "  TAG | REG_SZ | <b>x</b> | REG_SZ | <b>x</b> | Same",
        "Extra |  |  |  |  | Left only *",
        "  e | REG_DWORD | 0x00000001 (1) |  |  | Left only *",
        "Sub |  |  |  |  | Same",
        "  Deep | REG_SZ | x | REG_SZ | x | Same",
    };
    QCOMPARE(shownRows(tree()), all);

    auto* filter = probe().filterCombo();
    filter->setCurrentIndex(1);
    // Sub and Deep drop out, since nothing in them differs; the default value and TAG go while
    // their key stays.
    QCOMPARE(shownRows(tree()), (QStringList{all[0], all[2], all[3], all[4], all[6], all[7]}));
    filter->setCurrentIndex(2);
    // (root) stays although it is Different, because some of its values are the same, and it keeps
    // its own status and colour.
    QCOMPARE(shownRows(tree()), (QStringList{all[0], all[1], all[5], all[8], all[9]}));
    filter->setCurrentIndex(0);

    // Names and data from outside are shown as text in the details.
    tool->onItemClicked(findRow(tree(), "TAG"), 3);
    QCOMPARE(details()->text(), "<b>Key path:</b> (root)<br><b>Value name:</b> TAG<br><b>Status:</b> Same<br><br>"
                                "<b>Left:</b> REG_SZ = &lt;b&gt;x&lt;/b&gt;<br><b>Right:</b> REG_SZ = &lt;b&gt;x&lt;/b&gt;");
    tool->onItemClicked(findRow(tree(), "New"), 0);
    QVERIFY(details()->text().endsWith("<b>Right:</b> - = -"));
    tool->onItemClicked(findRow(tree(), "(root)"), 0);
    QCOMPARE(details()->text(), "<b>Registry key:</b> (root)");
    tool->onItemClicked(findRow(tree(), "Extra"), 0);
    QCOMPARE(details()->text(), "<b>Registry key:</b> Extra");

    // The export lists every key and value whatever the filter shows.
    filter->setCurrentIndex(3);
    saveAnswer = dir.filePath("out.txt");
    chosen.clear();
    tool->onExport();
    QCOMPARE(chosen, QStringList{"Export comparison results /  / Text files (*.txt)"});
    // The left path keeps its blanks as typed. The export is plain text, so the data of TAG stands
    // there without the escaping used in the details.
    QCOMPARE(readAll(saveAnswer),
             QStringList({"Registry comparison results", "Left:  HKCU\\Software\\App ", "Right: " + dir.filePath("snap.hiv"),
                          "", "[Different] (root)",
                          "  Same | (default) | L:REG_SZ=default | R:REG_SZ=default",
                          "  Right only | Count | L:-=- | R:REG_DWORD=0x0000002a (42)",
                          "  Left only | New | L:REG_SZ=n | R:-=-",
                          "  Different | Path | L:REG_SZ=b | R:REG_SZ=a",
                          "  Same | TAG | L:REG_SZ=<b>x</b> | R:REG_SZ=<b>x</b>",
                          "[Left only] Extra", "  Left only | e | L:REG_DWORD=0x00000001 (1) | R:-=-",
                          "[Same] Sub", "  Same | Deep | L:REG_SZ=x | R:REG_SZ=x", ""})
                 .join("\r\n"));

    // A failed run empties the view; the export then holds only its heading.
    compareAndWait("HKCU\\Software\\App", dir.filePath("gone.hiv"));
    QCOMPARE(status()->text(), "Right error: Snapshot file not found: " + dir.filePath("gone.hiv"));
    QCOMPARE(tree()->topLevelItemCount(), 0);
    // Not retried: the old snapshot must already be gone when the run counts as finished.
    QCOMPARE(hiveCopies(), QStringList());
    tool->onExport();
    QCOMPARE(readAll(saveAnswer), "Registry comparison results\r\nLeft: HKCU\\Software\\App\r\nRight: "
                                      + dir.filePath("gone.hiv") + "\r\n\r\n");
}

void RegistryCompareWidgetTest::leftOnlyFilterKeepsBareParents()
{
    // L and R both hold A and B and differ just in the value x. A has nothing of its own to list,
    // so under the left only filter it appears without status or colour, just to carry B. The
    // value y is equal on both sides and is left out, and so is the start key.
    writeStore(regKey({}, {{"E", regKey({})},
                           {"L", regKey({}, {{"A", regKey({}, {{"B", regKey({dword("x", 1), dword("y", 1)})}})}})},
                           {"R", regKey({}, {{"A", regKey({}, {{"B", regKey({dword("y", 1)})}})}})}}));
    compareAndWait("HKCU\\Software\\App\\L", "HKCU\\Software\\App\\R");
    probe().filterCombo()->setCurrentIndex(3);
    QCOMPARE(shownRows(tree()), (QStringList{"A |  |  |  |  | ", "  B |  |  |  |  | Different *",
                                             "    x | REG_DWORD | 0x00000001 (1) |  |  | Left only *"}));
    QVERIFY(tree()->topLevelItem(0)->font(0).bold());

    // A start key without values or subkeys on either side is one row, with nothing counted; one
    // that is missing on both sides is none.
    probe().filterCombo()->setCurrentIndex(0);
    compareAndWait("HKCU\\Software\\App\\E", "HKCU\\Software\\App\\E");
    QCOMPARE(shownRows(tree()), QStringList{"(root) |  |  |  |  | Same"});
    QCOMPARE(status()->text(), "0 values: 0 same, 0 different, 0 left only, 0 right only");
    compareAndWait("HKCU\\Software\\App\\none", "HKCU\\Nothing");
    QCOMPARE(shownRows(tree()), QStringList{});
}

void RegistryCompareWidgetTest::cancelDuringTheRightWalk()
{
    const QString snapshot = dir.filePath("app.hiv");
    QVERIFY(writeSnapshot(snapshot, regKey({sz("a", "b")})));
    OpenGate gate;
    // The run stops at the right key, when the left snapshot is already loaded.
    gate.holdAt(*registry, "Software\\App");
    probe().pathEdit(Side::Left)->setText(snapshot);
    probe().pathEdit(Side::Right)->setText("HKCU\\Software\\App");
    tool->onCompare();
    QVERIFY(!probe().pathEdit(Side::Left)->isEnabled());
    // isVisibleTo() asks whether the button would show if the widget did. The test does not show
    // the widget, so isVisible() would be false even for a button that is switched on.
    QVERIFY(probe().cancelButton()->isVisibleTo(tool.get()));
    QTRY_VERIFY(gate.reached());
    tool->onCancel();
    // The status changes at once, while the run is still held at the gate and ends only after the
    // release.
    QCOMPARE(status()->text(), "Cancelling…");
    gate.release();
    QTRY_VERIFY(!tool->isComparing());
    QCOMPARE(status()->text(), "Failed to read right side or cancelled");
    QCOMPARE(tree()->topLevelItemCount(), 0);
    QVERIFY(probe().pathEdit(Side::Left)->isEnabled());
    QVERIFY(!probe().cancelButton()->isVisibleTo(tool.get()));
    // The left snapshot stays loaded with the widget until the next result.
    QCOMPARE(hiveCopies().size(), 1);
    compareAndWait("HKCU\\Software", "HKCU\\Software");
    QCOMPARE(hiveCopies(), QStringList());
}

void RegistryCompareWidgetTest::closingDuringARunLeavesNoCopy()
{
    const QString snapshot = dir.filePath("app.hiv");
    QVERIFY(writeSnapshot(snapshot, regKey({}, {{"k", regKey({})}})));
    OpenGate gate;
    // The compare of HKCU with itself meets no key named k and passes the gate; the run over the
    // two snapshots is held.
    gate.holdAt(*registry, "k");
    compareAndWait("HKCU", "HKCU"); // a result first, so that the cursor is known to come back
    probe().pathEdit(Side::Left)->setText(snapshot);
    probe().pathEdit(Side::Right)->setText(snapshot);
    tool->onCompare();
    // The override cursor belongs to the whole application, so a widget that closed without
    // restoring it would leave it set for everything after.
    QVERIFY(QGuiApplication::overrideCursor());
    QTRY_VERIFY(gate.reached());
    QCOMPARE(hiveCopies().size(), 2);
    // Opened before the widget is destroyed: should the destructor wait for the run, a closed gate
    // would block it for good.
    gate.release();
    tool.reset();
    QVERIFY(!QGuiApplication::overrideCursor());
    QTRY_COMPARE(hiveCopies(), QStringList());
}

void RegistryCompareWidgetTest::bigResultFillsKeysWhenOpened()
{
    // The right key in this compare does not exist, which counts as an empty side and not as an
    // error, so all 30 * 1000 values are left only.
    writeStore(regKey({}, {{"Group", regKey({}, numberedKeys(30, 1000, 0))}}));
    compareAndWait("HKCU\\Software\\App", "HKCU\\Software\\None");
    QCOMPARE(status()->text(), "30000 values: 0 same, 0 different, 30000 left only, 0 right only");
    QCOMPARE(tree()->topLevelItemCount(), 2);
    QTreeWidgetItem* group = tree()->topLevelItem(1);
    QCOMPARE(group->text(0), "Group");
    QCOMPARE(group->childCount(), 30);
    // Key rows exist from the start and can be found; their value rows are put off until the key
    // is expanded.
    QTreeWidgetItem* key = findRow(tree(), "k5");
    QVERIFY(key && key->parent() == group);
    QCOMPARE(key->childCount(), 0);
    key->setExpanded(true);
    QCOMPARE(key->childCount(), 1000);
    // Rows 1 and 999 carry the names 1 and 999 both in number order and in text order (0, 1, 10,
    // 100 … 999), so these checks hold for either.
    QCOMPARE(key->child(999)->text(2), "0x000003e7 (999)");
    tool->onItemClicked(key->child(1), 0);
    QVERIFY(details()->text().startsWith("<b>Key path:</b> Group\\k5<br><b>Value name:</b> 1<br>"));
}

void RegistryCompareWidgetTest::bigResultOpensOnlyTheFirstKeys()
{
    // Too many rows to open every key: the first ones open, the rest fill when opened.
    writeStore(regKey({}, numberedKeys(2500, 10, 4)));
    compareAndWait("HKCU\\Software\\App", "HKCU\\Software\\None");
    // The row of the start key comes first, so k0000 is at index 1 and k2499 at index 2500.
    QCOMPARE(tree()->topLevelItemCount(), 2501);
    QTreeWidgetItem* first = tree()->topLevelItem(1);
    QCOMPARE(first->text(0), "k0000");
    QVERIFY(first->isExpanded());
    QCOMPARE(first->childCount(), 10);
    QTreeWidgetItem* last = tree()->topLevelItem(2500);
    QCOMPARE(last->text(0), "k2499");
    QVERIFY(!last->isExpanded());
    QCOMPARE(last->childCount(), 0);
    last->setExpanded(true);
    QCOMPARE(last->childCount(), 10);
}

void RegistryCompareWidgetTest::longValuesAreShownCut()
{
    // A million characters a side: the row and the details lay out only their start and say how
    // long the value is; the export still writes it whole.
    const QString left = QString(999'999, QLatin1Char('a')) + QLatin1Char('L');
    const QString right = QString(999'999, QLatin1Char('a')) + QLatin1Char('R');
    // Written directly, as writeStore() puts its key at Software\App and this test needs two keys
    // right below HKEY_CURRENT_USER.
    QVERIFY(writeBytes(dir.filePath("registry.json"),
                       storeDocument({{"HKEY_CURRENT_USER", regKey({}, {{"A", regKey({sz("Long", left)})},
                                                                        {"B", regKey({sz("Long", right)})}})}})));
    compareAndWait("HKCU\\A", "HKCU\\B");
    QTreeWidgetItem* row = findRow(tree(), "Long");
    QVERIFY(row);
    const QString said = QStringLiteral(" … (1,000,000 characters in all)");
    QCOMPARE(row->text(2), QString(1000, QLatin1Char('a')) + said);
    tool->onItemClicked(row, 2);
    QString shown = details()->text();
    // Zero-width spaces cannot be seen but would break up the run of a's and make contains() fail.
    shown.remove(QChar(0x200B));
    QVERIFY(shown.contains("REG_SZ = " + QString(1000, QLatin1Char('a')) + said));
    // Two cuts of 1000 characters with their notes and labels fit under 3000; a single whole value
    // would not.
    QVERIFY(shown.size() < 3000);
}

void RegistryCompareWidgetTest::exportFailureIsReported()
{
    // The folder does not exist, so the file cannot be opened. No compare has run either: the
    // export goes ahead without a result and fails only at the file.
    saveAnswer = dir.filePath("no-such-folder/out.txt");
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    tool->onExport();
    QTRY_VERIFY(answers.allAnswered());
    QVERIFY2(answers.texts.value(0).startsWith("Cannot write file: " + saveAnswer), qPrintable(answers.texts.value(0)));
    QVERIFY(!QFile::exists(saveAnswer));
}

void RegistryCompareWidgetTest::snapshotMenu_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("sideText");
    QTest::addColumn<QList<ModalAnswers::Answer>>("answers");
    // One text for each dialog, in the order they open. A path prompt gives an empty one, and
    // <saved> is filled in by snapshotMenu(), as the size is known only after the export.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("asksForFile");
    QTest::addColumn<QStringList>("savedKeys"); // the keys in the file afterwards; "old" for the earlier file
    using Answers = QList<ModalAnswers::Answer>;
    const auto ok = ModalAnswers::click(QMessageBox::Ok);
    const QString failed = "Export failed. Possible causes:\n1. Insufficient access to the key — try running as "
                           "administrator\n2. Read-only destination — choose another save location\n3. Protected "
                           "hives (SAM/SECURITY) — require SYSTEM privileges";
    QTest::newRow("left side already a snapshot")
        << true << "onSnapshotFromLeft" << " x.hiv" << Answers{ok}
        << QStringList{"Left side is already a snapshot file; no export needed."} << false << QStringList{"old"};
    QTest::newRow("empty right side") << true << "onSnapshotFromRight" << "" << Answers{ok}
                                      << QStringList{"Right side is not a valid registry path."} << false
                                      << QStringList{"old"};
    QTest::newRow("custom path in a bad form")
        << true << "onSnapshotCustom" << "" << Answers{typeText("HKXX\\a"), ok}
        << QStringList{"", "Invalid registry path format."} << false << QStringList{"old"};
    // A typed path is taken with its blanks, unlike the path of a side: the last row has blanks
    // around its key and still exports.
    QTest::newRow("custom path with a leading space is taken as typed")
        << true << "onSnapshotCustom" << "" << Answers{typeText(" HKCU"), ok}
        << QStringList{"", "Invalid registry path format."} << false << QStringList{"old"};
    const QString warning = "Exporting registry snapshots (especially HKLM / HKU) usually requires administrator "
                            "rights.\nYou are not running as administrator; subkeys may fail due to insufficient "
                            "access.\nContinue?";
    // The warning comes before the save dialog, so No ends the export without a file being asked
    // for.
    QTest::newRow("not an administrator, No")
        << false << "onSnapshotFromRight" << "HKCU\\Software" << Answers{ModalAnswers::click(QMessageBox::No)}
        << QStringList{warning} << false << QStringList{"old"};
    // Here the file has already been chosen when the key fails to open, and its earlier contents
    // must survive.
    QTest::newRow("not an administrator, Yes, a key that does not open keeps the old file")
        << false << "onSnapshotFromLeft" << "HKCU\\Missing"
        << Answers{ModalAnswers::click(QMessageBox::Yes), ok} << QStringList{warning, failed} << true
        << QStringList{"old"};
    // Keys are listed relative to the exported one, which has the empty path, with parents before
    // their subkeys.
    QTest::newRow("the whole root replaces the old file")
        << true << "onSnapshotCustom" << "" << Answers{typeText("HKCU"), ok} << QStringList{"", "<saved>"} << true
        << QStringList{"", "Software", "Software\\App", "Software\\App\\Sub"};
    QTest::newRow("from the right side")
        << true << "onSnapshotFromRight" << " HKCU\\Software\\App\\Sub " << Answers{ok} << QStringList{"<saved>"}
        << true << QStringList{""};
}

void RegistryCompareWidgetTest::snapshotMenu()
{
    QFETCH(bool, administrator);
    QFETCH(QString, slot);
    QFETCH(QString, sideText);
    QFETCH(QList<ModalAnswers::Answer>, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, asksForFile);
    QFETCH(QStringList, savedKeys);
    // The fixture is made anew for each row, so this setting does not carry over to the next.
    registry->administrator = administrator;
    // Both sides get the same text, so the slot alone decides which of them is read.
    probe().pathEdit(Side::Left)->setText(sideText);
    probe().pathEdit(Side::Right)->setText(sideText);
    saveAnswer = dir.filePath("existing.hiv");
    QVERIFY(writeBytes(saveAnswer, "old"));
    ModalAnswers dialogs(answers);
    // The slot is called by the name in the data row; if the widget has no such slot,
    // invokeMethod() returns false and the test fails here.
    QVERIFY(QMetaObject::invokeMethod(tool.get(), slot.toLatin1().constData()));
    QTRY_VERIFY(dialogs.allAnswered());
    const QString saved = QStringLiteral("Snapshot saved\n\n%1\n%2")
                              .arg(QDir::toNativeSeparators(saveAnswer), savedSize(saveAnswer));
    QCOMPARE(dialogs.texts, texts.replaceInStrings("<saved>", saved));
    QCOMPARE(chosen.size(), asksForFile ? 1 : 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    if (savedKeys == QStringList{"old"}) {
        QCOMPARE(readAll(saveAnswer), "old");
        return;
    }
    RegistryTree tree;
    // The test opens the saved hive itself, so it also has to close it, before cleanup() waits for
    // the loaded copies to be gone.
    const RegistryKey hive = registry->loadAppHive(saveAnswer);
    QVERIFY(readRegistryTree(hive, QString(), &tree));
    registry->closeKey(hive);
    QCOMPARE(tree.keys(), savedKeys);
    // The pattern needs a further part after existing.hiv, so the saved file itself does not
    // match.
    QCOMPARE(QDir(dir.path()).entryList({"existing.hiv.*"}), QStringList()); // no fresh name left over
}

// The export's list of likely causes is followed by the one the system gave.
void RegistryCompareWidgetTest::snapshotOnAFullDiskSaysWhy()
{
    FullDisk disk;
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    // Keeps the administrator warning away, which would otherwise be the first dialog and take the
    // answer meant for the path prompt.
    registry->administrator = true;
    saveAnswer = disk.filePath("full.hiv");
    QVERIFY(disk.fill());
    ModalAnswers dialogs({typeText("HKCU"), ModalAnswers::click(QMessageBox::Ok)});
    QVERIFY(QMetaObject::invokeMethod(tool.get(), "onSnapshotCustom"));
    QTRY_VERIFY(dialogs.allAnswered());
    const QString text = dialogs.texts.value(1);
    QVERIFY2(text.startsWith("Export failed. Possible causes:\n"), qPrintable(text));
    // The reason has to stand last, after the fixed list, whose full wording is compared in
    // snapshotMenu().
    QVERIFY2(text.endsWith("\n\nCannot write file: " + saveAnswer + "\n" + disk.writeFailure()), qPrintable(text));
    QVERIFY(!QFile::exists(saveAnswer));
}

void RegistryCompareWidgetTest::drops_data()
{
    QTest::addColumn<QStringList>("files");
    // The pointer position in a widget 800 wide: 399 is the last pixel of the left half.
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("sides");
    QTest::newRow("one file on the right half") << QStringList{"a.hiv"} << 600 << true << QStringList{"", "a.hiv"};
    QTest::newRow("one file on the left half") << QStringList{"a.hiv"} << 399 << true << QStringList{"a.hiv", ""};
    // With several files the position does not matter: the first goes left, the second right, and
    // the third is ignored.
    QTest::newRow("three files fill both sides") << QStringList{"a.hiv", "b.dat", "c.hiv"} << 10 << true
                                                 << QStringList{"a.hiv", "b.dat"};
    QTest::newRow("a folder is refused") << QStringList{"folder"} << 10 << false << QStringList{"", ""};
}

void RegistryCompareWidgetTest::drops()
{
    QFETCH(QStringList, files);
    QFETCH(int, x);
    QFETCH(bool, accepted);
    QFETCH(QStringList, sides);
    QList<QUrl> urls;
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        if (name == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeBytes(path, "x"));
        urls << QUrl::fromLocalFile(path);
    }
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(x, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event starts as refused, so it reads as accepted only if the widget has said so.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(tool.get(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // Sent even after a refused drag, which a real drag would not lead to, so the drop handler has
    // to turn the folder away by itself.
    QDropEvent drop(QPointF(x, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tool.get(), &drop);
    // The names become full paths; an empty one stays empty and means a side that the drop must
    // leave alone.
    for (QString& side : sides) {
        if (!side.isEmpty())
            side = dir.filePath(side);
    }
    QCOMPARE((QStringList{probe().pathEdit(Side::Left)->text(), probe().pathEdit(Side::Right)->text()}), sides);
    // A drop fills in the paths but must not start a run.
    QVERIFY(!tool->isComparing());
}

QTEST_MAIN(RegistryCompareWidgetTest)
#include "tst_registrycomparewidget.moc"
