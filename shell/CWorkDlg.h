#pragma once

// The experiments area of the main window: the open experiment pages, one shown at a time above
// the tab strip, and the operations that act on all of them: opening an experiment or template
// file, reopening a run to resume, importing raw data from a workbook, spreading project, assay,
// language, target-name and instrument changes to every page. The simplified workflow's
// container derives from it.

#include "controls/CFontSet.h"
#include "controls/CRectManage.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CDialog.h"
#include "platform/CString.h"
#include "shell/CFileManageDlg.h"

class CExperimentData;
class CMiddleDlg;

class CWorkDlg : public CDialogEx, public CFontSet
{
public:
    static constexpr int kMaxOpenedFiles = 10; // for Open and Import; New and resume have no limit
    static constexpr UINT WM_INSTRUMENT_LIST_CHANGED = 1024 + 1601; // 2625 (0, 0)
    enum eAddPageResult
    {
        ADD_PAGE_OK = 0,
        ADD_PAGE_NO_MEMORY = -1,
    };
    enum eSelectResult
    {
        SELECT_OK = 0,
        SELECT_NEGATIVE_ID = -1,
        SELECT_ABOVE_COUNTER = -2,
    };
    enum eOpenResult
    {
        OPEN_OK = 0,
        OPEN_CANCELLED = 1,
        OPEN_TOO_MANY = -1,
        OPEN_ALREADY_OPEN = -2,
        OPEN_CAPTION_USED = -3, // also: no memory for the document
        OPEN_NO_MEMORY = -3,
        OPEN_FILE_FAILED = -4,
        OPEN_NO_PAGE = -5, // the tab strip could not add the page
    };
    enum eImportResult
    {
        IMPORT_OK = 0,
        IMPORT_CANCELLED = 2,
        IMPORT_TOO_MANY = -1,
        IMPORT_WRONG_WORKBOOK = -3,
        IMPORT_NO_MEMORY = -4,
        IMPORT_LOAD_FAILED = -5,
        IMPORT_NO_NEW_PAGE = -6,
        IMPORT_DATA_DID_NOT_FIT = -7,
    };
    // Value lists the raw-data workbook is read into: a block of 16 x 4 well positions.
    static constexpr int kRawColumns = 16;
    static constexpr int kRawRows = 4;
    static constexpr int kRawLists = kRawColumns * kRawRows;

    CWorkDlg();
    ~CWorkDlg() override;
    CWorkDlg(const CWorkDlg&) = delete;
    CWorkDlg& operator=(const CWorkDlg&) = delete;

    int AddPage(int pageId);
    int RemovePage(int pageId);
    CMiddleDlg* FindPage(int pageId) const;
    virtual int SelectPage(int pageId);
    int OpenExperimentFile();
    virtual int OpenExperimentPage(CString path);
    // Asks for a raw-data workbook, then ImportRawWorkbook.
    int ImportExcelRawData();
    // The workbook's readings into a new experiment page (eImportResult; refusals are shown).
    int ImportRawWorkbook(const CString& path);
    int UpdateProjectRowInPages(int projectIndex, BOOL add);
    int RemoveProjectRowFromPages(int projectIndex);
    int InsertAssayRowInPages(int cataloguePosition);
    int IsAnyPageRunning() const;
    // Before the program ends: each page whose document changed asks to be saved (its tab shown).
    // true when every page may close, false when the user cancelled.
    bool AskToSaveEveryPage();
    bool HasUnsavedPages() const;
    int RefreshLanguageOfPages();
    int RefreshTargetNameLists();
    void UpdateInstrumentState(const CString& name, const CString& sn, int canRun, BOOL refreshList);
    LRESULT OnInstrumentListChanged(WPARAM wParam, LPARAM lParam);

    CFileManageDlg& GetTabStrip() { return *m_pTabStrip; }
    const CFileManageDlg& GetTabStrip() const { return *m_pTabStrip; }
    CMiddleDlg* GetCurrentPage() const { return m_pCurPage; }
    int GetPageCount() const { return m_pages.GetCount(); }
    CMiddleDlg* GetPageAt(int index) const;
    // The strip's rectangle in this window's client area.
    CRect TabStripRect() const;

protected:
    virtual void OnOpened() {}
    virtual void OnCreatedFlagSet() {}
    virtual void Layout();
    virtual void OnLaidOut() {}
    virtual void CreateTabStrip();

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CLinkList<CMiddleDlg*> m_pages;
    CFileManageDlg m_tabStrip;
    // The strip the pages are opened through: this one, or a derived container's own.
    CFileManageDlg* m_pTabStrip = &m_tabStrip;
    CMiddleDlg* m_pCurPage = nullptr;
    BOOL m_bCreated = 0;
    CRectManage m_paintRegions;

    // Opens path into a new document: OPEN_OK with it in document, or the failure (shown).
    int ReadDocument(const CString& path, CExperimentData*& document);
    // The open-file dialog behind the tab limit, then the checks that the chosen file is not open
    // and its title not shown: OPEN_OK with the file's path and name, or the refusal (shown).
    int AskForFileToOpen(const CString& extension, const CString& filter, CString& path, CString& fileName);
    // Selects the template's catalogue row on the current page, or enters it into the catalogue
    // and every page's list first.
    void OfferTemplateAsAssay(const CString& path, const CString& fileName, const CString& title);

private:
    int PageAreaHeight() const;
    // Hands document to a new tab captioned caption; the tab's path becomes path. OPEN_OK when
    // the new page is the current one and shows the document; else the document is freed.
    int ShowInNewPage(CExperimentData* document, const CString& caption, const CString& path);
};
