#include "ProtocolViewTestSupport.h"

#include <cstdlib>
#include <string>

namespace {

using CMySegDlgTest = ProtocolViewTest;

// The amplification template in a 1000 x 300 view: 4 columns, no scroll bar. The plot is 238
// high, so a degree is 186 / 96 pixels and 95, 60 and 40 °C lie at y 87, 155 and 194.
TEST_F(CMySegDlgTest, HitTestFindsEveryItemOfAKnownProtocol)
{
    view->LoadAmplifyTemplate();
    Paint();
    ASSERT_FALSE(view->m_hScroll.visible);
    struct Case
    {
        int x;
        int y;
        int code;
        int seg;
        int step;
    };
    const Case cases[] = {
        {5, 10, tagSegHitInfo::HIT_HEADER, 0, -1},       {80, 12, tagSegHitInfo::HIT_SEGMENT_NAME, 0, -1},
        {80, 37, tagSegHitInfo::HIT_CYCLES, 0, -1},      {320, 37, tagSegHitInfo::HIT_CYCLES, 1, -1},
        {100, 75, tagSegHitInfo::HIT_TEMPERATURE, 0, 0}, {100, 95, tagSegHitInfo::HIT_HOLD, 0, 0},
        {150, 87, tagSegHitInfo::HIT_PLATEAU, 0, 0},     {110, 110, tagSegHitInfo::HIT_CAMERA, 0, 0},
        {430, 180, tagSegHitInfo::HIT_CAMERA, 1, 1},     {470, 155, tagSegHitInfo::HIT_PLATEAU, 1, 1},
        {40, 200, tagSegHitInfo::HIT_COLUMN, 0, 0},      {500, 250, tagSegHitInfo::HIT_COLUMN, 2, 0},
        {900, 200, tagSegHitInfo::HIT_COLUMN, -1, -1},
    };
    for (const Case& c : cases) {
        const tagSegHitInfo hit = view->HitTest(c.x, c.y);
        EXPECT_EQ(hit.nCode, c.code) << c.x << "," << c.y;
        EXPECT_EQ(hit.nSeg, c.seg) << c.x << "," << c.y;
        EXPECT_EQ(hit.nStep, c.step) << c.x << "," << c.y;
    }
    // The template's steps have no names: the paint gives them their numbers.
    EXPECT_EQ(Step(1, 1).m_strStepName, CString(u"Step2"));
    EXPECT_EQ(Segment(2).m_strSegName, CString(u"Segment3"));
}

TEST_F(CMySegDlgTest, AnEmptyProtocolFindsNothingAndShowsNothing)
{
    Show(CLinkList<CSegItemInfo>());
    const tagSegHitInfo hit = view->HitTest(100, 100);
    EXPECT_EQ(hit.nCode, tagSegHitInfo::HIT_COLUMN);
    EXPECT_EQ(hit.nSeg, -1);
    EXPECT_EQ(view->EnsureStepVisible(0, 0), CMySegDlg::ENSURE_NOTHING_VISIBLE);
    UiTestKit::Click(view.get(), CPoint(100, 100));
    UiTestKit::DoubleClick(view.get(), CPoint(100, 100));
    EXPECT_TRUE(tips.empty());
}

// Six columns fit the 998-pixel plot; a seventh brings the bar.
TEST_F(CMySegDlgTest, TheBarShowsOnlyWhenTheColumnsDoNotFit)
{
    Show(UniformProtocol(1, 6));
    EXPECT_FALSE(view->m_hScroll.visible);
    EXPECT_EQ(view->m_nLastCol, 5);
    Show(UniformProtocol(1, 7));
    EXPECT_TRUE(view->m_hScroll.visible);
    EXPECT_EQ(view->m_rcPlot.bottom, kHeight - view->m_hScroll.height - 1);
    EXPECT_EQ(view->m_nLastCol, 6);
    EXPECT_EQ(view->m_nLastColVisWidth, 998 - 6 * 160);
}

// 9 segments of 9 steps: 81 columns, 12960 pixels in a 998-pixel plot.
TEST_F(CMySegDlgTest, ALongProtocolScrollsByWheelBarAndToAStep)
{
    Show(UniformProtocol(9, 9));
    ASSERT_TRUE(view->m_hScroll.visible);
    EXPECT_EQ(view->m_hScroll.range, 12960);

    UiTestKit::Wheel(view.get(), CPoint(300, 150), -120);
    EXPECT_EQ(view->m_nFirstCol, 0);
    EXPECT_EQ(view->m_nOffset, 80);
    UiTestKit::Wheel(view.get(), CPoint(300, 150), -120);
    UiTestKit::Wheel(view.get(), CPoint(300, 150), -120);
    EXPECT_EQ(view->m_nFirstCol, 1);
    EXPECT_EQ(view->m_nOffset, 80);
    UiTestKit::Wheel(view.get(), CPoint(300, 150), 120);
    EXPECT_EQ(view->m_hScroll.position, 160);

    // The last step: scrolled so that its column ends exactly at the plot's right edge.
    EXPECT_EQ(view->EnsureStepVisible(8, 8), CMySegDlg::ENSURE_SCROLLED);
    EXPECT_EQ(view->m_nLastCol, 80);
    EXPECT_EQ(view->m_nLastColVisWidth, 0);
    EXPECT_EQ(view->m_nFirstCol * 160 + view->m_nOffset, 12960 - 998);
    EXPECT_EQ(view->m_nFirstSeg, 8);
    EXPECT_EQ(view->m_nFirstSegStep, 74 - 72);
    EXPECT_EQ(view->m_nLastSegStep, 8);
    EXPECT_EQ(view->EnsureStepVisible(8, 8), CMySegDlg::ENSURE_ALREADY_VISIBLE);
    // The wheel stops at the end.
    UiTestKit::Wheel(view.get(), CPoint(300, 150), -120);
    EXPECT_EQ(view->m_hScroll.position, 12960 - 998);

    // A column left of the view becomes the first, whole.
    EXPECT_EQ(view->EnsureStepVisible(2, 4), CMySegDlg::ENSURE_SCROLLED);
    EXPECT_EQ(view->m_nFirstCol, 22);
    EXPECT_EQ(view->m_nOffset, 0);

    // A partly visible last column scrolls in by exactly its hidden part.
    const int last = view->m_nLastCol;
    const int hidden = 160 - view->m_nLastColVisWidth;
    const int before = view->m_hScroll.position;
    EXPECT_EQ(view->EnsureStepVisible(last / 9, last % 9), CMySegDlg::ENSURE_SCROLLED);
    EXPECT_EQ(view->m_hScroll.position, before + hidden);
    EXPECT_EQ(view->m_nLastColVisWidth, 0);

    struct Case
    {
        int seg;
        int step;
        int result;
    };
    const Case bad[] = {{-1, 0, CMySegDlg::ENSURE_SEGMENT_NEGATIVE},
                        {9, 0, CMySegDlg::ENSURE_SEGMENT_BEYOND},
                        {0, -1, CMySegDlg::ENSURE_STEP_NEGATIVE},
                        {0, 9, CMySegDlg::ENSURE_STEP_BEYOND}};
    for (const Case& c : bad) {
        EXPECT_EQ(view->EnsureStepVisible(c.seg, c.step), c.result) << c.seg << "," << c.step;
    }

    // Dragging the thumb to the far end shows the last column.
    Paint();
    const CRect thumb(view->m_hScroll.rcThumb);
    const CPoint grab = thumb.CenterPoint();
    UiTestKit::LButtonDown(view.get(), grab);
    ASSERT_TRUE(view->m_bThumbDrag);
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 5000, grab.y));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(grab.x + 5000, grab.y));
    EXPECT_FALSE(view->m_bThumbDrag);
    EXPECT_EQ(view->m_nLastCol, 80);
    EXPECT_EQ(view->m_hScroll.position, 12960 - 998);
}

