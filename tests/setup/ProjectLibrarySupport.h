#pragma once

// The project library page and its editor driven headless: English texts, the user's six dyes,
// the simulated instrument, a private user folder holding the library file, and a program folder
// whose Project/ folder may hold built-in projects. Message boxes are answered in turn and their
// texts kept.

#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CReagentItemManager.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "shell/CAmploraApp.h"
#include "tests/controls/TipAnswers.h"
#include "tests/setup/SetupTestScreen.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

class ProjectLibraryTest : public testing::Test
{
protected:
    TempFolder userFolder;
    TempFolder programFolder;
    CInstanceSim* sim = nullptr;
    std::vector<CString> tips;

    void SetUp() override
    {
        StartEnglishScreen();
        AddSystemDyes({u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"});
        CPublicInfo::GetInstance()->SetUserDataSavePath(UserFolder());
        tagInstanceConstants constants = tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001");
        sim = static_cast<CInstanceSim*>(
            CInstrumentPCR::GetInstance()->AddInstance(std::make_unique<CInstanceSim>(constants, 4)));
        std::filesystem::create_directories(programFolder.Path() / "Project");
    }

    void TearDown() override
    {
        CReagentItemManager::DestroyInstance();
        RemoveInstruments({sim});
        CPublicInfo::GetInstance()->SetUserDataSavePath(CString());
        theApp.FreeDyeList();
        EndEnglishScreen();
    }

    CString UserFolder() const { return CString::FromUtf8(userFolder.Path().string() + "/"); }
    CString ProgramFolder() const { return CString::FromUtf8(programFolder.Path().string() + "/"); }

    // The library read again from the user's folder, as at the next start.
    CReagentItemManager* Library()
    {
        CReagentItemManager* library = CReagentItemManager::GetInstance();
        EXPECT_EQ(library->Initialize(UserFolder(), ProgramFolder()), CReagentItemManager::RIM_OK);
        return library;
    }

    // A project with the simulated instrument's channels and the user's dyes.
    CReagentItem MakeProject(const CString& name)
    {
        std::vector<tagScanChannelInfo> channels;
        sim->GetScanChannelInfo(channels);
        CReagentItem project;
        project.InitReagentItem(theApp.m_dyeList, channels);
        project.SetName(name);
        return project;
    }

    // Written where the library looks for the program's own projects.
    void AddBuiltInProject(const CString& name)
    {
        const CReagentItem project = MakeProject(name);
        const std::string file = (programFolder.Path() / "Project" / (name.ToUtf8() + ".qprj")).string();
        ASSERT_NE(project.SaveFile(CString::FromUtf8(file)), 0);
    }

    // The next count message boxes answered with result; their texts are kept in tips.
    void AnswerTips(int count, int result = IDOK)
    {
        ::AnswerTips(count, result, [this](const CString& text) { tips.push_back(text); });
    }

    static CString TextOf(int id) { return CLanguageInfo::GetInstance()->GetText(id); }
};
