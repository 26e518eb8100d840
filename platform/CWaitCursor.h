#pragma once

// While alive, the busy cursor shows over every window of the program: for a step that holds the
// user-interface thread for a noticeable time (a slow password hash). Scopes nest; the last one
// to end brings back what showed before. User-interface thread only.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
