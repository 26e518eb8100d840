#include "platform/CEdit.h"

UINT CEdit::OnGetDlgCode()
{
    return DLGC_WANTCHARS | DLGC_WANTARROWS;
}
