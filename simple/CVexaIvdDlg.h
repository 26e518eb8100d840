#pragma once

// The main window of the simplified workflow (level 6): the caption band in the theme's gradient
// with its three caption buttons, the body and border, and the experiments container's frame
// with the tab strip's logo corner. The close button and the window's close end the modal run.

#include "controls/CMyButton.h"
#include "platform/CDialog.h"
#include "platform/Gdiplus.h"

#include <memory>

class CVexaIvdDlg : public CDialogEx
{
public:
    static constexpr UINT IDC_MINIMISE = 11300;
    static constexpr UINT IDC_MAXIMISE = 11301;
    static constexpr UINT IDC_CLOSE = 11302;

    CVexaIvdDlg();

    CRect CaptionRect() const;
    // The experiments container's rectangle and, along its bottom, the tab strip's.
    CRect ContainerRect() const;
    CRect TabStripRect() const;
    CRect LogoRect() const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;

private:
    CMyButton m_captionButtons[3];
    std::unique_ptr<Gdiplus::Image> m_logo;
    int m_nCaptionHeight = 40;
    int m_nBorder = 4;
};
