#pragma once

// The program state that tests of the experiment window and the experiments area share: the
// test kit started and reset, a 1920x1080 screen, the English texts, the power-off store in the
// test's folder, six system dyes and the built program folder; and its undoing.

#include "external/cyclonix/CDBDyeInfo.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "shell/CAmploraApp.h"

#include <gtest/gtest.h>

inline void SetUpWorkspaceTestState(const CString& folder)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
    language->SetLanguage(CLanguageInfo::kEnglish);
    theApp.m_powerOffStore.SetFolder(folder);
    const char16_t* dyes[] = {u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"};
    for (int i = 0; i < 6; ++i) {
        theApp.m_dyeList.push_back(new CDBDyeInfo(u"SYSTEM", i + 1, dyes[i], RGB(10 * i, 0, 0)));
    }
    SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/"));
}

// Removes instrument and every demo instrument a test left in the registry.
inline void TearDownWorkspaceTestState(CInstancePCR* instrument)
{
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    registry->RemoveInstance(instrument);
    while (CInstancePCR* demo = registry->GetInstancePCR(CString(), CString())) {
        registry->RemoveInstance(demo);
    }
    SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
    SetProgramFolderForTesting(CString());
    theApp.FreeDyeList();
}
