#pragma once

// The instrument settings page of the settings area: the lid and second temperatures of the
// instruments of the open experiments (set and read back through the main window), the
// orientation of spreadsheet exports, the program's language and the entry to the system
// defaults. Every action takes effect at once; the page has no OK button.

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyNewEdit.h"
#include "controls/CRectManage.h"
#include "platform/CDialog.h"

class CVexaSetDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT IDC_LID_TEMPERATURE = 11192;
    static constexpr UINT IDC_SECOND_TEMPERATURE = 11305;
    static constexpr UINT IDC_LANGUAGE = 11304;
    static constexpr UINT IDC_HORIZONTAL = 11253;
    static constexpr UINT IDC_VERTICAL = 11254;
    static constexpr UINT IDC_SET_LID = 11325;
    static constexpr UINT IDC_READ_LID = 11358;
    static constexpr UINT IDC_SET_SECOND = 11326;
    static constexpr UINT IDC_READ_SECOND = 11359;
    static constexpr UINT IDC_SYSTEM_DEFAULTS = 11354;
    static constexpr int kLanguageComboTag = 24;
    static constexpr int kLowestTemperature = 25;
    static constexpr int kHighestTemperature = 105;
    enum eActionResult
    {
        ACTION_DONE = 0,
        ACTION_REFUSED = -1, // out of range, or a language that is not among the items
    };

    CVexaSetDlg();
    ~CVexaSetDlg() override = default;

    // The temperature commands of the four buttons.
    int OnSetLidTemperature();
    int OnReadLidTemperature();
    int OnSetSecondTemperature();
    int OnReadSecondTemperature();
    void OnHorizontalExport();
    void OnVerticalExport();
    // The system defaults editor; a.s is written when it closes with OK.
    void OnSystemDefaults();
    // The combo's chosen language becomes the program's: language.set, the interface face and
    // every open window's texts.
    int OnLanguageChosen();

    virtual void CreateControls();
    virtual void InitEditStyles();
    virtual void Relayout();
    virtual void LayoutControls();
    virtual void ShowControls();
    virtual void SetCaptions();
    virtual void RefreshLanguage();

    CMyNewEdit m_edLidTemperature;
    CMyNewEdit m_edSecondTemperature;
    CMyNewCb m_cbLanguage;
    CMyCheckButton m_chkHorizontal;
    CMyCheckButton m_chkVertical;
    CMyButton m_btnSetLid;
    CMyButton m_btnReadLid;
    CMyButton m_btnSetSecond;
    CMyButton m_btnReadSecond;
    CMyButton m_btnSystemDefaults;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    struct tagTemperatureRow
    {
        CMyNewEdit& edit;
        int rangeText;
        int (*send)(int value);
        int (*read)(float* value);
        int readFailedText;
        int readDoneText;
    };

    void CreateButtons();
    void StyleButtons();
    void StyleOrientationButtons();
    void FillLanguageCombo();
    void ShowOrientation(int orientation);
    void ChooseOrientation(int orientation);
    int SetTemperature(const tagTemperatureRow& row);
    int ReadTemperature(const tagTemperatureRow& row);
    tagTemperatureRow LidRow();
    tagTemperatureRow SecondRow();
    void Place(CWnd& control, int x, int y, int width, int height);
    int LabelDrawWidth() const;
    int ControlColumn() const;

    BOOL m_bInitialised = 0;
};
