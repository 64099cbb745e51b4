/*
 * Checks folder compare settings on their way through the settings dialog, the settings store and
 * a live compare widget. One group of tests builds the dialog directly and compares what went in,
 * what the controls show and what settings() gives back. Another lets the widget open the dialog
 * itself, with a queued answer that works the controls while the modal call blocks. The last tests
 * feed session JSON or filters to a widget and read the outcome from its status line or its
 * visible tree rows. The store is shared by all tests and outlives each of them, so it is emptied
 * before every run.
 */
#include "folder/FolderFixture.h"
#include "foldercompare/FolderCompareProbe.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderSessionSettingsDialog.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "MnemonicLetters.h"
#include "ModalAnswers.h"
#include "session/FolderSettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The text must match exactly, with the shortcut suffix the label carries, as in "Clear (C)". The
// first match wins, and a parent without such a button gives null.
QPushButton* buttonNamed(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Answers an input dialog with `text`.
ModalAnswers::Answer typeText(const QString& text)
{
    // The text is captured by copy because the answer runs later, once the dialog is open and this
    // function has returned.
    return [text](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        // Some other dialog is closed rather than left open, since its modal call would otherwise
        // never return to the test.
        if (!input) {
            dialog->reject();
            return;
        }
        input->setTextValue(text);
        input->accept();
    };
}

// The visible rows of a tree by relative name, every item made so far.
QStringList visibleNames(QTreeWidget* tree)
{
    QStringList out;
    // A std::function, because the lambda has to call itself by name to descend.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* item = parent->child(i);
            // Skipping a hidden row skips everything below it too, so a file in a hidden folder is
            // not listed even if its own row is not marked hidden. A folder that is merely
            // collapsed still has its children listed.
            if (item->isHidden())
                continue;
            out << item->data(0, FolderRole::RelativeName).toString();
            walk(item);
        }
    };
    // Top-level rows are children of the invisible root, so the same walk covers them without a
    // special case.
    walk(tree->invisibleRootItem());
    return out;
}

} // namespace

// The dialog's controls and the steps its buttons and choosers take.
class FolderSessionSettingsDialogTest
{
public:
    // Keeps only a reference, so the dialog has to outlive this object.
    explicit FolderSessionSettingsDialogTest(FolderSessionSettingsDialog& dialog) : d(dialog) { }

    int currentPage() const { return d.tabs->currentIndex(); }
    int pageCount() const { return d.tabs->count(); }
    QWidget* page(int index) const { return d.tabs->widget(index); }
    QComboBox* pathCombo(Side side) const { return d.pathCombos[side]; }
    QLabel* lastModifiedLabel() const { return d.lastModifiedLabel; }
    QListWidget* alignList() const { return d.alignList; }
    QTableWidget* formatTable() const { return d.formatTable; }
    // The compare basis radio of a stored basis value (0 rules, 1 CRC, 2 binary).
    QRadioButton* basisRadio(int basis) const
    {
        // Every value other than 0 and 1 lands on the binary radio.
        return basis == 0 ? d.basisRulesRadio : basis == 1 ? d.basisCrcRadio : d.basisBinaryRadio;
    }
    QSpinBox* toleranceSpin() const { return d.toleranceSpin; }
    QListWidget* includeFilesList() const { return d.includeFilesList; }
    QListWidget* excludeFilesList() const { return d.excludeFilesList; }
    QListWidget* otherExcludeList() const { return d.otherExcludeList; }
    QCheckBox* showFilterBarCheck() const { return d.showFilterBarCheck; }
    QComboBox* scopeCombo() const { return d.scopeCombo; }
    QComboBox* presetCombo() const { return d.presetCombo; }
    // Calls the dialog's preset step directly with the index, without selecting that entry in the
    // combo first.
    void applyPreset(int index) { d.applyPresetFromCombo(index); }

private:
    FolderSessionSettingsDialog& d;
};

// The temporary directory is shared by all tests of the class, so those that build trees each use
// a subfolder of their own.
class FolderSessionSettingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Brings the widget to a state where the trees can be read: paths set, compare finished, every
    // folder opened and its rows placed. Anything that must influence the load, such as a system
    // file probe, has to be set before the call.
    void load(FolderCompareWidget& widget, const QString& left, const QString& right)
    {
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        QVERIFY(widget.applyPathsAndLoad());
        QTRY_VERIFY(!widget.controller().isBusy());
        widget.onExpandAll();
        // Expanding does not place all rows at once, so reading the tree before this wait could
        // miss some.
        QTRY_VERIFY(!FolderCompareProbe(widget).trees()->placingRows());
    }

