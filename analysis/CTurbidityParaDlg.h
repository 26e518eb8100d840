#pragma once

#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyNewEdit.h"
#include "controls/CMyStatic.h"
#include "platform/CDialog.h"
#include "platform/CString.h"

class CCalibrateParaTurbidity;

// The turbidity adjustment of an experiment: for up to five dyes, whether the turbidity
// channel corrects their curves, over how many pre-cycles and by what ratio. OK writes the
// rows back into the calibration object when something differs and sets m_bChanged.
class CTurbidityParaDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 165;
    static constexpr int kRowCount = 5;
    // Control ids per row, in row order.
    static constexpr UINT kLabelIds[kRowCount] = {1121, 1129, 1137, 1145, 1154};
    static constexpr UINT kCheckIds[kRowCount] = {1165, 1166, 1167, 1168, 1169};
    static constexpr UINT kAheadIds[kRowCount] = {1170, 1171, 1172, 1173, 1174};
    static constexpr UINT kRatioIds[kRowCount] = {1126, 1135, 1143, 1152, 1161};
    static constexpr UINT kSaveDefaultId = 1147;
    static constexpr UINT kJudgeId = 1190;
    // Ratios closer than this count as unchanged (the edit shows them rounded).
    static constexpr float kRatioTolerance = 0.0001f;

    struct tagRow
    {
        CString strDye;
        CString strLabel; // the dye's channel number
        int bUse = 0;
        int nAheadCycle = 0;
        float fAdjustRatio = 0.0f;
    };

    CTurbidityParaDlg();

    int m_bChanged = 0;
    CCalibrateParaTurbidity* m_pCalibrate = nullptr; // set by the caller, not owned
    int m_bSaveAsDefault = 0;
    tagRow m_rows[kRowCount];
    float m_fJudgeValue = 0.0f;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The rows and the judgement value from the calibration object (empty rows past its entries).
    void LoadFromCalibration();
    // Whether a row below the entry count, or the judgement value, differs from the object.
    bool DiffersFromCalibration() const;
    // Every row below the entry count and the judgement value into the object.
    void StoreIntoCalibration();

protected:
    // Members to controls (save false) or controls to members (save true). Reading stops at
    // the first entry that is not a number: it is reported, focused, and false returned.
    bool DoDataExchange(bool save);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int EntryRows() const;
    void CreateControls();
    void CreateEdit(CMyNewEdit& edit, int x, int y, UINT id);
    void EnableRowEdits(int row);
    bool ReadInt(CMyNewEdit& edit, int& value);
    bool ReadFloat(CMyNewEdit& edit, float& value);

    CMyStatic m_headers[4];
    CMyStatic m_labels[kRowCount];
    CMyCheckButton m_checks[kRowCount];
    CMyNewEdit m_aheadEdits[kRowCount];
    CMyNewEdit m_ratioEdits[kRowCount];
    CMyCheckButton m_saveDefault;
    CMyStatic m_judgeLabel;
    CMyNewEdit m_judgeEdit;
    CMyButton m_btnOk;
    CMyButton m_btnCancel;
};
