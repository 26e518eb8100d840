#pragma once

// The experiments area driven headless: the simulated instrument registered, the language table
// loaded, a private folder for experiment files and the power-off store, the message boxes
// answered in turn and their texts kept.

#include "controls/CMyGeneTipDlg.h"
#include "controls/CMyNewEdit.h"
#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CManualClock.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "tests/controls/TipAnswers.h"
#include "tests/support/FindChild.h"
#include "tests/support/TempFolder.h"
#include "tests/workspace/WorkspaceTestState.h"
#include "workspace/CMiddleDlg.h"
#include "workspace/RunMessages.h"
#include "workspace/tagPowerOffRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ExperimentsAreaTest : public testing::Test
{
protected:
    // Each Sleep moves the clock itself: new experiments wait for a fresh second to be named.
    CManualClock clock{CManualClock::kDefaultWallStartMs, true};
    CClockOverride useClock{clock};
    TempFolder folder;
    CInstanceSim* sim = nullptr;
    std::vector<CString> tips;

    void SetUp() override
    {
        SetUpWorkspaceTestState(Folder());
        theApp.m_user.m_nLevel = 1;
        theApp.m_usedExperimentNames.RemoveAll();
        CPublicInfo::GetInstance()->SetUserDataSavePath(Folder());
        tagInstanceConstants constants = tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001");
        sim = static_cast<CInstanceSim*>(
            CInstrumentPCR::GetInstance()->AddInstance(std::make_unique<CInstanceSim>(constants, 4)));
    }

    void TearDown() override
    {
        TearDownWorkspaceTestState(sim);
        CPublicInfo::GetInstance()->SetUserDataSavePath(CString());
        theApp.m_resumeIndexes.RemoveAll();
    }

    CString Folder() const { return CString::FromUtf8(folder.Path().string() + "/"); }
    CString PathOf(const char* name) const { return CString::FromUtf8(folder.File(name)); }

    // An experiment file of the given kind (data or template) named name in the test's folder.
    CString SaveExperiment(const char* name, int kind = CExperimentData::FILE_KIND_DATA)
    {
        const CString path = PathOf(name);
        CExperimentData document;
        document.GetExpInfo()->SetExpName(u"Saved experiment");
        EXPECT_EQ(document.SaveFile(path, kind), 0);
        return path;
    }

    // The next count message boxes answered with result; their texts are kept in tips.
    void AnswerTips(int count, int result = IDOK)
    {
        ::AnswerTips(count, result, [this](const CString& text) { tips.push_back(text); });
    }

    static CString TextOf(int id) { return CLanguageInfo::GetInstance()->GetText(id); }

    // The page behaves as running from the start message on, until EndRun; it saves its run
    // files into the test's folder.
    void MarkRunning(CMiddleDlg* page)
    {
        CExperimentData* document = page->GetExperimentData();
        document->SetFilePath(Folder() + u"Running" + CString::FromUtf8(std::to_string(page->GetPageId())) +
                              u".qstd");
        document->CreateBackupFilePath(Folder());
        // A simplified page writes its report here when the run ends.
        document->SetIVDFileRstSaveFolder(Folder());
        page->SendMessage(WM_RUN_STARTED, 0, 0);
    }
    void EndRun(CMiddleDlg* page)
    {
        AnswerTips(1);
        page->SendMessage(WM_RUN_FINISHED, RUN_STATE_STOPPED, 0);
        UiTestKit::Pump();
    }
};

// A main window of either workflow on the fixture, opened from its template as the program does.
template <class Window> class MainWindowTest : public ExperimentsAreaTest
{
protected:
    std::unique_ptr<Window> window;

    void CloseWindow()
    {
        if (window) {
            window->DestroyWindow();
            window.reset();
        }
    }

    void Open()
    {
        window = std::make_unique<Window>();
        ASSERT_TRUE(window->Create(102, nullptr));
        window->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    void Ticks(int count) { UiTestKit::AdvanceClock(clock, static_cast<ULONGLONG>(count) * 1000); }

    void Command(UINT id) { window->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // Esc in a text field of the window leaves the field and the program alone; from the window
    // itself it asks to exit (answered No here).
    void ExpectEscAsksToExitOnlyOutsideTextFields()
    {
        CMyNewEdit* field = FindVisibleDescendant<CMyNewEdit>(*window);
        ASSERT_NE(field, nullptr);
        AnswerTips(1, IDNO);
        field->SetFocus();
        UiTestKit::PressKey(VK_ESCAPE);
        UiTestKit::Pump();
        EXPECT_TRUE(tips.empty()) << "asked to exit from a field";
        window->SetFocus();
        UiTestKit::PressKey(VK_ESCAPE);
        UiTestKit::Pump();
        EXPECT_EQ(tips, std::vector<CString>{TextOf(204)});
        EXPECT_FALSE(window->HasEnded());
    }

    static tagPowerOffRecord RecordOf(const CString& path)
    {
        tagPowerOffRecord record;
        record.filePath = path;
        record.serialNumber = u"SIM000001";
        record.segment = 1;
        return record;
    }
};
