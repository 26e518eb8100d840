#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyStatic.h"
#include "platform/CDialog.h"
#include "platform/CRect.h"
#include "platform/CString.h"

class CExperimentInfo;

// The panel of the run monitor's state area: when the run started and ended, the lid and block
// temperatures, the total and the remaining time, each a value label beside its caption and icon.
class CMonitorBaseInfoDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    enum eValue
    {
        VALUE_START_TIME,
        VALUE_END_TIME,
        VALUE_LID_TEMP,
        VALUE_BLOCK_TEMP,
        VALUE_TOTAL_TIME,
        VALUE_REMAIN_TIME,
        kValueCount,
    };
    static constexpr UINT IDC_FIRST_VALUE = 11170;
    static constexpr int kNoRecord = -1;
    // Text id of the first value's caption; the others follow in value order.
    static constexpr int kFirstCaption = 83;

    CMonitorBaseInfoDlg();

    // Times empty, temperatures "--℃".
    void ResetValues();
    // kNoRecord for a null record, else 0: start, end, total and remaining time of info.
    int ShowRunTimes(const CExperimentInfo* info);
    void RefreshLanguage();
    void SetValue(eValue value, const CString& text);
    CString GetValue(eValue value) const { return m_values[value]; }
    CMyStatic& GetLabel(eValue value) { return m_labels[value]; }
    // Where a value's caption is drawn, in the panel's client area.
    CRect CaptionRect(int value);

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    void SetPanelFonts();
    void Layout();
    CRect LabelRect(int value);

    CMyStatic m_labels[kValueCount];
    CString m_values[kValueCount];
    BOOL m_bCreated = 0;
};
