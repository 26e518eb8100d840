#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyNewCb.h"
#include "platform/CDialog.h"

#include <vector>

// "%s(%s)" of an instrument's name and serial number, or the name alone without one.
CString FormatInstrumentName(const CString& name, const CString& sn);
// Empties combo and lists the registry's instruments but the demo ones, in registry order;
// registryIndex gets each entry's registry index, since a demo instrument before a real one
// makes list positions and registry indexes differ. Returns the registry's instrument count.
int ListInstruments(CMyNewCb& combo, std::vector<int>& registryIndex);
// The tip text id for an instrument status that takes no run, 0 for none.
int InstrumentStatusTip(int status);

// The right pane of the basic settings page: which connected instrument runs the experiment
// (message 2626 to the experiment window with the registry index), a re-scan of the instruments
// (message 2625 to the experiments area when the list changed), and the two run options.
class CInstrumentInfoDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT IDC_LID = 10070;
    static constexpr UINT IDC_TEMP_CONTROL = 10073;
    static constexpr UINT IDC_INSTRUMENTS = 10077;
    static constexpr UINT IDC_REFRESH = 10078;
    static constexpr UINT WM_INSTRUMENT_LIST_CHANGED = 2625;
    static constexpr UINT WM_INSTRUMENT_CHOSEN = 2626;

    CInstrumentInfoDlg();

    // The registry's instrument count; demo instruments are not listed.
    int FillInstrumentList();
    void SelectInstrument(const CString& name, const CString& sn);
    void RefreshInstrumentList();
    int RefreshLanguage();
    int SetEditMode(int newMode) override;

    // The registry index of a list position, -1 for none.
    int RegistryIndexAt(int position) const;
    void SetLidTemperature(float temperature);

    CMyNewCb m_cbInstrument;
    CMyButton m_btnRefresh{FALSE};
    CMyCheckButton m_chkLid;
    CMyCheckButton m_chkTempControl;

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StyleControls();
    void Layout();
    int ControlColumn() const;
    int OnInstrumentChosen();
    void OnRefresh();
    void SelectByText(const CString& text);

    // Registry index of each list entry, in list order.
    std::vector<int> m_arrRegistryIndex;
    float m_fLidTemperature = 105.0f;
    BOOL m_bInitialised = 0;
};
