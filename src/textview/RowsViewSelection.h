#pragma once

#include <QPair>
#include <QString>

class DiffRowsView;

// The selection of a read-only row view and what copying it gives: a run of rows, from the row
// it started at to the current one.
class RowsViewSelection
{
public:
    explicit RowsViewSelection(const DiffRowsView* view) : view(view) { }

    bool active() const { return anchor >= 0; }
    void clear() { anchor = -1; }
    // Starts the selection at `row`, unless one has started already.
    void startAt(int row)
    {
        if (anchor < 0)
            anchor = row;
    }
    // The first and last row selected; (-1, -1) for none.
    QPair<int, int> rows() const;
    bool contains(int row) const;
    // This side's lines of the selected rows that are shown, one a line.
    QString text() const;

private:
    const DiffRowsView* view;
    int anchor = -1;
};
