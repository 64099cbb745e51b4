/*
 * Drives the environment, service and startup snapshot widgets the way a user does: it presses
 * buttons, answers dialogs and reads back the path fields, the status line and the result rows.
 * Each test builds its own widget, so what a side holds and which warning was already agreed to
 * start afresh. Live data is steered from outside the widget, through process variables, a fake
 * systemctl or an autostart folder. Both that data and the queued dialog answers have to be in
 * place before the click or compare that uses them.
 */
#include "FakeSystemctl.h"
#include "ModalAnswers.h"
#include "TestFiles.h"
#include "SnapshotCompareProbe.h"
#include "TreeRows.h"
#include "system/EnvSnapshotWidget.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/StartupSnapshotWidget.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// Both sides carry buttons with the same text, so the text alone does not name one; matches are
// collected in the order findChildren gives and the index picks among them.
QPushButton* button(QWidget& tool, const QString& text, int index)
{
    QList<QPushButton*> found;
    for (QPushButton* candidate : tool.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            found << candidate;
    }
    // QList::value gives a null pointer when the index is past the end, so a missing button
    // reaches the caller as null rather than as an out-of-range access.
    return found.value(index);
}

// The side's index doubles as the occurrence number, which relies on the left side's button being
// found before the right side's.
void click(QWidget& tool, const QString& text, Side side = Side::Left)
{
    QPushButton* target = button(tool, text, int(sideIndex(side)));
    // Checked before the pointer is used, with the label as the message, so a renamed button shows
    // up by name.
    QVERIFY2(target, qPrintable(text));
    target->click();
}

// Names ssh alone: cron therefore has a state but no start type, and shows as "running / " beside
// "running / enabled" for ssh.
const QByteArray kUnitFiles = "[{\"unit_file\":\"ssh.service\",\"state\":\"enabled\"}]";

// Cron stays fixed while the state and description of ssh vary, so a difference between two
// captures can come from ssh alone. The arguments go into the JSON unescaped and must hold no
// quotes or backslashes.
QByteArray unitsRunning(const char* sshState, const char* description)
{
    return QByteArray("[{\"unit\":\"ssh.service\",\"sub\":\"") + sshState + "\",\"description\":\"" + description
        + "\"},{\"unit\":\"cron.service\",\"sub\":\"running\",\"description\":\"cron\"}]";
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows for the slot named without that ending.
class SnapshotWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void liveAgainstLiveIsAllSame_data();
    void liveAgainstLiveIsAllSame();
    void reopenedSessionComparesLiveWithFile();
    void failedCompareKeepsTheRows();
    void loadKeepsTheSideOnFailure();
    void secretsAreMaskedButCompared();
    void saveCapturesFirstAndWarnsOncePerTab();
    void servicesCaptureAndCompare();
    void failedServiceCaptureIsNeitherHeldNorSaved_data();
    void failedServiceCaptureIsNeitherHeldNorSaved();
    void startupItemsCompare();

private:
    // Shared by the tests and removed with the test object. Files stay in it from one test to the
    // next, so every test writes under names of its own.
    QTemporaryDir dir;
};

// The rows spell the live side in several ways: an empty text, blanks alone, a fixed label with
// blanks around it, and the label the widget itself shows after a capture.
void SnapshotWidgetsTest::liveAgainstLiveIsAllSame_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("spaces and the fixed label") << QStringLiteral("   ") << QStringLiteral(" [当前环境] ");
    QTest::newRow("live label") << QStringLiteral("[Current environment]") << QString();
}

void SnapshotWidgetsTest::liveAgainstLiveIsAllSame()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    EnvSnapshotWidget tool;
    // The spies have to exist before the compare, because a signal sent while nothing listens is
    // lost.
    QSignalSpy titles(&tool, &EnvSnapshotWidget::tabTitleChanged);
    QSignalSpy finished(&tool, &EnvSnapshotWidget::comparisonFinished);
    tool.setPathsAndCompare(left, right);

    // The expected count is read from the running process, since the number of variables differs
    // between machines.
    const int variables = QProcessEnvironment::systemEnvironment().keys().size();
    QCOMPARE(SnapshotCompareProbe(tool).resultTree()->topLevelItemCount(), variables);
    for (int i = 0; i < variables; ++i)
        QCOMPARE(SnapshotCompareProbe(tool).resultTree()->topLevelItem(i)->text(0), QStringLiteral("Same"));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Compare finished (%1 items)").arg(variables));
    QCOMPARE(titles.value(0).value(0).toString(), QStringLiteral("Environment variables compare"));
    // The signal repeats both texts exactly as they were passed in, blanks around the label
    // included, not a trimmed or resolved form.
    QCOMPARE(finished.value(0), (QVariantList{left, right}));
}

