#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyNewEdit.h"
#include "controls/CMyStatic.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "platform/CDialog.h"
#include "workspace/ProtocolRules.h"

// The step dialog: a pop-up over the dimmed work area in which the user edits one step's
// temperature, hold time and whether it acquires once per cycle. The segment and step names are
// shown for reference and cannot be changed. The step's other members (gradient, upper
// temperature, ramp rate, melt increment, all-points acquisition) travel in controls that are
// built but not shown, and Save checks every member in the protocol rules' order.
class CMyStepEditDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kSaveId = 10091;
    static constexpr UINT kCancelId = 10092;
    static constexpr UINT kCollectId = 10093;
    static constexpr UINT kNoneId = 10094;
    static constexpr UINT kSegNameId = 10095;
    static constexpr UINT kStepNameId = 10096;
    static constexpr UINT kTemperatureId = 10097;
    static constexpr UINT kUpperId = 10098;
    static constexpr UINT kHoldId = 10099;
    static constexpr UINT kRampId = 10100;
    static constexpr UINT kCollectAllId = 11266;
    static constexpr UINT kIncrementId = 11267;
    // The gradient box's id 100101 reaches command handlers cut to 16 bits.
    static constexpr UINT kGradientId = 100101;
    static constexpr UINT kGradientCommand = kGradientId & 0xFFFF;

    CMyStepEditDlg(tagStepEditPara para, CWnd* parent);
    ~CMyStepEditDlg() override = default;

    BOOL OnInitDialog() override;
    const tagStepEditPara& GetPara() const { return m_para; }

    CMyButton saveButton{FALSE};
    CMyButton cancelButton{FALSE};
    CMyNewEdit segNameEdit;
    CMyNewEdit stepNameEdit;
    CMyNewEdit temperatureEdit;
    CMyNewEdit upperEdit;
    CMyNewEdit holdEdit;
    CMyNewCb incrementCombo;
    CMyNewCb rampCombo;
    CMyCheckButton collectOption;
    CMyCheckButton noneOption;
    CMyCheckButton collectAllOption;
    CMyCheckButton gradientBox;
    // Segment, step, temperature, hold time, acquisition; then the two units.
    CMyStatic labels[5];
    CMyStatic units[2];

    int cornerRadius = 10;
    int borderWidth = 1;
    int panelWidth = 480;
    int panelHeight = 436;
    int titleHeight = 50;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void StyleControls();
    void FillControls();
    void Layout();
    int OptionWidth(CMyCheckButton& option, const CString& caption);
    void ChooseOption(CMyCheckButton& chosen);
    int SelectedMode() const;
    void OnSave();

    tagStepEditPara m_para;
    KitSnapshot m_backdrop;
};
