/*
 * Opens the Options dialog from the Tools menu and checks what its theme, language and file
 * manager choices do to the running window, the shell store and the files on disk. The dialog is
 * modal, so each test first sets up a ModalAnswers with a handler that works the controls and
 * closes it, then opens it, and examines the outcome after it has returned. Settings and menu
 * verbs go into a temporary home that lasts for the whole run. Before each test the store, the
 * language and the verbs are put back, because all of them outlive a window.
 */
#include "DesktopFileRead.h"
#include "ModalAnswers.h"
#include "TestFiles.h"
#include "app/PallatornCompare.h"
#include "core/SettingsStores.h"
#include "core/UiLanguage.h"
#include "kit/Theme.h"
#include "platform/DesktopVerbFiles.h"
#include "platform/ExplorerVerbs.h"
#include "platform/UserRegistry.h"
#include "text/TextCompareWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The controls of the open Options dialog.
struct OptionsControls {
    QComboBox* theme = nullptr;
    QComboBox* language = nullptr;
    QPushButton* preview = nullptr;
    QCheckBox* verbs = nullptr;
    QDialog* dialog = nullptr;

    // Tells the controls apart by their contents: the theme box by its first text "Light", the
    // language box by the data "en_US" of its first item. Going by texts works while the dialog
    // speaks English. What is not found stays null, which layout() checks.
    explicit OptionsControls(QDialog* d) : dialog(d)
    {
        for (QComboBox* combo : d->findChildren<QComboBox*>()) {
            if (combo->itemText(0) == QLatin1String("Light"))
                theme = combo;
            else if (combo->itemData(0).toString() == QLatin1String("en_US"))
                language = combo;
        }
        preview = button("Preview");
        verbs = d->findChild<QCheckBox*>();
    }
    // The caption must match exactly. Null when there is no such button, so layout() can use it to
    // ask whether one is there.
    QPushButton* button(const char* text) const
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() == QLatin1String(text))
                return b;
        }
        return nullptr;
    }
    // The button must exist; the result of the lookup is used directly.
    void click(const char* text) const { button(text)->click(); }
};

// The default of -1 keeps "nothing stored" apart from a stored 0, the light theme.
int storedTheme()
{
    return QSettings(kShellStoreName, kShellStoreName).value(QStringLiteral("theme"), -1).toInt();
}

// Returns after the dialog has been closed, so the answers must be set up before the call.
void openOptions(PallatornCompare& window)
{
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text() != QLatin1String("&Tools"))
            continue;
        for (QAction* action : menu->menu()->actions()) {
            if (action->text() == QLatin1String("Options..."))
                action->trigger();
        }
    }
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private:
    // Has to last as long as the test object: the environment variables point into it throughout.
    QTemporaryDir home;

