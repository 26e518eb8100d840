#pragma once

// A simplified experiment page as the sub-pages see it: both sub-pages on one window that counts
// what they ask of it, inside the simplified main window's container, with a document of its own.

#include "tests/shell/ExperimentsAreaSupport.h"

#include "external/libxl/libxl.h"
#include "shell/UserLevel.h"
#include "simple/CAssaySelDlg.h"
#include "simple/CLoadSamDlg.h"
#include "simple/CVexaIvdDlg.h"
#include "simple/CVexaPageHost.h"

#include <memory>

class TestVexaPage : public CDialogEx, public CVexaPageHost
{
public:
    CAssaySelDlg assays{this};
    CLoadSamDlg samples{this};
    CExperimentData document;
    int refreshes = 0;
    int cleared = 0;
    int shownSubPage = 0;
    int reports = 0;

    TestVexaPage() : CDialogEx(129) {}

    CWnd* GetPageWindow() override { return this; }
    void RefreshPages() override
    {
        ++refreshes;
        samples.Refresh();
        assays.SelectTemplateRow();
    }
    void ClearSamplePage() override
    {
        ++cleared;
        samples.ClearViews();
    }
    void ShowSubPage(int page) override { shownSubPage = page; }
    int ExportReport() override { return ++reports, 0; }
    CLoadSamDlg& GetSamplePage() override { return samples; }

protected:
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        for (CDialog* sub : {static_cast<CDialog*>(&assays), static_cast<CDialog*>(&samples)}) {
            sub->Create(129, this);
            sub->MoveWindow(ScaleX(60), ScaleY(270), ScaleX(1800), ScaleY(640));
        }
        assays.SetExperimentData(&document);
        samples.SetExperimentData(&document);
        assays.ShowWindow(SW_SHOW);
        return TRUE;
    }
};

class VexaPageTest : public ExperimentsAreaTest
{
protected:
    std::unique_ptr<CVexaIvdDlg> window;
    std::unique_ptr<TestVexaPage> page;

    void SetUp() override
    {
        ExperimentsAreaTest::SetUp();
        theApp.m_user.m_nLevel = USER_LEVEL_SIMPLIFIED;
        theApp.m_templateCatalogue.RemoveAll();
    }

    void TearDown() override
    {
        if (page) {
            page->DestroyWindow();
            page.reset();
        }
        if (window) {
            window->DestroyWindow();
            window.reset();
        }
        theApp.m_templateCatalogue.RemoveAll();
        CExperimentData::SetSampleSetPathChooser(nullptr);
        ExperimentsAreaTest::TearDown();
    }

    // The main window open, the test page filling its container's page area.
    void Open()
    {
        window = std::make_unique<CVexaIvdDlg>();
        ASSERT_TRUE(window->Create(102, nullptr));
        window->ShowWindow(SW_SHOW);
        page = std::make_unique<TestVexaPage>();
        ASSERT_TRUE(page->Create(129, &window->GetWorkDlg()));
        page->MoveWindow(0, 0, ScaleX(1912), ScaleY(920));
        page->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    // A template file named title in the test's folder whose plate has a positive control in A1
    // and an unknown sample in B1 and whose protocol has two segments (or the one given); entered
    // into the catalogue.
    CString AddAssay(const CString& title, const CLinkList<CSegItemInfo>* given = nullptr)
    {
        const CString path = Folder() + title + u".qsts";
        CExperimentData assay;
        assay.GetTubeInfoAt(0)->SetSampleType(SAMPLE_TYPE_POSITIVE);
        assay.GetTubeInfoAt(12)->SetSampleType(SAMPLE_TYPE_UNKNOWN);
        CLinkList<CSegItemInfo> protocol;
        protocol.AddTail(CSegItemInfo());
        protocol.AddTail(CSegItemInfo());
        protocol.GetAt(0)->m_lnkStep.AddTail(CStepItemInfo());
        protocol.GetAt(1)->m_lnkStep.AddTail(CStepItemInfo());
        protocol.GetAt(1)->m_lnkStep.AddTail(CStepItemInfo());
        assay.SetSegment(given != nullptr ? *given : protocol);
        assay.GetExpInfo()->SetComments(u"from " + title);
        EXPECT_EQ(assay.SaveFile(path, CExperimentData::FILE_KIND_TEMPLATE), 0);
        theApp.m_templateCatalogue.AddTail(tagTemplateFile{path, title + u".qsts", title});
        return path;
    }

    // The list clicked on a row, as a user does.
    void ClickRow(int row)
    {
        CMyLstCtrl& list = page->assays.GetList();
        const CPoint point(list.m_rcCells.left + list.GetColumnX(2) + 20,
                           list.m_rcCells.top + list.GetRowY(row) + 10);
        UiTestKit::Click(&list, point);
        UiTestKit::Pump();
    }

    // A sample-set sheet of rows (first the headings).
    CString WriteSheet(const char* name, const std::vector<std::vector<CString>>& rows)
    {
        const CString path = PathOf(name);
        libxl::Book* book = xlCreateXMLBookW();
        libxl::Sheet* sheet = book->addSheet(u"Sample set");
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                sheet->writeStr(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
            }
        }
        EXPECT_TRUE(book->save(path));
        book->release();
        return path;
    }

    static std::vector<CString> Column(CMyLstCtrl& list, int col)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            texts.push_back(list.GetCellText(row, col));
        }
        return texts;
    }
};
