#pragma once

#include "textview/DiffTextEdit.h"

#include <QCoreApplication>
#include <QTest>

// Puts a view on the (offscreen) screen at a fixed size, so that it has a viewport to lay out
// rows in, and lets it finish what it queued.
inline void showView(DiffTextEdit& view)
{
    view.resize(500, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
}
