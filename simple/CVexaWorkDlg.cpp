/*
 * Keeps the pages in a linked list, with at most one shown as m_pCurPage above the tab strip.
 * Opening a file reads it into a heap document, names it after the file and hands it to
 * ShowOpenedDocument, which adds the tab and from then on decides the document's fate. Changes to
 * the assay catalogue are made once and then repeated by walking all pages. Layout works out the
 * rectangles that OnPaint later copies, so painting depends on the last layout.
 */
#include "simple/CVexaWorkDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "platform/CPaintDC.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/StandInScreens.h"
#include "simple/CVexaSimpleDlg.h"
#include "workspace/CMiddleDlg.h"

namespace {
constexpr COLORREF kVexaWorkBand = 0xF5F4E6;
constexpr const char16_t* kVexaWorkDataExtension = u"qstd";
constexpr const char16_t* kVexaWorkTemplateExtension = u"qsts";

// Cuts the path before its last separator of either kind: "D:/assays\flu.qsts" gives "D:/assays".
// ReverseFind returns -1 when there is none, so a bare file name gives an empty folder.
CString VexaWorkFolderOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return slash >= 0 ? path.Left(slash) : CString();
}
} // namespace

// m_pTabStrip points at a member of this object, so nothing may delete the strip through that
// pointer.
CVexaWorkDlg::CVexaWorkDlg() : m_vexaTabStrip(this)
{
    m_pTabStrip = &m_vexaTabStrip;
}

void CVexaWorkDlg::CreateTabStrip()
{
    m_vexaTabStrip.Create(129, this);
    m_vexaTabStrip.ShowWindow(SW_SHOW);
}

int CVexaWorkDlg::StripHeight() const
{
    return theApp.m_nTabStripHeight;
}

// The strip takes the bottom StripHeight() pixels and the pages everything above. With a client
// 1000 high and a strip of 60, the strip spans 940 to 1000 and each page 0 to 940. The strip
// starts ScaleX(60) from the left, and OnPaint colours that gap. Windows that do not exist yet are
// skipped.
void CVexaWorkDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const int stripHeight = StripHeight();
    const CRect strip(ScaleX(60), client.bottom - stripHeight, client.right, client.bottom);
    if (m_vexaTabStrip.GetSafeHwnd() != nullptr) {
        m_vexaTabStrip.MoveWindow(&strip);
    }
    const CRect pageArea(0, 0, client.Width(), client.Height() - stripHeight);
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        if (node->value->GetSafeHwnd() != nullptr) {
            node->value->MoveWindow(&pageArea);
        }
    }
    // The old child rectangles must go first, or areas from the former size would stay excluded
    // from painting. CalcPaintRects comes last because it needs both new ones.
    m_paintRegions.clientRect = client;
    m_paintRegions.childRects.RemoveAll();
    m_paintRegions.AddChildRect(strip.left, strip.top, strip.Width(), strip.Height());
    m_paintRegions.AddChildRect(pageArea.left, pageArea.top, pageArea.Width(), pageArea.Height());
    m_paintRegions.CalcPaintRects();
}

// Draws the band across the full width off screen, then copies just the rectangles Layout left
// uncovered, so the strip and the pages are not painted over.
void CVexaWorkDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    const CRect band(0, client.bottom - StripHeight(), client.right, client.bottom);
    canvas.dc().FillSolidRect(&band, kVexaWorkBand);
    CopyPaintRects(&paintDC, canvas.dc(), m_paintRegions.paintRects, client);
}

// The pages have no function bar, so switching only shows the chosen page; an id without a page
// leaves none on show.
int CVexaWorkDlg::SelectPage(int pageId)
{
    if (pageId < 0) {
        return SELECT_NEGATIVE_ID;
    }
    if (pageId > CMyPageSwitchBt::lastSerialNumber) {
        return SELECT_ABOVE_COUNTER;
    }
    // Hiding comes before showing, so choosing the page already on show hides it and shows it
    // again.
    if (m_pCurPage != nullptr && m_pCurPage->GetSafeHwnd() != nullptr) {
        m_pCurPage->ShowWindow(SW_HIDE);
    }
    // If no page has this id, m_pCurPage still points at the page just hidden and the result is
    // SELECT_OK.
    if (CMiddleDlg* page = FindPage(pageId)) {
        page->ShowWindow(SW_SHOW);
        m_pCurPage = page;
    }
    return SELECT_OK;
}

