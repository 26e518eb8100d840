#pragma once

// The tab strip of the simplified experiments container: the full strip's tabs, a "+" box right
// after the last tab that opens a new empty experiment, and the product's logo and caption in the
// right-hand corner.

#include "shell/CFileManageDlg.h"

class CVexaIvdFileManagerDlg : public CFileManageDlg
{
public:
    explicit CVexaIvdFileManagerDlg(CWorkDlg* owner);

    void LayoutTabs() override;
    void RelayoutTabs(int first) override;
    int AddPage(CExperimentData* document, CString caption) override;
    int ClosePage(int pageId) override;

    // The "+" box in the strip's client area; empty until the first layout.
    CRect GetPlusBox() const { return m_rcPlusBox; }
    CRect VexaLogoRect() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnPaint() override;

private:
    void PlacePlusBox();

    CRect m_rcPlusBox;
    int m_nBoxSize = 16;
    int m_nBoxGap = 5;
};