TEST_F(CMySegDlgTest, RunDisplayMarksTheRunningSegmentAndIgnoresTheMouse)
{
    view->LoadAmplifyTemplate();
    view->m_bEditable = 0;
    view->m_bRunDisplay = 1;
    view->m_nCurSeg = 1;
    view->m_nCurCycle = 7;
    Paint();
    const CRect running(Segment(1).m_rcCycle);
    const CRect other(Segment(2).m_rcCycle);
    // "7/45" is wider than "1".
    EXPECT_GT(running.Width(), other.Width());
    UiTestKit::Click(view.get(), CPoint(40, 200));
    EXPECT_EQ(view->CountSegmentsWithSelection(), 0);
    UiTestKit::Click(view.get(), CPoint(100, 75));
    EXPECT_FALSE(view->m_edit.IsWindowVisible());
}

TEST_F(CMySegDlgTest, TemplatesReplaceTheProtocolAndNamesFollowTheLanguage)
{
    view->LoadAmplifyMeltTemplate();
    ASSERT_EQ(view->Segments().GetCount(), 4);
    EXPECT_TRUE(Segment(2).GetBeMeltSeg());
    view->LoadDefaultProgram();
    ASSERT_EQ(view->Segments().GetCount(), 2);
    EXPECT_EQ(Segment(1).m_nCycleNum, 60);
    EXPECT_TRUE(Step(1, 0).GetBeCollect());

    CLanguageInfo* language = CLanguageInfo::GetInstance();
    language->SetLanguage(CLanguageInfo::kChinese);
    view->CorrectNamesLanguage();
    EXPECT_EQ(Segment(1).m_strSegName, language->GetText(57) + u"2");
    language->SetLanguage(CLanguageInfo::kEnglish);
    view->CorrectNamesLanguage();
    EXPECT_EQ(Segment(1).m_strSegName, CString(u"Segment2"));
}

} // namespace