// One side live, the other from a file: the empty left path is read from the process at compare
// time, so the variable has to be set first.
void SnapshotWidgetsTest::reopenedSessionComparesLiveWithFile()
{
    qputenv("OMBRE_SNAPSHOT_PROBE", "live");
    const QString file = writeTestFile(dir, QStringLiteral("probe.sqenv"), "{\"OMBRE_SNAPSHOT_PROBE\":\"saved\",\"ONLY_IN_FILE\":\"\"}");
    EnvSnapshotWidget tool;
    QSignalSpy finished(&tool, &EnvSnapshotWidget::comparisonFinished);
    tool.setPathsAndCompare(QString(), file);
    QCOMPARE(finished.count(), 1);
    // The live side also brings the machine's own variables, so single rows are looked for instead
    // of comparing the whole list.
    const QStringList all = rowTexts(SnapshotCompareProbe(tool).resultTree(), "|");
    QVERIFY(all.contains(QStringLiteral("Changed|OMBRE_SNAPSHOT_PROBE|live|saved")));
    // The value in the file is empty, yet the row is still there: being present decides "Right
    // only", not having a value.
    QVERIFY(all.contains(QStringLiteral("Right only|ONLY_IN_FILE||")));
    // Removed so that the live environment seen by the tests after this one does not carry it.
    qunsetenv("OMBRE_SNAPSHOT_PROBE");
}

void SnapshotWidgetsTest::failedCompareKeepsTheRows()
{
    const QString a = writeTestFile(dir, QStringLiteral("a.sqenv"), "{\"Path\":\"x\"}");
    const QString b = writeTestFile(dir, QStringLiteral("b.sqenv"), "{\"PATH\":\"x\"}");
    EnvSnapshotWidget tool;
    tool.setPathsAndCompare(a, b);
    const QStringList before = rowTexts(SnapshotCompareProbe(tool).resultTree(), "|");
    // Names that differ in case alone are two variables, so Path and PATH give two one-sided rows
    // although both hold x.
    QCOMPARE(before, (QStringList{"Right only|PATH||x", "Left only|Path|x|"}));

    // Created after the compare that succeeds, so its count covers the failing one alone.
    QSignalSpy finished(&tool, &EnvSnapshotWidget::comparisonFinished);
    const QString missing = dir.filePath(QStringLiteral("missing.sqenv"));
    tool.setPathsAndCompare(a, missing);
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(),
             QStringLiteral("Cannot open: %1 (No such file or directory)").arg(missing));
    QCOMPARE(rowTexts(SnapshotCompareProbe(tool).resultTree(), "|"), before);
    QCOMPARE(finished.count(), 0);
}

// Loads three times on the left: a valid file, a file whose JSON is an array instead of an object,
// and a chooser left without a choice.
void SnapshotWidgetsTest::loadKeepsTheSideOnFailure()
{
    const QString good = writeTestFile(dir, QStringLiteral("good.sqenv"), "{\"A\":\"1\"}");
    const QString bad = writeTestFile(dir, QStringLiteral("bad.sqenv"), "[\"A\"]");
    const QString other = writeTestFile(dir, QStringLiteral("other.sqenv"), "{\"A\":\"2\"}");
    EnvSnapshotWidget tool;
    // Answers are used up in this order, one per dialog, so they must match the three clicks
    // below. An empty path is what QFileDialog returns on cancel.
    ModalAnswers answers(
        {ModalAnswers::chooseFile(good), ModalAnswers::chooseFile(bad), ModalAnswers::chooseFile(QString())});
    click(tool, QStringLiteral("Load…"));
    QCOMPARE(SnapshotCompareProbe(tool).pathEdit(Side::Left)->text(), good);
    click(tool, QStringLiteral("Load…"));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Invalid environment snapshot format"));
    QCOMPARE(SnapshotCompareProbe(tool).pathEdit(Side::Left)->text(), good);
    click(tool, QStringLiteral("Load…"));
    QVERIFY(answers.allAnswered());

    // What a side holds wins over what is typed in its field until it is replaced.
    SnapshotCompareProbe(tool).pathEdit(Side::Left)->setText(other);
    SnapshotCompareProbe(tool).pathEdit(Side::Right)->setText(other);
    tool.onCompare();
    // The left value 1 comes from the loaded file although the field names the other one; the
    // right side holds nothing, so its field is read and gives 2. Had the typed path won on the
    // left, the row would be "Same|A|2|2".
    QCOMPARE(rowTexts(SnapshotCompareProbe(tool).resultTree(), "|"), QStringList{"Changed|A|1|2"});
}

