/*
 * Qt Test cases for the text compare settings dialog: what it shows and collects, how it trades
 * rules with files, the clipboard and presets, and what a compare tab does once it is accepted.
 * Many tests fill a TextSessionSettings, build a dialog from it, work its controls and handlers
 * through TextSessionSettingsDialogTest, and read the result from dialog.settings(). The later
 * ones open the dialog from a TextCompareWidget and look at the compare that follows. A modal
 * dialog blocks the call that opens it, so the ModalAnswers with the replies has to exist before
 * that call. Stored defaults, presets and the clipboard outlast a single test; init() resets the
 * defaults only.
 */
#include "FullDisk.h"
#include "TextCompareProbe.h"
#include "TextSettingsFixtures.h"

#include "core/PresetIds.h"
#include "core/SettingsStores.h"
#include "session/OptionsJson.h"
#include "session/TextOptionsStore.h"
#include "text/TextSessionSettingsDialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>

// The dialog's controls and the inner workings that its buttons reach.
class TextSessionSettingsDialogTest
{
public:
    // Keeps a reference, so the dialog has to outlive the probe. The accessors hand out the
    // dialog's own widgets: what a test changes through them is what settings() collects
    // afterwards.
    explicit TextSessionSettingsDialogTest(TextSessionSettingsDialog& dialog) : d(dialog) { }

    // The check box of the Importance page that reads `text`.
    QCheckBox* importanceCheck(const QString& text) const
    {
        // The boxes are searched by their visible label, so a test names a box the way the user
        // sees it.
        for (QCheckBox* check : {d.leadingWhitespaceCheck, d.embeddedWhitespaceCheck, d.trailingWhitespaceCheck,
                                 d.everythingElseCheck, d.characterCaseCheck, d.orphanLinesCheck,
                                 d.compareLineEndingsCheck, d.ignoreBlankLinesCheck}) {
            if (check->text() == text)
                return check;
        }
        // The label has to match exactly, as in "Compare line endings (PC/Mac/Unix)": several
        // callers use the result without testing it for null.
        return nullptr;
    }
    QCheckBox* sameAsLeftCheck() const { return d.sameAsLeftCheck; }
    QComboBox* pathCombo(Side side) const { return d.pathCombos[side]; }
    QComboBox* fileTypeCombo(Side side) const { return d.fileTypeCombos[side]; }
    QComboBox* encodingCombo(Side side) const { return d.encodingCombos[side]; }
    QListWidget* unimportantList() const { return d.unimportantList; }
    QSpinBox* skewToleranceSpin() const { return d.skewToleranceSpin; }
    QTableWidget* replacementTable() const { return d.replacementTable; }
    QComboBox* scopeCombo() const { return d.scopeCombo; }

    // Gives the title rather than the index, so that a test notices pages that change places.
    QString currentPage() const { return d.tabs->tabText(d.tabs->currentIndex()); }
    // Calls the handler directly, without a click. Dialogs it opens are answered while this call
    // is still running, so the replies must be set up beforehand. The same goes for the handlers
    // below.
    void importRules() { d.onImportImportanceRules(); }
    void exportRules() { d.onExportImportanceRules(); }
    void shareList() { d.onShareUnimportantText(); }
    void editGrammar() { d.onEditGrammar(); }
    void addRow() { d.onAddReplacementRow(); }
    void removeRows() { d.onRemoveReplacementRows(); }
    void editRule() { d.onEditReplacementRule(); }
    // Every file dialog of the dialog answers `path`.
    void chooseFilesAs(const QString& path)
    {
        // Replaces the function the dialog asks for a path. The arguments are ignored and the path
        // is captured by value, so the same answer serves an import and an export, and the
        // caller's string may go away.
        d.chooseFile = [path](const QString&, const QString&, const QString&, bool) { return path; };
    }
    QComboBox* presetCombo() const
    {
        // The combo is recognized by its content: entry 1 carries kTextPresetStrict as its data.
        // Asking a combo with fewer entries for item 1 is no error, it yields an invalid variant,
        // so the other combos can be asked too.
        for (QComboBox* combo : d.findChildren<QComboBox*>()) {
            if (combo->itemData(1).toString() == QLatin1String(kTextPresetStrict))
                return combo;
        }
        return nullptr;
    }
    QStringList listTexts() const
    {
        QStringList texts;
        for (int i = 0; i < d.unimportantList->count(); ++i)
            texts << d.unimportantList->item(i)->text();
        return texts;
    }
    QStringList cellTexts() const
    {
        QStringList texts;
        for (int row = 0; row < d.replacementTable->rowCount(); ++row) {
            for (int column = 0; column < 2; ++column) {
                const QTableWidgetItem* item = d.replacementTable->item(row, column);
                texts << (item ? item->text() : QStringLiteral("<none>"));
            }
        }
        return texts;
    }

private:
    TextSessionSettingsDialog& d;
};

