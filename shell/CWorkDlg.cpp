/*
 * Holds the open experiment pages in a linked list, sizes them above the tab strip and passes
 * changes on to them. Opening a file runs in a fixed order: choose and check the path, read it
 * into a new CExperimentData, hand that to the tab strip, then confirm that m_pCurPage shows it,
 * since the later steps work on that page. Pages are found by an id that matches the serial number
 * of their tab. The list owns the pages, and one in it may lack a window, so many of the loops
 * test the handle before they use a page.
 */
#include "shell/CWorkDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CFileDialog.h"
#include "platform/CPaintDC.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/StandInScreens.h"
#include "shell/UserLevel.h"
#include "simple/CVexaSimpleDlg.h"
#include "workspace/CMiddleDlg.h"

#include <memory>
#include <new>
#include <vector>

namespace {
constexpr int kTextSegment = 57;
constexpr int kTextTooMany = 159;
constexpr int kTextAlreadyOpen = 160;
constexpr int kTextCaptionUsed = 161;
constexpr int kTextNoMemory = 251;
constexpr int kTextDamaged = 252;
constexpr int kTextOpenFailed = 253;
constexpr int kTextRawWorkbook = 1443;
constexpr int kTextNotRawWorkbook = 1444;
constexpr int kTextRawWorkbookUnread = 1445;
constexpr int kRunMonitorPage = 4;
constexpr double kMissingReading = 100.0;
constexpr COLORREF kBand = RGB(230, 244, 245);

int TabStripHeight()
{
    return theApp.m_nTabStripHeight;
}

// The tip of text 159 with the limit put in.
void ShowTooManyOpen()
{
    CString text;
    text.Format(Text(kTextTooMany), CWorkDlg::kMaxOpenedFiles);
    ShowTip(text);
}

// Names the document's segments in the current language, whichever language they were named in.
void NameSegmentsInCurrentLanguage(CExperimentData& document)
{
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    // Two languages are handled here, so the one not in use is the one the old names may be in.
    const int other = theApp.IsEnglish() ? CLanguageInfo::kChinese : CLanguageInfo::kEnglish;
    document.CorrectSegmentNameByLanguage(language->GetText(kTextSegment, other), Text(kTextSegment));
}

// Every empty list takes as many readings of 100.0 as the first list that has any.
bool IsWorkbookPath(const CString& path)
{
    // Only the text after the last dot counts, in either case: "Run.XLSX" is a workbook, while
    // "run.xlsx.bak" and a name without a dot are not.
    const int dot = path.ReverseFind(u'.');
    return dot >= 0 && path.Mid(dot + 1).CompareNoCase(u"xlsx") == 0;
}

// The first loop stops at the first list that has readings and takes its length; the second fills
// the empty ones. Sizes 0, 40, 0, 38 become 40, 40, 40, 38, so a list with readings keeps its own
// length. If all are empty, n stays 0 and nothing changes.
void FillEmptyLists(std::vector<double>* lists, int count)
{
    size_t n = 0;
    for (int i = 0; i < count && n == 0; ++i) {
        n = lists[i].size();
    }
    for (int i = 0; i < count && n > 0; ++i) {
        if (lists[i].empty()) {
            lists[i].assign(n, kMissingReading);
        }
    }
}
} // namespace

CWorkDlg::CWorkDlg() : CDialogEx(129), m_tabStrip(this) {}

CWorkDlg::~CWorkDlg()
{
    // The list holds plain pointers, so the page objects are deleted here before the nodes are
    // dropped.
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        delete node->value;
    }
    m_pages.RemoveAll();
}

BOOL CWorkDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CreateTabStrip();
    // This hook and the two below do nothing in this class. They let a derived container step in
    // once the strip exists, once m_bCreated is set, and once the first layout is done.
    OnOpened();
    // Until this is set OnSize skips Layout, which moves the strip and so needs its window.
    m_bCreated = 1;
    OnCreatedFlagSet();
    Layout();
    OnLaidOut();
    return TRUE;
}

void CWorkDlg::CreateTabStrip()
{
    m_tabStrip.Create(129, this);
    m_tabStrip.ShowWindow(SW_SHOW);
}

void CWorkDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bCreated) {
        Layout();
    }
}

int CWorkDlg::PageAreaHeight() const
{
    CRect client;
    GetClientRect(&client);
    return client.Height() - TabStripHeight();
}

CRect CWorkDlg::TabStripRect() const
{
    CRect client;
    GetClientRect(&client);
    // The strip lies along the bottom edge, with a scaled width that does not follow the client's.
    // At a scale of 1, a client height of 1000 and a strip height of 60 give left 152, top 940,
    // right 1904 and bottom 1000.
    return CRect(CPoint(ScaleX(152), client.bottom - TabStripHeight()),
                 CSize(ScaleX(1752), TabStripHeight()));
}

void CWorkDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const CRect strip = TabStripRect();
    m_tabStrip.MoveWindow(&strip);
    // Hidden pages are resized as well, so SelectPage can show any of them without a layout of its
    // own.
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetSafeHwnd() != nullptr) {
            node->value->MoveWindow(0, 0, client.Width(), PageAreaHeight());
        }
    }
    m_paintRegions.clientRect = client;
    // The regions are built anew each time. The strip, and the page area once there is a page, are
    // entered as child areas, so that OnPaint can leave them to the child windows. CalcPaintRects
    // has to come last, when all the rectangles are in.
    m_paintRegions.childRects.RemoveAll();
    m_paintRegions.AddChildRect(strip.left, strip.top, strip.Width(), strip.Height());
    if (m_pages.GetCount() > 0) {
        m_paintRegions.AddChildRect(0, 0, client.Width(), PageAreaHeight());
    }
    m_paintRegions.CalcPaintRects();
}

BOOL CWorkDlg::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the background itself, so erasing it first would only add flicker.
    return TRUE;
}

void CWorkDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    const int t = TabStripHeight();
    dc.FillSolidRect(&client, kBand);
    const CRect corner(0, client.bottom - t - 1, ScaleX(136), client.bottom);
    dc.FillSolidRect(&corner, RGB(255, 255, 255));
    // The picture is drawn whole, but only the rectangles worked out in Layout reach the screen. A
    // child window that moves therefore needs a new Layout before the next paint.
    CopyPaintRects(&paintDC, dc, m_paintRegions.paintRects, client);
}

CMiddleDlg* CWorkDlg::GetPageAt(int index) const
{
    // GetAt gives the address of the list's entry, so it is tested before it is read; the caller
    // gets null when there is no such entry.
    CMiddleDlg* const* page = m_pages.GetAt(index);
    return page != nullptr ? *page : nullptr;
}

CMiddleDlg* CWorkDlg::FindPage(int pageId) const
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetPageId() == pageId) {
            return node->value;
        }
    }
    return nullptr;
}

// A simplified-level user's pages are the one-page workspace.
int CWorkDlg::AddPage(int pageId)
{
    CMiddleDlg* page = theApp.m_user.m_nLevel == USER_LEVEL_SIMPLIFIED ? new (std::nothrow) CVexaSimpleDlg
                                                                       : new (std::nothrow) CMiddleDlg;
    if (page == nullptr) {
        ShowWarning(u"页面添加失败10");
        return ADD_PAGE_NO_MEMORY;
    }
    page->SetPageId(pageId);
    page->Create(129, this);
    CRect client;
    GetClientRect(&client);
    page->MoveWindow(0, 0, client.Width(), PageAreaHeight());
    // The list owns the page from here on. It does not become the current one yet: that is left to
    // SelectPage.
    m_pages.AddTail(page);
    // The first page changes what this window paints, because Layout enters the page area only
    // when the list is not empty. Later pages cover the same area and have been sized above.
    if (m_pages.GetCount() == 1) {
        Layout();
    }
    return ADD_PAGE_OK;
}

// Gives 0 for an unknown id too. No other page is chosen in place of a removed one, so after the
// current page goes, m_pCurPage stays null until the next SelectPage and callers must test it.
int CWorkDlg::RemovePage(int pageId)
{
    int index = 0;
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next, ++index) {
        CMiddleDlg* page = node->value;
        if (page->GetPageId() != pageId) {
            continue;
        }
        // Cleared before the page is deleted, so the member never points to a freed page.
        if (page == m_pCurPage) {
            m_pCurPage = nullptr;
        }
        page->DestroyWindow();
        delete page;
        m_pages.RemoveAt(index);
        // The node has just been taken out of the list, and the loop's step would read its next
        // pointer, so the loop must end here.
        break;
    }
    return 0;
}

// An id without a page leaves the page on show as it is.
int CWorkDlg::SelectPage(int pageId)
{
    if (pageId < 0) {
        return SELECT_NEGATIVE_ID;
    }
    // The counter bounds the ids given to tabs. With it at 7, an id of 8 gives
    // SELECT_ABOVE_COUNTER, while 5 for a page closed earlier passes this test and ends in
    // SELECT_OK with nothing changed.
    if (pageId > CMyPageSwitchBt::lastSerialNumber) {
        return SELECT_ABOVE_COUNTER;
    }
    CMiddleDlg* page = FindPage(pageId);
    if (page == nullptr) {
        return SELECT_OK;
    }
    // Selecting the page already on show skips the hiding, but its channel buttons and function
    // bar are still refreshed below.
    if (m_pCurPage != nullptr && m_pCurPage != page) {
        m_pCurPage->ShowWindow(SW_HIDE);
    }
    page->ShowWindow(SW_SHOW);
    m_pCurPage = page;
    page->RefreshChannelButtons();
    page->RefreshFuncBar();
    return SELECT_OK;
}

