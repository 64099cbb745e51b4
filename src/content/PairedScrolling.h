#pragma once

class QAbstractScrollArea;
class QObject;

// Keeps the scroll bars of two side-by-side views at the same values, both ways, vertically and
// horizontally. `guard` (the tool's syncingScroll) is set while one value is copied to the other
// bar, so that the copy does not echo back; it must live as long as `context`, which ends the
// pairing.
void pairScrollBars(QObject* context, bool* guard, QAbstractScrollArea* first, QAbstractScrollArea* second);
