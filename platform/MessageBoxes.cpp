// The platform's own message boxes (the program's styled box is a dialog of its own). Shown on
// the user-interface thread whichever thread asks; the test kit answers them when scripted.

#include "platform/CWnd.h"
#include "platform/QtBridge.h"
#include "platform/QtWindowHost.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "platform/WindowRouter.h"
#include "platform/WindowState.h"

#include <QMessageBox>

namespace {

// Returns the Windows ID of the answer. A scripted answer is returned before any window is made,
// so such a call never reaches the user-interface thread.
int ShowBox(HWND owner, const CString& text, const CString& caption, UINT type)
{
    int result = IDCANCEL;
    if (UiTestKit::NextMessageBoxAnswer(text, type, result)) {
        return result;
    }
    // The lambda writes result and reads the arguments by reference, so this call must not return
    // before the lambda has run.
    RunOnUiThread([&] {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The type packs the icon and the button set into separate bit fields, and each is masked
        // out by itself.
        switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            icon = QMessageBox::Critical;
            break;
        case MB_ICONQUESTION:
            icon = QMessageBox::Question;
            break;
        case MB_ICONWARNING:
            icon = QMessageBox::Warning;
            break;
        case MB_ICONINFORMATION:
            icon = QMessageBox::Information;
            break;
        default:
            break;
        }
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MB_YESNO:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case MB_YESNOCANCEL:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        default:
            break;
        }
        CWnd* ownerWnd = WindowRouter::Lookup(owner);
        // The box belongs to the owner's top-level window, not to the control that asked. An owner
        // handle with no CWnd behind it gives a box without a parent.
        QWidget* parent =
            ownerWnd ? static_cast<QWidget*>(ownerWnd->GetTopLevelParent()->State().host) : nullptr;
        QMessageBox box(icon, ToQString(caption), ToQString(text), buttons, parent);
        switch (box.exec()) {
        case QMessageBox::Ok:
            result = IDOK;
            break;
        case QMessageBox::Yes:
            result = IDYES;
            break;
        case QMessageBox::No:
            result = IDNO;
            break;
        default:
            // Reached for Cancel and for a box dismissed in another way. A box of type MB_OK has
            // no cancel answer to report, so it gives IDOK.
            result = (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
            break;
        }
    });
    return result;
}

} // namespace

int AfxMessageBox(LPCTSTR lpszText, UINT nType)
{
    // There may be no main window yet; the box is then shown without an owner.
    CWnd* main = AfxGetMainWnd();
    return ShowBox(main ? main->m_hWnd : nullptr, CString(lpszText ? lpszText : u""), CString(u"Amplora"),
                   nType);
}

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    // A null text shows as empty, while a null caption falls back to the program's name.
    return ShowBox(hWnd, CString(lpText ? lpText : u""), CString(lpCaption ? lpCaption : u"Amplora"), uType);
}
