#include "textview/SliceTimer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <functional>

// The turns that fill a large view run long only while the user does nothing: any input makes
// the next turn a short one, so that the window answers the user at once.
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
};

QTEST_MAIN(TestSliceTimer)
#include "tst_slicetimer.moc"