// On OPEN_OK the caller owns the document. On either failure document is null and the warning has
// been shown, so callers just pass the code on.
int CWorkDlg::ReadDocument(const CString& path, CExperimentData*& document)
{
    document = new (std::nothrow) CExperimentData;
    if (document == nullptr) {
        ShowWarning(Text(kTextNoMemory));
        return OPEN_NO_MEMORY;
    }
    const int result = document->OpenFile(path, 0);
    if (result != CExperimentData::FILE_OK) {
        // A file of a newer version is one this program cannot read, and the text says so.
        const bool unreadableContent =
            result == CExperimentData::FILE_DAMAGED || result == CExperimentData::FILE_NEWER;
        ShowWarning(Text(unreadableContent ? kTextDamaged : kTextOpenFailed));
        delete document;
        document = nullptr;
        return OPEN_FILE_FAILED;
    }
    return OPEN_OK;
}

int CWorkDlg::ShowInNewPage(CExperimentData* document, const CString& caption, const CString& path)
{
    if (m_pTabStrip->AddPage(document, caption) != CFileManageDlg::ADD_OK) {
        delete document;
        return OPEN_NO_PAGE;
    }
    CMyPageSwitchBt* tab = m_pTabStrip->GetCurrentTab();
    // A tab that was added is not proof enough. The current page must carry the new tab's serial
    // number and hold this very document, because callers go on to work on m_pCurPage.
    if (m_pCurPage == nullptr || tab == nullptr || m_pCurPage->GetPageId() != tab->serialNumber ||
        m_pCurPage->GetExperimentData() != document) {
        return OPEN_NO_PAGE;
    }
    m_pTabStrip->SetCurrentPageCaptionAndPath(caption, path);
    m_pCurPage->RefreshAllPages();
    return OPEN_OK;
}

