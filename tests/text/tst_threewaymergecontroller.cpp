// The three-way merge tab's controller on its own, without a window: a merge run from files to
// conflicts, stale runs, stepping through the blocks, takes, the counter, and what a save asks
// or refuses.

#include "TestFiles.h"
#include "text/engine/ThreeWayMergeController.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kL = QStringLiteral("<<<<<<< LEFT");
const QString kB = QStringLiteral("||||||| BASE");
const QString kS = QStringLiteral("=======");
const QString kR = QStringLiteral(">>>>>>> RIGHT");

// What the view does around the controller, on a plain list of lines: it puts a merge's text in,
// hands every change back as the lines it replaced, and has the conflicts read again.
class MergedLines
{
public:
    explicit MergedLines(ThreeWayMergeController& controller) : controller(controller)
    {
        controller.setLineSource([this](int first, int last) { return lines.mid(first, last - first + 1); });
        QObject::connect(&controller, &ThreeWayMergeController::mergeFinished, &controller,
                         [this](const ThreeWayMergePaths& paths, const ThreeWayMergeOutcome& outcome) {
                             shownPaths << paths.branches[Side::Right];
                             reset(outcome.mergedLines);
                         });
        QObject::connect(&controller, &ThreeWayMergeController::mergeFailed, &controller,
                         [this](const QString& message) { failures << message; });
    }
    void reset(const QStringList& text)
    {
        lines = text;
        controller.resetText(lines);
        controller.refreshConflicts();
    }
    void apply(const ConflictTake& take)
    {
        lines.remove(take.first, take.last - take.first + 1);
        for (int i = 0; i < take.lines.size(); ++i)
            lines.insert(take.first + i, take.lines.at(i));
        controller.replaceLines(take.first, take.last - take.first + 1, take.lines);
    }
    // Types `text` over line `line`, as an edit of the user's.
    void retype(int line, const QString& text)
    {
        apply({line, line, {text}, {}, {}});
        controller.setModified(true);
        controller.refreshConflicts();
    }

    QStringList lines;
    QStringList shownPaths; // the right branch of each merge shown
    QStringList failures;

private:
    ThreeWayMergeController& controller;
};

// A merge of three files made by the test, shown through `lines`.
class MergeFixture
{
public:
    MergeFixture(const QByteArray& baseBytes = "a\nb1\nc\nb2\nd\nb3\ne\n",
                 const QByteArray& leftBytes = "a\nL1\nc\nL2\nd\nL3\ne\n",
                 const QByteArray& rightBytes = "a\nR1\nc\nR2\nd\nR3\ne\n")
    {
        base = writeTestFile(dir, QStringLiteral("base.txt"), baseBytes);
        left = writeTestFile(dir, QStringLiteral("left.txt"), leftBytes);
        right = writeTestFile(dir, QStringLiteral("right.txt"), rightBytes);
    }
    ThreeWayMergePaths paths() const { return {base, {left, right}}; }
    // Runs the merge and waits for its result.
    bool run()
    {
        controller.start(paths());
        return QTest::qWaitFor([this] { return !controller.isRunning(); }, 30000);
    }
    // Takes every block's `side` section (a ConflictSide); nothing for -1.
    void takeEvery(int side)
    {
        if (side < 0)
            return;
        for (const ConflictTake& each : controller.takeAll(ConflictSide(side)))
            shown.apply(each);
    }

    QTemporaryDir dir;
    QString base;
    QString left;
    QString right;
    ThreeWayMergeController controller;
    MergedLines shown{controller};
};

QStringList block(const QString& left, const QString& base, const QString& right)
{
    return {kL, left, kB, base, kS, right, kR};
}

// The merged lines of MergeFixture: three one-line conflicts.
QStringList threeConflicts()
{
    return QStringList{"a"} + block("L1", "b1", "R1") + QStringList{"c"} + block("L2", "b2", "R2")
        + QStringList{"d"} + block("L3", "b3", "R3") + QStringList{"e", ""};
}

