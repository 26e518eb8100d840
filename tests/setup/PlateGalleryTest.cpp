// A page laid out like the sample page: a full plate with every sample type, a selection and the
// legend below it. With AMPLORA_PLATE_PNG set (run under a virtual X display) it saves the screen
// in English and in Chinese, as <AMPLORA_PLATE_PNG>-en.png and -zh.png, for a person to look at.

#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "controls/tagLegend.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CDC.h"
#include "platform/UiTestKit.h"
#include "setup/CMySamPalteDlg.h"
#include "setup/SampleTypeTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Both rectangles are in the page's client coordinates. The legend strip starts at y = 766, where
// the plate ends, and stops at 793, inside the page's height of 820.
const CRect kPlateRect(32, 20, 32 + 1344, 20 + 746);
const CRect kLegendRect(32, 20 + 746, 32 + 1344, 20 + 746 + 27);

class GalleryPage : public CWnd
{
public:
    tagLegend legend;

protected:
    // The legend has no window of its own: it is painted with the background, so it is redrawn
    // whenever the page is invalidated with erasing.
    BOOL OnEraseBkgnd(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, RGB(255, 255, 255));
        DrawLegend(kLegendRect, dc, &legend);
        return TRUE;
    }
};

// Redoes everything that depends on the language. SetLanguage must come first, because
// InitSampleTypeNames takes the names in the current language.
void ShowIn(int languageNo, GalleryPage& page, CMySamPalteDlg& plate)
{
    CLanguageInfo::GetInstance()->SetLanguage(languageNo);
    const BOOL english = CLanguageInfo::IsEnglishNumber(languageNo) ? TRUE : FALSE;
    const CString face = english ? u"Arial" : u"黑体";
    InitSampleTypeNames();
    plate.SetFont(face, 18, FW_NORMAL, 1);
    plate.SetHeaderFont(face, 18, FW_NORMAL, 1);
    plate.SetBoldFont(face, 18, FW_SEMIBOLD, 1);
    plate.SetTypeLabelFont(face, 14, FW_NORMAL, 1);
    FillSampleTypeLegend(page.legend, english);
    page.legend.SetFont(face, english ? 15 : 13, FW_NORMAL, 1);
    page.legend.textColour = RGB(0x39, 0x45, 0x65);
    page.Invalidate();
    plate.Invalidate();
    // Handles the pending paint messages now, so that the screen saved next shows the new texts.
    UiTestKit::Pump();
}

} // namespace

TEST(PlateGalleryTest, FullPlateWithEveryTypeASelectionAndTheLegend)
{
    const char* target = std::getenv("AMPLORA_PLATE_PNG");
    // Decided before any window is made: GTEST_SKIP leaves the test at once.
    if (!target) {
        GTEST_SKIP() << "set AMPLORA_PLATE_PNG to save the plate";
    }
    UiTestKit::Start();
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    ASSERT_EQ(language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
              CLanguageInfo::kLoaded);
    InitSampleTypeIds();
    InitSampleTypeColors();
    InitSampleTypeAbbrs();

    GalleryPage page;
    ASSERT_TRUE(
        page.CreateEx(0, nullptr, u"plate", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1410, 820), nullptr, 0));
    CMySamPalteDlg plate;
    ASSERT_TRUE(plate.Create(CMySamPalteDlg::kTemplateId, &page));
    plate.m_nRowHeaderWidth = 28;
    plate.m_nColHeaderHeight = 28;
    plate.m_nPillWidth = 100;
    plate.m_nPillHeight = 70;
    plate.m_crOutside = RGB(255, 255, 255);
    plate.m_bShowSampleID = TRUE;
    plate.m_bShowNumber = FALSE;
    plate.m_bNotifyParent = TRUE;
    plate.m_bParentHandlesDelete = TRUE;
    plate.MoveWindow(&kPlateRect);
    ASSERT_EQ(plate.SetRowCount(8), 0);
    plate.EnableSingleClickSelect();
    plate.ShowWindow(SW_SHOW);

    // Sized once and not grown afterwards: the plate is handed pointers into this vector, and a
    // reallocation would leave them dangling.
    std::vector<CTubeInfo> records(96);
    std::vector<CTubeInfo*> pointers;
    for (int well = 0; well < 96; ++well) {
        records[well].m_nTubeIndex = well;
        // Types 0 to 9 repeat along the wells, so well 13 has type 3. Wells 0, 10, 20 and so on
        // have type 0 and get no sample ID, while well 12 gets S0013.
        records[well].SetSampleType(well % 10);
        if (well % 10 != 0) {
            CString id;
            id.Format(u"S%04d", well + 1);
            records[well].SetSampleID(id);
        }
        pointers.push_back(&records[well]);
    }
    plate.SetTubes(pointers, TRUE);
    // With 12 wells to a row and counting from 0, the drag runs from row 1, column 1 (well 13) to
    // row 3, column 4 (well 40). The Ctrl click then goes to the last well, 95.
    UiTestKit::LButtonDown(&plate, plate.GetPillRect(13).CenterPoint());
    UiTestKit::MouseMove(&plate, plate.GetPillRect(40).CenterPoint());
    UiTestKit::LButtonUp(&plate, plate.GetPillRect(40).CenterPoint());
    UiTestKit::KeyDown(VK_CONTROL);
    UiTestKit::Click(&plate, plate.GetPillRect(95).CenterPoint());
    UiTestKit::KeyUp(VK_CONTROL);

    for (const auto& [languageNo, suffix] :
         {std::pair{CLanguageInfo::kEnglish, "-en.png"}, std::pair{CLanguageInfo::kChinese, "-zh.png"}}) {
        ShowIn(languageNo, page, plate);
        EXPECT_TRUE(UiTestKit::SaveScreen(CString::FromUtf8(std::string(target) + suffix)));
    }
    // The language object is shared by the whole process, so English is put back for later tests.
    language->SetLanguage(CLanguageInfo::kEnglish);
    plate.DestroyWindow();
    page.DestroyWindow();
}
