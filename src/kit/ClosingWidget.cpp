/*
 * Cuts the connections from an owner's descendants, at any depth, to the owner itself; those among
 * the descendants stay.
 */
#include "kit/ClosingWidget.h"

#include <QObject>

void disconnectDescendants(QObject* owner)
{
    for (QObject* descendant : owner->findChildren<QObject*>())
        QObject::disconnect(descendant, nullptr, owner, nullptr);
}
