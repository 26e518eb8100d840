#pragma once

// The surroundings the setup tests' windows are made in: the headless kit, a 1920 × 1080 screen
// (work area above a 50-pixel task bar), English texts, the system's dyes and the simulated
// instruments, each with its undoing.

#include "external/cyclonix/CDBDyeInfo.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "shell/CAmploraApp.h"

#include <gtest/gtest.h>

#include <initializer_list>

inline void LoadEnglishTexts()
{
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
    language->SetLanguage(CLanguageInfo::kEnglish);
}

inline void StartEnglishScreen()
{
    UiTestKit::Start();
    UiTestKit::Reset();
    SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
    LoadEnglishTexts();
}

// After the test's windows are gone: nothing went wrong in them, and the screen is reset.
inline void EndEnglishScreen()
{
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
    UiTestKit::Reset();
}

// The dyes of the built-in account on channels 1, 2, ... in the order given.
inline void AddSystemDyes(std::initializer_list<const char16_t*> dyes)
{
    int channel = 0;
    for (const char16_t* dye : dyes) {
        theApp.m_dyeList.push_back(new CDBDyeInfo(u"SYSTEM", channel + 1, dye, RGB(10 * channel, 0, 0)));
        ++channel;
    }
}

// Takes the test's instruments out of the registry, with the demo instruments any window made.
inline void RemoveInstruments(std::initializer_list<CInstancePCR*> instruments)
{
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    for (CInstancePCR* instrument : instruments) {
        registry->RemoveInstance(instrument);
    }
    while (CInstancePCR* demo = registry->GetInstancePCR(CString(), CString())) {
        registry->RemoveInstance(demo);
    }
}