int CWorkDlg::AskForFileToOpen(const CString& extension, const CString& filter, CString& path,
                               CString& fileName)
{
    // Tested before the dialog, so nobody picks a file that is then refused. Nine open tabs pass,
    // ten do not.
    if (m_pTabStrip->GetTabCount() >= kMaxOpenedFiles) {
        ShowTooManyOpen();
        return OPEN_TOO_MANY;
    }
    CFileDialog dialog(TRUE, extension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    // Experiments are kept in the user's data folder, not in the program's.
    const CString dataFolder = CPublicInfo::GetInstance()->GetUserDataSavePath();
    // The dialog only borrows this text, so dataFolder must live until DoModal returns. Null
    // leaves the choice of folder to the system.
    dialog.m_ofn.lpstrInitialDir = dataFolder.IsEmpty() ? nullptr : dataFolder.GetString();
    if (dialog.DoModal() != IDOK) {
        return OPEN_CANCELLED;
    }
    path = dialog.GetPathName();
    fileName = dialog.GetFileName();
    // The path is checked before the title, because a file that is already open would usually fail
    // both tests and this message is the more exact one. The title check catches a file of the
    // same name from another folder.
    if (m_pTabStrip->IsPathOpen(path)) {
        ShowWarning(Text(kTextAlreadyOpen));
        return OPEN_ALREADY_OPEN;
    }
    if (m_pTabStrip->IsCaptionUsed(GetFileTitleFromPath(path))) {
        ShowWarning(Text(kTextCaptionUsed));
        return OPEN_CAPTION_USED;
    }
    return OPEN_OK;
}

// Open also takes a raw-data workbook among its file types: it goes into a new experiment.
int CWorkDlg::OpenExperimentFile()
{
    CString filter;
    // Labels and patterns alternate between the bars, and a double bar ends the list, as
    // CFileDialog expects. The arguments fill the places strictly in order.
    filter.Format(u"QPCR File(*.%s);(*.%s)|*.%s;*.%s|%s(*.xlsx)|*.xlsx|All File(*.*)|*.*||", u"qstd", u"qsts",
                  u"qstd", u"qsts", Text(kTextRawWorkbook));
    CString path;
    CString fileName;
    const int asked = AskForFileToOpen(u".qstd", filter, path, fileName);
    if (asked != OPEN_OK) {
        return asked;
    }
    if (IsWorkbookPath(path)) {
        // Any import result other than IMPORT_OK becomes OPEN_FILE_FAILED, since callers of this
        // method know only the eOpenResult codes.
        return ImportRawWorkbook(path) == IMPORT_OK ? OPEN_OK : OPEN_FILE_FAILED;
    }
    const CString title = GetFileTitleFromPath(path);
    CExperimentData* document = nullptr;
    const int read = ReadDocument(path, document);
    if (read != OPEN_OK) {
        return read;
    }
    // Title, template mark and segment names are set before the page is made, so its first refresh
    // already shows them.
    document->SetFileName(title);
    const BOOL isTemplate = theApp.HasTemplateExtension(path);
    if (isTemplate) {
        document->SetBeTemplateFile(1);
    }
    NameSegmentsInCurrentLanguage(*document);
    const int shown = ShowInNewPage(document, title, path);
    if (shown != OPEN_OK) {
        return shown;
    }
    if (theApp.m_user.m_nLevel == USER_LEVEL_SIMPLIFIED && isTemplate) {
        OfferTemplateAsAssay(path, fileName, title);
    }
    return OPEN_OK;
}

// A template a simplified-level user opens becomes one of the assays of every page.
void CWorkDlg::OfferTemplateAsAssay(const CString& path, const CString& fileName, const CString& title)
{
    int index = -1;
    if (theApp.FindTemplateByTitle(title, index)) {
        m_pCurPage->SelectAssayRow(index);
        return;
    }
    tagTemplateFile entry;
    entry.strPath = path;
    entry.strFileName = fileName;
    entry.strTitle = title;
    if (theApp.AddUserTemplate(entry, index) == 0) {
        // AddUserTemplate has put the catalogue position in index. Every page's list needs the row
        // at that position before the current page can select it, or the index would point at
        // another assay.
        InsertAssayRowInPages(index);
        m_pCurPage->SelectAssayRow(index);
    }
}

int CWorkDlg::OpenExperimentPage(CString path)
{
    CExperimentData* document = nullptr;
    const int read = ReadDocument(path, document);
    if (read != OPEN_OK) {
        return read;
    }
    // The melt data is removed right after reading, before any page sees the document.
    document->DeleteMeltData(1);
    const CString title = GetFileTitleFromPath(path);
    document->SetFileName(title);
    const int shown = ShowInNewPage(document, title, path);
    if (shown != OPEN_OK) {
        return shown;
    }
    // ShowInNewPage gives OPEN_OK only with a current page that shows this document, so the
    // pointer needs no test here.
    m_pCurPage->ShowPage(kRunMonitorPage);
    return OPEN_OK;
}

int CWorkDlg::ImportExcelRawData()
{
    if (m_pTabStrip->GetTabCount() >= kMaxOpenedFiles) {
        ShowTooManyOpen();
        return IMPORT_TOO_MANY;
    }
    CFileDialog dialog(TRUE, u".xlsx", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       u"Excel File(*.xlsx);(*.xlsx)|*.xlsx;*.xlsx|", this);
    if (dialog.DoModal() != IDOK) {
        return IMPORT_CANCELLED;
    }
    // ImportRawWorkbook does not test the tab limit itself; this method and OpenExperimentFile
    // both do so before they call it.
    return ImportRawWorkbook(dialog.GetPathName());
}

int CWorkDlg::ImportRawWorkbook(const CString& path)
{
    // The title must contain "True" in exactly this case, at any place: "Plate True 3" passes,
    // "plate true 3" does not.
    if (GetFileTitleFromPath(path).Find(u"True") < 0) {
        ShowWarning(Text(kTextNotRawWorkbook));
        return IMPORT_WRONG_WORKBOOK;
    }
    // One list for each well position, 16 x 4 = 64. The smart pointer frees them on every return
    // below.
    std::unique_ptr<std::vector<double>[]> lists(new (std::nothrow) std::vector<double>[kRawLists]);
    if (lists == nullptr) {
        return IMPORT_NO_MEMORY;
    }
    {
        // This document serves only to parse the workbook. The block ends its life before the new
        // experiment is made.
        CExperimentData reader;
        if (reader.ReadOriginalDataFromExcel(path, lists.get(), kRawLists) != 0) {
            ShowWarning(Text(kTextRawWorkbookUnread));
            return IMPORT_LOAD_FAILED;
        }
    }
    FillEmptyLists(lists.get(), kRawLists);
    // The data goes only into the page made for it, never into an experiment already open.
    const int before = CMyPageSwitchBt::lastSerialNumber;
    // A page made by this call has an id above the counter's earlier value. With the counter at 7
    // before, a current page with id 7 or less is an old one and is left alone.
    if (NewExperimentPage(m_pTabStrip) != 0 || m_pCurPage == nullptr || m_pCurPage->GetPageId() <= before ||
        m_pCurPage->GetExperimentData() == nullptr) {
        return IMPORT_NO_NEW_PAGE;
    }
    CExperimentData* document = m_pCurPage->GetExperimentData();
    if (document->SetTubeData(lists.get(), kRawColumns, kRawRows) != 0) {
        return IMPORT_DATA_DID_NOT_FIT;
    }
    // The tubes are marked once their readings are in and before the refresh, so the pages are
    // drawn with both.
    document->SetTubeInfoToBeAllProcessed();
    m_pCurPage->RefreshAllPages();
    return IMPORT_OK;
}

int CWorkDlg::UpdateProjectRowInPages(int projectIndex, BOOL add)
{
    // Without a current page that has a window nothing is passed on and the result is -1.
    // Otherwise the change goes to every page with a window, not just the current one.
    if (m_pCurPage == nullptr || m_pCurPage->GetSafeHwnd() == nullptr) {
        return -1;
    }
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetSafeHwnd() != nullptr) {
            node->value->UpdateProjectRow(projectIndex, add);
        }
    }
    return 0;
}