namespace {

// An answer for a text input dialog: accepts it with `text`, or cancels it for a null text.
ModalAnswers::Answer typeText(const QString& text)
{
    return [text](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        // The test is isNull, not isEmpty: QStringLiteral("") is empty but not null, so it is
        // entered and accepted, while QString() cancels. editsReplacementRows needs both. A dialog
        // of another kind is rejected too, so that the call blocked on it returns.
        if (!input || text.isNull()) {
            dialog->reject();
            return;
        }
        input->setTextValue(text);
        input->accept();
    };
}

// An answer for the settings dialog: `change` sets its controls, then the dialog is accepted.
// Any other dialog is cancelled.
ModalAnswers::Answer acceptSettings(const std::function<void(TextSessionSettingsDialogTest&)>& change)
{
    // `change` is captured by copy because the answer runs later, when a dialog opens, long after
    // this function has returned.
    return [change](QDialog* dialog) {
        auto* settings = qobject_cast<TextSessionSettingsDialog*>(dialog);
        if (!settings) {
            dialog->reject();
            return;
        }
        // The probe is needed during this answer only. accept() comes last, so that the controls
        // already hold the new values when the code that opened the dialog reads them.
        TextSessionSettingsDialogTest probe(*settings);
        change(probe);
        settings->accept();
    };
}

// Searches the whole widget tree below `widget`, not just its direct children, and returns the
// first button with that label, or null if there is none.
QToolButton* toolButtonNamed(QWidget& widget, const QString& text)
{
    for (QToolButton* button : widget.findChildren<QToolButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Has no trailing "…", so importsImportanceRules compares it as a whole and not by its start.
const QString kSchemaMessage =
    QStringLiteral("Unrecognized importance rules file (expected schema PallatornCompare.TextImportance/1).");

} // namespace

// A test with a _data partner runs once for each row the partner adds, and init() runs before each
// of these rows. No test relies on an earlier one: each builds its own dialog or widget and stores
// what it needs itself.
class TestTextSessionSettings : public QObject
{
    Q_OBJECT

private slots:
    // acceptedDialogComparesAgain, for one, leaves defaults behind in which case does not count;
    // without this reset they would be the start of whatever reads the defaults next. Saved
    // presets and recent files are not reset.
    void init() { saveTextDefaults(TextSessionSettings()); }

    void opensOnTheClampedPage_data()
    {
        // The requested index may lie outside the tabs. The last page has index 4, so 7 ends up
        // there, and -1 ends up on page 0.
        QTest::addColumn<int>("initialTab");
        QTest::addColumn<QString>("page");
        QTest::newRow("negative shows the first page") << -1 << "Specs";
        QTest::newRow("first") << 0 << "Specs";
        QTest::newRow("format") << 1 << "Format";
        QTest::newRow("last") << 4 << "Replacements";
        QTest::newRow("beyond the last shows the last") << 7 << "Replacements";
    }

    void opensOnTheClampedPage()
    {
        QFETCH(int, initialTab);
        QFETCH(QString, page);
        TextSessionSettingsDialog dialog(TextSessionSettings(), nullptr, initialTab);
        QCOMPARE(TextSessionSettingsDialogTest(dialog).currentPage(), page);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Session Settings - Text Compare"));
    }

    // What a page shows is what the dialog collects, except values no control can hold.
    void collectsWhatItShows_data()
    {
        // `expected` need not be complete: the first two rows start from the whole of fieldsOf(),
        // the later ones list just the fields they are about.
        QTest::addColumn<TextSessionSettings>("stored");
        QTest::addColumn<Fields>("expected");

        const TextSessionSettings unusual = unusualSettings();
        // Starts from everything that was stored and replaces only what the table changes, so a
        // field that gets lost on its way through the controls fails this row.
        Fields expectedUnusual = fieldsOf(unusual);
        // The left side has two rules, the right one three: the table pads the left side.
        expectedUnusual["leftReplaceFind"] = QStringList{"a", "b", ""};
        // The find and the replacement list are padded together, because a rule is one index into
        // both: index 2 becomes empty in each.
        expectedUnusual["leftReplaceWith"] = QStringList{"x", "y", ""};
        QTest::newRow("every field changed") << unusual << expectedUnusual;

        TextSessionSettings defaults;
        // The dialog returns its ignore flags computed from the importance fields. The expected
        // side needs the same step, otherwise it would hold whatever the constructor left in them.
        defaults.deriveIgnoreFlags();
        Fields expectedDefaults = fieldsOf(defaults);
        // These four fields come out under the names the combos use, not under the names that were
        // stored, so the expected values are replaced here.
        expectedDefaults["leftFileType"] = expectedDefaults["rightFileType"] = QStringLiteral("Everything else");
        expectedDefaults["leftEncoding"] = expectedDefaults["rightEncoding"] = QStringLiteral("Auto detect");
        QTest::newRow("defaults, with the older stored names") << defaults << expectedDefaults;

        // Four values their controls cannot represent: 250000 comes back as 100000, algorithm 7 as
        // 0, and the two unknown names as "Everything else" and "Auto detect". Opening and
        // accepting the dialog thus rewrites such values.
        TextSessionSettings outOfRange = unusual;
        outOfRange.curvatureTolerance = 250000;
        outOfRange.alignAlgorithm = 7;
        outOfRange.fileType[Side::Left] = QStringLiteral("Fortran");
        outOfRange.encoding[Side::Right] = QStringLiteral("EBCDIC");
        QTest::newRow("values no control holds")
            << outOfRange
            << Fields{{"curvatureTolerance", 100000}, {"alignAlgorithm", 0},
                      {"leftFileType", QStringLiteral("Everything else")},
                      {"rightEncoding", QStringLiteral("Auto detect")}};

        TextSessionSettings sameFormat = unusual;
        // With this box set the right file type is taken from the left side, here SQL. The
        // encoding stays a matter of each side, so the right one keeps UTF-16 LE.
        sameFormat.sameAsLeftFileFormat = true;
        QTest::newRow("right format follows the left, its encoding does not")
            << sameFormat
            << Fields{{"rightFileType", QStringLiteral("SQL")}, {"rightEncoding", QStringLiteral("UTF-16 LE")},
                      {"sameAsLeftFileFormat", true}};

        TextSessionSettings blanks = unusual;
        blanks.path[Side::Left] = QStringLiteral("  /a/left.txt ");
        // 3 is an algorithm the control does offer, so it has to survive, unlike the 7 above that
        // falls back to 0.
        blanks.alignAlgorithm = 3;
        QTest::newRow("paths trimmed, unaligned kept")
            << blanks << Fields{{"leftPath", QStringLiteral("/a/left.txt")}, {"alignAlgorithm", 3}};
    }

    void collectsWhatItShows()
    {
        QFETCH(TextSessionSettings, stored);
        QFETCH(Fields, expected);
        // No control is touched between building the dialog and collecting from it: this is the
        // plain round trip from settings to widgets and back.
        TextSessionSettingsDialog dialog(stored, nullptr, 0);
        compareFields(fieldsOf(dialog.settings()), expected);
    }

    void derivesTheIgnoreFlags_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("value");
        // The rows start from the defaults. Whitespace is ignored as a whole only while none of
        // its three kinds counts, so marking the leading kind turns ignoreWhitespace false. The
        // boxes for case and line endings start out checked; toggling clears them, and their
        // ignore flags become true.
        QTest::newRow("one whitespace kind counts") << "Leading whitespace" << "ignoreWhitespace" << false;
        QTest::newRow("case does not count") << "Character case" << "ignoreCase" << true;
        QTest::newRow("line endings not compared")
            << "Compare line endings (PC/Mac/Unix)" << "ignoreLineEndings" << true;
    }

    void derivesTheIgnoreFlags()
    {
        QFETCH(QString, check);
        QFETCH(QString, field);
        QFETCH(bool, value);
        TextSessionSettings stored; // no whitespace kind counts, case and line endings do
        TextSessionSettingsDialog dialog(stored, nullptr, 2);
        QCheckBox* toggled = TextSessionSettingsDialogTest(dialog).importanceCheck(check);
        QVERIFY(toggled);
        // toggle() flips the box whatever its state, so the expected values in the table hold only
        // as long as the defaults stay as noted above.
        toggled->toggle();
        // `field` has to be a key that fieldsOf() fills in, because a missing key would read as
        // false.
        QCOMPARE(fieldsOf(dialog.settings()).value(field).toBool(), value);
    }

    void encodingOverrideShownAsNone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("collected");
        // Three stored forms stand for "no override". The combo shows "None" for them and they are
        // collected as "Auto detect", so passing through the dialog brings them to one spelling. A
        // named encoding passes unchanged.
        QTest::newRow("automatic detection") << "Auto detect" << "None" << "Auto detect";
        QTest::newRow("empty") << "" << "None" << "Auto detect";
        QTest::newRow("older Chinese name") << "自动检测" << "None" << "Auto detect";
        QTest::newRow("named encoding") << "UTF-16 BE" << "UTF-16 BE" << "UTF-16 BE";
    }