// What a reference program writes on its standard output for `input`; empty with a failure noted
// when it does not run.
QByteArray referenceOutput(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

class TestThreeWayMergeController : public QObject
{
    Q_OBJECT

private slots:
    void mergesFilesIntoConflicts();
    void aStaleRunIsDropped();
    void anUnreadableInputChangesNothing();
    void stepsThroughTheConflicts_data();
    void stepsThroughTheConflicts();
    void takesResolveBlocks_data();
    void takesResolveBlocks();
    void blocksKeepTheirPlaceInTheBase();
    void theCounterNamesTheState_data();
    void theCounterNamesTheState();
    void aSaveAsksFirst_data();
    void aSaveAsksFirst();
    void aSaveTargetIsConfirmedOnce();
    void aSaveAsksBeforeItLosesCharacters();
    void aFailedWriteKeepsTheTextUnsaved();
    void takenAndTypedLinesKeepTheirBreaks();
    void inputsAreReadInOneEncoding_data();
    void inputsAreReadInOneEncoding();
    void savesWhatGitMergeFileWrites_data();
    void savesWhatGitMergeFileWrites();
};

void TestThreeWayMergeController::mergesFilesIntoConflicts()
{
    MergeFixture merge;
    QVERIFY(merge.run());
    QCOMPARE(merge.shown.lines, threeConflicts());
    QCOMPARE(merge.controller.conflicts().size(), 3);
    QCOMPARE(merge.controller.conflicts().at(1).base, QStringList{"b2"});
    QVERIFY(merge.controller.parseError().isEmpty());
    QVERIFY(!merge.controller.hasUnsavedChanges());
    // The first conflict is current at once, once only; a move of the user's comes first.
    QCOMPARE(merge.controller.takeFirstConflictLine(), 1);
    QCOMPARE(merge.controller.takeFirstConflictLine(), -1);
    QVERIFY(merge.run());
    merge.controller.cursorMovedByUser();
    QCOMPARE(merge.controller.takeFirstConflictLine(), -1);
}

// A merge started while another runs replaces it: only the newer result is shown, and an outcome
// handed in for an older generation is dropped.
void TestThreeWayMergeController::aStaleRunIsDropped()
{
    MergeFixture merge;
    const QString same = writeTestFile(merge.dir, QStringLiteral("same.txt"), "a\nb1\nc\nb2\nd\nb3\ne\n");
    const quint64 first = merge.controller.start({merge.base, {merge.left, same}});
    const quint64 second = merge.controller.start(merge.paths());
    QVERIFY(second > first);
    QVERIFY(QTest::qWaitFor([&] { return !merge.controller.isRunning(); }, 30000));
    QCoreApplication::processEvents();
    QCOMPARE(merge.shown.shownPaths, QStringList{merge.right});
    QCOMPARE(merge.shown.lines, threeConflicts());

    ThreeWayMergeOutcome stale;
    stale.mergedLines = QStringList{"stale"};
    merge.controller.finishRun(first, {merge.base, {merge.left, same}}, stale);
    QCOMPARE(merge.shown.shownPaths, QStringList{merge.right});
    QCOMPARE(merge.shown.lines, threeConflicts());
}

void TestThreeWayMergeController::anUnreadableInputChangesNothing()
{
    MergeFixture merge;
    QVERIFY(merge.run());
    merge.controller.start({merge.base, {merge.dir.filePath(QStringLiteral("gone.txt")), merge.right}});
    QVERIFY(QTest::qWaitFor([&] { return !merge.controller.isRunning(); }, 30000));
    QCOMPARE(merge.shown.failures, QStringList{"Cannot read left file: File does not exist"});
    QCOMPARE(merge.shown.shownPaths.size(), 1);
    QCOMPARE(merge.controller.conflicts().size(), 3);
    // The first merge's inputs are still where a save goes.
    QCOMPARE(merge.controller.proposedSavePath(), merge.right);
}

void TestThreeWayMergeController::stepsThroughTheConflicts_data()
{
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::newRow("on the first block's opening marker") << 1 << 0 << 1 << 2;
    QTest::newRow("inside the middle block") << 12 << 1 << 2 << 0;
    QTest::newRow("on the last block's closing marker") << 23 << 2 << 0 << 1;
    QTest::newRow("above every block") << 0 << -1 << 0 << 2;
    QTest::newRow("between two blocks") << 8 << -1 << 0 << 2;
}

void TestThreeWayMergeController::stepsThroughTheConflicts()
{
    QFETCH(int, cursorLine);
    QFETCH(int, current);
    QFETCH(int, next);
    QFETCH(int, previous);
    MergeFixture merge;
    QVERIFY(merge.run());
    merge.controller.setCursorLine(cursorLine);
    QCOMPARE(merge.controller.currentConflict(), current);
    QCOMPARE(merge.controller.nextConflict(), next);
    QCOMPARE(merge.controller.previousConflict(), previous);
    // The branch panes follow another block only: a move inside the same one leaves them.
    QCOMPARE(merge.controller.setCursorLine(cursorLine), false);
}

void TestThreeWayMergeController::takesResolveBlocks_data()
{
    QTest::addColumn<int>("cursorLine"); // -1: every block at once
    QTest::addColumn<ConflictSide>("side");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<int>("left");

    const QStringList head{"a"};
    QTest::newRow("left of the first block")
        << 2 << ConflictSide::TakeLeft
        << (head + QStringList{"L1", "c"} + block("L2", "b2", "R2") + QStringList{"d"} + block("L3", "b3", "R3")
            + QStringList{"e", ""})
        << 2;
    QTest::newRow("base of the middle block")
        << 13 << ConflictSide::TakeBase
        << (head + block("L1", "b1", "R1") + QStringList{"c", "b2", "d"} + block("L3", "b3", "R3")
            + QStringList{"e", ""})
        << 2;
    QTest::newRow("right of the last block")
        << 17 << ConflictSide::TakeRight
        << (head + block("L1", "b1", "R1") + QStringList{"c"} + block("L2", "b2", "R2")
            + QStringList{"d", "R3", "e", ""})
        << 2;
    QTest::newRow("all left") << -1 << ConflictSide::TakeLeft << QStringList{"a", "L1", "c", "L2", "d", "L3", "e", ""} << 0;
    QTest::newRow("all right") << -1 << ConflictSide::TakeRight << QStringList{"a", "R1", "c", "R2", "d", "R3", "e", ""}
                               << 0;
}

void TestThreeWayMergeController::takesResolveBlocks()
{
    QFETCH(int, cursorLine);
    QFETCH(ConflictSide, side);
    QFETCH(QStringList, merged);
    QFETCH(int, left);
    MergeFixture merge;
    QVERIFY(merge.run());
    if (cursorLine >= 0) {
        merge.controller.setCursorLine(cursorLine);
        merge.shown.apply(merge.controller.take(merge.controller.currentConflict(), side));
    } else {
        for (const ConflictTake& take : merge.controller.takeAll(side))
            merge.shown.apply(take);
    }
    merge.controller.refreshConflicts();
    QCOMPARE(merge.shown.lines, merged);
    QCOMPARE(merge.controller.conflicts().size(), left);
}

// The branch panes show a block at its place in the base: a take elsewhere leaves the others'
// places known, a block changed by hand has none.
void TestThreeWayMergeController::blocksKeepTheirPlaceInTheBase()
{
    MergeFixture merge;
    QVERIFY(merge.run());
    QCOMPARE(merge.controller.baseStartOf(2), 5);
    merge.shown.apply(merge.controller.take(0, ConflictSide::TakeRight));
    merge.controller.refreshConflicts();
    QCOMPARE(merge.controller.baseStartOf(0), 3);
    QCOMPARE(merge.controller.baseStartOf(1), 5);
    // Line 4 is the left section of the block of b2.
    merge.shown.retype(4, QStringLiteral("L2 by hand"));
    QCOMPARE(merge.controller.baseStartOf(0), -1);
    QCOMPARE(merge.controller.baseStartOf(1), 5);
    QCOMPARE(merge.controller.baseStartOf(-1), -1);
}

void TestThreeWayMergeController::theCounterNamesTheState_data()
{
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<QStringList>("edit"); // line, text typed over it; empty for none
    QTest::addColumn<bool>("takeAll");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("status");
    QTest::newRow("inside a block") << 9 << QStringList() << false << "Conflict 2 of 3"
                                    << "3 conflicts still unresolved" << true << "Editing — 3 conflict(s) left";
    QTest::newRow("outside every block") << 0 << QStringList() << false << "Conflicts left: 3"
                                         << "3 conflicts still unresolved" << true
                                         << "Editing — 3 conflict(s) left";
    QTest::newRow("all resolved") << 0 << QStringList() << true << "Conflicts left: 0"
                                  << "All conflicts resolved; ready to save" << false
                                  << "Editing — 0 conflict(s) left";
    const QString unclosed = QStringLiteral("Conflict markers not closed (>>>>>>> RIGHT is missing)");
    QTest::newRow("markers that do not parse") << 0 << QStringList{"23", "x"} << false
                                               << "Conflict markers unreadable" << unclosed << true << unclosed;
}

void TestThreeWayMergeController::theCounterNamesTheState()
{
    QFETCH(int, cursorLine);
    QFETCH(QStringList, edit);
    QFETCH(bool, takeAll);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(bool, open);
    QFETCH(QString, status);
    MergeFixture merge;
    QVERIFY(merge.run());
    if (takeAll) {
        for (const ConflictTake& take : merge.controller.takeAll(ConflictSide::TakeLeft))
            merge.shown.apply(take);
        merge.controller.refreshConflicts();
    }
    if (!edit.isEmpty())
        merge.shown.retype(edit.at(0).toInt(), edit.at(1));
    merge.controller.setCursorLine(cursorLine);
    QCOMPARE(merge.controller.counterText(), text);
    QCOMPARE(merge.controller.counterToolTip(), tip);
    QCOMPARE(merge.controller.counterShowsOpenConflicts(), open);
    QCOMPARE(merge.controller.editingStatus(), status);
    // The counter keeps the width of the longest text it can show for as many blocks as the merge made.
    QVERIFY(merge.controller.counterTexts().contains(QStringLiteral("Conflict 8 of 8")));
    QCOMPARE(merge.controller.counterTexts().contains(QStringLiteral("Conflict markers unreadable")),
             !edit.isEmpty());
}

void TestThreeWayMergeController::aSaveAsksFirst_data()
{
    QTest::addColumn<bool>("resolve");
    QTest::addColumn<QStringList>("edit"); // line, text typed over it; empty for none
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("target");   // in the fixture folder
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("lastText"); // %1: the target

    QTest::newRow("save with open conflicts") << false << QStringList() << false << "right.txt"
                                              << QStringList{"Unresolved conflicts"}
                                              << "3 conflict blocks will be written into the file with their "
                                                 "markers. Overwrite anyway?";
    QTest::newRow("save as over the base, with open conflicts")
        << false << QStringList() << true << "base.txt"
        << QStringList{"3 unresolved conflicts", "Confirm overwrite"}
        << "%1 is the base file of this merge. Overwrite it with the merged text?";
    QTest::newRow("save as over the left branch, resolved")
        << true << QStringList() << true << "left.txt" << QStringList{"Confirm overwrite"}
        << "%1 is the left branch file of this merge. Overwrite it with the merged text?";
    QTest::newRow("save as a new file, resolved") << true << QStringList() << true << "new.txt" << QStringList()
                                                  << QString();
    QTest::newRow("save as a new file with markers that do not parse")
        << true << QStringList{"0", kL} << true << "new.txt" << QStringList{"Save merge as"}
        << "The merged text still holds conflict marker lines that do not form complete blocks:\n"
           "Conflict markers not closed (>>>>>>> RIGHT is missing)\nWrite them into the file as they are?";
}

// Every question goes on with Yes only; the last one is the one that names the target.
void TestThreeWayMergeController::aSaveAsksFirst()
{
    QFETCH(bool, resolve);
    QFETCH(QStringList, edit);
    QFETCH(bool, saveAs);
    QFETCH(QString, target);
    QFETCH(QStringList, titles);
    QFETCH(QString, lastText);
    MergeFixture merge;
    QVERIFY(merge.run());
    if (resolve) {
        for (const ConflictTake& take : merge.controller.takeAll(ConflictSide::TakeRight))
            merge.shown.apply(take);
        merge.controller.refreshConflicts();
    }
    if (!edit.isEmpty())
        merge.shown.retype(edit.at(0).toInt(), edit.at(1));
    const QString path = merge.dir.filePath(target);
    const QList<MergeQuestion> questions = merge.controller.questionsBeforeSave(path, saveAs);
    QStringList asked;
    for (const MergeQuestion& question : questions) {
        asked << question.title;
        QVERIFY(question.answers.contains(MergeAnswer::Yes));
        QVERIFY(question.preferred != MergeAnswer::Yes);
    }
    QCOMPARE(asked, titles);
    if (!questions.isEmpty())
        QCOMPARE(questions.constLast().text, lastText.contains(QLatin1String("%1")) ? lastText.arg(path) : lastText);
}

// The proposed target is an input of the merge: Save asks where until the user has chosen, and
// writes there without asking from then on.
void TestThreeWayMergeController::aSaveTargetIsConfirmedOnce()
{
    ThreeWayMergeController before;
    QVERIFY(before.saveTarget().isEmpty());
    QVERIFY(before.proposedSavePath().endsWith(QLatin1String("/merged.txt")));
    MergeFixture merge;
    QVERIFY(merge.run());
    QVERIFY(merge.controller.saveTarget().isEmpty());
    QCOMPARE(merge.controller.proposedSavePath(), merge.right);
    merge.shown.retype(0, QStringLiteral("A"));
    QVERIFY(merge.controller.hasUnsavedChanges());
    const QString chosen = merge.dir.filePath(QStringLiteral("chosen.txt"));
    const QString text = merge.shown.lines.join(QLatin1Char('\n'));
    const MergedSaveBytes save = merge.controller.savedBytes(merge.shown.lines, chosen);
    QVERIFY(save.questions.isEmpty());
    QString error;
    QVERIFY(merge.controller.write(chosen, save.bytes, &error));
    QVERIFY(!merge.controller.hasUnsavedChanges());
    merge.controller.confirmSaveTarget(chosen);
    QCOMPARE(merge.controller.saveTarget(), chosen);
    QCOMPARE(readTestFile(chosen), text.toUtf8());
    QVERIFY(text.startsWith(QLatin1String("A\n<<<<<<< LEFT\n")));
    // A new merge proposes its own input again.
    QVERIFY(merge.run());
    QVERIFY(merge.controller.saveTarget().isEmpty());
}

// The merged text is written in the inputs' encoding: a character it cannot hold would be
// replaced, so the save asks first.
void TestThreeWayMergeController::aSaveAsksBeforeItLosesCharacters()
{
    MergeFixture merge("caf\xE9\nb\nc\nd\n", "caf\xE9\nB\nc\nd\n", "caf\xE9\nb\nc\nD\n");
    QVERIFY(merge.run());
    QCOMPARE(merge.shown.lines, (QStringList{QString::fromUtf8("café"), "B", "c", "D", ""}));
    const QString target = merge.dir.filePath(QStringLiteral("merged.txt"));
    const MergedSaveBytes kept = merge.controller.savedBytes(merge.shown.lines, target);
    QVERIFY(kept.questions.isEmpty());
    QCOMPARE(kept.bytes, QByteArray("caf\xE9\nB\nc\nD\n"));
    const MergedSaveBytes lossy = merge.controller.savedBytes(QString::fromUtf8("café 中\nB\nc\nD\n").split(QLatin1Char('\n')), target);
    QCOMPARE(lossy.questions.size(), 1);
    QCOMPARE(lossy.questions.at(0).title, QStringLiteral("Save merge"));
    QVERIFY2(lossy.questions.at(0).text.endsWith(QLatin1String("Save anyway?")), qPrintable(lossy.questions.at(0).text));
    QCOMPARE(lossy.questions.at(0).preferred, MergeAnswer::No);
    // The question names the lines that would change and what they become; a lone surrogate is
    // shown by its code, not as a character no font has.
    const QString loneSurrogate(QChar(char16_t(0xD800)));
    const MergedSaveBytes named = merge.controller.savedBytes(
        QStringList{QString::fromUtf8("café 中"), "B", "c" + loneSurrogate, "D", ""}, target);
    QCOMPARE(named.questions.size(), 1);
    const QString text = named.questions.at(0).text;
    QVERIFY2(text.contains(QString::fromUtf8("line 1 becomes: café ?")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("line 3 becomes: c?")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("U+D800")) && !text.contains(loneSurrogate), qPrintable(text));
}

void TestThreeWayMergeController::aFailedWriteKeepsTheTextUnsaved()
{
    MergeFixture merge;
    QVERIFY(merge.run());
    QVERIFY(merge.controller.questionsBeforeReplace().isEmpty());
    merge.shown.retype(0, QStringLiteral("A"));
    QCOMPARE(merge.controller.questionsBeforeReplace().size(), 1);
    QCOMPARE(merge.controller.questionsBeforeReplace().at(0).title, QStringLiteral("Unsaved changes"));
    const QString target = merge.dir.filePath(QStringLiteral("no such folder/merged.txt"));
    QString error;
    QVERIFY(!merge.controller.write(target, "A\n", &error));
    QCOMPARE(error, QStringLiteral("No such file or directory"));
    QVERIFY(merge.controller.hasUnsavedChanges());
    QVERIFY(!QFile::exists(target));
}

// Each line is written with the break it came with from its input, through takes and edits
// elsewhere; a line the user typed, and a conflict marker, take the break most lines end with.
void TestThreeWayMergeController::takenAndTypedLinesKeepTheirBreaks()
{
    MergeFixture merge("a\r\nm\nz\r\n", "a\r\nL\nz\r\n", "a\r\nR\r\nz\r\n");
    QVERIFY(merge.run());
    const QString target = merge.dir.filePath(QStringLiteral("merged.txt"));
    QCOMPARE(merge.controller.savedBytes(merge.shown.lines, target).bytes,
             QByteArray("a\r\n<<<<<<< LEFT\r\nL\n||||||| BASE\r\nm\n=======\r\nR\r\n>>>>>>> RIGHT\r\nz\r\n"));
    for (const ConflictTake& take : merge.controller.takeAll(ConflictSide::TakeLeft))
        merge.shown.apply(take);
    merge.shown.apply({0, 0, {"a", "new"}, {}, {}});
    merge.shown.retype(3, QStringLiteral("Z"));
    QCOMPARE(merge.shown.lines, (QStringList{"a", "new", "L", "Z", ""}));
    QCOMPARE(merge.controller.savedBytes(merge.shown.lines, target).bytes, QByteArray("a\r\nnew\r\nL\nZ\r\n"));
}

// The three inputs are versions of one file: a branch too short to tell its encoding alone is read
// in the one the others are in, and the clean merge saves what git merge-file writes. Where they
// truly differ, the save says which encoding it writes and why.
void TestThreeWayMergeController::inputsAreReadInOneEncoding_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("question"); // the start of the one question asked; empty for none
    QTest::addColumn<int>("take");         // -1: none, else every conflict from that ConflictSide

    // The left branch alone reads as Windows-1251; the right one adds what that cannot hold.
    const QByteArray japanese = QByteArray::fromHex("62203d2093fa967b8cea82cc8365834c8358836782c582b781420a");
    const QByteArray added = QByteArray::fromHex("63203d2095b68e9a89bb82af82aa82a082e882dc82b982f181420a");
    QTest::newRow("a short Shift-JIS branch")
        << QByteArray("a = 1\n" + japanese + "x\ny\nc = 3\n") << QByteArray("a = \x90\xDD\x92\xE8\nx\ny\nc = 3\n")
        << QByteArray("a = 1\n" + japanese + "x\ny\n" + added)
        << QByteArray("a = \x90\xDD\x92\xE8\nx\ny\n" + added) << QString() << -1;
    QTest::newRow("a branch that went to UTF-8")
        << QByteArray("caf\xE9 cr\xE8me\nb\nc\n") << QByteArray("caf\xC3\xA9 cr\xC3\xA8me\nb\nc\n")
        << QByteArray("caf\xE9 cr\xE8me\nb\nC\n") << QByteArray()
        << QStringLiteral("The inputs of this merge are in different encodings (base: Windows-1252, left: UTF-8, "
                          "right: Windows-1252). merged.txt is saved as UTF-8, the encoding of the left branch")
        << -1;

    // An empty file has no encoding and no mark: the merged text keeps those of the inputs it
    // comes from, and nobody is asked about the empty one.
    const int right = int(ConflictSide::TakeRight);
    const auto utf16le = [](const char* text) {
        const QString s = QString::fromLatin1(text);
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    };
    QTest::newRow("an empty left beside UTF-16 LE with its mark")
        << utf16le("a\nb\n") << QByteArray() << utf16le("a\nB\n") << utf16le("a\nB\n") << QString() << right;
    QTest::newRow("an empty left beside UTF-8 with its mark")
        << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\nb\n") << QByteArray()
        << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\nB\n") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\nB\n")
        << QString() << right;
    // Versions of one text, each in an encoding of its own.
    const auto encoded = [](const QStringList& lines, const char* codec) {
        return referenceOutput(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", codec},
                               (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    };
    // The question names an encoding as the chooser does.
    const QStringList korean{"표준 일치 검사를 시작합니다", "파일을 열 수 없습니다", "설정을 저장했습니다",
                             "사용자 이름을 입력하세요", "연결이 끊어졌습니다", "다시 시도하십시오"};
    QStringList uhcLeft = korean;
    uhcLeft[1] += QStringLiteral(" 똠방각하");
    QStringList eucRight = korean;
    eucRight[4] += QStringLiteral(" 다시");
    QStringList uhcMerged = uhcLeft;
    uhcMerged[4] = eucRight[4];
    QTest::newRow("Korean: left in CP949, base and right in EUC-KR")
        << encoded(korean, "EUC-KR") << encoded(uhcLeft, "CP949") << encoded(eucRight, "EUC-KR")
        << encoded(uhcMerged, "CP949")
        << QStringLiteral("The inputs of this merge are in different encodings (base: EUC-KR, left: CP949 (UHC), "
                          "right: EUC-KR). merged.txt is saved as CP949 (UHC), the encoding of the left branch")
        << -1;
    QTest::newRow("an empty base and left beside UTF-16 LE with its mark")
        << QByteArray() << QByteArray() << utf16le("x\ny\n") << utf16le("x\ny\n") << QString() << -1;
}

void TestThreeWayMergeController::inputsAreReadInOneEncoding()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QByteArray, saved);
    QFETCH(QString, question);
    QFETCH(int, take);
    MergeFixture merge(base, left, right);
    QVERIFY(merge.run());
    merge.takeEvery(take);
    const MergedSaveBytes save =
        merge.controller.savedBytes(merge.shown.lines, merge.dir.filePath(QStringLiteral("merged.txt")));
    QCOMPARE(save.questions.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QVERIFY2(save.questions.at(0).text.startsWith(question), qPrintable(save.questions.at(0).text));
    if (!saved.isEmpty())
        QCOMPARE(save.bytes.toHex(), saved.toHex());
}