namespace {

// With AMPLORA_PROTOCOL_PNG set, saves the amplification and melt template as the setup page
// shows it (836 x 274, with a step selected and the cycle count open in the editor), in English
// and in Chinese, as <AMPLORA_PROTOCOL_PNG>-en.png and -zh.png, and scrolled to its end as
// -end-en.png and -end-zh.png, for a person to look at.
TEST_F(CMySegDlgTest, GalleryOfTheAmplificationAndMeltTemplate)
{
    const char* target = std::getenv("AMPLORA_PROTOCOL_PNG");
    if (target == nullptr) {
        GTEST_SKIP() << "set AMPLORA_PROTOCOL_PNG to save the protocol view";
    }
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    view->MoveWindow(0, 0, 836, 274);
    for (const int languageNo : {CLanguageInfo::kEnglish, CLanguageInfo::kChinese}) {
        language->SetLanguage(languageNo);
        const bool english = CLanguageInfo::IsEnglishNumber(languageNo);
        const CString face = english ? u"Arial" : u"\u9ed1\u4f53";
        for (CFontSet* fonts : {&view->m_valueFont, &view->m_stepNameFont}) {
            fonts->SetFont(face, english ? 15 : 14, 400, 1);
        }
        view->m_segNameFont.SetFont(face, english ? 15 : 14, 500, 1);
        view->m_edit.SetFont(face, english ? 15 : 14, 400, 1);
        view->m_strSegBaseName = language->GetText(57);
        view->m_strStepBaseName = language->GetText(58);
        view->LoadAmplifyMeltTemplate();
        Paint();
        UiTestKit::Click(view.get(), CPoint(400, 230));
        Paint();
        UiTestKit::Click(view.get(), CRect(Segment(1).m_rcCycle).CenterPoint());
        Paint();
        const std::string file = std::string(target) + (english ? "-en.png" : "-zh.png");
        EXPECT_EQ(UiTestKit::Render(view.get()).Save(CString::FromUtf8(file.c_str())), S_OK);
        view->m_edit.ShowWindow(SW_HIDE);
        // Scrolled to the end: the melt segment with its all-points step.
        view->EnsureStepVisible(3, 0);
        Paint();
        const std::string end = std::string(target) + (english ? "-end-en.png" : "-end-zh.png");
        EXPECT_EQ(UiTestKit::Render(view.get()).Save(CString::FromUtf8(end.c_str())), S_OK);
    }
    language->SetLanguage(CLanguageInfo::kEnglish);
}

} // namespace
