/*
 * Links four scroll bars in both directions through one shared guard flag.
 */
#include "content/PairedScrolling.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

void pairScrollBars(QObject* context, bool* guard, QAbstractScrollArea* first, QAbstractScrollArea* second)
{
    const auto follow = [context, guard](QScrollBar* from, QScrollBar* to) {
        QObject::connect(from, &QScrollBar::valueChanged, context, [guard, to](int value) {
            if (*guard)
                return;
            *guard = true;
            // setValue emits the other bar's valueChanged before it returns, so the opposite link
            // runs inside this call and stops at the guard. Without it, a view with a shorter
            // range would pull the longer one back.
            to->setValue(value);
            *guard = false;
        });
    };
    follow(first->verticalScrollBar(), second->verticalScrollBar());
    follow(second->verticalScrollBar(), first->verticalScrollBar());
    follow(first->horizontalScrollBar(), second->horizontalScrollBar());
    follow(second->horizontalScrollBar(), first->horizontalScrollBar());
}
