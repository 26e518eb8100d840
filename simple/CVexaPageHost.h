#pragma once

// What the sub-pages of a simplified experiment page (assay choice and sample loading) ask of
// the page that holds them. The one-page workspace implements it.

class CLoadSamDlg;
class CWnd;

class CVexaPageHost
{
public:
    // The page's window; null while it has none.
    virtual CWnd* GetPageWindow() = 0;
    // Shows the page's document again on every sub-page.
    virtual void RefreshPages() = 0;
    // Empties the sample page's plate and protocol views; the document is left as it is.
    virtual void ClearSamplePage() = 0;
    // 1 the assay page, 2 the sample page.
    virtual void ShowSubPage(int page) = 0;
    virtual int ExportReport() = 0;
    virtual CLoadSamDlg& GetSamplePage() = 0;

protected:
    ~CVexaPageHost() = default;
};