// Masking touches the display alone. GITHUB_TOKEN is abc on one side and abd on the other, so its
// row says Changed even though both cells show the same mask.
void SnapshotWidgetsTest::secretsAreMaskedButCompared()
{
    const QString a = writeTestFile(dir, QStringLiteral("s1.sqenv"),
                                    "{\"GITHUB_TOKEN\":\"abc\",\"DB_PASSWORD\":\"same\",\"HOME\":\"/h\",\"API_KEY\":\"\"}");
    const QString b = writeTestFile(dir, QStringLiteral("s2.sqenv"),
                                    "{\"GITHUB_TOKEN\":\"abd\",\"DB_PASSWORD\":\"same\",\"HOME\":\"/h\",\"API_KEY\":\"\"}");
    EnvSnapshotWidget tool;
    tool.setPathsAndCompare(a, b);
    // Eight bullets whatever the value, while the masked values have three or four characters, so
    // the mask does not give away a length.
    const QString mask(8, QChar(0x2022));
    // API_KEY has the name of a secret but an empty value, and an empty value is shown empty, not
    // masked.
    QCOMPARE(rowTexts(SnapshotCompareProbe(tool).resultTree(), "|"), (QStringList{"Same|API_KEY||", "Same|DB_PASSWORD|" + mask + '|' + mask,
                                                 "Changed|GITHUB_TOKEN|" + mask + '|' + mask, "Same|HOME|/h|/h"}));
}

void SnapshotWidgetsTest::saveCapturesFirstAndWarnsOncePerTab()
{
    const QString first = dir.filePath(QStringLiteral("first.sqenv"));
    const QString second = dir.filePath(QStringLiteral("second.sqenv"));
    EnvSnapshotWidget tool;
    // Four answers for three clicks: the first click takes Cancel, the second takes Save and the
    // first path, and the third, on the right side, takes the second path with no warning before
    // it.
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Cancel), ModalAnswers::click(QMessageBox::Save),
                          ModalAnswers::chooseFile(first), ModalAnswers::chooseFile(second)});
    click(tool, QStringLiteral("Save…"));
    // Declined: nothing written, but the capture made for it stays held.
    QCOMPARE(SnapshotCompareProbe(tool).pathEdit(Side::Left)->text(), QStringLiteral("[Current environment]"));
    const int variables = QProcessEnvironment::systemEnvironment().keys().size();
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Captured %1 variables").arg(variables));
    QVERIFY(!QFile::exists(first));

    click(tool, QStringLiteral("Save…"));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Saved %1").arg(first));
    // The file can hold secret values, so neither group nor others may read it. The mask leaves
    // just those two bits, and the comparison passes when both are clear.
    QCOMPARE(QFile::permissions(first) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    click(tool, QStringLiteral("Save…"), Side::Right);
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Saved %1").arg(second));
    QVERIFY(answers.allAnswered());
    // One warning was declined and one accepted; the save on the right adds no third.
    QCOMPARE(answers.titles.count(QStringLiteral("Save environment snapshot")), 2);

    // Both files come from the same unchanged environment. A name found on one side alone would
    // add a row and push the count above the number of variables.
    tool.setPathsAndCompare(first, second);
    QCOMPARE(SnapshotCompareProbe(tool).resultTree()->topLevelItemCount(), variables);
}

