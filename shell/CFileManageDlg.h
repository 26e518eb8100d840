#pragma once

// The experiment tab strip along the bottom of the experiments container: one tab per open
// experiment, the product's logo and caption. A tab's serial number is its page's id everywhere
// in the program. Adding a page always goes through the strip, which then has the container
// create the page window. The simplified workflow's strip derives from it and replaces the four
// virtual operations.

#include "controls/CFontSet.h"
#include "controls/CMyPageSwitchBt.h"
#include "controls/CRectManage.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CDialog.h"
#include "platform/CString.h"
#include "platform/Gdiplus.h"

#include <memory>

class CExperimentData;
class CWorkDlg;

class CFileManageDlg : public CDialogEx, public CFontSet
{
public:
    static constexpr UINT kFirstTabId = 13000; // + page id
    enum eAddResult
    {
        ADD_OK = 0,
        ADD_NO_DOCUMENT = -1,
        ADD_NO_PAGE_WINDOW = -2, // the container could not create the page
        ADD_PAGE_NOT_FOUND = -3,
        ADD_NO_MEMORY = -4,
    };
    enum eCloseResult
    {
        CLOSE_OK = 0, // also when no tab has the id
        CLOSE_LAST_TAB = 1,
        CLOSE_NEGATIVE_ID = -1,
        CLOSE_UNKNOWN_ID = -2, // above the page-id counter
        CLOSE_PAGE_RUNNING = -3,
        CLOSE_NO_CONTAINER = -4,
        CLOSE_NO_CURRENT_PAGE = -5,
        CLOSE_NOT_CONFIRMED = -6,
    };
    // Results of SelectPage, ClearPageRunning and the id checks of MarkPageRunning.
    enum eIdResult
    {
        ID_OK = 0,
        ID_NEGATIVE = -1,
        ID_ABOVE_COUNTER = -2,
    };
    enum eMarkResult
    {
        MARK_MOVED = 0,
        MARK_NO_TABS = 1,
        MARK_ALREADY_FIRST = 2,
        MARK_NO_FIRST_TAB = -1,
        MARK_NEGATIVE_ID = -2,
        MARK_ABOVE_COUNTER = -3,
        MARK_NO_SUCH_TAB = -4,
    };

    explicit CFileManageDlg(CWorkDlg* owner);
    ~CFileManageDlg() override;
    CFileManageDlg(const CFileManageDlg&) = delete;
    CFileManageDlg& operator=(const CFileManageDlg&) = delete;

    virtual void LayoutTabs();
    virtual void RelayoutTabs(int first);
    // Takes the document when the result is ADD_OK; otherwise the caller still owns it.
    virtual int AddPage(CExperimentData* document, CString caption);
    virtual int ClosePage(int pageId);

    int SelectPage(int pageId);
    int MarkPageRunning(int pageId);
    int ClearPageRunning(int pageId);
    void SetCurrentPageCaptionAndPath(const CString& caption, const CString& path);
    void SetPageCaption(const CString& caption, int pageId);
    int SetPagePath(const CString& path, int pageId); // 0; -1 no such tab
    int IsPathOpen(const CString& path) const;
    int IsCaptionUsed(const CString& caption) const;

    int GetTabCount() const { return m_tabs.GetCount(); }
    // The tab at a display position, or null.
    CMyPageSwitchBt* GetTabAt(int index) const;
    CMyPageSwitchBt* FindTab(int pageId) const;
    CMyPageSwitchBt* GetCurrentTab() const { return m_pCurTab; }
    int GetCurrentTabWidth() const { return m_nCurTabWidth; }
    CRect LogoRect() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int CheckId(int pageId) const;
    int IndexOf(const CMyPageSwitchBt* tab) const;
    CMyPageSwitchBt* CreateTab();
    void StyleTab(CMyPageSwitchBt& tab);
    // The caption, drawn shortened in the middle when the tab is narrow, in full on hover.
    static void NameTab(CMyPageSwitchBt& tab, const CString& caption);
    void RemoveTab(CMyPageSwitchBt* tab);
    void PlaceTab(CMyPageSwitchBt& tab, int index, int width);
    void CalcTabBandPaintRects();
    void Draw(CDC& dc);

protected:
    // Tab metrics, scaled when the strip is created; a derived strip may change them before.
    CLinkList<CMyPageSwitchBt*> m_tabs;
    CMyPageSwitchBt* m_pCurTab = nullptr;
    CWorkDlg* m_pOwner;
    int m_nXStart;
    int m_nRightMargin;
    int m_nLargestTabWidth;
    int m_nCurTabWidth;
    int m_nPrevTabWidth;
    int m_nTabHeight;
    int m_nStripWidth;
    BOOL m_bCreated = 0;
    CRectManage m_paintRegions;
    std::unique_ptr<Gdiplus::Image> m_logo;
};

// Opens a new, empty experiment in a new tab of strip: its folder is the user's data folder and
// its operator the user. 0; -1 no page (the document is freed).
int NewExperimentPage(CFileManageDlg* strip);
