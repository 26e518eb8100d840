#pragma once

// The edit-control class that the program's own edit derives from. The program replaces all of
// its text handling, so this class keeps only the window and what a dialog asks an edit: it
// wants characters and arrow keys, while Tab, Enter and Esc stay with the dialog.

#include "platform/CWnd.h"

class CEdit : public CWnd
{
protected:
    UINT OnGetDlgCode() override;
};