// Takes over the document: when the strip adds no page it is deleted here, so callers must not
// touch it after any result but OPEN_OK.
int CVexaWorkDlg::ShowOpenedDocument(CExperimentData* document, const CString& title, const CString& path)
{
    if (m_vexaTabStrip.AddPage(document, title) != CFileManageDlg::ADD_OK) {
        delete document;
        return OPEN_NO_PAGE;
    }
    // Acts on the strip's current page, so it has to follow AddPage directly, while the new tab is
    // the current one.
    m_vexaTabStrip.SetCurrentPageCaptionAndPath(title, path);
    if (m_pCurPage != nullptr && m_pCurPage->GetSafeHwnd() != nullptr) {
        m_pCurPage->RefreshPages();
    }
    return OPEN_OK;
}

// Returns the code of ReadDocument unchanged when reading fails. Unlike OpenExperimentFileOfKind,
// it does not look at the extension, so it offers no template as an assay.
int CVexaWorkDlg::OpenExperimentPage(CString path)
{
    CExperimentData* document = nullptr;
    const int read = ReadDocument(path, document);
    if (read != OPEN_OK) {
        return read;
    }
    document->DeleteMeltData(1);
    const CString title = GetFileTitleFromPath(path);
    document->SetFileName(title);
    return ShowOpenedDocument(document, title, path);
}

// The kind shapes only the file dialog; the extension of the chosen path decides whether the file
// is treated as a template. KIND_TEMPLATE gives the filter "QPCR File(*.qsts)|*.qsts||". Any other
// kind than the two lists both extensions and all files, with "qstd" as the default extension.
int CVexaWorkDlg::OpenExperimentFileOfKind(int kind)
{
    CString extension = kVexaWorkDataExtension;
    CString filter;
    if (kind == KIND_DATA || kind == KIND_TEMPLATE) {
        extension = kind == KIND_DATA ? kVexaWorkDataExtension : kVexaWorkTemplateExtension;
        filter.Format(u"QPCR File(*.%s)|*.%s||", static_cast<const char16_t*>(extension),
                      static_cast<const char16_t*>(extension));
    } else {
        filter.Format(u"QPCR File(*.%s);(*.%s)|*.%s;*.%s|All File(*.*)|*.*||", kVexaWorkDataExtension,
                      kVexaWorkTemplateExtension, kVexaWorkDataExtension, kVexaWorkTemplateExtension);
    }
    CString path;
    CString fileName;
    const int asked = AskForFileToOpen(extension, filter, path, fileName);
    if (asked != OPEN_OK) {
        return asked;
    }
    CExperimentData* document = nullptr;
    const int read = ReadDocument(path, document);
    if (read != OPEN_OK) {
        return read;
    }
    const CString title = GetFileTitleFromPath(path);
    document->SetFileName(title);
    // Only the exact extension makes a template: a data file in a folder whose name holds
    // ".qsts" must not enter the assay catalogue.
    const BOOL isTemplate = theApp.HasTemplateExtension(path);
    // Done before the page is added, so the page receives a document already marked as a template.
    if (isTemplate) {
        document->SetExpFileSaveDirectory(VexaWorkFolderOf(path));
        document->SetBeTemplateFile(1);
    }
    const int shown = ShowOpenedDocument(document, title, path);
    if (shown != OPEN_OK) {
        return shown;
    }
    if (isTemplate && m_pCurPage != nullptr) {
        OfferTemplateAsAssay(path, fileName, title);
    }
    return OPEN_OK;
}

// The catalogue goes first, and a nonzero result leaves the pages alone. The same index is used
// for both, so each page must list the assays in catalogue order.
void CVexaWorkDlg::DeleteAssay(int index)
{
    if (theApp.DeleteTemplateAt(index) != 0) {
        return;
    }
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        node->value->RemoveAssayRow(index);
    }
}

void CVexaWorkDlg::RefillAssayLists()
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        auto* page = dynamic_cast<CVexaSimpleDlg*>(node->value);
        // Pages of another class, and those whose assay page has no window yet, are skipped.
        // Filling comes before selecting, since the row to mark must be in the new list.
        if (page != nullptr && page->GetAssayPage().GetSafeHwnd() != nullptr) {
            page->GetAssayPage().FillAssayList();
            page->GetAssayPage().SelectTemplateRow();
        }
    }
}

// With pages 3, 4 and 5, SetBusyOnPages(1, 4) gives them 0, 1 and 0. An id that no page has clears
// the state on every page with a window.
int CVexaWorkDlg::SetBusyOnPages(int busy, int pageId)
{
    for (CLinkNode<CMiddleDlg*>* node = m_pages.head; node != nullptr; node = node->next) {
        CMiddleDlg* page = node->value;
        if (page->GetSafeHwnd() != nullptr) {
            page->SetBusy(page->GetPageId() == pageId ? busy : 0);
        }
    }
    return 0;
}
