#pragma once

// A protocol view in a plain host window, at screen scale 1 and in English, with the program's
// images, so that every column is 160 pixels wide and the header 60 pixels high. The messages
// the view shows are answered and kept in `tips`.

#include "controls/CMyGeneTipDlg.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CWnd.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "tests/controls/TipAnswers.h"
#include "workspace/CMySegDlg.h"
#include "workspace/ProtocolRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ProtocolHostWindow : public CWnd
{
public:
    BOOL CreateTop(CRect rect)
    {
        return CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
};

inline CStepItemInfo MakeStep(float temperature, int hold, int mode, float increment = 0.5f)
{
    CStepItemInfo step;
    step.m_fTemperature = temperature;
    step.m_nHoldSec = hold;
    step.m_nCollectMode = mode;
    step.m_fTempIncrement = increment;
    return step;
}

// A protocol of `segments` segments of `steps` plain steps each.
inline CLinkList<CSegItemInfo> UniformProtocol(int segments, int steps)
{
    CLinkList<CSegItemInfo> protocol;
    for (int s = 0; s < segments; ++s) {
        CSegItemInfo segment;
        for (int t = 0; t < steps; ++t) {
            segment.m_lnkStep.AddTail(MakeStep(50.0f + t, 10, CStepItemInfo::COLLECT_NONE));
        }
        protocol.AddTail(segment);
    }
    return protocol;
}

class ProtocolViewTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        ASSERT_EQ(
            language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
            CLanguageInfo::kLoaded);
        language->SetLanguage(CLanguageInfo::kEnglish);
        SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/"));
        ASSERT_TRUE(host.CreateTop(CRect(0, 0, kWidth + 20, kHeight + 20)));
        view = std::make_unique<CMySegDlg>();
        ASSERT_TRUE(view->Create(CMySegDlg::kTemplateId, &host));
        view->MoveWindow(0, 0, kWidth, kHeight);
        view->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        view->DestroyWindow();
        view.reset();
        host.DestroyWindow();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        SetProgramFolderForTesting(CString());
    }

    // Loads the protocol and paints it, so the records hold where their items are.
    void Show(const CLinkList<CSegItemInfo>& protocol)
    {
        view->SetSegments(&protocol, TRUE);
        Paint();
    }

    void Paint()
    {
        UiTestKit::Pump();
        UiTestKit::Render(view.get());
    }

    // The next `count` message boxes are answered; their texts go to `tips`.
    void AnswerTips(int count)
    {
        ::AnswerTips(count, IDOK, [this](const CString& text) { tips.push_back(text.ToUtf8()); });
    }

    static std::string Rule(int textId) { return RuleMessage(textId, CLanguageInfo::GetInstance()).ToUtf8(); }

    const CSegItemInfo& Segment(int index) const { return *view->Segments().GetAt(index); }
    const CStepItemInfo& Step(int segment, int step) const { return *Segment(segment).GetStepAt(step); }

    ProtocolHostWindow host;
    std::unique_ptr<CMySegDlg> view;
    std::vector<std::string> tips;
};
