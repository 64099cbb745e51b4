#pragma once

// The application's wait cursor while a tool's run is going. Showing it twice still needs only
// one hide, and a tool closed mid-run gives the cursor back as it dies.
class WaitCursor
{
public:
    WaitCursor() = default;
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { hide(); }

    void show();
    void hide();

private:
    bool m_shown = false;
};
