#pragma once

// The simplified main window with its one-page workspace, as a level-6 user gets it, and what a
// run on it needs: a report template chosen, an assay whose protocol runs on the simulated
// instrument, a sample-set workbook for its samples, and the run followed on the manual clock.

#include "VexaPageTestSupport.h"

#include "external/cyclonix/CReportTemplateData.h"
#include "simple/CVexaSimpleDlg.h"
#include "tests/workspace/TwoStepProtocol.h"
#include "workspace/CExpRunCtrl.h"

#include <functional>

class SimplePageTest : public VexaPageTest
{
protected:
    void SetUp() override
    {
        VexaPageTest::SetUp();
        ClearReportTemplates();
    }

    void TearDown() override
    {
        ClearReportTemplates();
        VexaPageTest::TearDown();
    }

    static void ClearReportTemplates()
    {
        CReportTemplateData* templates = CPublicInfo::GetInstance()->GetReportTemplateData();
        while (templates->GetTemplateCount() > 0) {
            templates->DeleteTemplate(0);
        }
        templates->m_nCurSel = -1;
    }

    // The simplified main window as the start-up opens it: one new page.
    void OpenWindow()
    {
        window = std::make_unique<CVexaIvdDlg>();
        ASSERT_TRUE(window->Create(102, nullptr));
        window->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
        ASSERT_NE(Page(), nullptr) << "a level-6 page is the one-page workspace";
    }

    // A report template chosen, the one a run's report needs.
    static void ChooseReportTemplate()
    {
        CReportTemplateData* templates = CPublicInfo::GetInstance()->GetReportTemplateData();
        templates->AddTemplate(0, u"Lab");
        templates->m_nCurSel = 0;
    }

    // The assay "Flu" with a short protocol that scans every cycle: a positive control in A1, an
    // unknown sample in B1.
    void AddRunnableAssay(int cycles)
    {
        const CLinkList<CSegItemInfo> protocol = TwoStepProtocol(cycles);
        const CString path = AddAssay(u"Flu", &protocol);
        // Both wells read the target "Flu A" in the first channel.
        CExperimentData assay;
        ASSERT_EQ(assay.OpenFile(path, CExperimentData::FILE_KIND_TEMPLATE), 0);
        assay.InitDyeChannelInfo(theApp.m_dyeList);
        for (int well : {0, 12}) {
            CDyeTargetInfo* target = assay.GetTubeInfoAt(well)->GetTargetInfo(0);
            ASSERT_NE(target, nullptr);
            target->SetBeSelected(1);
            target->SetTargetName(u"Flu A");
        }
        ASSERT_EQ(assay.SaveFile(path, CExperimentData::FILE_KIND_TEMPLATE), 0);
    }

    // The page's first assay chosen with a click, its samples loaded from a sample-set workbook
    // that names P-1 in A1 and S-2 in B1.
    void ChooseAssayAndLoadSamples()
    {
        s_sampleSetPath = WriteSheet("set.xlsx", {{u"Well", u"Sample ID"}, {u"A1", u"P-1"}, {u"B1", u"S-2"}});
        CExperimentData::SetSampleSetPathChooser([](int, const CString&) { return s_sampleSetPath; });
        CMyLstCtrl& list = Page()->GetAssayPage().GetList();
        const CPoint point(list.m_rcCells.left + list.GetColumnX(2) + 20,
                           list.m_rcCells.top + list.GetRowY(0) + 10);
        AnswerTips(1, IDYES); // load the samples
        AnswerTips(1);        // loaded
        UiTestKit::Click(&list, point);
        UiTestKit::Pump();
    }

    // Moves the manual clock in steps while the run threads sleep, until the run thread has ended;
    // onStep runs between steps.
    void RunToEnd(const std::function<void()>& onStep = nullptr)
    {
        clock.SetAdvanceOnSleep(false);
        CVexaSimpleDlg* page = Page();
        for (int step = 0;
             step < 20000 && page->GetRunCtrl() != nullptr && !page->GetRunCtrl()->WaitRunThread(0); ++step) {
            clock.WaitForSleepers(3, 2);
            UiTestKit::AdvanceClock(clock, 100);
            if (onStep) {
                onStep();
            }
        }
        ASSERT_NE(page->GetRunCtrl(), nullptr) << "no run was started";
        ASSERT_TRUE(page->GetRunCtrl()->WaitRunThread(0)) << "the run never ended";
        UiTestKit::Pump();
        clock.SetAdvanceOnSleep(true);
    }

    static inline CString s_sampleSetPath;

    CVexaSimpleDlg* Page() { return dynamic_cast<CVexaSimpleDlg*>(window->GetWorkDlg().GetCurrentPage()); }

    CRect RectOf(CWnd& child)
    {
        CRect rect;
        child.GetWindowRect(&rect);
        Page()->ScreenToClient(&rect);
        return rect;
    }

    void Ticks(int count) { UiTestKit::AdvanceClock(clock, static_cast<ULONGLONG>(count) * 1000); }

    void Click(CWnd& child)
    {
        UiTestKit::Click(Page(), RectOf(child).CenterPoint());
        UiTestKit::Pump();
    }
};
