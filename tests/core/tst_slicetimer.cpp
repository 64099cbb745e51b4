#include "core/SliceTimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

// The turns that fill a large view run long only while the user does nothing: any input makes
// the next turn a short one, so that the window answers the user at once. A turn counts what else
// the event loop ran after the last one (a repaint) and never begins a piece that would not fit.
class TestSliceTimer : public QObject
{
    Q_OBJECT

private:
    // Runs one turn of a timer and waits until the user's last input is long enough ago.
    static bool waitUntilIdle()
    {
        bool ran = false;
        SliceTimer turns([&ran] {
            ran = true;
            return false;
        });
        turns.schedule();
        return QTest::qWaitFor([&] { return ran && SliceTimer::turnMs() == SliceTimer::kIdleSliceMs; }, 10000);
    }

    // Keeps the thread busy for at least `ms`, as a piece or a repaint on a busy machine does.
    static void busyFor(qint64 ms)
    {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < ms) {
        }
    }

private slots:
    void turnsAreShortAfterInput_data()
    {
        QTest::addColumn<std::function<void(QWidget*)>>("give");
        QTest::newRow("key press") << std::function<void(QWidget*)>([](QWidget* field) {
            QTest::keyClick(field, Qt::Key_A);
        });
        QTest::newRow("mouse press") << std::function<void(QWidget*)>([](QWidget* field) {
            QTest::mouseClick(field, Qt::LeftButton);
        });
        QTest::newRow("wheel") << std::function<void(QWidget*)>([](QWidget* field) {
            const QPointF at(field->rect().center());
            QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(field, &wheel);
        });
    }

    void turnsAreShortAfterInput()
    {
        QFETCH(std::function<void(QWidget*)>, give);
        QLineEdit field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QVERIFY(waitUntilIdle());
        QVERIFY(SliceTimer::kIdleSliceMs > SliceTimer::kSliceMs);
        give(&field);
        QCOMPARE(SliceTimer::turnMs(), SliceTimer::kSliceMs);
        QVERIFY(waitUntilIdle());
    }

    void aTurnHoldsOnlyWhatFits_data()
    {
        QTest::addColumn<qint64>("restMs");
        QTest::addColumn<qint64>("pieceMs");
        QTest::addColumn<int>("mostPiecesInTurn");
        // Two pieces would be 60 ms of a 50 ms turn.
        QTest::newRow("a piece that would not fit waits") << qint64(0) << qint64(30) << 1;
        // The repaint takes most of the turn: the pieces get the least, 10 ms.
        QTest::newRow("a long repaint leaves the pieces the least")
            << qint64(45) << qint64(3) << int(SliceTimer::kLeastSliceMs / 3);
    }

    void aTurnHoldsOnlyWhatFits()
    {
        QFETCH(qint64, restMs);
        QFETCH(qint64, pieceMs);
        QFETCH(int, mostPiecesInTurn);
        QVERIFY(waitUntilIdle());
        // What the event loop runs between two turns of the fill, as a repaint of what it put in;
        // the pieces are told apart by turn by how many of these ran before them.
        int rests = 0;
        QTimer rest;
        rest.setInterval(0);
        QObject::connect(&rest, &QTimer::timeout, [&] {
            ++rests;
            busyFor(restMs);
        });
        QList<int> restsBeforePiece;
        // More than the first turn, which has no repaint before it, holds.
        const int pieces = 40;
        SliceTimer turns([&] {
            restsBeforePiece.append(rests);
            busyFor(pieceMs);
            return restsBeforePiece.size() < pieces;
        });
        rest.start();
        turns.schedule();
        QTRY_COMPARE_WITH_TIMEOUT(restsBeforePiece.size(), pieces, 30000);
        rest.stop();
        // The first turn has no repaint of the fill before it to count.
        const int firstTurn = restsBeforePiece.first();
        int mostInTurn = 0;
        for (const int turn : std::as_const(restsBeforePiece)) {
            if (turn != firstTurn)
                mostInTurn = qMax<int>(mostInTurn, restsBeforePiece.count(turn));
        }
        QVERIFY2(mostInTurn > 0, "the fill ran in one turn");
        QVERIFY2(mostInTurn <= mostPiecesInTurn, qPrintable(QStringLiteral("%1 pieces in a turn").arg(mostInTurn)));
    }

    void piecesGetWhatTheRestLeaves_data()
    {
        QTest::addColumn<qint64>("turnMs");
        QTest::addColumn<qint64>("restMs");
        QTest::addColumn<qint64>("piecesMs");
        QTest::newRow("nothing else ran") << SliceTimer::kIdleSliceMs << qint64(0) << SliceTimer::kIdleSliceMs;
        QTest::newRow("a short repaint") << SliceTimer::kIdleSliceMs << qint64(15) << SliceTimer::kIdleSliceMs - 15;
        QTest::newRow("a repaint as long as the turn") << SliceTimer::kSliceMs << SliceTimer::kSliceMs
                                                       << SliceTimer::kLeastSliceMs;
        QTest::newRow("a repaint longer than the turn") << SliceTimer::kIdleSliceMs << qint64(200)
                                                        << SliceTimer::kLeastSliceMs;
    }

    void piecesGetWhatTheRestLeaves()
    {
        QFETCH(qint64, turnMs);
        QFETCH(qint64, restMs);
        QFETCH(qint64, piecesMs);
        QCOMPARE(SliceTimer::piecesMs(turnMs, restMs), piecesMs);
    }
};

QTEST_MAIN(TestSliceTimer)
#include "tst_slicetimer.moc"