// A merge saved is what git merge-file writes for the same three versions: a clean merge where
// the inputs are in different encodings (git merging them all as UTF-8, which the branch that
// went to UTF-8 saves the merged text in), and a take of every conflict from one side (git's
// --ours and --theirs) with the taken side's breaks, also where it has no final break.
void TestThreeWayMergeController::savesWhatGitMergeFileWrites_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("legacy"); // base and right are written in it, left in UTF-8; empty: all as given
    QTest::addColumn<int>("take");       // -1: none, else every conflict from that ConflictSide

    const QStringList french{
        "Le problème du jour",
        "Il était une fois un garçon très curieux.",
        "Il habitait à côté de la forêt, près de l’étang.",
        "Chaque matin, il préparait son café et ses crêpes.",
        "Son frère aîné lisait des œuvres complètes.",
        "« Voilà », disait-il, « c’est déjà l’été ».",
        "Le soir, ils mangeaient au jardin.",
        "le problème « très » grave à côté",
        "Fin."};
    const QStringList korean{"표준 일치 검사를 시작합니다", "파일을 열 수 없습니다", "설정을 저장했습니다",
                             "사용자 이름을 입력하세요", "연결이 끊어졌습니다", "다시 시도하십시오"};
    const QStringList czech{"Nastavení uživatelských účtů", "Příliš žluťoučký kůň úpěl ďábelské ódy.",
                            "Soubor nelze otevřít.", "Připojení bylo přerušeno.", "Zkuste to prosím znovu.",
                            "Ondřej Pavlíček napsal dopis."};
    // The left branch changes the second line, the right one the last but one.
    const auto branches = [](const char* name, QStringList lines, const char* legacy) {
        QStringList left = lines;
        left[1] += QStringLiteral(" (L)");
        QStringList right = lines;
        right[right.size() - 2] += QStringLiteral(" (R)");
        const auto text = [](const QStringList& l) { return l.join(QLatin1Char('\n')) + QLatin1Char('\n'); };
        QTest::newRow(name) << text(lines) << text(left) << text(right) << QString::fromLatin1(legacy) << -1;
    };
    branches("Windows-1252 French beside a UTF-8 branch", french, "WINDOWS-1252");
    branches("EUC-KR Korean beside a UTF-8 branch", korean, "EUC-KR");
    branches("ISO-8859-2 Czech beside a UTF-8 branch", czech, "ISO-8859-2");

    const int left = int(ConflictSide::TakeLeft);
    const int right = int(ConflictSide::TakeRight);
    const QString crlfBase = QStringLiteral("a\r\nb\r\nc\r\nd\n");
    const QString noFinalBreak = QStringLiteral("a\r\nb\r\nc");
    const QString crlfRight = QStringLiteral("a\r\nb\r\nc\r\nD\n");
    QTest::newRow("take left: no final break") << crlfBase << noFinalBreak << crlfRight << QString() << left;
    QTest::newRow("take right: CR LF beside no final break") << crlfBase << noFinalBreak << crlfRight << QString()
                                                              << right;
    QTest::newRow("take left: LF, the last line changed") << QString("a\nb\nc\n") << QString("a\nb\nL")
                                                          << QString("a\nb\nR\n") << QString() << left;
    QTest::newRow("take right: LF, the last line changed") << QString("a\nb\nc\n") << QString("a\nb\nL")
                                                           << QString("a\nb\nR\n") << QString() << right;
    QTest::newRow("take left: CR LF at the end") << QString("x\r\ny\r\n") << QString("x\r\nL\r\n")
                                                 << QString("x\r\nR") << QString() << left;
    QTest::newRow("take right: CR LF text, no final break") << QString("x\r\ny\r\n") << QString("x\r\nL\r\n")
                                                            << QString("x\r\nR") << QString() << right;
    QTest::newRow("take right: two conflicts, a lone LF in a CR LF file")
        << QString("1\r\n2\r\n3\r\n4\r\n5\r\n") << QString("1\r\nA\r\n3\r\n4\r\nE\r\n")
        << QString("1\r\nB\n3\r\n4\r\nF") << QString() << right;

    // Each line keeps its own break: a branch that re-types some lines with another break changes
    // those lines only, and a take writes the taken side's breaks and file end as they are.
    const int none = -1;
    QTest::newRow("clean: right re-types four CR LF lines with LF, left edits the last")
        << QString("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\n")
        << QString("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nSEVEN-L\r\n")
        << QString("one\r\nTWO\nTHREE\nFOUR\nFIVE\nsix\r\nseven\r\n") << QString() << none;
    const QString lfBase = QStringLiteral("a\nb\nc\nd\ne\n");
    const QString lfLeft = QStringLiteral("a\nB-L\nc\nd\nE-L\n");
    const QString crlfRightEdits = QStringLiteral("a\r\nB-R\r\nc\r\nd\r\nE-R\r\n");
    QTest::newRow("take right: right went to CR LF and edits") << lfBase << lfLeft << crlfRightEdits << QString()
                                                               << right;
    QTest::newRow("take left: right went to CR LF and edits") << lfBase << lfLeft << crlfRightEdits << QString()
                                                              << left;
    QTest::newRow("take right: left went to LF and edits") << QString("a\r\nb\r\nc\r\n") << QString("a\nL\nc\n")
                                                           << QString("a\r\nR\r\nc\r\n") << QString() << right;
    QTest::newRow("take left: left ends in a lone CR") << QString("a\nb\nc\n") << QString("a\nb\nL\r")
                                                       << QString("a\nb\nR\n") << QString() << left;
    QTest::newRow("take right: left ends in a lone CR") << QString("a\nb\nc\n") << QString("a\nb\nL\r")
                                                        << QString("a\nb\nR\n") << QString() << right;
    QTest::newRow("take left: mixed breaks, left without a final break")
        << QString("a\nb\r\nc\r\n") << QString("a\nB\r\nc") << QString("a\nb\r\nC\r\n") << QString() << left;
    QTest::newRow("take right: mixed breaks, left without a final break")
        << QString("a\nb\r\nc\r\n") << QString("a\nB\r\nc") << QString("a\nb\r\nC\r\n") << QString() << right;
    QTest::newRow("take left: CR breaks") << QString("a\rb\rc\r") << QString("a\rL\rc\r") << QString("a\rR\rc\r")
                                          << QString() << left;
    QTest::newRow("take right: an empty left, CR LF right") << QString("a\r\nb\r\n") << QString()
                                                            << QString("a\r\nB\r\n") << QString() << right;
    QTest::newRow("take left: an empty base, CR LF left") << QString() << QString("x\r\ny\r\n") << QString("x\ny\n")
                                                          << QString() << left;
    // Right changes only the break of line 4: that break stands, and no other line takes it.
    QTest::newRow("take left: right changed one line's break only, apart from the conflict")
        << QString("1\n2\n3\n4\n5\n6\n7\n") << QString("1\n2L\n3\n4\n5\n6L\n7\n")
        << QString("1\n2\n3\n4\r\n5\n6R\n7\n") << QString() << left;
}

