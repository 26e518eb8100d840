#pragma once

// The main window of the full workflow (levels 0, 1 and 3): the header band with the three
// navigation buttons, the user's name and the caption buttons; below it the experiments area,
// which holds one experiment window for a new experiment, and the tab strip's logo corner.
// Choosing the projects or settings button only marks it and hides the experiments area.
// The close button and the window's close end the modal run.

#include "controls/CMyButton.h"
#include "controls/CMyStatic.h"
#include "platform/CDialog.h"
#include "platform/Gdiplus.h"
#include "workspace/CMiddleDlg.h"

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

    CAmploraDlg();

    // Client rectangles of the header band and of the tab strip along the bottom.
    CRect HeaderRect() const;
    CRect TabStripRect() const;
    CRect LogoRect() const;
    // The experiments area between the header and the tab strip.
    CRect ExperimentsRect() const;
    CMiddleDlg& GetExperimentWindow() { return m_experiment; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;

private:
    void CreateHeader();
    void OpenNewExperiment();

    CMyButton m_navigation[3];
    CMyButton m_captionButtons[3];
    CMyStatic m_userName;
    CMiddleDlg m_experiment;
    std::unique_ptr<Gdiplus::Image> m_logo;
};
