/*
 * Runs the common part of a user dialog on a card centred over the work area. OnInitDialog creates
 * the children with empty rectangles, lets the derived class add its own, and Layout then places
 * everything. OnEraseBkgnd paints the card and labels from the same PanelRect that Layout uses.
 * OnCommand turns clicks into Save, cancel or a role change, and Save goes through the derived
 * CheckInput and StoreInput before it closes the dialog.
 */
#include "shell/CUserDlgBase.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CConfigureDB.h"
#include "external/language/LanguageText.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/UserLevel.h"

#include <algorithm>
#include <iterator>

namespace {

// Sizes here are design units and are scaled to pixels only where they are used.
constexpr int kUserBasePanelWidth = 390;
constexpr int kUserBaseTitleHeight = 60;
constexpr int kFieldHeight = 40;
constexpr int kUserBaseTextTitle = 359;
constexpr int kTextName = 350;
constexpr int kTextRole = 351;
constexpr int kTextMnemonic = 352;
constexpr int kTextPassword = 357;
constexpr int kTextNormalUser = 355;
constexpr int kTextAdministrator = 356;
constexpr int kUserBaseTextSave = 148;
constexpr int kUserBaseTextCancel = 150;
constexpr COLORREF kLabelColour = RGB(86, 86, 86);
// StyleEdit copies all four entries over the edit's own colours, so the edit's arrays must have
// room for four.
constexpr ARGB kEditBorders[4] = {0xFFD8D8D8, 0xFF7CC4CA, 0xFF06919D, 0xFFD1D1D1};
constexpr ARGB kEditBacks[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF6F6F6};

} // namespace

// The height stays unscaled in m_nPanelHeight, because Layout subtracts design units from it
// before scaling.
CUserDlgBase::CUserDlgBase(const tagIds& ids, int panelHeight)
    : CDialogEx(130), CFontSet(TRUE), m_ids(ids), m_nPanelHeight(panelHeight)
{
}

BOOL CUserDlgBase::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    const CRect none(0, 0, 0, 0);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
    StyleEdit(m_edName);
    StyleEdit(m_edMnemonic);
    StyleEdit(m_edPassword);
    m_edPassword.passwordMode = 1;
    m_edName.Create(nullptr, nullptr, style, none, this, m_ids.name);
    m_edMnemonic.Create(nullptr, nullptr, style, none, this, m_ids.mnemonic);
    m_edPassword.Create(nullptr, nullptr, style, none, this, m_ids.password);
    m_chkNormal.Create(Text(kTextNormalUser), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this,
                       m_ids.normal);
    m_chkAdministrator.Create(Text(kTextAdministrator), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this,
                              m_ids.administrator);
    StyleRoleButton(m_chkNormal);
    StyleRoleButton(m_chkAdministrator);
    // Must come before Layout, which calls PlaceExtraFields: windows the derived class creates
    // here are placed there.
    CreateExtraFields();
    m_btnSave.Create(Text(kUserBaseTextSave), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this,
                     m_ids.save);
    m_btnCancel.Create(Text(kUserBaseTextCancel), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this,
                       m_ids.cancel);
    StyleOkCancelButtons(m_btnSave, m_btnCancel, 16);
    Layout();
    return TRUE;
}

void CUserDlgBase::StyleEdit(CMyNewEdit& edit)
{
    edit.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    std::copy(std::begin(kEditBorders), std::end(kEditBorders), edit.borderColours);
    std::copy(std::begin(kEditBacks), std::end(kEditBacks), edit.backColours);
}

void CUserDlgBase::StyleRoleButton(CMyCheckButton& button)
{
    button.SetImage(u".\\BkPic\\singleselect.png", 4, ScaleX(20), FALSE);
    button.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    button.textColour = kLabelColour;
    button.checkedTextColour = kLabelColour;
    // The click reaches ChooseAdministrator through OnCommand, which sets both ticks together; a
    // button flipping its own tick would break the pair.
    button.noToggle = 1;
}

// The ticks are set even before the windows exist, but enabling and repainting need live windows,
// so only a call after creation applies them.
void CUserDlgBase::ChooseAdministrator(BOOL administrator)
{
    // The chosen one of the pair is ticked and disabled, so only the other can be clicked.
    m_chkNormal.checked = administrator ? 0 : 1;
    m_chkAdministrator.checked = administrator ? 1 : 0;
    if (m_chkNormal.GetSafeHwnd() != nullptr) {
        m_chkNormal.EnableWindow(administrator);
        m_chkNormal.Invalidate();
    }
    if (m_chkAdministrator.GetSafeHwnd() != nullptr) {
        // With the normal user chosen, this button is enabled only if m_bAdministratorAllowed is
        // set; if it is 0, both buttons end up disabled and the choice stays on normal.
        m_chkAdministrator.EnableWindow(!administrator && m_bAdministratorAllowed);
        m_chkAdministrator.Invalidate();
    }
}

