#pragma once

// A tool that holds text the user edited and has not saved yet implements this, so that the main
// window can ask before a close throws the edits away, without knowing the tools' classes.
class UnsavedEdits
{
public:
    virtual ~UnsavedEdits() = default;
    virtual bool hasUnsavedChanges() const = 0;
    // Saves every edited part; false when one of them was not saved (refused, failed or
    // cancelled by the user), so that the caller keeps the tool open.
    virtual bool saveUnsavedChanges() = 0;
};
