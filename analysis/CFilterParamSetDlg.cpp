/*
 * Lets the user edit an experiment's filter list and writes it back only when something differs.
 * OnInitDialog creates the controls, places them and fills them from the data; Save goes through
 * Store, which reads the controls into items and compares these with the stored ones. List
 * position ties the steps together: smoothing item k has its controls at array index k - 1. As the
 * dialog closes with IDOK with or without a change, m_bChanged is what tells the caller.
 */
#include "analysis/CFilterParamSetDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/ParamLooks.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "platform/CDC.h"
#include "platform/NumberParsing.h"

#include <algorithm>

namespace {

constexpr int kFilterParamSetTextTitle = 177;
constexpr int kMedianType = 1;
constexpr int kSmoothingType = 2;
constexpr int kFilterParamSetEditWidth = 100;
constexpr int kFilterParamSetEditHeight = 40;
// Left edges of the three edit columns, in eSmoothingEdit order. The headings in DrawPanelExtras
// start at the same 170, 370 and 570 and have to move with them.
constexpr int kEditColumns[CFilterParamSetDlg::SMOOTHING_EDITS] = {170, 370, 570};
constexpr int kFilterParamSetRowStep = 60;
constexpr int kFilterParamSetButtonY = 545;

int ReadInt(const CMyNewEdit& edit)
{
    // _wtoi stops at the first character it cannot use, so "12a" gives 12 and an empty edit gives
    // 0.
    return _wtoi(edit.GetText());
}

} // namespace

// The buttons sit at 545 to 585, so the panel is 600 high to hold them.
CFilterParamSetDlg::CFilterParamSetDlg(CExperimentData* data)
    : CParamPopupDlg(tagFrame{.nWidth = 800,
                              .nHeight = 600,
                              .nTitleHeight = 60,
                              .nCornerRadius = 20,
                              .nTitleTextId = kFilterParamSetTextTitle,
                              .argbTitleBorder = 0xFF06919D}),
      m_pData(data)
{
}

BOOL CFilterParamSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    InitFrame(18, 18);
    // The controls are created with empty rectangles, so Layout must follow to give them a place,
    // and ShowFilters needs the edits to exist before it sets their text.
    CreateControls();
    Layout();
    ShowFilters();
    return TRUE;
}

void CFilterParamSetDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    const DWORD visible = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;
    m_btnDefault.Create(u"默认", WS_CHILD | WS_CLIPSIBLINGS, none, this, kDefaultId);
    StyleOkButton(m_btnDefault, 18);
    CreateSaveCancel(m_btnSave, kSaveId, m_btnCancel, kCancelId);
    m_medianCheck.Create(u"Median", visible, none, this, kMedianCheckId);
    for (int k = 0; k < kSmoothingCount; ++k) {
        // Index k carries the id of smoothing filter k + 1: 11199 for the first, 11203 for the
        // fifth.
        m_smoothingChecks[k].Create(u"", visible, none, this, kMedianCheckId + 1 + static_cast<UINT>(k));
    }
    for (CMyCheckButton* check : AllChecks()) {
        SetParamCheckLook(*check);
        // The panel is not painted beneath its children: the boxes fill their own white.
        check->fillBack = 1;
        check->backColour = 0xFFFFFF;
    }
    auto createEdit = [this](CMyNewEdit& edit) {
        edit.Create(nullptr, nullptr, WS_CHILD | WS_TABSTOP | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0);
        SetParamEditLook(edit);
    };
    createEdit(m_medianWindow);
    createEdit(m_medianTimes);
    for (auto& row : m_smoothingEdits) {
        for (CMyNewEdit& edit : row) {
            createEdit(edit);
        }
    }
}

std::vector<CMyCheckButton*> CFilterParamSetDlg::AllChecks()
{
    std::vector<CMyCheckButton*> checks{&m_medianCheck};
    for (CMyCheckButton& check : m_smoothingChecks) {
        checks.push_back(&check);
    }
    return checks;
}

void CFilterParamSetDlg::Layout()
{
    Place(m_medianCheck, 90, 110, 90, 20);
    Place(m_medianWindow, 370, 100, kFilterParamSetEditWidth, kFilterParamSetEditHeight);
    Place(m_medianTimes, 570, 100, kFilterParamSetEditWidth, kFilterParamSetEditHeight);
    // Here k is the item number, starting at 1. The edits begin at y = 220 for k = 1 and at 460
    // for k = 5, where they end at 500, above the buttons at 545.
    for (int k = 1; k <= kSmoothingCount; ++k) {
        Place(m_smoothingChecks[k - 1], 90, 170 + kFilterParamSetRowStep * k, 76, 20);
        for (int e = 0; e < SMOOTHING_EDITS; ++e) {
            Place(m_smoothingEdits[k - 1][e], kEditColumns[e], 160 + kFilterParamSetRowStep * k,
                  kFilterParamSetEditWidth, kFilterParamSetEditHeight);
        }
    }
    Place(m_btnDefault, 170, kFilterParamSetButtonY, 90, 40);
    Place(m_btnSave, 570, kFilterParamSetButtonY, 90, 40);
    Place(m_btnCancel, 685, kFilterParamSetButtonY, 90, 40);
    SplitAroundChildren(*this, *this,
                        {&m_medianCheck, &m_medianWindow, &m_medianTimes, &m_btnSave, &m_btnCancel});
    // The smoothing controls are registered one by one. GetWindowRect answers in screen
    // coordinates, hence the conversion to the dialog's own. CalcPaintRects comes last so that it
    // can take these rectangles into account.
    for (int k = 0; k < kSmoothingCount; ++k) {
        for (const CWnd* child :
             std::initializer_list<const CWnd*>{&m_smoothingChecks[k], &m_smoothingEdits[k][0],
                                                &m_smoothingEdits[k][1], &m_smoothingEdits[k][2]}) {
            CRect r;
            child->GetWindowRect(&r);
            ScreenToClient(&r);
            AddChildRect(r.left, r.top, r.Width(), r.Height());
        }
    }
    CalcPaintRects();
}

