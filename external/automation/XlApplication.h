#pragma once

// The spreadsheet application as its automation interface presents it, in process: nothing is
// launched. It holds the workbook collection; Quit closes whatever is still open, unsaved.

#include "external/automation/XlResult.h"
#include "external/automation/XlWorkbooks.h"

namespace automation {

class XlApplication
{
public:
    XlWorkbooks& Workbooks() { return m_workbooks; }
    void SetUserControl(bool userControl) { m_userControl = userControl; }
    // With alerts off SaveAs replaces a file without asking; with no user to ask, this stand-in
    // replaces it either way.
    void SetDisplayAlerts(bool displayAlerts) { m_displayAlerts = displayAlerts; }
    bool UserControl() const { return m_userControl; }
    bool DisplayAlerts() const { return m_displayAlerts; }
    XlResult Quit() { return m_workbooks.Close(); }

private:
    XlWorkbooks m_workbooks;
    bool m_userControl = true;
    bool m_displayAlerts = true;
};

} // namespace automation
