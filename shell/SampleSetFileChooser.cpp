/*
 * Runs a modal file dialog, set up for saving or opening by one flag, and returns the chosen path.
 */
#include "shell/SampleSetFileChooser.h"

#include "platform/CFileDialog.h"
#include "platform/WindowDefs.h"

CString ChooseSampleSetFile(int save, const CString& suggestedName)
{
    // Saving asks before overwriting; opening accepts only an existing file.
    const DWORD flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    CFileDialog dialog(save ? FALSE : TRUE, u".xlsx", save ? static_cast<LPCTSTR>(suggestedName) : nullptr, flags,
                       u"Excel File(*.xlsx)|*.xlsx||", nullptr);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}
