// The parts a two-sided tool shares: each side's browse button asks for its own side, swap
// exchanges the paths whole, a chosen file fills its own side, and the icons follow the theme.

#include "kit/TwoSidedFrame.h"
#include "ModalAnswers.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Drives a TwoSidedFrame through plain Qt widgets and checks what comes out: signals after clicks,
// edit text after a swap or a file choice, icons after a refresh. Each test builds its own parent
// widget and frame and hands the frame the edits or buttons it needs, so no state passes between
// tests. Sides travel through the data tables as int and are cast back to Side.
class TestTwoSidedFrame : public QObject
{
    Q_OBJECT

private slots:
    void browseButtonsAskForTheirSide_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::newRow("left") << int(Side::Left);
        QTest::newRow("right") << int(Side::Right);
    }

    void browseButtonsAskForTheirSide()
    {
        QFETCH(int, clicked);
        QWidget tool;
        TwoSidedFrame frame;
        // One button is made by the frame and the other is made here and handed over, so both ways
        // of giving a side its button meet the same click check.
        QToolButton* left = frame.makeBrowseButton(Side::Left, &tool);
        auto* right = new QPushButton(&tool);
        frame.setBrowseButton(Side::Right, right);
        QCOMPARE(left->parentWidget(), &tool);
        QCOMPARE(frame.browseButton(Side::Left), left);
        QSignalSpy browse(&frame, &TwoSidedFrame::browseRequested);
        QSignalSpy swap(&frame, &TwoSidedFrame::swapRequested);
        (Side(clicked) == Side::Left ? static_cast<QAbstractButton*>(left) : right)->click();
        QCOMPARE(browse.size(), 1);
        QCOMPARE(browse.at(0).at(0).value<Side>(), Side(clicked));
        QCOMPARE(swap.size(), 0);
    }

    void swapExchangesThePathsWhole()
    {
        QWidget tool;
        TwoSidedFrame frame;
        for (const Side side : kBothSides)
            frame.setPathEdit(side, new QLineEdit(&tool));
        auto* swapButton = new QPushButton(&tool);
        frame.setSwapButton(swapButton);
        QSignalSpy swap(&frame, &TwoSidedFrame::swapRequested);
        swapButton->click();
        QCOMPARE(swap.size(), 1);

        // The edits were still empty when the button was clicked, so that click was checked for
        // its signal only. The leading blanks and the empty right side would show up any trimming
        // or any skipping of an empty path.
        frame.setPaths(QStringLiteral("  /left/a b.txt"), QString());
        frame.swapPaths();
        QCOMPARE(frame.pathText(Side::Left), QString());
        QCOMPARE(frame.pathText(Side::Right), QStringLiteral("  /left/a b.txt"));
        frame.swapPaths();
        QCOMPARE(frame.pathEdit(Side::Left)->text(), QStringLiteral("  /left/a b.txt"));
    }

    void aChosenFileReplacesItsSidesPathOnly_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("choose");
        QTest::newRow("left, chosen") << int(Side::Left) << true;
        QTest::newRow("right, chosen") << int(Side::Right) << true;
        // Cancelling is played as an empty answer from the dialog: chooseFile must return false
        // and both edits keep their text.
        QTest::newRow("left, cancelled") << int(Side::Left) << false;
    }

    void aChosenFileReplacesItsSidesPathOnly()
    {
        QFETCH(int, side);
        QFETCH(bool, choose);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("chosen one.txt"));
        QFile made(file);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QWidget tool;
        TwoSidedFrame frame;
        for (const Side side : kBothSides)
            frame.setPathEdit(side, new QLineEdit(&tool));
        frame.setPaths(QStringLiteral("/left/before"), QStringLiteral("/right/before"));
        // Has to stand ready before chooseFile, which returns only once its dialog has been
        // answered.
        ModalAnswers answers({ModalAnswers::chooseFile(choose ? file : QString())});
        QCOMPARE(frame.chooseFile(Side(side), &tool, QStringLiteral("Pick one"),
                                  QStringLiteral("Text (*.txt)")),
                 choose);
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Pick one")});
        // For "right, chosen" this gives "/left/before" and the new file; when cancelled, both
        // sides keep their earlier text.
        const QString left = choose && Side(side) == Side::Left ? file : QStringLiteral("/left/before");
        const QString right = choose && Side(side) == Side::Right ? file : QStringLiteral("/right/before");
        QCOMPARE(frame.pathText(Side::Left), left);
        QCOMPARE(frame.pathText(Side::Right), right);
    }

    void iconsOnTheButtonsThereAre()
    {
        QWidget tool;
        TwoSidedFrame frame;
        QToolButton* left = frame.makeBrowseButton(Side::Left, &tool);
        QVERIFY(left->icon().isNull());
        frame.refreshIcons(); // no right browse and no swap button: nothing to set there
        QVERIFY(!left->icon().isNull());
        auto* swapButton = new QToolButton(&tool);
        frame.setSwapButton(swapButton);
        // The second call must reach a button that was handed over after the first one.
        frame.refreshIcons();
        QVERIFY(!swapButton->icon().isNull());
    }
};

QTEST_MAIN(TestTwoSidedFrame)
#include "tst_twosidedframe.moc"
