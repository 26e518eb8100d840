#pragma once

// The main window of the full workflow (levels 0, 1 and 3), as far as it is built: the header
// band with the three navigation buttons, the user's name and the caption buttons, and below it
// an experiment page's frame with its page buttons and the tab strip's logo corner. The areas
// behind the buttons are not built yet; until they are, choosing a button only marks it.
// The close button and the window's close end the modal run.

#include "controls/CMyButton.h"
#include "controls/CMyStatic.h"
#include "platform/CDialog.h"
#include "platform/Gdiplus.h"

#include <memory>

class CAmploraDlg : public CDialogEx
{
public:
    static constexpr UINT IDC_MINIMISE = 11038;
    static constexpr UINT IDC_MAXIMISE = 11039;
    static constexpr UINT IDC_CLOSE = 11040;
    static constexpr UINT IDC_EXPERIMENTS = 11065;
    static constexpr UINT IDC_PROJECTS = 11066;
    static constexpr UINT IDC_SETTINGS = 11067;
    static constexpr UINT IDC_USER_NAME = 11149;
    static constexpr UINT IDC_FIRST_PAGE = 10018;
    static constexpr UINT IDC_RUN = 11069;
    static constexpr int kPageCount = 5;

    CAmploraDlg();

    // Client rectangles of the header band and of the tab strip along the bottom.
    CRect HeaderRect() const;
    CRect TabStripRect() const;
    CRect LogoRect() const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;

private:
    void CreateHeader();
    void CreatePageButtons();
    int PageBottom() const;

    CMyButton m_navigation[3];
    CMyButton m_captionButtons[3];
    CMyStatic m_userName;
    CMyButton m_pages[kPageCount];
    CMyButton m_run;
    std::unique_ptr<Gdiplus::Image> m_logo;
};