int CWorkDlg::RemoveProjectRowFromPages(int projectIndex)
{
    // The same condition as in UpdateProjectRowInPages: a current page with a window, or -1 and no
    // change.
    if (m_pCurPage == nullptr || m_pCurPage->GetSafeHwnd() == nullptr) {
        return -1;
    }
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetSafeHwnd() != nullptr) {
            node->value->RemoveProjectRow(projectIndex);
        }
    }
    return 0;
}

int CWorkDlg::InsertAssayRowInPages(int cataloguePosition)
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        node->value->InsertAssayRow(cataloguePosition);
    }
    return 0;
}

// Stops at the first page that runs; a page without a window counts as idle.
int CWorkDlg::IsAnyPageRunning() const
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetSafeHwnd() != nullptr && node->value->IsRunning()) {
            return 1;
        }
    }
    return 0;
}

// Only looks and never asks the user, unlike AskToSaveEveryPage.
bool CWorkDlg::HasUnsavedPages() const
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetSafeHwnd() != nullptr && node->value->HasUnsavedChanges()) {
            return true;
        }
    }
    return false;
}

bool CWorkDlg::AskToSaveEveryPage()
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        CMiddleDlg* page = node->value;
        if (page->GetSafeHwnd() == nullptr || !page->HasUnsavedChanges()) {
            continue;
        }
        // The user sees the experiment the question is about.
        m_pTabStrip->SelectPage(page->GetPageId());
        // A cancel ends the walk at once. With three changed pages and a cancel at the second, the
        // first has had its question, the third gets none, and the result is false.
        if (page->AskToSaveBeforeClose() != CMiddleDlg::CLOSE_GO_ON) {
            return false;
        }
    }
    return true;
}

int CWorkDlg::RefreshLanguageOfPages()
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetSafeHwnd() != nullptr) {
            node->value->RefreshLanguage();
        }
    }
    return 0;
}

// The well editor's target choices come with the setup page; until then nothing to refill.
int CWorkDlg::RefreshTargetNameLists()
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetSafeHwnd() != nullptr) {
            node->value->RefreshTargetNameChoices();
        }
    }
    return 0;
}

void CWorkDlg::UpdateInstrumentState(const CString& name, const CString& sn, int canRun, BOOL refreshList)
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        CMiddleDlg* page = node->value;
        if (page->GetSafeHwnd() == nullptr) {
            continue;
        }
        // The list is refilled before the selection, as the instrument may be new in it. The
        // status goes out last, and also when the list stays as it is.
        if (refreshList) {
            page->RefreshInstrumentList();
            page->SelectInstrument(name, sn);
        }
        page->OnInstrumentStatus(name, sn, canRun);
    }
}

LRESULT CWorkDlg::OnInstrumentListChanged(WPARAM, LPARAM)
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        // The page on show is left out. With no current page every page with a window is
        // refreshed, since no entry matches null.
        if (node->value != m_pCurPage && node->value->GetSafeHwnd() != nullptr) {
            node->value->RefreshInstrumentList();
        }
    }
    return 0;
}

LRESULT CWorkDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message is answered here and does not reach the base class; everything else goes on
    // unchanged.
    if (message == WM_INSTRUMENT_LIST_CHANGED) {
        return OnInstrumentListChanged(wParam, lParam);
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}
