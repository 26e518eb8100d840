#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CInterfaceA.h"
#include "controls/CMyLstCtrl.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyNewEdit.h"
#include "platform/CDialog.h"

#include <vector>

class CTubeInfo;
struct tagDyeChannelInfo;

// The well editor beside the setup page's plate: the sample type, the sample ID and one target
// row per dye channel of the selected well or wells. Every user change goes to the listener,
// which writes it into the wells; the editor never touches the experiment document. It also
// keeps the program's shared list of target names.
class CSamBaseInfoEditDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT IDC_TYPE = 11154;
    static constexpr UINT IDC_SAMPLE_ID = 11265;
    static constexpr int kTypeTag = 2;
    static constexpr int kSampleIdTag = 6;
    enum eColumn
    {
        COL_CHECK = 0,
        COL_CHANNEL = 1,
        COL_DYE = 2,
        COL_TARGET = 3,
        COL_COLOUR = 4,
        COL_QUANTITY = 5,
        COLUMN_COUNT = 6,
    };
    // Results of the field and cell handlers.
    enum eHandlerResult
    {
        HANDLED = 0,
        IGNORED = 1,
        NO_LISTENER = 2,
        REFUSED = 3, // a quantity that is not a positive number; the old one stays
    };
    // Told when a quantity is refused.
    static constexpr int kTextBadQuantity = 1591;

    CSamBaseInfoEditDlg(CWnd* parent, CInterfaceA* listener);

    void FillFromTube(const CTubeInfo& tube, BOOL followType);
    void SetEditorEnabled(BOOL enable);
    // channelCount: the experiment's dye channels; below 0 when there is no experiment.
    void SetQuantityEditable(BOOL editable, int channelCount);
    void ResetChannelColors();
    void ClearFields();
    int RefreshLanguage();
    int SetEditMode(int newMode) override;

    void AddDyeChannel(const tagDyeChannelInfo* info);
    void SetDyeNames(const std::vector<CString>& names);
    void RefreshTargetNameChoices();

    static COLORREF DefaultChannelColour(int row);
    // Standards and type 7 carry a quantity per target.
    static bool TypeWantsQuantity(int type);
    BOOL GetEnabled() const { return m_bEnabled; }
    BOOL GetQuantityEditable() const { return m_bQuantityEditable; }

    CMyNewCb m_cbType;
    CMyNewEdit m_edSampleId;
    CMyLstCtrl m_table;

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StyleFields();
    void FillTypeItems();
    void InitTable();
    void SetTableFonts();
    void SetTableTitles();
    void Layout();
    void FitColumns();
    void OpenQuantityCells(int rows);
    int OnFieldChanged(UINT message, WPARAM tag);
    int OnCellChanged(int row, int column);
    int OnChoiceDeleted(int column, int index);
    void RefreshEveryPageTargets();
    void ClearRow(int row);
    // The quantity cell shows text (remembered as the row's accepted quantity).
    void ShowQuantity(int row, const CString& text);
    // Reads the quantity typed into row; refuses (with its message) what is not a positive
    // finite number and shows the row's last accepted quantity again.
    bool TakeQuantity(int row, tagTargetEdit& edit);

    CInterfaceA* m_pListener;
    std::vector<CString> m_acceptedQuantities;
    BOOL m_bQuantityEditable = 0;
    BOOL m_bEnabled = 1;
    int m_bInitialised = 0;
};