// The left side keeps its first capture throughout, while the right side holds nothing and is
// captured anew by each onCompare.
void SnapshotWidgetsTest::servicesCaptureAndCompare()
{
    FakeSystemctl systemctl;
    systemctl.setUnitFiles(kUnitFiles);
    systemctl.setUnits(unitsRunning("running", "OpenSSH"));
    ServiceSnapshotWidget tool;
    click(tool, QStringLiteral("Capture"));
    QCOMPARE(SnapshotCompareProbe(tool).pathEdit(Side::Left)->text(), QStringLiteral("[Current services]"));
    // Two, though the unit files name one: cron is known from the list of units alone.
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Captured 2 services"));

    // Only the display name changed: the same service.
    systemctl.setUnits(unitsRunning("running", "OpenSSH server, renamed"));
    QSignalSpy titles(&tool, &ServiceSnapshotWidget::tabTitleChanged);
    tool.onCompare();
    // The value reads "state / start type" and the name loses its ".service" ending. The
    // description takes no part, so the renamed ssh stays Same.
    QCOMPARE(rowTexts(SnapshotCompareProbe(tool).resultTree(), "|"), (QStringList{"Same|cron|running / |running / ",
                                                 "Same|ssh|running / enabled|running / enabled"}));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Services compare finished (2 items)"));
    QCOMPARE(titles.value(0).value(0).toString(), QStringLiteral("Services compare"));

    systemctl.setUnits(unitsRunning("dead", "OpenSSH"));
    tool.onCompare();
    QVERIFY(rowTexts(SnapshotCompareProbe(tool).resultTree(), "|").contains(QStringLiteral("Changed|ssh|running / enabled|dead / enabled")));
}

// An empty failure means the command works and answers with units; a failure that is not empty
// makes the command fail with that text.
void SnapshotWidgetsTest::failedServiceCaptureIsNeitherHeldNorSaved_data()
{
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<QByteArray>("failure");
    QTest::addColumn<QString>("status");
    QTest::newRow("no service") << QByteArray("[]") << QByteArray() << QStringLiteral("No services found");
    // The status is expected without the line feed that ends the error output.
    QTest::newRow("systemctl fails") << QByteArray() << QByteArray("boom\n") << QStringLiteral("boom");
}

// Saving after a failed capture would store an empty list, and every service would later look
// removed: nothing is written, no file is even asked for.
void SnapshotWidgetsTest::failedServiceCaptureIsNeitherHeldNorSaved()
{
    QFETCH(QByteArray, units);
    QFETCH(QByteArray, failure);
    QFETCH(QString, status);

    FakeSystemctl systemctl;
    systemctl.setUnitFiles(kUnitFiles);
    // A good capture comes first, so the side already holds something when the next capture fails.
    systemctl.setUnits(unitsRunning("running", "OpenSSH"));
    ServiceSnapshotWidget tool;
    click(tool, QStringLiteral("Capture"));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Captured 2 services"));

    if (failure.isEmpty())
        systemctl.setUnits(units);
    else
        systemctl.failUnits(failure);
    // Emptied as well, because ssh is named there too and could still be listed as a service
    // without any unit.
    systemctl.setUnitFiles("[]");
    click(tool, QStringLiteral("Capture"));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), status);
    QCOMPARE(SnapshotCompareProbe(tool).pathEdit(Side::Left)->text(), QStringLiteral("[Current services]"));

    // Put in place just before the save, so its titles stay empty only if that click opens no
    // dialog.
    UnexpectedDialogs unexpected;
    click(tool, QStringLiteral("Save…"));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), status);
    QVERIFY(unexpected.titles.isEmpty());

    // The right side still has to be captured for the compare, and that fails again: the reason
    // stays in the status line and no finished signal tells listeners of a result.
    QSignalSpy finished(&tool, &ServiceSnapshotWidget::comparisonFinished);
    tool.onCompare();
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), status);
    QCOMPARE(finished.count(), 0);
}

