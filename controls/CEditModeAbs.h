#pragma once

// The mixin through which a page switches between read-only and editable. SetEditMode returns
// 1 at once when the mode is already current; otherwise it stores it, enables or disables the
// page's controls and returns 0. No virtual destructor: never delete through this class.
class CEditModeAbs
{
public:
    virtual int SetEditMode(int newMode) = 0;

    int mode = 0;

protected:
    ~CEditModeAbs() = default;
};
