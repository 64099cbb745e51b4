#pragma once

class QObject;

// Destroying a widget runs its own destructor and its members' first, and deletes its children only
// after that, in QWidget's. A child that changes on its way out (a field losing the focus ends its
// editing, a pane asks for a repaint, a view drops its current item) would then call the owner's
// slots on members that are already gone. A widget that connects its slots to its children's
// signals calls this first thing in its destructor: every connection from a descendant to it
// goes, so nothing of its own runs while it is torn down.
void disconnectDescendants(QObject* owner);
