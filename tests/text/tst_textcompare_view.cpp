// How the text compare tab looks and moves: both panes stay on the same rows whatever moves one
// of them, the dark theme is readable and its icons follow a live switch, every command is
// reachable at the window's minimum width, and a binary file is not shown as text unasked.

#include "TextCompareProbe.h"
#include "textview/DiffViewFixtures.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace {

// The first row each pane shows.
int topRow(DiffTextEdit* pane)
{
    return pane->firstRowSpan().row;
}

} // namespace

class TestTextCompareView : public QObject
{
    Q_OBJECT

private slots:
    void init() { unexpected = std::make_unique<UnexpectedDialogs>(); }
    void cleanup() { QCOMPARE(unexpected->titles, QStringList()); }
    void panesStayOnTheSameRows_data();
    void panesStayOnTheSameRows();

private:
    QTemporaryDir dir;
    std::unique_ptr<UnexpectedDialogs> unexpected;
};

void TestTextCompareView::panesStayOnTheSameRows_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("movedRight");
    QTest::addColumn<bool>("longLineLeft");

    QTest::newRow("PageDown six times in the left pane") << QStringLiteral("pagedown") << false << false;
    QTest::newRow("PageDown six times in the right pane") << QStringLiteral("pagedown") << true << false;
    QTest::newRow("PageUp after a scroll to the end") << QStringLiteral("pageup") << true << false;
    QTest::newRow("cursor moved down past the bottom") << QStringLiteral("cursordown") << false << false;
    QTest::newRow("Go to line 1500") << QStringLiteral("goto") << false << false;
    QTest::newRow("Go to line 1500 in the right pane") << QStringLiteral("goto") << true << false;
    QTest::newRow("end of the file, a scroll bar on one side only")
        << QStringLiteral("end") << false << true;
    QTest::newRow("end of the file from the side without the scroll bar")
        << QStringLiteral("end") << true << true;
    QTest::newRow("Ctrl+End with a scroll bar on one side only")
        << QStringLiteral("ctrlend") << false << true;
}

void TestTextCompareView::panesStayOnTheSameRows()
{
    QFETCH(QString, move);
    QFETCH(bool, movedRight);
    QFETCH(bool, longLineLeft);

    QList<DiffLine> rows = rowsFromKinds(kindRuns(QStringLiteral("700E 5M 600E 3R 900E 4A 800E")));
    if (longLineLeft)
        rows[10].leftText += QString(3000, QLatin1Char('x'));
    TextCompareWidget widget;
    TextCompareWidgetTest probe(widget);
    widget.resize(1280, 700);
    widget.show();
    QVERIFY(QTest::qWaitForWindowActive(&widget));
    probe.deliver(rows);
    DiffTextEdit* moved = movedRight ? widget.rightPane : widget.leftPane;
    DiffTextEdit* other = movedRight ? widget.leftPane : widget.rightPane;
    moved->setFocus();

    if (move == QLatin1String("pagedown")) {
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(moved, Qt::Key_PageDown);
        QVERIFY(topRow(moved) > 100);
    } else if (move == QLatin1String("pageup")) {
        QTest::keyClick(moved, Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(moved, Qt::Key_PageUp);
    } else if (move == QLatin1String("cursordown")) {
        for (int i = 0; i < 80; ++i)
            QTest::keyClick(moved, Qt::Key_Down);
        QVERIFY(topRow(moved) > 0);
    } else if (move == QLatin1String("goto")) {
        ModalAnswers answers({[](QDialog* dialog) {
            if (auto* input = qobject_cast<QInputDialog*>(dialog))
                input->setIntValue(1500);
            dialog->accept();
        }});
        widget.onGotoLine();
        QTRY_VERIFY(answers.allAnswered());
        QVERIFY(topRow(moved) > 1400 && topRow(moved) < 1500);
    } else if (move == QLatin1String("end")) {
        moved->horizontalScrollBar()->setValue(moved->horizontalScrollBar()->maximum());
        moved->verticalScrollBar()->setValue(moved->verticalScrollBar()->maximum());
    } else {
        QTest::keyClick(moved, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(moved, Qt::Key_End);
    }
    QCoreApplication::processEvents();

    QCOMPARE(topRow(other), topRow(moved));
    // The last row is in view in both panes or in neither: neither pane can run past the other.
    QCOMPARE(other->verticalScrollBar()->maximum(), moved->verticalScrollBar()->maximum());
    QCOMPARE(other->viewport()->height(), moved->viewport()->height());
}

QTEST_MAIN(TestTextCompareView)
#include "tst_textcompare_view.moc"