private slots:
    void initTestCase()
    {
        // The verbs are written for real; never into the user's own folders.
        QVERIFY(home.isValid());
        // Set once, ahead of the first init(), which already clears the store and removes verbs.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    }

    void init()
    {
        QSettings(kShellStoreName, kShellStoreName).clear();
        // The language tests leave another one behind. The locale is set first, as the translator
        // is installed for the locale current at that moment.
        setCurrentUiLocale(QStringLiteral("en_US"));
        installUiTranslator(qApp);
        unregisterExplorerContextMenu();
        // Takes away what unregistering leaves, such as the foreign desktop entry that
        // failedRegistrationIsReported plants.
        QDir(home.filePath(QStringLiteral("data"))).removeRecursively();
    }

    void layout()
    {
        PallatornCompare window;
        // The handler only collects values. A failing QVERIFY returns from the function it stands
        // in, which in the handler would skip the reject and leave the dialog open.
        bool complete = false;
        QSize size;
        bool previewOff = false;
        QString language;
        // Starts at the value that fails, as does previewOff, so a handler that did not get that
        // far cannot pass the test.
        bool verbsOn = true;
        ModalAnswers answers({[&](QDialog* dialog) {
            const OptionsControls controls(dialog);
            complete = controls.theme && controls.language && controls.preview && controls.verbs
                       && controls.button("OK") && controls.button("Cancel") && controls.button("Apply");
            size = dialog->size();
            // The controls may be null until all of them are known to be there.
            if (complete) {
                previewOff = controls.preview->isCheckable() && !controls.preview->isChecked();
                language = controls.language->currentText();
                verbsOn = controls.verbs->isChecked();
            }
            dialog->reject();
        }});
        openOptions(window);
        QCOMPARE(answers.titles, QStringList{"Options"});
        QVERIFY(complete);
        QCOMPARE(size, QSize(640, 420));
        QVERIFY(previewOff);
        QCOMPARE(language, QStringLiteral("English"));
        QVERIFY(!verbsOn);
    }

    // darkWhileOpen is the state just before the last click, darkAfter the one once the dialog is
    // closed. Cancel takes back a theme that was previewed and even one that was applied, while OK
    // keeps the chosen one with or without a preview.
    void themePreviewAndCancel_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("uncheckPreview");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("darkWhileOpen");
        QTest::addColumn<bool>("darkAfter");
        QTest::newRow("preview, cancel") << true << false << false << false << true << false;
        QTest::newRow("no preview, cancel") << false << false << false << false << false << false;
        QTest::newRow("apply, cancel") << false << true << false << false << true << false;
        QTest::newRow("preview unchecked, OK") << true << false << true << true << true << true;
        QTest::newRow("no preview, OK") << false << false << false << true << false << true;
    }
    void themePreviewAndCancel()
    {
        QFETCH(bool, preview);
        QFETCH(bool, apply);
        QFETCH(bool, uncheckPreview);
        QFETCH(bool, accept);
        QFETCH(bool, darkWhileOpen);
        QFETCH(bool, darkAfter);
        PallatornCompare window;
        QVERIFY(!isDarkTheme());
        bool darkSeen = false;
        int storedSeen = -1;
        ModalAnswers answers({[&](QDialog* dialog) {
            OptionsControls controls(dialog);
            // Set before the theme is chosen, so that the choice itself is what sets off the
            // preview.
            controls.preview->setChecked(preview);
            controls.theme->setCurrentIndex(1);
            if (apply)
                controls.click("Apply");
            // Switching the preview off does not bring the light theme back at once: its row
            // expects dark while the dialog is open.
            if (uncheckPreview)
                controls.preview->setChecked(false);
            darkSeen = isDarkTheme();
            storedSeen = storedTheme();
            controls.click(accept ? "OK" : "Cancel");
        }});
        openOptions(window);
        QCOMPARE(answers.answered(), 1);
        QCOMPARE(darkSeen, darkWhileOpen);
        // The store goes along with the theme on show, so a preview is stored as well and Cancel
        // has to write the 0 again.
        QCOMPARE(storedSeen, darkWhileOpen ? 1 : 0);
        QCOMPARE(isDarkTheme(), darkAfter);
        QCOMPARE(storedTheme(), darkAfter ? 1 : 0);
        // The theme belongs to the application and not to the window, so it is put back for the
        // tests that follow.
        window.switchTheme(ThemeMode::Light);
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("localeAtStart");
        QTest::addColumn<int>("chosen"); // -1 leaves the combo as it opened
        QTest::addColumn<QString>("shownAtStart");
        QTest::addColumn<QString>("localeAfter");
        QTest::addColumn<bool>("restartMessage");
        QTest::newRow("unchanged") << "en_US" << -1 << "English" << "en_US" << false;
        QTest::newRow("to Chinese") << "en_US" << 1 << "English" << "zh_CN" << true;
        // A locale the dialog does not offer is shown as English. Accepting that without touching
        // the box changes de_DE to en_US, which counts as a change and brings the message.
        QTest::newRow("not offered") << "de_DE" << -1 << "English" << "en_US" << true;
    }
    void languageChoice()
    {
        QFETCH(QString, localeAtStart);
        QFETCH(int, chosen);
        QFETCH(QString, shownAtStart);
        QFETCH(QString, localeAfter);
        QFETCH(bool, restartMessage);
        setCurrentUiLocale(localeAtStart);
        PallatornCompare window;
        QString shown;
        ModalAnswers answers({[&](QDialog* dialog) {
                                  OptionsControls controls(dialog);
                                  shown = controls.language->currentText();
                                  // A row with -1 leaves the box alone, to test what OK does with
                                  // the value it opened with.
                                  if (chosen >= 0)
                                      controls.language->setCurrentIndex(chosen);
                                  controls.click("OK");
                              },
                              ModalAnswers::click(QMessageBox::Ok)});
        openOptions(window);
        // The dialog makes one answer and the restart message a second, which may come a little
        // after the dialog has closed.
        QTRY_COMPARE(answers.answered(), restartMessage ? 2 : 1);
        QCOMPARE(shown, shownAtStart);
        QCOMPARE(currentUiLocale(), localeAfter);
        // A store object of its own, so the value is seen to have been saved and not merely set in
        // the running program.
        QCOMPARE(QSettings(kShellStoreName, kShellStoreName).value(QStringLiteral("uiLocale")).toString(),
                 localeAfter);
        // The message comes after the new language is installed, and speaks it.
        if (restartMessage) {
            const bool chinese = localeAfter == QLatin1String("zh_CN");
            QCOMPARE(answers.titles.value(1), chinese ? QStringLiteral("选项") : QStringLiteral("Options"));
            QCOMPARE(answers.texts.value(1),
                     chinese ? QStringLiteral("重新启动 Ombrelayne 以完整更新语言（菜单、主页、新标签页）。")
                             : QStringLiteral("Restart Ombrelayne for a full language update (menus, home, "
                                              "new tabs)."));
        }
    }

    // Qt's own texts follow the language too: a question's standard buttons speak it, and go
    // back to English with it.
    void standardButtonsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese yes") << "zh_CN" << int(QMessageBox::Yes) << QStringLiteral("是(&Y)");
        QTest::newRow("Chinese no") << "zh_CN" << int(QMessageBox::No) << QStringLiteral("否(&N)");
        QTest::newRow("Chinese cancel") << "zh_CN" << int(QMessageBox::Cancel) << QStringLiteral("取消");
        QTest::newRow("Chinese discard") << "zh_CN" << int(QMessageBox::Discard) << QStringLiteral("丢弃");
        QTest::newRow("English again") << "en_US" << int(QMessageBox::Yes) << QStringLiteral("&Yes");
    }
    void standardButtonsSpeakTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(int, button);
        QFETCH(QString, text);
        // Without Qt's own catalogue the buttons would stay English and the Chinese rows could not
        // pass.
        if (!QFileInfo::exists(qtTranslationsFolder() + QStringLiteral("/qtbase_zh_CN.qm")))
            QSKIP("Qt's own Chinese catalogue is not installed (Debian: qt6-translations-l10n)");
        // Goes through Chinese in each row. For the English row this proves that the Chinese texts
        // are removed again, not just that none were loaded.
        setCurrentUiLocale(QStringLiteral("zh_CN"));
        installUiTranslator(qApp);
        setCurrentUiLocale(locale);
        installUiTranslator(qApp);
        // Made after the translator is in place, because the buttons get their texts when the box
        // creates them. It need not be shown.
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Discard);
        QAbstractButton* shown = box.button(QMessageBox::StandardButton(button));
        QVERIFY(shown);
        QCOMPARE(shown->text(), text);
    }

    void verbsFollowTheCheckBox()
    {
        PallatornCompare window;
        // One round of opening the dialog, setting the box and pressing OK. A single answer means
        // that no warning followed.
        const auto runOptions = [&window](bool check) {
            ModalAnswers answers({[check](QDialog* dialog) {
                OptionsControls controls(dialog);
                controls.verbs->setChecked(check);
                controls.click("OK");
            }});
            openOptions(window);
            QCOMPARE(answers.answered(), 1);
        };
        // Matching the state already there, nothing is written.
        runOptions(false);
        // The store file comes into being with the first write, so its absence shows that there
        // was none.
        QVERIFY(!QFileInfo::exists(userRegistryStorePath()));

        runOptions(true);
        QVERIFY(isExplorerContextMenuRegistered());
        QString command;
        QVERIFY(readUserRegistryString(QStringLiteral("Software\\Classes\\*\\shell\\OmbrelayneAsLeft\\command"),
                                       QString(), &command));
        // The command has to name the program now running, here the test itself.
        QCOMPARE(command, explorerVerbCommand(QCoreApplication::applicationFilePath(), "--as-left"));
        // The same store written compactly: a registration would write it indented again.
        QFile store(userRegistryStorePath());
        QVERIFY(store.open(QIODevice::ReadWrite));
        const QByteArray compact = QJsonDocument::fromJson(store.readAll()).toJson(QJsonDocument::Compact);
        // Emptied before writing: the compact text is shorter than the indented one, whose tail
        // would otherwise remain after it.
        QVERIFY(store.resize(0));
        store.write(compact);
        store.close();
        // The layout of the JSON must not matter for recognising the registration, or the next
        // round would register again for the wrong reason.
        QVERIFY(isExplorerContextMenuRegistered());
        runOptions(true);
        QVERIFY(store.open(QIODevice::ReadOnly));
        // Byte for byte the same, so OK with the box already matching wrote nothing.
        QCOMPARE(store.readAll(), compact);
        store.close();

        runOptions(false);
        QVERIFY(!isExplorerContextMenuRegistered());
        for (const QString& file : desktopVerbFilePaths())
            QVERIFY(!QFileInfo::exists(file));
    }

    void failedRegistrationIsReported()
    {
        // A desktop entry of the user's own stands where ours would go.
        const QString entry = desktopVerbFilePaths().at(0);
        QDir().mkpath(QFileInfo(entry).absolutePath());
        QFile own(entry);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
        own.close();

        PallatornCompare window;
        bool checkedAfterApply = true;
        QStringList warnings;
        QString warningText;
        ModalAnswers answers({[&](QDialog* dialog) {
            OptionsControls controls(dialog);
            controls.verbs->setChecked(true);
            controls.theme->setCurrentIndex(1);
            // The warning comes up inside the click on Apply, while the Options dialog is still
            // open. It therefore needs answers of its own within this handler.
            ModalAnswers warning({ModalAnswers::click(QMessageBox::Ok)});
            controls.click("Apply");
            // Copied out at once, as the object that holds them ends with the handler.
            warnings = warning.titles;
            warningText = warning.texts.value(0);
            // After the failure the box must show the real state, unchecked, or the OK below would
            // try to register again.
            checkedAfterApply = controls.verbs->isChecked();
            controls.click("OK");
        }});
        openOptions(window);
        QCOMPARE(warnings, QStringList{"Registration failed"});
        // The general advice, then what stood in the way.
        QVERIFY2(warningText.startsWith("Cannot register the file manager context menu. Check permissions and the "
                                        "executable path.\n")
                     && warningText.endsWith(QDir::toNativeSeparators(entry)),
                 qPrintable(warningText));
        QVERIFY(!checkedAfterApply);
        // The theme step ran all the same, and OK with the box unchecked asked nothing more.
        QCOMPARE(answers.answered(), 1);
        QVERIFY(isDarkTheme());
        window.switchTheme(ThemeMode::Light);
        QVERIFY(!isExplorerContextMenuRegistered());
    }

    // The left action on one file and the right action on another, each run as the file manager
    // runs it (a second start), open a compare of the two in the window already running.
    void verbsPairTwoFilesInTheRunningWindow()
    {
        PallatornCompare window;
        // Registers the application's own program and not the test's, since the actions are going
        // to be started as real processes.
        QVERIFY(registerExplorerContextMenu(QStringLiteral(OMBRELAYNE_EXE)));
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString left = writeTestFile(files, QStringLiteral("left side.txt"), "one\n");
        // The blank and the "$" would break or change the name if it went through a shell or were
        // split at spaces.
        const QString right = writeTestFile(files, QStringLiteral("right $side.txt"), "two\n");
        // Leaves out the desktop entry at 0. Of what remains, 0 is the left action and 1 the
        // right.
        const QStringList actions = desktopVerbFilePaths().mid(1);
        for (int side = 0; side < 2; ++side) {
            QFile action(actions.at(side));
            QVERIFY(action.open(QIODevice::ReadOnly));
            QStringList arguments =
                execArguments(desktopValue(action.readAll(), "X-Action-Profile files-and-folders", "Exec"));
            // The program, its switch and the place for the file, in that order; index 2 is then
            // filled as the file manager would fill it.
            QCOMPARE(arguments.size(), 3);
            arguments.replace(2, side == 0 ? left : right);
            QProcess second;
            // start() takes the list by reference and so sees it with the program already removed,
            // whichever argument is evaluated first.
            second.start(arguments.takeFirst(), arguments);
            // The start ends once this window has taken it, which needs this event loop.
            QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
            QCOMPARE(second.exitCode(), 0);
        }
        auto* tabs = window.findChild<QTabWidget*>();
        // The compare may open shortly after the second process has ended, so its tab is waited
        // for.
        QTRY_VERIFY(qobject_cast<TextCompareWidget*>(tabs->currentWidget()));
        auto* compare = qobject_cast<TextCompareWidget*>(tabs->currentWidget());
        QCOMPARE(compare->pathEdit(Side::Left)->text(), left);
        QCOMPARE(compare->pathEdit(Side::Right)->text(), right);
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