void CFilterParamSetDlg::ShowFilters()
{
    if (m_pData == nullptr || m_pData->GetFilterCount() == 0) {
        return;
    }
    for (int i = 0; i < m_pData->GetFilterCount(); ++i) {
        const tagFilterItem* item = m_pData->GetFilterBy(i);
        if (item == nullptr || item->nType == 0) {
            continue;
        }
        // The median item is recognised by its type at whatever index it stands, a smoothing item
        // by its index: item 3 fills the third row, array index 2. Null items, items of type 0 and
        // indices above 5 leave the controls as they were.
        if (item->nType == kMedianType) {
            m_medianCheck.checked = item->bEnable != 0 ? 1 : 0;
            m_medianWindow.SetText(IntText(item->nParam1), FALSE);
            m_medianTimes.SetText(IntText(item->nTimes), FALSE);
        } else if (i >= 1 && i <= kSmoothingCount) {
            m_smoothingChecks[i - 1].checked = item->bEnable != 0 ? 1 : 0;
            m_smoothingEdits[i - 1][EDIT_FORWARD].SetText(IntText(item->nParam1), FALSE);
            m_smoothingEdits[i - 1][EDIT_BACKWARD].SetText(IntText(item->nParam2), FALSE);
            m_smoothingEdits[i - 1][EDIT_TIMES].SetText(IntText(item->nTimes), FALSE);
        }
    }
}

std::vector<tagFilterItem> CFilterParamSetDlg::ReadControls() const
{
    std::vector<tagFilterItem> items(kItemCount);
    // Item 0 is needed only for its nParam2; without an experiment or without that item the value
    // becomes 0.
    const tagFilterItem* median = m_pData != nullptr ? m_pData->GetFilterBy(0) : nullptr;
    // The median filter has no second parameter on screen; it keeps the stored one.
    items[0] = {.bEnable = m_medianCheck.checked != 0 ? 1 : 0,
                .nType = kMedianType,
                .nTimes = ReadInt(m_medianTimes),
                .nParam1 = ReadInt(m_medianWindow),
                .nParam2 = median != nullptr ? median->nParam2 : 0};
    for (int k = 1; k <= kSmoothingCount; ++k) {
        const auto& edits = m_smoothingEdits[k - 1];
        items[static_cast<size_t>(k)] = {.bEnable = m_smoothingChecks[k - 1].checked != 0 ? 1 : 0,
                                         .nType = kSmoothingType,
                                         .nTimes = ReadInt(edits[EDIT_TIMES]),
                                         .nParam1 = ReadInt(edits[EDIT_FORWARD]),
                                         .nParam2 = ReadInt(edits[EDIT_BACKWARD])};
    }
    return items;
}

int CFilterParamSetDlg::Store()
{
    if (m_pData == nullptr) {
        return kNoExperiment;
    }
    // Only positions that exist on both sides are compared and written, so the list never grows
    // here: with four stored filters, the last two rows on screen are not stored.
    const int present = std::min(m_pData->GetFilterCount(), kItemCount);
    if (present == 0) {
        return kNoFilters;
    }
    const std::vector<tagFilterItem> items = ReadControls();
    // The search ends at the first difference. A flag set by an earlier call is not cleared, so it
    // skips the comparison and leads straight to writing.
    for (int i = 0; i < present && m_bChanged == 0; ++i) {
        if (!(*m_pData->GetFilterBy(i) == items[static_cast<size_t>(i)])) {
            m_bChanged = 1;
        }
    }
    if (m_bChanged != 0) {
        for (int i = 0; i < present; ++i) {
            *m_pData->GetFilterBy(i) = items[static_cast<size_t>(i)];
        }
    }
    return kStored;
}

void CFilterParamSetDlg::Save()
{
    Store();
    EndDialog(IDOK);
}

void CFilterParamSetDlg::DrawPanelExtras(CDC& dc, const CRect& panel)
{
    const UINT right = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    const UINT left = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    // The median labels are right-aligned to end at 365 and 565, five units before the edits at
    // 370 and 570, and share their height of 100 to 140. The smoothing headings are left-aligned
    // in the band from 150 to 210, above the first row at 220.
    DrawKitText(dc, u"nWnd", OnPanel(panel, 290, 100, 365, 140), font, kTextColour, right);
    DrawKitText(dc, u"Times", OnPanel(panel, 490, 100, 565, 140), font, kTextColour, right);
    DrawKitText(dc, u"Forward-M", OnPanel(panel, 170, 150, 270, 210), font, kTextColour, left);
    DrawKitText(dc, u"Backward-N", OnPanel(panel, 370, 150, 470, 210), font, kTextColour, left);
    DrawKitText(dc, u"Times", OnPanel(panel, 570, 150, 670, 210), font, kTextColour, left);
}
