#include "../textview/DiffViewFixtures.h"
#include "ModalAnswers.h"
#include "TextCompareProbe.h"
#include "ThreeWayMergeProbe.h"
#include "core/ComparePaths.h"
#include "core/CountText.h"
#include "diff/MergeInput.h"
#include "text/MergedTextEdit.h"
#include "text/TextEditWidget.h"
#include "text/TextLineNumberEdit.h"
#include "text/engine/TextCompareController.h"
#include "textview/DiffTextEdit.h"
#include "textview/FillerBlocks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// `count` lines that go after the pane's last one.
QString pastedLines(int count)
{
    QString text;
    text.reserve(qsizetype(count) * 48);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("\n    pasted(line, %1); // an ordinary line").arg(i);
    return text;
}

// About `chars` characters of lines of random lengths, now and then one longer than a slice; it
// ends after a break or inside a line.
QString randomLines(QRandomGenerator& random, qsizetype chars)
{
    QString text;
    while (text.size() < chars) {
        const int length = random.bounded(40) == 0 ? int(PasteSlices::kSliceChars) + 10 : random.bounded(60);
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + random.bounded(26));
        text += QLatin1Char('\n');
    }
    if (random.bounded(2) == 0)
        text.chop(1);
    return text;
}

// One step of a user's work on a text, pressed into `target`; what it was is added to `done`.
// Undo and redo are `history(redo)`; line breaks are typed only `withReturn`.
void pressRandomStep(QRandomGenerator& random, QPlainTextEdit* target, const QString& pasted, QString& done,
                     const std::function<void(bool)>& history, bool withReturn)
{
    switch (random.bounded(9)) {
    case 0:
        QTest::keyClicks(target, QStringLiteral("typed"));
        done += QStringLiteral(" type");
        break;
    case 1:
        if (withReturn)
            QTest::keyClick(target, Qt::Key_Return);
        done += withReturn ? QStringLiteral(" return") : QString();
        break;
    case 2:
    case 3:
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(target, QKeySequence::Paste);
        done += QStringLiteral(" paste(%1)").arg(pasted.size());
        break;
    case 4:
    case 5:
        history(false);
        done += QStringLiteral(" undo");
        break;
    case 6:
        history(true);
        done += QStringLiteral(" redo");
        break;
    default: {
        // Within the line only, by the line's text rather than by keys that follow the layout:
        // the text compare's pane has filler rows between lines, and the editor wraps.
        QTextCursor cursor = target->textCursor();
        const bool select = random.bounded(2) == 0;
        cursor.movePosition(select ? QTextCursor::StartOfBlock : QTextCursor::EndOfBlock,
                            select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        target->setTextCursor(cursor);
        done += select ? QStringLiteral(" select to line start") : QStringLiteral(" line end");
        break;
    }
    }
}

// Undoes or redoes one step of `plain` as the user sees it: with `passEmpty`, together with the
// steps next to it that change no text.
void plainUndoOrRedo(QPlainTextEdit& plain, bool redo, bool passEmpty)
{
    QTextDocument* document = plain.document();
    const auto available = [&] { return redo ? document->isRedoAvailable() : document->isUndoAvailable(); };
    const QString before = plain.toPlainText();
    do {
        redo ? plain.redo() : plain.undo();
    } while (passEmpty && plain.toPlainText() == before && available());
    if (!passEmpty || !redo)
        return;
    const QString after = plain.toPlainText();
    while (document->isRedoAvailable()) {
        plain.redo();
        if (plain.toPlainText() != after) {
            plain.undo();
            break;
        }
    }
}

// Reaches the pane's own paste entry points, as Qt's key handling and drops do.
template <class Pane>
class PasteProbe : public Pane
{
public:
    using Pane::canInsertFromMimeData;
    using Pane::insertFromMimeData;
};

// One editable pane of each tool that edits text, holding "one\ntwo" with the cursor at the end.
class EditablePane
{
public:
    explicit EditablePane(const QString& kind)
    {
        if (kind == QLatin1String("text compare")) {
            auto* pane = new PasteProbe<DiffTextEdit>;
            pane->setLines(rowsFromKinds(QStringLiteral("EE")), Side::Left);
            pane->showAllRows();
            bind(pane);
        } else if (kind == QLatin1String("merge result")) {
            auto* pane = new PasteProbe<MergedTextEdit>;
            pane->setLines({QStringLiteral("same 0"), QStringLiteral("same 1")});
            pane->finishFill();
            bind(pane);
        } else {
            auto* pane = new PasteProbe<TextLineNumberEdit>;
            pane->setPlainText(QStringLiteral("same 0\nsame 1"));
            bind(pane);
        }
        edit->setReadOnly(false);
        edit->moveCursor(QTextCursor::End);
        edit->show();
    }

    PlainTextPane* widget() const { return edit.get(); }
    std::function<bool(const QMimeData*)> canInsert;
    std::function<void(const QMimeData*)> insert;

private:
    template <class Pane>
    void bind(PasteProbe<Pane>* pane)
    {
        edit.reset(pane);
        canInsert = [pane](const QMimeData* data) { return pane->canInsertFromMimeData(data); };
        insert = [pane](const QMimeData* data) { pane->insertFromMimeData(data); };
    }

    std::unique_ptr<PlainTextPane> edit;
};

// One tab of each tool that edits text, its editable pane holding "same 0\nsame 1" with the
// cursor at the end.
class PastingTab
{
public:
    explicit PastingTab(const QString& kind)
    {
        if (kind == QLatin1String("text compare")) {
            auto* widget = new TextCompareWidget;
            tab.reset(widget);
            TextCompareWidgetTest probe(*widget);
            probe.editButton()->setChecked(true);
            probe.deliver(rowsFromKinds(QStringLiteral("EE")));
            probe.pane(Side::Left)->showAllRows();
            edit = probe.pane(Side::Left);
            status = probe.statusLabel();
            fileRefusal = compareFileTooLargeText();
            limit = kMaxCompareFileBytes;
        } else if (kind == QLatin1String("merge result")) {
            auto* widget = new ThreeWayMergeWidget;
            tab.reset(widget);
            ComparePaths paths;
            paths.base = writeTestFile(files, QStringLiteral("base.txt"), "same 0\nsame 1");
            for (const Side side : kBothSides)
                paths.path[side] = writeTestFile(files, side == Side::Left ? QStringLiteral("left.txt")
                                                                            : QStringLiteral("right.txt"),
                                                 "same 0\nsame 1");
            widget->startWithPaths(paths);
            const ThreeWayMergeProbe probe(*widget);
            probe.waitForMerge();
            edit = static_cast<MergedTextEdit*>(probe.mergedEdit());
            fileRefusal = mergeFileTooLargeText();
            limit = kMergeFileLimitBytes;
        } else {
            tab = std::make_unique<TextEditWidget>();
            edit = tab->findChild<TextLineNumberEdit*>();
            edit->setPlainText(QStringLiteral("same 0\nsame 1"));
            status = tab->findChild<QLabel*>(QStringLiteral("statusLabel"));
            fileRefusal = compareFileTooLargeText();
            limit = kMaxCompareFileBytes;
        }
        edit->setReadOnly(false);
        edit->moveCursor(QTextCursor::End);
        tab->show();
    }

    PlainTextPane* pane() const { return edit; }
    bool unsaved() const { return dynamic_cast<const ToolTab&>(*tab).hasUnsavedChanges(); }
    // The text compare's undo and redo pass over the steps that change no text (filler rows put
    // in or taken out): for the plain editor that stands for the pane, so do these.
    bool passesEmptySteps() const { return qobject_cast<TextCompareWidget*>(tab.get()) != nullptr; }
    // In the text compare, text typed on a line just broken in two can land in the filler row the
    // re-compare put beside it; that is no matter of pasting, so its history is tested without.
    bool takesTypedBreaks() const { return !passesEmptySteps(); }
    // The pane's lines, filler rows left out, once a paste or its undo or redo and what follows
    // it (the text compare's re-compare) are done.
    QStringList settledLines() const
    {
        if (!QTest::qWaitFor([this] { return !edit->isPasting(); }, 120000))
            return {QStringLiteral("still pasting")};
        if (auto* compare = qobject_cast<TextCompareWidget*>(tab.get())) {
            if (!TextCompareWidgetTest(*compare).waitRediff())
                return {QStringLiteral("still comparing")};
        }
        return FillerBlocks::lineTexts(edit->document());
    }
    // The lines the tab says the pane holds, on its status line and in its gutter, once what
    // follows an edit (the text compare's re-compare) is done; -1 where it says none.
    QList<int> shownLineCounts(int expected) const
    {
        QList<int> counts;
        if (auto* compare = qobject_cast<TextCompareWidget*>(tab.get())) {
            TextCompareWidgetTest probe(*compare);
            if (!probe.waitRediff())
                return {};
            // The gutter numbers each block by its row's line.
            const QList<DiffLine>& rows = probe.pane(Side::Left)->rows();
            counts << (rows.isEmpty() ? -1 : rows.constLast().line[Side::Left]);
        }
        if (status)
            counts << (status->text().contains(lineCountText(expected)) ? expected : -1);
        return counts;
    }
    // Pastes `text` with the paste key, answering the message box the tab may open; what the tab
    // showed of a refusal, on its status line or in that box, is in `shown`.
    void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        const QString before = status ? status->text() : QString();
        ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
        QTest::keySequence(edit, QKeySequence::Paste);
        shown = answers.texts.value(0);
        if (status && status->text() != before)
            shown = status->text();
    }

    QString fileRefusal;
    qint64 limit = 0;
    QString shown;

private:
    QTemporaryDir files;
    std::unique_ptr<QWidget> tab;
    PlainTextPane* edit = nullptr;
    QLabel* status = nullptr;
};

