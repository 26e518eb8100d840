#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CMyDateTimeCtrl.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyNewEdit.h"
#include "platform/CDialog.h"
#include "platform/COleDateTime.h"

class CDC;
class CExperimentData;
class CInterfaceC;
class CTubeInfo;

// The sample information form beside the sample page's plate: type, names, patient details and
// the collect date of the selected well (or what several selected wells share). Every change the
// user makes goes, field by field, to the listener, which writes it into the wells; the form keeps
// nothing and is refilled whenever the selection changes.
class CSamInfoDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 129;
    static constexpr UINT IDC_TYPE = 10048;
    static constexpr UINT IDC_SEX = 10049;
    static constexpr UINT IDC_COLLECT_DATE = 10064;
    static constexpr int kEditCount = 11;
    static constexpr int kRowCount = 14;
    // The text the form writes for a collect date.
    static constexpr const char16_t* kDateFormat = u"%Y-%m-%d %H:%M:%S";

    // Results of the change handlers (7053 and 7054).
    enum eFieldResult
    {
        FIELD_OTHER_TAG = 0,
        FIELD_NO_WINDOW = 1,
        FIELD_SENT = 2,
        FIELD_NO_LISTENER = 3,
    };
    // Results of the date handler (7045).
    enum eDateResult
    {
        DATE_OTHER_TAG = 0,
        DATE_UPDATING = 1,
        DATE_NO_PICKER = 2,
        DATE_SENT = 4,
        DATE_NO_LISTENER = 5,
    };

    CSamInfoDlg(CWnd* parent, CInterfaceC* listener);
    ~CSamInfoDlg() override;

    virtual void CreateCombos();
    virtual void CreateEdits();
    virtual void CreateDatePicker();
    virtual void InitCombos();
    virtual void InitEdits();
    virtual void InitDatePicker();
    virtual void LayoutControls();
    virtual void ShowControls();
    virtual void InitExtra() {}
    virtual void ClearInfo();
    virtual void ShowTubeInfo(const CTubeInfo* tube);
    virtual void EnableInfo(BOOL enable);
    virtual BOOL IsInfoEnabled() const { return m_bEnabled; }
    virtual void RefreshLanguage();
    virtual int LoadExperiment(CExperimentData*) { return 0; }

    int SetEditMode(int newMode) override;

    // A stored collect date: the form's own format first, then the user's locale; invalid when
    // neither reads it.
    static COleDateTime ParseCollectDate(const CString& text);

    // The edit, or list, that carries a field tag (SampleFieldId); null for the picker and others.
    CMyNewEdit* FieldOfTag(int tag);
    CMyNewCb& TypeList() { return m_cbType; }
    CMyNewCb& SexList() { return m_cbSex; }
    CMyDateTimeCtrl& DatePicker() { return m_picker; }
    const COleDateTime& CollectDate() const { return m_collectDate; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnTextEdited(int tag);
    int OnTextSet(int tag);
    int OnDateChanged(int tag);
    void FillListItems(CMyNewCb& list, const int* texts, int count);
    void DrawLabel(CDC& dc, const CString& text, const CRect& room);
    void PushDateToPicker();
    void ReadDateFromPicker();
    static void SelectSilently(CMyNewCb& list, int position);

    CInterfaceC* m_pListener;
    CMyNewCb m_cbType;
    CMyNewCb m_cbSex;
    CMyNewEdit m_edits[kEditCount];
    CMyDateTimeCtrl m_picker;
    COleDateTime m_collectDate;
    BOOL m_bEnabled = 1;
    BOOL m_bUpdating = 0;
    int m_bInitialised = 0;
};
