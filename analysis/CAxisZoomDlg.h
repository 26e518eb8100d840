#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyNewEdit.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "external/cyclonix/CAxisInfo.h"
#include "platform/CDialog.h"

// The modal axis-range dialog: x and y minimum and maximum in four edits, with Default, Save and
// Cancel. The caller sets the current axis (and may set the default axis and hide Default), runs
// DoModal and on IDOK reads changed, the new axis, log changed and log result (the Log box shows
// for a caller that passes a log option). Bad ranges never
// leave the dialog: a warning is shown and the user corrects them or cancels.
class CAxisZoomDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 130;
    static constexpr UINT kDefaultId = 10003;
    static constexpr UINT kSaveId = 10004;
    static constexpr UINT kCancelId = 10005;
    static constexpr UINT kXMinId = 10006;
    static constexpr UINT kXMaxId = 10007;
    static constexpr UINT kYMinId = 10008;
    static constexpr UINT kYMaxId = 10009;
    static constexpr UINT kLogId = 11263;
    static constexpr double kYMaxLimit = 65535.0;

    // A nonzero logOption shows the Log box (the view has a log variant); logState checks it.
    CAxisZoomDlg(int logOption, BOOL logState);
    ~CAxisZoomDlg() override = default;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Save: reads the edits, warns about a bad range (dialog stays open) or ends with IDOK.
    void Save();
    // Default: the default axis (in log units when the Log box is checked) into the edits.
    void ShowDefaultAxis();
    // Where the panel sits in the client area.
    CRect PanelRect() const;

    CAxisInfo currentAxis;
    CAxisInfo newAxis;
    CAxisInfo defaultAxis;
    BOOL logState = FALSE;
    int logOption = 0;
    BOOL changed = FALSE;
    BOOL logChanged = FALSE;
    BOOL logResult = FALSE;
    BOOL showDefaultButton = TRUE;
    int panelWidth = 600;
    int panelHeight = 456;
    int titleHeight = 60;
    int cornerRadius = 20;
    int borderWidth = 1;

    CMyButton defaultButton{FALSE};
    CMyButton saveButton{FALSE};
    CMyButton cancelButton{FALSE};
    CMyNewEdit xMinEdit;
    CMyNewEdit xMaxEdit;
    CMyNewEdit yMinEdit;
    CMyNewEdit yMaxEdit;
    CMyCheckButton logCheck;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void StyleControls();
    void Layout();
    void ShowAxis(const CAxisInfo& axis, BOOL redraw);
    void DrawCaptions(CDC& dc, const CRect& panel);

    KitSnapshot m_backdrop;
};