void TestThreeWayMergeController::savesWhatGitMergeFileWrites()
{
    QFETCH(QString, base);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, legacy);
    QFETCH(int, take);
    const auto written = [&](const QString& text) {
        return legacy.isEmpty() ? text.toUtf8()
                                : referenceOutput(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", legacy}, text.toUtf8());
    };
    MergeFixture merge(written(base), left.toUtf8(), written(right));
    QVERIFY(merge.run());
    merge.takeEvery(take);
    const MergedSaveBytes save =
        merge.controller.savedBytes(merge.shown.lines, merge.dir.filePath(QStringLiteral("merged.txt")));

    // git merges the versions as UTF-8, as the branch that went to UTF-8 has them.
    QTemporaryDir gitDir;
    const QString gitBase = writeTestFile(gitDir, QStringLiteral("base"), base.toUtf8());
    const QString gitLeft = writeTestFile(gitDir, QStringLiteral("left"), left.toUtf8());
    const QString gitRight = writeTestFile(gitDir, QStringLiteral("right"), right.toUtf8());
    QStringList arguments{"merge-file", "-p"};
    if (take == int(ConflictSide::TakeLeft))
        arguments << "--ours";
    else if (take == int(ConflictSide::TakeRight))
        arguments << "--theirs";
    const QByteArray gitMerged = referenceOutput(QStringLiteral("git"), arguments << gitLeft << gitBase << gitRight);
    QVERIFY2(!gitMerged.isEmpty(), "git merge-file did not run");
    QCOMPARE(save.bytes, gitMerged);
    // Nothing is lost on the way: the save asks only why it writes UTF-8 for inputs in another.
    QCOMPARE(save.questions.size(), legacy.isEmpty() ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestThreeWayMergeController)
#include "tst_threewaymergecontroller.moc"