// Reads the normal button alone, so anything but a ticked normal button counts as administrator.
// ChooseAdministrator keeps the two ticks opposite.
int CUserDlgBase::ChosenLevel() const
{
    return m_chkNormal.checked != 0 ? USER_LEVEL_NORMAL : USER_LEVEL_ADMINISTRATOR;
}

// The built-in names are refused without asking the database, since the login matches them before
// its user list and a stored user of that name could not be reached. Without a database, every
// other name counts as free.
bool CUserDlgBase::IsNameTaken(const CString& name)
{
    if (name == kSimplifiedUserName || name == kAdministratorName || name == kMaintenanceName) {
        return true;
    }
    CConfigureDB* database = CConfigureDB::GetInstance();
    return database != nullptr && database->FindUserRecord(name) != 0;
}

// StoreInput runs before EndDialog so that the owner finds its record filled when DoModal returns
// IDOK. After a refusal it is not reached.
void CUserDlgBase::Save()
{
    const int refusal = CheckInput();
    if (refusal != 0) {
        ShowWarning(Text(refusal));
        return;
    }
    StoreInput();
    EndDialog(IDOK);
}

CRect CUserDlgBase::PanelRect() const
{
    return CentredCard(*this, ScaleX(kUserBasePanelWidth), ScaleY(m_nPanelHeight));
}

// The rows are offsets from the card's corner and match the label bands in OnEraseBkgnd (90, 146,
// 222, 278), so a row moved here must be moved there too.
void CUserDlgBase::Layout()
{
    const CRect panel = PanelRect();
    const int left = FieldLeft();
    const int width = FieldWidth();
    PlaceOnCard(m_edName, panel, left, 90, width, kFieldHeight);
    PlaceOnCard(m_chkNormal, panel, left, 146, width, 22);
    PlaceOnCard(m_chkAdministrator, panel, left, 184, width, 22);
    PlaceOnCard(m_edMnemonic, panel, left, 222, width, kFieldHeight);
    PlaceOnCard(m_edPassword, panel, left, 278, width, kFieldHeight);
    PlaceExtraFields(panel);
    // Measured from the bottom edge: a panel height of 400 gives 342, and the 40 high buttons end
    // 18 above the edge. Extra fields have to fit between 318, where the password field ends, and
    // this row.
    const int buttonY = m_nPanelHeight - 58;
    PlaceOnCard(m_btnSave, panel, 156, buttonY, 90, 40);
    PlaceOnCard(m_btnCancel, panel, 270, buttonY, 90, 40);
    // Emptied first, so that a repeated Layout leaves one rectangle, the whole client area.
    paintRects.RemoveAll();
    RECT whole;
    GetClientRect(&whole);
    paintRects.AddTail(whole);
}

// The label gets the space from 20 to FieldLeft, 100 units by default; a longer text ends in an
// ellipsis. It is centred between top and bottom, so a band as high as its field lines up with it.
void CUserDlgBase::DrawLabel(CDC& dc, const CRect& panel, int textId, int top, int bottom)
{
    const CRect rect(panel.left + ScaleX(20), panel.top + ScaleY(top), panel.left + ScaleX(FieldLeft()),
                     panel.top + ScaleY(bottom));
    DrawKitText(dc, Text(textId), rect, font, kLabelColour,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

BOOL CUserDlgBase::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    tagPopupCard look;
    look.card = PanelRect();
    look.titleHeight = ScaleY(kUserBaseTitleHeight);
    look.cornerRadius = 10.0f;
    look.borderWidth = 1.0f;
    look.title = Text(kUserBaseTextTitle);
    look.titleFont = &font;
    look.titleColour = 0xFFFFFF;
    // The lambda refers to the local look, so it may only be called while PaintPopupCard is
    // running. The derived labels come last, over the finished card.
    PaintPopupCard(pDC, client, m_backdrop, look, [this, &look](CDC& dc) {
        DrawLabel(dc, look.card, kTextName, 90, 130);
        DrawLabel(dc, look.card, kTextRole, 146, 176);
        DrawLabel(dc, look.card, kTextMnemonic, 222, 264);
        DrawLabel(dc, look.card, kTextPassword, 278, 318);
        DrawExtraLabels(dc, look.card);
    });
    return TRUE;
}

// The ids are compared with m_ids and not with constants, because each derived dialog passes its
// own set. Other commands, such as Esc, go to the base class.
BOOL CUserDlgBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == m_ids.save) {
        Save();
        return TRUE;
    }
    if (id == m_ids.cancel) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (id == m_ids.normal || id == m_ids.administrator) {
        ChooseAdministrator(id == m_ids.administrator);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}