    void encodingOverrideShownAsNone()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, collected);
        TextSessionSettings settings;
        settings.encoding[Side::Left] = settings.encoding[Side::Right] = stored;
        TextSessionSettingsDialog dialog(settings, nullptr, 1);
        TextSessionSettingsDialogTest probe(dialog);
        for (Side side : kBothSides)
            QCOMPARE(probe.encodingCombo(side)->currentText(), shown);
        const TextSessionSettings out = dialog.settings();
        QCOMPARE(out.encoding[Side::Left], collected);
        QCOMPARE(out.encoding[Side::Right], collected);
    }

    // A file from anywhere: anything but importance rules is refused with its reason, and the
    // page keeps what it showed.
    void importsImportanceRules_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<missing>": no file; "<folder>": a folder
        QTest::addColumn<QString>("message");    // empty: none; ending in "…": the start of it
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<bool>("leading");

        const QStringList kept{"keep"};
        QTest::newRow("valid file")
            << QByteArray(R"({"schema": "PallatornCompare.TextImportance/1", "importantLeadingWhitespace": true,
                              "unimportantText": ["^#", "TODO"]})")
            << QString() << QStringList{"^#", "TODO"} << true;
        // The schema may be absent if a known key is there. The flag is taken over, and since the
        // file has no rule list, the old rules stay.
        QTest::newRow("no schema and no rule list")
            << QByteArray(R"({"importantLeadingWhitespace": true})") << QString() << kept << true;
        // The schema decides before anything is taken over: both keys are well formed, yet neither
        // the flag nor the rule "x" arrives on the page.
        QTest::newRow("foreign schema")
            << QByteArray(R"({"schema": "Other.Rules/2", "importantLeadingWhitespace": true,
                              "unimportantText": ["x"]})")
            << kSchemaMessage << kept << false;
        // With neither a schema nor a known key there is nothing to recognize, so this is refused
        // with the same message as a foreign schema.
        QTest::newRow("empty object") << QByteArray("{}") << kSchemaMessage << kept << false;
        // Well-formed JSON, but importance rules have to be an object, so an array is reported
        // like a syntax error. Only the start of the message is compared; the reason that follows
        // is left open.
        QTest::newRow("JSON array") << QByteArray(R"(["^#"])") << "Invalid JSON: …" << kept << false;
        QTest::newRow("truncated") << QByteArray(R"({"schema": "Pallator)") << "Invalid JSON: …" << kept << false;
        QTest::newRow("not JSON") << QByteArray("rules: a, b") << "Invalid JSON: …" << kept << false;
        // %path: the chosen path.
        QTest::newRow("missing file") << QByteArray("<missing>")
                                      << "Cannot read file: %path (No such file or directory)" << kept << false;
        // A folder exists, so it is told apart from a missing file and gets a message of its own.
        QTest::newRow("a folder") << QByteArray("<folder>") << "Not a file but a folder: %path" << kept << false;
    }

    void importsImportanceRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QStringList, rules);
        QFETCH(bool, leading);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("rules.json"));
        // For "<missing>" the path still points into an existing folder, so it is the file alone
        // that is not there. QTemporaryDir removes whatever was written when the test ends.
        if (content == "<folder>")
            path = dir.path();
        else if (content != "<missing>")
            QVERIFY(writeFileContent(path, content));
        // The name of the temporary folder differs from run to run, so the expected message can
        // only be completed here.
        message.replace(QLatin1String("%path"), path);

        TextSessionSettings stored;
        // One rule beforehand shows both outcomes: after a refusal "keep" must still be there, and
        // after a valid import it must be gone, because the file's list replaces the old one
        // instead of being added to it.
        stored.unimportantText = QStringList{"keep"};
        TextSessionSettingsDialog dialog(stored, nullptr, 2);
        TextSessionSettingsDialogTest probe(dialog);
        probe.chooseFilesAs(path);
        // Taken from the dialog rather than from `stored`, so that it holds what the controls
        // collect. After a refused import the same call has to give the same fields.
        const Fields before = fieldsOf(dialog.settings());
        UnexpectedDialogs unexpected;
        // An import that should succeed gets no answers, one that should fail gets a single OK for
        // its message box. Both watchers have to exist before importRules(), which does not return
        // until the box is closed.
        ModalAnswers answers(message.isEmpty() ? QList<ModalAnswers::Answer>()
                                               : QList<ModalAnswers::Answer>{ModalAnswers::click(QMessageBox::Ok)});
        probe.importRules();

        QCOMPARE(unexpected.titles, QStringList());
        if (message.isEmpty()) {
            QCOMPARE(answers.answered(), 0);
        } else {
            QCOMPARE(answers.titles, QStringList{QStringLiteral("Import failed")});
            // chopped(1) takes off the "…", and the shown text has to begin with the rest.
            // value(0) gives an empty string if no dialog came, so the check fails instead of
            // reading past the end of the list.
            if (message.endsWith(QChar(u'…')))
                QVERIFY2(answers.texts.value(0).startsWith(message.chopped(1)), qPrintable(answers.texts.value(0)));
            else
                QCOMPARE(answers.texts.value(0), message);
        }
        QCOMPARE(probe.listTexts(), rules);
        QCOMPARE(probe.importanceCheck(QStringLiteral("Leading whitespace"))->isChecked(), leading);
        if (!message.isEmpty())
            compareFields(fieldsOf(dialog.settings()), before);
    }

    void exportsImportanceRules_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("to a file") << true;
        QTest::newRow("into a folder that does not exist") << false;
    }

    void exportsImportanceRules()
    {
        QFETCH(bool, writable);
        QTemporaryDir dir;
        // The folder "missing" is never created, so opening the file fails without any change of
        // permissions.
        const QString path = writable ? dir.filePath(QStringLiteral("text-importance.json"))
                                      : dir.filePath(QStringLiteral("missing/text-importance.json"));
        TextSessionSettingsDialog dialog(unusualSettings(), nullptr, 2);
        TextSessionSettingsDialogTest probe(dialog);
        // These two changes are made after the dialog was built: the export has to write what the
        // page shows now, not the settings it was opened with.
        probe.importanceCheck(QStringLiteral("Trailing whitespace"))->setChecked(true);
        probe.unimportantList()->addItem(QStringLiteral("added"));
        probe.chooseFilesAs(path);
        UnexpectedDialogs unexpected;
        ModalAnswers answers(writable ? QList<ModalAnswers::Answer>()
                                      : QList<ModalAnswers::Answer>{ModalAnswers::click(QMessageBox::Ok)});
        probe.exportRules();
        QCOMPARE(unexpected.titles, QStringList());

        if (!writable) {
            QCOMPARE(answers.titles, QStringList{QStringLiteral("Export failed")});
            QCOMPARE(answers.texts, QStringList{QStringLiteral("Cannot write file: %1\nNo such file or directory").arg(path)});
            QVERIFY(!QFile::exists(path));
            return;
        }
        QCOMPARE(answers.answered(), 0);
        const QByteArray written = readTestFile(path);
        // Looks at the layout, which the parsed comparison below cannot see: the schema stands on
        // a line of its own, indented by four spaces.
        QVERIFY(written.contains("\n    \"schema\": \"PallatornCompare.TextImportance/1\""));
        const QJsonObject object = QJsonDocument::fromJson(written).object();
        // Making the same two changes to the plain settings must lead to the same JSON. Parsed
        // objects are compared, so the order of the keys in the file does not matter.
        TextSessionSettings expected = unusualSettings();
        expected.importantTrailingWhitespace = true;
        expected.unimportantText << QStringLiteral("added");
        QCOMPARE(object, importanceRulesToJson(expected));

        // What was written is read back by a dialog that started from the defaults.
        TextSessionSettingsDialog reader(TextSessionSettings(), nullptr, 2);
        TextSessionSettingsDialogTest readerProbe(reader);
        readerProbe.chooseFilesAs(path);
        readerProbe.importRules();
        // Both sides have passed through importanceRulesToJson, so just the importance rules are
        // compared; the other settings of the reader are still its defaults and differ from
        // unusualSettings().
        QCOMPARE(importanceRulesToJson(reader.settings()), object);
    }

    void sharesTheRuleList_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("clipboardAfter");

        const QStringList two{"x", "y"};
        // Yes replaces the whole list by the lines of the clipboard. The empty line and the final
        // break make no rule, and the clipboard itself stays as it was.
        QTest::newRow("two lines, a gap and a final break")
            << "a\n\nb\n" << int(QMessageBox::Yes) << two << QStringList{"a", "b"} << "a\n\nb\n";
        // Carriage returns and surrounding blanks do not become part of a rule, and the line that
        // holds nothing but a carriage return is dropped.
        QTest::newRow("carriage returns and blanks around")
            << "  one \r\n\r\ntwo\r" << int(QMessageBox::Yes) << two << QStringList{"one", "two"}
            << "  one \r\n\r\ntwo\r";
        // No turns the direction round: the list stays, and the clipboard receives it, one rule a
        // line, without a final break.
        QTest::newRow("No copies the list instead")
            << "zzz" << int(QMessageBox::No) << two << two << "x\ny";
        // Blanks and breaks alone hold no rule that could be pasted, so there is nothing to ask,
        // and the list is copied at once.
        QTest::newRow("a blank clipboard takes the list without asking")
            << "  \n" << 0 << two << two << "x\ny";
        QTest::newRow("an empty list gives an empty clipboard")
            << "" << 0 << QStringList() << QStringList() << "";
    }

    void sharesTheRuleList()
    {
        QFETCH(QString, clipboard);
        QFETCH(int, answer);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, clipboardAfter);
        TextSessionSettings stored;
        stored.unimportantText = before;
        TextSessionSettingsDialog dialog(stored, nullptr, 2);
        TextSessionSettingsDialogTest probe(dialog);
        // The clipboard belongs to the whole application and may still hold the text of the
        // previous row, so it is set before the handler runs.
        QApplication::clipboard()->setText(clipboard);
        UnexpectedDialogs unexpected;
        // 0 is QMessageBox::NoButton, so as a mark for "no question" it cannot be mistaken for one
        // of the real answers.
        ModalAnswers answers(answer == 0 ? QList<ModalAnswers::Answer>()
                                         : QList<ModalAnswers::Answer>{ModalAnswers::click(
                                             QMessageBox::StandardButton(answer))});
        probe.shareList();
        QCOMPARE(unexpected.titles, QStringList());
        QCOMPARE(answers.titles, answer == 0 ? QStringList() : QStringList{QStringLiteral("Unimportant text")});
        QCOMPARE(probe.listTexts(), after);
        QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    }

    void presetEntryAppliesAndReturns()
    {
        TextSessionSettings stored;
        stored.importantCharacterCase = true;
        stored.unimportantText = QStringList{"rule"};
        TextSessionSettingsDialog dialog(stored, nullptr, 2);
        TextSessionSettingsDialogTest probe(dialog);
        QComboBox* presets = probe.presetCombo();
        QVERIFY(presets);
        QCheckBox* characterCase = probe.importanceCheck(QStringLiteral("Character case"));
        // A value from another page of the dialog. The preset must leave it alone, which the check
        // of curvatureTolerance at the end confirms.
        probe.skewToleranceSpin()->setValue(55);

        // Entry 0 is no preset, so activating it must change neither the box nor the list. The
        // signal is emitted by hand because Qt sends activated() for a user's choice only, not for
        // setCurrentIndex().
        emit presets->activated(0);
        QVERIFY(characterCase->isChecked());
        QCOMPARE(probe.unimportantList()->count(), 1);

        const int ignoreCase = presets->findData(QString::fromLatin1(kTextPresetIgnoreCase));
        // A user's choice moves the combo and then signals, so both steps are repeated here. The
        // entry is looked up by its preset id, which keeps the test independent of the order of
        // the list.
        presets->setCurrentIndex(ignoreCase);
        emit presets->activated(ignoreCase);
        QVERIFY(!characterCase->isChecked());
        // The preset replaces the rule list along with the flags, so the stored "rule" goes as
        // well.
        QCOMPARE(probe.unimportantList()->count(), 0);
        // The combo works like a menu: once a preset is applied it returns to entry 0 and does not
        // record which one was chosen.
        QCOMPARE(presets->currentIndex(), 0);
        const TextSessionSettings out = dialog.settings();
        QCOMPARE(out.curvatureTolerance, 55);
        QVERIFY(out.ignoreCase);
    }

    void grammarDialogCopiesOnOkOnly_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void grammarDialogCopiesOnOkOnly()
    {
        QFETCH(bool, ok);
        TextSessionSettingsDialog dialog(TextSessionSettings(), nullptr, 2);
        TextSessionSettingsDialogTest probe(dialog);
        UnexpectedDialogs unexpected;
        // Runs inside editGrammar(), while the grammar dialog is open. The boxes are flipped in
        // both rows of the table, so with Cancel it is the button alone that keeps the changes
        // from reaching the page.
        ModalAnswers answers({[ok](QDialog* grammar) {
            const QList<QCheckBox*> checks = grammar->findChildren<QCheckBox*>();
            for (QCheckBox* check : checks)
                check->setChecked(!check->isChecked());
            ok ? grammar->accept() : grammar->reject();
        }});
        probe.editGrammar();
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Edit Grammar")});
        const TextSessionSettings defaults;
        // `ok != x` is the flipped default after OK and the unchanged default after Cancel: with x
        // = true it gives false for OK and true for Cancel.
        QCOMPARE(probe.importanceCheck(QStringLiteral("Leading whitespace"))->isChecked(),
                 ok != defaults.importantLeadingWhitespace);
        QCOMPARE(probe.importanceCheck(QStringLiteral("Everything else"))->isChecked(),
                 ok != defaults.importantEverythingElse);
        QCOMPARE(probe.importanceCheck(QStringLiteral("Character case"))->isChecked(),
                 ok != defaults.importantCharacterCase);
    }

    // Rule i of each side stands in row i; both sides' lists come back as long as the table.
    void replacementRowsPaddedPerSide_data()
    {
        QTest::addColumn<QStringList>("leftFind");
        QTest::addColumn<QStringList>("leftWith");
        QTest::addColumn<QStringList>("rightFind");
        QTest::addColumn<QStringList>("rightWith");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<Fields>("collected");

        // The cells are listed row by row, left before right. The right side has three find texts
        // but two replacements, so "e" is shown with an empty one. The left side has no third
        // rule: its cell is empty, and its lists are padded with "".
        QTest::newRow("two left rules, three right")
            << QStringList{"a", "b"} << QStringList{"1", "2"} << QStringList{"c", "d", "e"}
            << QStringList{"3", "4"}
            << QStringList{"a  ->  1", "c  ->  3", "b  ->  2", "d  ->  4", "", "e  ->  "}
            << Fields{{"leftReplaceFind", QStringList{"a", "b", ""}},
                      {"leftReplaceWith", QStringList{"1", "2", ""}},
                      {"rightReplaceFind", QStringList{"c", "d", "e"}},
                      {"rightReplaceWith", QStringList{"3", "4", ""}}};
        // The find list sets the number of rules: one find text keeps "1" and drops "2" and "3".
        // The right side has no rule at all, yet comes back with one empty entry, because the
        // table has one row.
        QTest::newRow("replacements beyond the find list are dropped")
            << QStringList{"a"} << QStringList{"1", "2", "3"} << QStringList() << QStringList()
            << QStringList{"a  ->  1", ""}
            << Fields{{"leftReplaceWith", QStringList{"1"}}, {"rightReplaceFind", QStringList{""}}};
        // A rule with an empty find text is still shown and kept if it has a replacement; one that
        // is empty in both parts shows as an empty cell.
        QTest::newRow("empty find with a replacement")
            << QStringList{""} << QStringList{"x"} << QStringList{""} << QStringList()
            << QStringList{"  ->  x", ""}
            << Fields{{"leftReplaceFind", QStringList{""}}, {"leftReplaceWith", QStringList{"x"}}};
    }

    void replacementRowsPaddedPerSide()
    {
        QFETCH(QStringList, leftFind);
        QFETCH(QStringList, leftWith);
        QFETCH(QStringList, rightFind);
        QFETCH(QStringList, rightWith);
        QFETCH(QStringList, cells);
        QFETCH(Fields, collected);
        TextSessionSettings stored;
        stored.replaceFind[Side::Left] = leftFind;
        stored.replaceWith[Side::Left] = leftWith;
        stored.replaceFind[Side::Right] = rightFind;
        stored.replaceWith[Side::Right] = rightWith;
        TextSessionSettingsDialog dialog(stored, nullptr, 4);
        QCOMPARE(TextSessionSettingsDialogTest(dialog).cellTexts(), cells);
        compareFields(fieldsOf(dialog.settings()), collected);
    }

    void editsReplacementRows()
    {
        // The steps build on one another: the table goes from four rows to two and then to three,
        // and the row numbers used further down count on that.
        TextSessionSettings stored;
        stored.replaceFind[Side::Left] = QStringList{"r0", "r1", "r2", "r3"};
        stored.replaceWith[Side::Left] = QStringList{"w0", "w1", "w2", "w3"};
        TextSessionSettingsDialog dialog(stored, nullptr, 4);
        TextSessionSettingsDialogTest probe(dialog);
        QTableWidget* table = probe.replacementTable();
        UnexpectedDialogs unexpected;

        // Rows 1 and 3 selected: exactly those go.
        table->clearSelection();
        table->selectRow(1);
        // In ExtendedSelection a second selectRow() would replace the first selection.
        // MultiSelection adds row 3 to row 1 instead, and the mode is set back before the rows are
        // removed.
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        table->selectRow(3);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The rows are not adjacent, so the removal has to cope with moving indexes: once r1 is
        // gone, r3 stands in row 2 and no longer in row 3.
        probe.removeRows();
        QCOMPARE(dialog.settings().replaceFind[Side::Left], (QStringList{"r0", "r2"}));

        // A new row, never edited, is an empty rule on both sides.
        probe.addRow();
        // The added row becomes the current one, at its left cell, so an edit that follows applies
        // to the new rule.
        QCOMPARE(table->currentRow(), 2);
        QCOMPARE(table->currentColumn(), 0);
        const TextSessionSettings added = dialog.settings();
        QCOMPARE(added.replaceFind[Side::Left], (QStringList{"r0", "r2", ""}));
        // Only left rules were ever stored, yet the right lists are as long as the table: three
        // rows, three empty entries.
        QCOMPARE(added.replaceWith[Side::Right], (QStringList{"", "", ""}));

        // Cancelling the second question keeps the old find text too.
        table->setCurrentCell(0, 0);
        {
            // Editing asks for the find text first and for the replacement second, and the rule is
            // written only once both are given. The block ends the life of these answers before
            // the next set is made.
            ModalAnswers answers({typeText(QStringLiteral("new")), typeText(QString())});
            probe.editRule();
            QCOMPARE(answers.titles, (QStringList{"Replacement rule", "Replace with"}));
        }
        QCOMPARE(dialog.settings().replaceFind[Side::Left].value(0), QStringLiteral("r0"));

        // Column 1 is the right side: an edit changes the side of the current cell only, here in
        // the row added above.
        table->setCurrentCell(2, 1);
        {
            ModalAnswers answers({typeText(QStringLiteral("find")), typeText(QStringLiteral(""))});
            probe.editRule();
            QVERIFY(answers.allAnswered());
        }
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("find  ->  "));
        QCOMPARE(dialog.settings().replaceFind[Side::Right], (QStringList{"", "", "find"}));
        QCOMPARE(unexpected.titles, QStringList());
    }

    // The Rules button opens the dialog on the tab's options; an accepted one compares again
    // with the new options and carries out its scope.
    void acceptedDialogComparesAgain_data()
    {
        // The index of the scope combo. In all three cases the tab itself takes the options; 1
        // also writes them to the defaults and 2 to the stored preset.
        QTest::addColumn<int>("scope");
        QTest::newRow("this view only") << 0;
        QTest::newRow("as the defaults") << 1;
        QTest::newRow("as a stored preset") << 2;
    }

    void acceptedDialogComparesAgain()
    {
        QFETCH(int, scope);
        // Case counts in this preset, so the check at the end can tell whether it was overwritten.
        // It has to be stored before the dialog opens, so that scope 2 has a preset to write to.
        TextSessionSettings strict;
        strict.importantCharacterCase = true;
        saveTextPreset(QStringLiteral("mine"), strict);
        QTemporaryDir dir;
        // The files differ only in the case of their first letter, so row 0 alone shows whether
        // case counts: Modified before the dialog, Equal after it.
        const QString left = writeTestFile(dir, QStringLiteral("l.txt"), "Alpha\nbeta\n");
        const QString right = writeTestFile(dir, QStringLiteral("r.txt"), "alpha\nbeta\n");
        TextCompareWidget widget;
        TextCompareWidgetTest probe(widget);
        QVERIFY(probe.compare(left, right));
        QCOMPARE(probe.rows().value(0).kind, DiffLineKind::Modified);

        UnexpectedDialogs unexpected;
        ModalAnswers answers({acceptSettings([scope, left](TextSessionSettingsDialogTest& settings) {
            // Shows that the dialog was opened with the path of this tab. A failing QCOMPARE
            // returns from this lambda only: the test is marked as failed, but acceptSettings()
            // still accepts the dialog, and nothing stays blocked.
            QCOMPARE(settings.pathCombo(Side::Left)->currentText(), QDir::toNativeSeparators(left));
            settings.importanceCheck(QStringLiteral("Character case"))->setChecked(false);
            settings.scopeCombo()->setCurrentIndex(scope);
        })});
        QToolButton* rules = toolButtonNamed(widget, QStringLiteral("Rules"));
        QVERIFY(rules && rules->isEnabled());
        // The dialog is opened and answered within click(). The compare that follows may still be
        // running when it returns, so the results are read after waitIdle().
        rules->click();
        QVERIFY(probe.waitIdle());
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Session Settings - Text Compare")});
        QCOMPARE(unexpected.titles, QStringList());

        QVERIFY(widget.sessionSettings().ignoreCase);
        QCOMPARE(probe.rows().value(0).kind, DiffLineKind::Equal);
        QCOMPARE(loadRecentTextFiles().value(0), right);
        TextSessionSettings defaults;
        loadTextDefaults(&defaults);
        // Case counts in the defaults after init() and in the preset saved above. Scope 1 clears
        // it in the defaults only, scope 2 in the preset only, and scope 0 leaves both as they
        // were.
        QCOMPARE(defaults.importantCharacterCase, scope != 1);
        TextSessionSettings preset;
        QVERIFY(applyTextPresetByName(QStringLiteral("mine"), &preset));
        QCOMPARE(preset.importantCharacterCase, scope != 2);
    }

    // Defaults that cannot be stored (a full disk) are reported where they were chosen; the
    // options still hold for this tab, and the store keeps what it had.
    void defaultsThatCannotBeStoredAreReported()
    {
        FullDisk disk;
        // The disk gives a reason when it cannot be set up in this environment; the test is then
        // skipped rather than failed.
        if (!disk.reason().isEmpty())
            QSKIP(qPrintable(disk.reason()));
        // Moves the user's settings files to the small disk. setPath() does not affect QSettings
        // objects that already exist, so it has to come before the store is opened below.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, disk.filePath(QString()));
        // The path holds for the whole process. The guard puts it back on every way out, also when
        // a failing check returns early; otherwise the tests that follow would look for their
        // settings on a disk that is gone.
        const auto restore = qScopeGuard([]() {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        });
        TextSessionSettings before;
        // Saved while there is still room, so that a complete file exists whose bytes can be
        // compared after the failed write.
        QVERIFY(saveTextDefaults(before));
        const QString store = QSettings(kToolStoreName, kToolStoreName).fileName();
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray old = file.readAll();
        file.close();

        TextCompareWidget widget;
        // The disk is filled only after the good store has been written and read and the widget
        // built, so the save on accepting the dialog is the one that meets it full.
        QVERIFY(disk.fill());
        // Two modal dialogs follow each other within one call: the settings dialog, accepted with
        // scope 1 (as the defaults), and then the message about the failed save. That is why the
        // checks below look at index 1.
        ModalAnswers answers({acceptSettings([](TextSessionSettingsDialogTest& settings) {
                                  settings.importanceCheck(QStringLiteral("Ignore blank lines"))->toggle();
                                  settings.scopeCombo()->setCurrentIndex(1);
                              }),
                              ModalAnswers::click(QMessageBox::Ok)});
        widget.onSessionSettings(0);
        disk.release();
        QCOMPARE(answers.titles.value(1), QStringLiteral("Settings not saved"));
        QCOMPARE(answers.texts.value(1),
                 QStringLiteral("The settings were not saved: %1 cannot be written.").arg(QDir::toNativeSeparators(store)));
        QCOMPARE(widget.sessionSettings().ignoreBlankLines, !before.ignoreBlankLines);
        // The file is opened anew by its name, so a new file put in place of the old one would be
        // noticed.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }

    // The file formats and encoding overrides of the Format page reach the format bars, and an
    // override holds for the compare that follows.
    void acceptedDialogAppliesTheFormats()
    {
        QTemporaryDir dir;
        // "é" is stored as the bytes C3 A9, which is valid UTF-8, so the first compare settles on
        // UTF-8. The override then has to win over that detection.
        const QString left = writeTestFile(dir, QStringLiteral("l.txt"), "caf\xc3\xa9\n");
        const QString right = writeTestFile(dir, QStringLiteral("r.txt"), "cafe\n");
        TextCompareWidget widget;
        TextCompareWidgetTest probe(widget);
        QVERIFY(probe.compare(left, right));
        QCOMPARE(probe.encodingCombo(Side::Left)->currentData().toString(), QStringLiteral("UTF-8"));

        UnexpectedDialogs unexpected;
        ModalAnswers answers({acceptSettings([](TextSessionSettingsDialogTest& settings) {
            settings.fileTypeCombo(Side::Left)->setCurrentText(QStringLiteral("Python script"));
            // Only the left type is chosen by hand; with this box set the right format bar has to
            // show it as well.
            settings.sameAsLeftCheck()->setChecked(true);
            settings.encodingCombo(Side::Left)->setCurrentText(QStringLiteral("ASCII"));
        })});
        widget.onSessionSettings(1);
        QVERIFY(probe.waitIdle());
        QCOMPARE(unexpected.titles, QStringList());
        // The format bar identifies a type by a short key: "Python script" from the dialog is "py"
        // here.
        QCOMPARE(probe.typeCombo(Side::Left)->currentData().toString(), QStringLiteral("py"));
        QCOMPARE(probe.typeCombo(Side::Right)->currentData().toString(), QStringLiteral("py"));
        QCOMPARE(probe.encodingCombo(Side::Left)->currentData().toString(), QStringLiteral("ASCII"));
        // Read as ISO-8859-1, the two bytes of "é" are two characters.
        QCOMPARE(probe.rows().value(0).text[Side::Left], QStringLiteral("caf\u00c3\u00a9"));
    }

    // The whitespace kinds the dialog marks count on their own in the compares that follow; a
    // compare does not widen one kind to all three.
    void whitespaceKindsCountOnTheirOwn_data()
    {
        QTest::addColumn<QStringList>("important");
        QTest::addColumn<QList<DiffLineKind>>("kinds"); // of the rows " a" | "a", "b c" | "b  c", "d " | "d"
        // Each of the three rows differs in one kind of whitespace only and is Modified exactly
        // when that kind counts. With embedded alone, " a" | "a" and "d " | "d" are Equal and "b
        // c" | "b  c" is Modified.
        QTest::newRow("embedded") << QStringList{"Embedded whitespace"} << QList<DiffLineKind>{DiffLineKind::Equal, DiffLineKind::Modified, DiffLineKind::Equal};
        QTest::newRow("trailing") << QStringList{"Trailing whitespace"} << QList<DiffLineKind>{DiffLineKind::Equal, DiffLineKind::Equal, DiffLineKind::Modified};
        QTest::newRow("leading and embedded")
            << QStringList{"Leading whitespace", "Embedded whitespace"} << QList<DiffLineKind>{DiffLineKind::Modified, DiffLineKind::Modified, DiffLineKind::Equal};
    }

    void whitespaceKindsCountOnTheirOwn()
    {
        QFETCH(QStringList, important);
        QFETCH(QList<DiffLineKind>, kinds);
        QTemporaryDir dir;
        const QString left = writeTestFile(dir, QStringLiteral("l.txt"), " a\nb c\nd \n");
        const QString right = writeTestFile(dir, QStringLiteral("r.txt"), "a\nb  c\nd\n");
        TextCompareWidget widget;
        TextCompareWidgetTest probe(widget);
        // The paths are only filled in and nothing has been compared yet: accepting the dialog
        // starts the first compare.
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        ModalAnswers answers({acceptSettings([important](TextSessionSettingsDialogTest& settings) {
            // Sets all three boxes, the unmarked ones to false, so that the outcome does not
            // depend on the defaults.
            for (const char* kind : {"Leading whitespace", "Embedded whitespace", "Trailing whitespace"})
                settings.importanceCheck(QString::fromLatin1(kind))->setChecked(important.contains(QLatin1String(kind)));
        })});
        widget.onSessionSettings(2);
        QVERIFY(probe.waitIdle());
        QList<DiffLineKind> shown;
        for (const DiffLine& row : probe.rows())
            shown << row.kind;
        // The lists are compared as a whole, so a missing or an extra row fails as well as a wrong
        // kind.
        QCOMPARE(shown, kinds);
    }

    // The compare that follows an accepted dialog replaces the panes: unsaved edits are asked
    // about first, and a refusal keeps them.
    void acceptedDialogAsksAboutUnsavedEdits()
    {
        QTemporaryDir dir;
        const QString left = writeTestFile(dir, QStringLiteral("l.txt"), "one\ntwo\n");
        const QString right = writeTestFile(dir, QStringLiteral("r.txt"), "one\nTWO\n");
        TextCompareWidget widget;
        TextCompareWidgetTest probe(widget);
        QVERIFY(probe.compare(left, right));
        probe.editButton()->setChecked(true);
        probe.pane(Side::Left)->moveCursor(QTextCursor::End);
        typeInto(probe.pane(Side::Left), QStringLiteral("three"));
        // Typing sets off a compare of its own. It has to be over before the dialog opens, so that
        // what follows comes from the dialog alone.
        QVERIFY(probe.waitRediff());
        QVERIFY(probe.dirty(Side::Left));

        UnexpectedDialogs unexpected;
        const auto caseIgnored = [](TextSessionSettingsDialogTest& settings) {
            settings.importanceCheck(QStringLiteral("Character case"))->setChecked(false);
        };
        // The order follows the course of events: the options are accepted first, then the
        // question about the unsaved edits is cancelled.
        ModalAnswers answers({acceptSettings(caseIgnored), ModalAnswers::click(QMessageBox::Cancel)});
        widget.onSessionSettings(2);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.answered(), 2);
        QCOMPARE(unexpected.titles, QStringList());
        // Cancelling stops the compare, not the options: the left pane keeps "three" and stays
        // unsaved, while the tab already ignores case.
        QVERIFY(probe.dirty(Side::Left));
        QVERIFY(TextCompareWidgetTest::paneText(probe.pane(Side::Left)).contains(QStringLiteral("three")));
        QVERIFY(widget.sessionSettings().ignoreCase);
    }

    // A rule that backtracks badly costs tens of milliseconds a line: a file of thousands of
    // such lines would hold the compare for minutes. The window goes on, and a cancel ends the
    // run while the rule is being tried.
    void pathologicalRuleStaysCancellable()
    {
        QTemporaryDir dir;
        QByteArray content;
        // The rule ^(a+)+$ can split a run of 30 letters in 2^29 ways, and the "!" at the end
        // makes every one of them fail, so a backtracking match has an enormous number to try on
        // each line.
        for (int k = 0; k < 3000; ++k)
            content += QByteArray(30, 'a') + "!\n";
        const QString left = writeTestFile(dir, QStringLiteral("l.txt"), content);
        const QString right = writeTestFile(dir, QStringLiteral("r.txt"), content + "end\n");
        TextCompareWidget widget;
        TextCompareWidgetTest probe(widget);
        // Set on the tab's own settings, without the dialog, and before onCompare(), so that the
        // run started below uses it.
        probe.settings().unimportantText = QStringList{"^(a+)+$"};
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        widget.onCompare();
        QVERIFY(probe.busy());

        bool windowTurned = false;
        // A timer of zero fires only when the event loop turns, so the flag stays false if the
        // compare holds the window's thread. The busy() check after it shows that the run was
        // still going at that moment and had not simply finished.
        QTimer::singleShot(0, &widget, [&windowTurned]() { windowTurned = true; });
        QTRY_VERIFY(windowTurned);
        QVERIFY(probe.busy());
        widget.onCompare(); // a compare asked for while one runs cancels it
        // The 20 seconds are an upper limit, not a delay: the status is polled while events are
        // handled, and the wait ends as soon as the text appears.
        QTRY_COMPARE_WITH_TIMEOUT(probe.status(), QStringLiteral("Compare cancelled"), 20000);
        QVERIFY(!probe.busy());
    }

    // The re-compare after an edit gives the same rule a while only, so that the edit's rows do
    // not wait on it: the edit is then compared without it, and the summary says so. The sides
    // differ at both ends, so that no line is known equal without the rule being tried on it.
    void pathologicalRuleDoesNotHoldTheEditing()
    {
        QTemporaryDir dir;
        QByteArray content;
        for (int k = 0; k < 3000; ++k)
            content += QByteArray(30, 'a') + "!\n";
        const QString left = writeTestFile(dir, QStringLiteral("l.txt"), content);
        const QString right = writeTestFile(dir, QStringLiteral("r.txt"), content + "end\n");
        TextCompareWidget widget;
        TextCompareWidgetTest probe(widget);
        probe.editButton()->setChecked(true);
        // Compared before the rule is set, so this first run does not meet it. The rule comes into
        // play only with the re-compare that the typed letter sets off.
        QVERIFY(probe.compare(left, right));
        probe.settings().unimportantText = QStringList{"^(a+)+$"};
        probe.pane(Side::Left)->moveCursor(QTextCursor::Start);
        typeInto(probe.pane(Side::Left), QStringLiteral("x"));
        QVERIFY(probe.waitRediff());
        // The note is appended to the usual summary, so only the end of the status is checked; a
        // failure prints the whole text.
        QVERIFY2(probe.status().endsWith(QStringLiteral(" | Unimportant-text rules took too long and were left out")),
                 qPrintable(probe.status()));
        const auto equalRows = std::count_if(probe.rows().cbegin(), probe.rows().cend(),
                                             [](const DiffLine& row) { return row.kind == DiffLineKind::Equal; });
        // Of the 3000 shared lines the first now starts with "x" on the left, which leaves 2999
        // equal ones. The line "end" exists on the right only and is not counted.
        QCOMPARE(int(equalRows), 2999);
    }
};

// Supplies main() with the application object that the widgets need and runs the test slots. The
// .moc include after it is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestTextSessionSettings)
#include "tst_textsessionsettings.moc"