// Both panes of the text compare show its rows block for block, each block with the filler mark its
// row calls for: what an update that went in at once leaves.
void verifyPanesShowTheRows(TextCompareWidgetTest& probe)
{
    const QList<DiffLine> rows = probe.rows().toList();
    for (const Side side : kBothSides) {
        const PaneSnapshot expected = paneShowing(rows, side);
        QStringList texts;
        QList<bool> marks;
        for (QTextBlock block = probe.pane(side)->document()->begin(); block.isValid(); block = block.next()) {
            texts << block.text();
            marks << block.blockFormat().boolProperty(FillerBlocks::kProperty);
        }
        QCOMPARE(texts, expected.texts);
        QCOMPARE(marks, expected.fillerMarks);
    }
}

} // namespace

class TestTextPanePaste : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the clipboard holds, or fails to hold (no owner on X11 gives no mime data at all),
    // a paste takes text and nothing else, and one with nothing to take changes nothing.
    void pasteTakesOnlyTextThatIsThere_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("takes");
        QTest::addColumn<QString>("after");
        const QString unchanged = QStringLiteral("same 0\nsame 1");
        for (const char* pane : {"text compare", "merge result", "text editor"}) {
            const QString name = QString::fromLatin1(pane);
            QTest::addRow("%s, no mime data", pane) << name << QStringLiteral("none") << false << unchanged;
            QTest::addRow("%s, empty mime data", pane) << name << QStringLiteral("empty") << false << unchanged;
            QTest::addRow("%s, an image only", pane) << name << QStringLiteral("image") << false << unchanged;
            QTest::addRow("%s, empty text", pane) << name << QStringLiteral("empty text") << false << unchanged;
            QTest::addRow("%s, two lines", pane) << name << QStringLiteral("text") << true
                                                 << QStringLiteral("same 0\nsame 1x\ny");
        }
    }
    void pasteTakesOnlyTextThatIsThere()
    {
        QFETCH(QString, pane);
        QFETCH(QString, source);
        QFETCH(bool, takes);
        QFETCH(QString, after);
        EditablePane edit(pane);
        std::unique_ptr<QMimeData> data;
        if (source != QLatin1String("none")) {
            data = std::make_unique<QMimeData>();
            if (source == QLatin1String("image"))
                data->setImageData(QImage(2, 2, QImage::Format_RGB32));
            else if (source == QLatin1String("empty text"))
                data->setText(QString());
            else if (source == QLatin1String("text"))
                data->setText(QStringLiteral("x\ny"));
        }
        QCOMPARE(edit.canInsert(data.get()), takes);
        edit.insert(data.get());
        QCOMPARE(edit.widget()->toPlainText(), after);
        QCOMPARE(edit.widget()->document()->isUndoAvailable(), after != QStringLiteral("same 0\nsame 1"));
    }

    // A pane's text is measured as a file in UTF-8: a paste that takes it past the limit is
    // refused whole, with the tab's words for such a file, and leaves nothing to undo.
    void pasteOverTheLimitIsRefused_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("takes");
        // The pane holds "same 0\nsame 1", 13 bytes.
        for (const char* pane : {"text compare", "merge result", "text editor"}) {
            const QString name = QString::fromLatin1(pane);
            QTest::addRow("%s, fills the limit", pane) << name << qint64(16) << QStringLiteral("x\ny") << false << true;
            QTest::addRow("%s, one byte over", pane) << name << qint64(15) << QStringLiteral("x\ny") << false << false;
            QTest::addRow("%s, two characters of two bytes over", pane)
                << name << qint64(16) << QStringLiteral("\u00e9\u00e9") << false << false;
            QTest::addRow("%s, two characters of two bytes fit", pane)
                << name << qint64(17) << QStringLiteral("\u00e9\u00e9") << false << true;
            QTest::addRow("%s, a character of three bytes over", pane)
                << name << qint64(15) << QStringLiteral("\u4e2d") << false << false;
            QTest::addRow("%s, a selection gives way", pane) << name << qint64(3) << QStringLiteral("x\ny") << true << true;
        }
    }
    void pasteOverTheLimitIsRefused()
    {
        QFETCH(QString, pane);
        QFETCH(qint64, limit);
        QFETCH(QString, pasted);
        QFETCH(bool, selectAll);
        QFETCH(bool, takes);
        EditablePane edit(pane);
        edit.widget()->setSizeLimit(TextSizeLimit(limit, QStringLiteral("too large")));
        if (selectAll)
            edit.widget()->selectAll();
        QSignalSpy refused(edit.widget(), &PlainTextPane::pasteRefused);
        const QString before = edit.widget()->toPlainText();
        QMimeData data;
        data.setText(pasted);
        edit.insert(&data);
        if (takes) {
            QCOMPARE(edit.widget()->toPlainText(), selectAll ? pasted : before + pasted);
            QCOMPARE(refused.count(), 0);
        } else {
            QCOMPARE(edit.widget()->toPlainText(), before);
            QVERIFY(!edit.widget()->document()->isUndoAvailable());
            QCOMPARE(refused.count(), 1);
            QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("too large"));
        }
    }

    // In each tab a paste that would make the text larger than a file the tab opens is refused
    // with what the tab says of such a file, where it says it.
    void tabRefusesAPasteAsItRefusesAFile_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::newRow("text compare") << QStringLiteral("text compare");
        QTest::newRow("merge result") << QStringLiteral("merge result");
        QTest::newRow("text editor") << QStringLiteral("text editor");
    }
    void tabRefusesAPasteAsItRefusesAFile()
    {
        QFETCH(QString, pane);
        PastingTab tab(pane);
        const QString before = tab.pane()->toPlainText();
        // One byte more than the text there leaves room for.
        tab.paste(QString(tab.limit - textFileBytes(before) + 1, QLatin1Char('x')));
        QCOMPARE(tab.shown, tab.fileRefusal);
        QCOMPARE(tab.pane()->toPlainText(), before);
        QVERIFY(!tab.pane()->document()->isUndoAvailable());
    }

    // A paste within the limit arrives whole, however large, as one undo step, and the tab's
    // line numbers and counts follow the lines it brought.
    void pasteArrivesWholeAsOneUndoStep_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<int>("lines");
        for (const char* pane : {"text compare", "merge result", "text editor"}) {
            const QString name = QString::fromLatin1(pane);
            QTest::addRow("%s, three lines", pane) << name << 3;
            QTest::addRow("%s, a few megabytes", pane) << name << 60000;
        }
    }
    void pasteArrivesWholeAsOneUndoStep()
    {
        QFETCH(QString, pane);
        QFETCH(int, lines);
        PastingTab tab(pane);
        const QString before = tab.pane()->toPlainText();
        const QString pasted = pastedLines(lines);
        tab.paste(pasted);
        QTRY_VERIFY_WITH_TIMEOUT(!tab.pane()->isPasting(), 120000);
        QCOMPARE(tab.pane()->toPlainText(), before + pasted);
        QCOMPARE(tab.pane()->textCursor().position(), tab.pane()->document()->characterCount() - 1);
        const int total = 2 + lines;
        for (const int shown : tab.shownLineCounts(total))
            QCOMPARE(shown, total);
        QTest::keySequence(tab.pane(), QKeySequence::Undo);
        QCOMPARE(tab.settledLines().join(QLatin1Char('\n')), before);
        for (const int shown : tab.shownLineCounts(2))
            QCOMPARE(shown, 2);
        QTest::keySequence(tab.pane(), QKeySequence::Redo);
        QCOMPARE(tab.settledLines().join(QLatin1Char('\n')), before + pasted);
        for (const int shown : tab.shownLineCounts(total))
            QCOMPARE(shown, total);
    }

    // Pastes large and small, their undo and redo, typing and selections, in random order, leave
    // the text as a plain editor that takes the same keys and pastes, undoes and redoes in one go
    // leaves its own; undoing everything gives back the text first shown, unmodified.
    void historyMatchesAPlainEditor_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<int>("seed");
        for (const QString& pane : {QStringLiteral("text compare"), QStringLiteral("merge result"),
                                    QStringLiteral("text editor")}) {
            for (const int seed : {1, 2, 3})
                QTest::newRow(qPrintable(QStringLiteral("%1, sequence %2").arg(pane).arg(seed))) << pane << seed;
        }
    }
    void historyMatchesAPlainEditor()
    {
        QFETCH(QString, pane);
        QFETCH(int, seed);
        PastingTab tab(pane);
        const QStringList first = tab.settledLines();
        QPlainTextEdit plain;
        plain.setLineWrapMode(QPlainTextEdit::NoWrap);
        plain.setPlainText(first.join(QLatin1Char('\n')));
        // Every edit is made before the last line, whose break the text compare may take for the
        // end of the file.
        plain.moveCursor(QTextCursor::Start);
        tab.pane()->moveCursor(QTextCursor::Start);
        QRandomGenerator random{quint32(seed)};
        QString done;
        for (int step = 0; step < 30; ++step) {
            const QString pasted = randomLines(random, random.bounded(2) == 0 ? 8 : 4 * PasteSlices::kSliceChars);
            const quint32 pick = random.generate();
            QRandomGenerator same(pick);
            pressRandomStep(
                same, tab.pane(), pasted, done,
                [&tab](bool redo) { QTest::keySequence(tab.pane(), redo ? QKeySequence::Redo : QKeySequence::Undo); },
                tab.takesTypedBreaks());
            same.seed(pick);
            QString unused;
            pressRandomStep(
                same, &plain, pasted, unused,
                [&](bool redo) { plainUndoOrRedo(plain, redo, tab.passesEmptySteps()); }, tab.takesTypedBreaks());
            const QStringList lines = tab.settledLines();
            const QStringList expected = plain.toPlainText().split(QLatin1Char('\n'));
            if (lines != expected) {
                qsizetype row = 0;
                while (row < qMin(lines.size(), expected.size()) && lines.at(row) == expected.at(row))
                    ++row;
                QFAIL(qPrintable(QStringLiteral("after%1: %2 lines for %3, line %4 is \"%5\" for \"%6\"")
                                     .arg(done)
                                     .arg(lines.size())
                                     .arg(expected.size())
                                     .arg(row)
                                     .arg(lines.value(row).left(40), expected.value(row).left(40))));
            }
        }
        while (tab.pane()->document()->isUndoAvailable()) {
            QTest::keySequence(tab.pane(), QKeySequence::Undo);
            tab.settledLines();
        }
        QCOMPARE(tab.settledLines(), first);
        QVERIFY(!tab.unsaved());
    }

    // A large paste, its undo and its redo go over several turns of the event loop, so that the
    // window answers meanwhile; typing then would land inside the paste, so the pane takes none
    // until it is all in or out. An undo or redo by the editor's own slot (a tool button's way)
    // goes the same way as one by key.
    void largePasteLetsTheLoopTurn_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("step");
        for (const QString& pane : {QStringLiteral("text compare"), QStringLiteral("merge result"),
                                    QStringLiteral("text editor")}) {
            for (const QString& step : {QStringLiteral("paste"), QStringLiteral("undo"), QStringLiteral("redo"),
                                        QStringLiteral("undo by slot"), QStringLiteral("redo by slot")})
                QTest::newRow(qPrintable(pane + QStringLiteral(", ") + step)) << pane << step;
        }
    }
    void largePasteLetsTheLoopTurn()
    {
        QFETCH(QString, pane);
        QFETCH(QString, step);
        PastingTab tab(pane);
        const QStringList before = tab.settledLines();
        const QString pasted = pastedLines(60000);
        const QStringList whole = (before.join(QLatin1Char('\n')) + pasted).split(QLatin1Char('\n'));
        const bool undo = step.startsWith(QLatin1String("undo"));
        const bool redo = step.startsWith(QLatin1String("redo"));
        if (undo || redo) {
            tab.paste(pasted);
            QCOMPARE(tab.settledLines(), whole);
        }
        if (redo) {
            QTest::keySequence(tab.pane(), QKeySequence::Undo);
            QCOMPARE(tab.settledLines(), before);
        }
        const QStringList after = undo ? before : whole;
        bool turned = false;
        bool turnedMidway = false;
        QTimer::singleShot(0, tab.pane(), [&] {
            turned = true;
            turnedMidway = FillerBlocks::lineTexts(tab.pane()->document()) != after;
            QTest::keyClicks(tab.pane(), QStringLiteral("typed"));
        });
        if (step == QLatin1String("paste"))
            tab.paste(pasted);
        else if (step.endsWith(QLatin1String("by slot")))
            undo ? tab.pane()->undo() : tab.pane()->redo();
        else
            QTest::keySequence(tab.pane(), undo ? QKeySequence::Undo : QKeySequence::Redo);
        QTRY_VERIFY_WITH_TIMEOUT(turned && !tab.pane()->isPasting(), 120000);
        QVERIFY(turnedMidway);
        QCOMPARE(tab.settledLines(), after);
    }

    // A large paste into the text compare's left pane gives the right pane a filler row for each
    // line pasted, which go in over several turns of the event loop. What the user does at a turn
    // meanwhile acts on the text as the user left it: typing into the pane taking the fillers is
    // refused, as during a paste; a save writes the text, filler rows left out; an undo takes the
    // paste out; a second paste and its re-compare take over from the rest of the first one's
    // fillers, as do the rows of a new result; a close ends it all. In the end both panes show the
    // rows block for block, "unsaved" says whether the text differs from the file, the gutter and
    // the status count its lines, and the lines on screen have their colours.
    void fillersOfALargePasteGoInOverSeveralTurns_data()
    {
        QTest::addColumn<QString>("midway");
        QTest::newRow("nothing") << QStringLiteral("nothing");
        QTest::newRow("typing into the other pane") << QStringLiteral("type");
        QTest::newRow("both sides saved") << QStringLiteral("save");
        QTest::newRow("the paste undone") << QStringLiteral("undo");
        QTest::newRow("a second paste") << QStringLiteral("paste");
        QTest::newRow("a new result") << QStringLiteral("new result");
        QTest::newRow("the tab closed") << QStringLiteral("close");
    }
    void fillersOfALargePasteGoInOverSeveralTurns()
    {
        QFETCH(QString, midway);
        QTemporaryDir files;
        const QByteArray rightBytes = "int same0;\nint right1;\nint same2;\n";
        const QString leftPath = writeTestFile(files, QStringLiteral("left.cpp"), "int same0;\nint left1;\nint same2;\n");
        const QString rightPath = writeTestFile(files, QStringLiteral("right.cpp"), rightBytes);
        auto tab = std::make_unique<TextCompareWidget>();
        TextCompareWidget& widget = *tab;
        TextCompareWidgetTest probe(widget);
        widget.resize(900, 600);
        widget.show();
        QVERIFY(probe.compare(leftPath, rightPath));
        probe.editButton()->setChecked(true);
        DiffTextEdit* left = probe.pane(Side::Left);
        DiffTextEdit* right = probe.pane(Side::Right);
        QVERIFY(!left->isReadOnly());
        left->setFocus();
        left->moveCursor(QTextCursor::End);
        const QStringList leftBefore = FillerBlocks::lineTexts(left->document());
        const QStringList rightBefore = FillerBlocks::lineTexts(right->document());
        const QString pasted = pastedLines(60000);
        QStringList leftAfter = (leftBefore.join(QLatin1Char('\n')) + pasted).split(QLatin1Char('\n'));
        QSignalSpy rebuilt(right, &DiffTextEdit::rowsRebuilt);

        bool reached = false;
        int rightBlocks = 0;
        int leftBlocks = 0;
        QByteArray savedLeft;
        QByteArray savedRight;
        QTimer turn;
        turn.setInterval(0);
        connect(&turn, &QTimer::timeout, this, [&] {
            if (reached || !right->isRebuilding())
                return;
            reached = true;
            rightBlocks = right->blockCount();
            leftBlocks = left->blockCount();
            if (midway == QLatin1String("type")) {
                QVERIFY(!right->isReadOnly());
                QTest::keyClicks(right, QStringLiteral("typed"));
            } else if (midway == QLatin1String("save")) {
                widget.onSave(Side::Left);
                widget.onSave(Side::Right);
                savedLeft = readTestFile(leftPath);
                savedRight = readTestFile(rightPath);
            } else if (midway == QLatin1String("undo")) {
                QTest::keySequence(left, QKeySequence::Undo);
                leftAfter = leftBefore;
            } else if (midway == QLatin1String("paste")) {
                QGuiApplication::clipboard()->setText(QStringLiteral("\n// second paste"));
                QTest::keySequence(left, QKeySequence::Paste);
                leftAfter << QStringLiteral("// second paste");
                probe.rediffNow();
            } else if (midway == QLatin1String("new result")) {
                probe.deliver(rowsFromKinds(QStringLiteral("EE")));
                leftAfter = {QStringLiteral("same 0"), QStringLiteral("same 1")};
            } else if (midway == QLatin1String("close")) {
                tab.reset();
            }
        });
        turn.start();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(left, QKeySequence::Paste);
        // Until the turn midway or, where none comes, until the right pane has all its rows.
        QTRY_VERIFY_WITH_TIMEOUT(reached
                                     || (!left->isPasting() && left->blockCount() > 60000
                                         && right->blockCount() == left->blockCount()),
                                 120000);
        turn.stop();
        QVERIFY(reached);
        if (midway == QLatin1String("close")) {
            // What was under way is gone with the tab, and the loop turns on.
            bool turned = false;
            QTimer::singleShot(0, this, [&turned] { turned = true; });
            QTRY_VERIFY(turned);
            return;
        }
        // The loop turned with part of the fillers in.
        QVERIFY2(rightBlocks > rightBefore.size() && rightBlocks < leftBlocks,
                 qPrintable(QStringLiteral("%1 blocks on the right, %2 on the left").arg(rightBlocks).arg(leftBlocks)));
        QTRY_VERIFY_WITH_TIMEOUT(!left->isPasting(), 120000);
        QVERIFY(probe.waitRediff());

        QCOMPARE(FillerBlocks::lineTexts(left->document()), leftAfter);
        QCOMPARE(FillerBlocks::lineTexts(right->document()),
                 midway == QLatin1String("new result") ? leftAfter : rightBefore);
        verifyPanesShowTheRows(probe);
        if (QTest::currentTestFailed())
            return;
        // The lines on screen carry their syntax colours.
        for (DiffTextEdit* pane : {left, right}) {
            for (const RowSpan& span : pane->rowSpans(pane->viewport()->height())) {
                if (!span.block.text().isEmpty())
                    QTRY_VERIFY(!span.block.layout()->formats().isEmpty());
            }
        }
        // The gutter numbers each block by its row's line.
        QCOMPARE(left->rows().constLast().line[Side::Left], leftAfter.size());
        QCOMPARE(right->rows().constLast().line[Side::Left], leftAfter.size());
        if (midway == QLatin1String("new result")) {
            // The fillers of the paste gave way to the rows of the new result.
            QCOMPARE(rebuilt.count(), 0);
            return;
        }
        QCOMPARE(probe.dirty(Side::Left), midway != QLatin1String("save") && midway != QLatin1String("undo"));
        QVERIFY(!probe.dirty(Side::Right));
        if (midway == QLatin1String("save")) {
            QCOMPARE(savedRight, rightBytes);
            // What a save writes once all is in.
            widget.onSave(Side::Left);
            QCOMPARE(savedLeft, readTestFile(leftPath));
        } else {
            QVERIFY2(probe.status().contains(lineCountText(leftAfter.size())), qPrintable(probe.status()));
        }
        // The first paste's fillers gave way to those of the second.
        if (midway != QLatin1String("undo"))
            QCOMPARE(rebuilt.count(), 1);
    }

    // A slice that would end between the CR and the LF of a break ends before it: the document
    // takes either half alone for a break of its own.
    void crLfAtASliceEndStaysOneBreak()
    {
        EditablePane edit(QStringLiteral("text editor"));
        const QString before = edit.widget()->toPlainText();
        const QString first(PasteSlices::kSliceChars - 1, QLatin1Char('x'));
        const QString second(100, QLatin1Char('y'));
        QMimeData data;
        data.setText(first + QStringLiteral("\r\n") + second);
        edit.insert(&data);
        QTRY_VERIFY_WITH_TIMEOUT(!edit.widget()->isPasting(), 60000);
        QCOMPARE(edit.widget()->toPlainText(), before + first + QLatin1Char('\n') + second);
    }

    // The paste key with a clipboard that holds nothing does nothing.
    void pasteKeyWithAnEmptyClipboardDoesNothing_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::newRow("text compare") << QStringLiteral("text compare");
        QTest::newRow("merge result") << QStringLiteral("merge result");
        QTest::newRow("text editor") << QStringLiteral("text editor");
    }
    void pasteKeyWithAnEmptyClipboardDoesNothing()
    {
        QFETCH(QString, pane);
        EditablePane edit(pane);
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(edit.widget(), QKeySequence::Paste);
        QCOMPARE(edit.widget()->toPlainText(), QStringLiteral("same 0\nsame 1"));
        QVERIFY(!edit.widget()->document()->isUndoAvailable());
    }
};

QTEST_MAIN(TestTextPanePaste)
#include "tst_textpanepaste.moc"