private slots:
    // Qt Test runs this before each test function and each data row. Presets or defaults saved by
    // one run would otherwise change the scope entries counted in the next.
    void init()
    {
        folderSettingsStore()->clear();
    }

    // Each letter a page shows names one of its controls: the two sides' read-only boxes too.
    void everyPageNamesEachControlByItsOwnLetter()
    {
        FolderSessionSettingsDialog dialog(FolderSessionSettings(), nullptr);
        FolderSessionSettingsDialogTest probe(dialog);
        // Each page is checked by itself, so two different pages may use the same letter.
        for (int index = 0; index < probe.pageCount(); ++index)
            QCOMPARE(repeatedMnemonics(probe.page(index)), QStringList());
    }

    // Feeds values the dialog cannot represent and checks them twice: as the controls show them
    // and as settings() returns them.
    void dialogRoundTripsAndClamps()
    {
        FolderSessionSettings in;
        in.path[Side::Left] = QStringLiteral("/l");
        in.path[Side::Right] = QStringLiteral("/r");
        // There are three bases, 0 to 2, so 5 ends up as 2, binary.
        in.compareBasis = 5;
        // The spin box stops at 3600, so 5000 seconds come back as one hour.
        in.timeToleranceSec = 5000;
        // An empty format list is filled with the default formats, which make up the 11 table rows
        // below.
        in.formats.clear();
        in.includeFiles = {"*.cpp", QString()};
        // One override lacks its left mask, the other its right. Both are shown in the list, but
        // only the one with a left mask comes back from settings().
        in.alignOverrides = {{QString(), QStringLiteral("b*")}, {QStringLiteral("a*"), QString()}};
        in.description = QStringLiteral("two\nlines");
        in.showLogPanel = false;
        FolderSessionSettingsDialog dialog(in, nullptr);
        FolderSessionSettingsDialogTest probe(dialog);
        QVERIFY(probe.basisRadio(2)->isChecked());
        QCOMPARE(probe.toleranceSpin()->value(), 3600);
        QCOMPARE(probe.formatTable()->rowCount(), 11);
        // An empty mask is shown, and later returned, as "*".
        QCOMPARE(texts(probe.includeFilesList()), (QStringList{"*.cpp", "*"}));
        QCOMPARE(texts(probe.alignList()), (QStringList{"  <->  b*", "a*  <->  "}));
        QCOMPARE(probe.pageCount(), 6);
        QCOMPARE(probe.scopeCombo()->currentIndex(), 0);
        QCOMPARE(dialog.scope().keep, SettingsScope::Keep::ThisViewOnly);
        const FolderSessionSettings out = dialog.settings();
        QCOMPARE(out.compareBasis, 2);
        QCOMPARE(out.timeToleranceSec, 3600);
        QCOMPARE(out.formats, defaultFileFormats());
        QCOMPARE(out.includeFiles, (QStringList{"*.cpp", "*"}));
        QCOMPARE(out.alignOverrides, (QList<AlignOverride>{{QStringLiteral("a*"), QString()}}));
        QCOMPARE(out.description, in.description);
        QCOMPARE(out.path[Side::Left], in.path[Side::Left]);
        QVERIFY(!out.showLogPanel);
    }

    void handlingPresetsAndClear()
    {
        FolderSessionSettings in;
        in.compareBasis = 2;
        in.timeToleranceSec = 9;
        in.includeFiles = {"*.cpp"};
        FolderSessionSettingsDialog dialog(in, nullptr);
        FolderSessionSettingsDialogTest probe(dialog);
        probe.includeFilesList()->addItem(QStringLiteral("  *.h  "));
        probe.includeFilesList()->addItem(QStringLiteral("   "));
        // Entry 0 applies nothing: the binary basis set on input is still checked.
        probe.applyPreset(0);
        QVERIFY(probe.basisRadio(2)->isChecked());
        probe.applyPreset(1); // Date and size (rules)
        QVERIFY(probe.basisRadio(0)->isChecked());
        // The preset replaces the tolerance of 9 seconds given on input with its own 2.
        QCOMPARE(probe.toleranceSpin()->value(), 2);
        // Applying a preset keeps the file masks but tidies them: "  *.h  " is trimmed to "*.h"
        // and the entry of blanks alone is dropped.
        QCOMPARE(texts(probe.includeFilesList()), (QStringList{"*.cpp", "*.h"}));
        QCOMPARE(probe.presetCombo()->currentIndex(), 0);
        probe.applyPreset(2); // CRC
        QVERIFY(probe.basisRadio(1)->isChecked());
        QCOMPARE(probe.toleranceSpin()->value(), 0);

        buttonNamed(&dialog, QStringLiteral("Clear (C)"))->click();
        // Added after the click on Clear, so finding it in the result shows that the list still
        // works afterwards, not that Clear spares it.
        probe.otherExcludeList()->addItem(QStringLiteral("*~"));
        const FolderSessionSettings out = dialog.settings();
        QVERIFY(out.includeFiles.isEmpty());
        QVERIFY(out.includeFolders.isEmpty());
        QCOMPARE(out.otherExclude, QStringList{"*~"});
    }

    void copySwapAndLastModified()
    {
        FolderSessionSettings in;
        in.path[Side::Left] = dir.path();
        in.path[Side::Right] = dir.filePath(QStringLiteral("missing"));
        FolderSessionSettingsDialog dialog(in, nullptr);
        FolderSessionSettingsDialogTest probe(dialog);
        QComboBox* left = probe.pathCombo(Side::Left);
        QComboBox* right = probe.pathCombo(Side::Right);
        // The left path exists, so a date follows the blank after the colon. Without an existing
        // path the label ends at the colon, which is why the two checks differ in that blank.
        QVERIFY(probe.lastModifiedLabel()->text().startsWith(QStringLiteral("Last modified: ")));
        left->setCurrentText(QStringLiteral("/no/such/place"));
        QCOMPARE(probe.lastModifiedLabel()->text(), QStringLiteral("Last modified:"));
        right->setCurrentText(dir.path());
        QPushButton* copy = nullptr;
        QPushButton* swap = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // Both buttons are found by their tooltips, so a reworded tooltip leaves the pointer
            // null and stops the test before the clicks.
            if (button->toolTip() == QStringLiteral("Copy left path to right"))
                copy = button;
            if (button->toolTip() == QStringLiteral("Swap left and right paths"))
                swap = button;
        }
        QVERIFY(copy && swap);
        // The swap moves the existing directory to the left and the missing path to the right. The
        // copy then overwrites the missing one, leaving both sides on the directory.
        swap->click();
        QCOMPARE(left->currentText(), dir.path());
        QCOMPARE(right->currentText(), QStringLiteral("/no/such/place"));
        copy->click();
        QCOMPARE(right->currentText(), dir.path());
        QVERIFY(probe.lastModifiedLabel()->text().startsWith(QStringLiteral("Last modified: ")));
        QCOMPARE(left->count(), 0); // typed paths are not recent paths
        const FolderSessionSettings out = dialog.settings();
        QCOMPARE(out.path[Side::Left], dir.path());
        QCOMPARE(out.path[Side::Right], dir.path());
    }

    void addPresetNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("scopeEntries");
        // With "Kept" saved, the scope chooser has three entries: this view, the defaults and that
        // preset. A new name makes four; overwriting "Kept" or refusing a name leaves three.
        QTest::newRow("new name") << "Mine" << true << 4;
        QTest::newRow("existing name with blanks") << "  Kept " << true << 3;
        QTest::newRow("built-in prefix refused") << "@preset/x" << false << 3;
        QTest::newRow("blank") << "   " << false << 3;
    }

    void addPresetNames()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        QFETCH(int, scopeEntries);
        FolderSessionSettings kept;
        kept.includeFiles = {"*.old"};
        // Saved with a different mask, so the row that types "  Kept " can tell an overwritten
        // preset from the old one.
        saveFolderPreset(QStringLiteral("Kept"), kept);
        FolderSessionSettingsDialog dialog(FolderSessionSettings(), nullptr);
        FolderSessionSettingsDialogTest probe(dialog);
        probe.excludeFilesList()->addItem(QStringLiteral("*.tmp"));
        // The answer has to be queued before the click, which does not return until the name
        // dialog is closed.
        ModalAnswers answers({typeText(typed)});
        buttonNamed(&dialog, QStringLiteral("Add to preset (P)..."))->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(probe.scopeCombo()->count(), scopeEntries);
        // Adding a preset does not make it the selected scope.
        QCOMPARE(probe.scopeCombo()->currentIndex(), 0);
        FolderSessionSettings read;
        // Looked up by the trimmed name, the form in which it is stored: "  Kept " is read back as
        // "Kept".
        const bool found = loadFolderPreset(*folderSettingsStore(), typed.trimmed(), &read);
        QCOMPARE(found && read.excludeFiles == QStringList{"*.tmp"}, stored);
    }

    void sessionSettingsScopes_data()
    {
        // The number is an index into the scope chooser; 2 is the "Team" preset, the only one
        // saved by the test.
        QTest::addColumn<int>("scope");
        QTest::newRow("this view only") << 0;
        QTest::newRow("defaults") << 1;
        QTest::newRow("preset") << 2;
    }

    void sessionSettingsScopes()
    {
        QFETCH(int, scope);
        saveFolderPreset(QStringLiteral("Team"), FolderSessionSettings());
        FolderCompareWidget widget;
        int shownPage = -1;
        ModalAnswers answers({[&](QDialog* dialog) {
            // The cast is unchecked and relies on the settings dialog being the first one the
            // widget opens.
            auto* settingsDialog = static_cast<FolderSessionSettingsDialog*>(dialog);
            FolderSessionSettingsDialogTest probe(*settingsDialog);
            shownPage = probe.currentPage();
            probe.basisRadio(1)->setChecked(true);
            probe.showFilterBarCheck()->setChecked(false);
            probe.excludeFilesList()->addItem(QStringLiteral("*.bak"));
            probe.scopeCombo()->setCurrentIndex(scope);
            settingsDialog->accept();
        }});
        widget.onSessionSettings(3);
        QVERIFY(answers.allAnswered());
        QCOMPARE(shownPage, 3);
        // The widget takes the new settings whatever the scope. The scope only decides whether the
        // defaults or the preset change as well, and the two comparisons below also check that the
        // other one stays untouched.
        QCOMPARE(widget.sessionSettings().excludeFiles, QStringList{"*.bak"});
        QCOMPARE(widget.controller().contentMethod(), CompareMethod::Crc);
        QVERIFY(FolderCompareProbe(widget).filterBar()->isHidden());
        FolderSessionSettings defaults;
        loadFolderDefaults(&defaults);
        QCOMPARE(defaults.excludeFiles == QStringList{"*.bak"}, scope == 1);
        FolderSessionSettings preset;
        loadFolderPreset(*folderSettingsStore(), QStringLiteral("Team"), &preset);
        QCOMPARE(preset.excludeFiles == QStringList{"*.bak"}, scope == 2);
    }

    void pageOutsideTheDialogOpensTheDefault()
    {
        FolderCompareWidget widget;
        // No page has index -1, so an answer that never ran cannot pass for page 0.
        int shownPage = -1;
        ModalAnswers answers({[&](QDialog* dialog) {
            shownPage = FolderSessionSettingsDialogTest(*static_cast<FolderSessionSettingsDialog*>(dialog)).currentPage();
            dialog->reject();
        }});
        // The dialog has six pages, so 9 is out of range and the first page opens.
        widget.onSessionSettings(9);
        QVERIFY(answers.allAnswered());
        QCOMPARE(shownPage, 0);
    }

    void sessionJsonApplies()
    {
        FolderCompareWidget widget;
        widget.applySessionJson(QJsonObject{{QStringLiteral("excludedNames"), QJsonArray{"junk"}}});
        QVERIFY(widget.excludedNameSet().contains(QStringLiteral("junk")));
        widget.applySessionJson(QJsonObject{{QStringLiteral("compareBasis"), 7}});
        QCOMPARE(widget.controller().contentMethod(), CompareMethod::Binary);
        // Each applied JSON replaces the settings as a whole: this one has no excludedNames, so
        // "junk" from the one before is gone.
        QVERIFY(widget.excludedNameSet().isEmpty());
        widget.applySessionJson(QJsonObject{{QStringLiteral("leftReadOnly"), true}});
        QVERIFY(widget.pathEdit(Side::Left)->isReadOnly());
    }

    void badMasksFromASessionAreRefused()
    {
        QVERIFY(buildTree(dir.filePath("bad/l"), {"a.txt", "b.log"}));
        QVERIFY(buildTree(dir.filePath("bad/r"), {"a.txt", "b.log"}));
        FolderCompareWidget widget;
        load(widget, dir.filePath("bad/l"), dir.filePath("bad/r"));
        // A bad mask is dropped by itself and its valid neighbours stay. "[unclosed" goes while
        // "*.log" still hides b.log; the overlong include mask leaves an empty list, which lets
        // a.txt through.
        widget.applySessionJson(QJsonObject{
            {QStringLiteral("excludeFiles"), QJsonArray{"[unclosed", "*.log"}},
            {QStringLiteral("includeFiles"), QJsonArray{QString(WildcardMask::kMaxLength + 5, QLatin1Char('*'))}}});
        QCOMPARE(widget.sessionSettings().excludeFiles, QStringList{"*.log"});
        QVERIFY(widget.sessionSettings().includeFiles.isEmpty());
        QVERIFY(FolderCompareProbe(widget).statusLabel()->text().contains(QStringLiteral("[unclosed")));
        QCOMPARE(visibleNames(FolderCompareProbe(widget).leftTree()), QStringList{"a.txt"});
    }

    void filtersHideRows()
    {
        const QString left = dir.filePath("f/l");
        const QString right = dir.filePath("f/r");
        QVERIFY(buildTree(left, {"docs/readme.txt", "docs/big.bin=" + QString(3000, 'x'), "build/out.o",
                                 "readme.txt", "desktop.ini", "sys/"}));
        QVERIFY(buildTree(right, {"docs/readme.txt", "build/out.o", "notes.md"}));
        FolderCompareWidget widget;
        // Set before the load so that the rows are judged by it. It reports one file and one
        // folder as system items; the checks below show that only the file is hidden.
        widget.controller().setSystemFileProbe([](const QString& path) {
            return path.endsWith(QStringLiteral("desktop.ini")) || path.endsWith(QStringLiteral("/sys"));
        });
        load(widget, left, right);
        const QStringList everything = visibleNames(FolderCompareProbe(widget).leftTree());
        QVERIFY(!everything.contains(QStringLiteral("desktop.ini")));
        QVERIFY(everything.contains(QStringLiteral("sys")));

        FolderCompareProbe(widget).nameFilterCombo()->setEditText(QStringLiteral("*.txt; *.MD"));
        // Masks are split at the semicolon, trimmed, and matched without regard to case, so "*.MD"
        // finds notes.md. They apply to files only: build stays although its out.o is hidden.
        // notes.md exists only on the right, yet has a row in the left tree too.
        QCOMPARE(visibleNames(FolderCompareProbe(widget).leftTree()),
                 (QStringList{"build", "docs", "docs/readme.txt", "sys", "notes.md", "readme.txt"}));
        FolderCompareProbe(widget).nameFilterCombo()->setEditText(QStringLiteral("*.*"));

        // The minimum is 2048 bytes, which only big.bin with its 3000 reaches; the maximum of 0
        // sets no upper limit.
        widget.controller().setRanges(FolderRangeFilter{2 * 1024, 0, {}, {}});
        FolderCompareProbe(widget).applyViewFilter();
        QCOMPARE(visibleNames(FolderCompareProbe(widget).leftTree()), (QStringList{"build", "docs", "docs/big.bin", "sys"}));
        // No filter call is needed here, as applying the JSON below refreshes the rows; the small
        // notes.md showing again depends on this reset.
        widget.controller().setRanges(FolderRangeFilter());

        // Excluding a name hides files and folders of that name at every level.
        widget.applySessionJson(QJsonObject{{QStringLiteral("excludedNames"), QJsonArray{"readme.txt", "build"}},
                                            {QStringLiteral("excludeFolders"), QJsonArray{"DOC*"}}});
        // "DOC*" matches docs regardless of case and takes big.bin with it, while desktop.ini is
        // still hidden as a system file.
        QCOMPARE(visibleNames(FolderCompareProbe(widget).leftTree()), (QStringList{"sys", "notes.md"}));
    }
};

QTEST_MAIN(FolderSessionSettingsTest)
#include "tst_foldersessionsettings.moc"