void SnapshotWidgetsTest::startupItemsCompare()
{
    QTemporaryDir user;
    // The entry in the nested folder appears in none of the expected rows: files directly inside
    // autostart count, those below it do not.
    QVERIFY(QDir(user.path()).mkpath("autostart/sub"));
    QVERIFY(writeFileContent(user.filePath("autostart/editor.desktop"), "[Desktop Entry]\n"));
    QVERIFY(writeFileContent(user.filePath("autostart/sub/nested.desktop"), "[Desktop Entry]\n"));
    // Both variables are set before the first capture. The second names a folder that does not
    // exist, which keeps the machine's system-wide autostart entries out of the rows.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(user.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(user.filePath("none")));

    const QString saved = dir.filePath(QStringLiteral("startup.sqstartup"));
    StartupSnapshotWidget tool;
    ModalAnswers answers({ModalAnswers::chooseFile(saved)});
    click(tool, QStringLiteral("Save…"));
    QCOMPARE(SnapshotCompareProbe(tool).pathEdit(Side::Left)->text(), QStringLiteral("[Current startup]"));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Saved %1").arg(saved));

    // Written after the save, so chat exists on the live side alone. It shows its Name with the
    // file name in brackets, while editor, which has no Name, shows the file name alone.
    QVERIFY(writeFileContent(user.filePath("autostart/chat.desktop"), "[Desktop Entry]\nName=Chat\nExec=chat\n"));
    QSignalSpy titles(&tool, &StartupSnapshotWidget::tabTitleChanged);
    tool.setPathsAndCompare(saved, QString());
    QCOMPARE(rowTexts(SnapshotCompareProbe(tool).resultTree(), "|"),
             (QStringList{"Right only|Chat (chat.desktop)||chat", "Same|editor.desktop||"}));
    QCOMPARE(SnapshotCompareProbe(tool).resultTree()->topLevelItem(0)->toolTip(1), QStringLiteral("Startup\\chat.desktop"));

    // What an entry runs and whether it is enabled are compared, not only where it lies.
    const QString before = dir.filePath(QStringLiteral("before.sqstartup"));
    // The first set has given its single answer by now but stays alive, since its titles are
    // checked further down.
    ModalAnswers again({ModalAnswers::chooseFile(before)});
    QVERIFY(writeFileContent(user.filePath("autostart/editor.desktop"), "[Desktop Entry]\nExec=edit\n"));
    // Takes in the new Exec line before saving; without it the save could write what the side held
    // earlier.
    click(tool, QStringLiteral("Capture"));
    click(tool, QStringLiteral("Save…"));
    QVERIFY(writeFileContent(user.filePath("autostart/editor.desktop"), "[Desktop Entry]\nExec=edit --evil\n"));
    QVERIFY(writeFileContent(user.filePath("autostart/chat.desktop"),
                             "[Desktop Entry]\nName=Chat\nExec=chat\nX-GNOME-Autostart-enabled=false\n"));
    // The label stands for the live side. For editor the command changed; for chat the command is
    // the same and the disabled mark alone makes it Changed.
    tool.setPathsAndCompare(before, QStringLiteral("[Current startup]"));
    QCOMPARE(rowTexts(SnapshotCompareProbe(tool).resultTree(), "|"),
             (QStringList{"Changed|Chat (chat.desktop)|chat|chat (disabled)", "Changed|editor.desktop|edit|edit --evil"}));
    // The first signal since the spy was made, so this is the title from the compare with the
    // saved file, not from the latest one.
    QCOMPARE(titles.value(0).value(0).toString(), QStringLiteral("Startup items compare"));

    const QString notObject = writeTestFile(dir, QStringLiteral("array.sqstartup"), "[]");
    tool.setPathsAndCompare(notObject, QString());
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Invalid startup snapshot format"));

    // A command that holds a secret is written only once the user has agreed, once per tab; the
    // saves above held none and asked nothing.
    QCOMPARE(answers.titles.count(QStringLiteral("Save startup snapshot")), 0);
    QVERIFY(writeFileContent(user.filePath("autostart/sync.desktop"), "[Desktop Entry]\nExec=sync --token abc123\n"));
    const QString withSecret = dir.filePath(QStringLiteral("secret.sqstartup"));
    // The first save is declined, the second is agreed to and gets a path, and the third gets a
    // path with no question before it.
    ModalAnswers asked({ModalAnswers::click(QMessageBox::Cancel), ModalAnswers::click(QMessageBox::Save),
                        ModalAnswers::chooseFile(withSecret),
                        ModalAnswers::chooseFile(dir.filePath(QStringLiteral("again.sqstartup")))});
    click(tool, QStringLiteral("Capture"));
    click(tool, QStringLiteral("Save…"));
    // Has to be checked before the next click, which writes this file.
    QVERIFY(!QFile::exists(withSecret));
    click(tool, QStringLiteral("Save…"));
    QCOMPARE(SnapshotCompareProbe(tool).statusLabel()->text(), QStringLiteral("Saved %1").arg(withSecret));
    QCOMPARE(QFile::permissions(withSecret) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    click(tool, QStringLiteral("Save…"));
    QVERIFY(asked.allAnswered());
    QCOMPARE(asked.titles.count(QStringLiteral("Save startup snapshot")), 2);
}

// Widgets need a full application object, which QTEST_MAIN creates. The moc include must follow
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SnapshotWidgetsTest)
#include "tst_snapshotwidgets.moc"
