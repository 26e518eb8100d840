// Both combo boxes with their lists open (one scrolled) and the date picker on a page, in English and in
// Chinese. With AMPLORA_DROPDOWN_PNG set (run under a virtual X display) it saves the screen there, once per
// language, for a person to look at.

#include "controls/CMyDateTimeCtrl.h"
#include "controls/CMyInputCb.h"
#include "controls/CMyNewCb.h"
#include "controls/ScreenScale.h"
#include "platform/CDC.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"

#include "KitTestSupport.h"

#include <cstdlib>
#include <string>

namespace {

struct DropDownLanguage
{
    const char* suffix;
    const char16_t* face;
    const char16_t* items[12];
};

const DropDownLanguage kDropDownLanguages[] = {
    {"en",
     u"Arial",
     {u"FAM", u"VIC", u"ROX", u"Cy5", u"Cy5.5", u"MOT", u"Standard", u"Unknown", u"Negative control",
      u"Positive control", u"No template control", u"Blank"}},
    {"zh",
     u"黑体",
     {u"FAM", u"VIC", u"ROX", u"Cy5", u"Cy5.5", u"MOT", u"标准品", u"未知样本", u"阴性对照", u"阳性对照",
      u"无模板对照", u"空白"}},
};

TEST(DropDownGalleryTest, OpenScrolledListsEachComboAndTheDatePicker)
{
    const char* target = std::getenv("AMPLORA_DROPDOWN_PNG");
    if (!target) {
        GTEST_SKIP() << "set AMPLORA_DROPDOWN_PNG to save the gallery";
    }
    UiTestKit::Start();
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR)); // the calendar mark
    // A low work area, so the lists cannot show all their items and scroll.
    SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 330});
    for (const DropDownLanguage& language : kDropDownLanguages) {
        GalleryPage page;
        ASSERT_TRUE(
            page.CreateEx(0, nullptr, u"gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 420), nullptr, 0));
        CMyNewCb pickOnly;
        CMyInputCb editable;
        CMyDateTimeCtrl picker;
        CMyDateTimeCtrl noDate;
        pickOnly.SetFont(language.face, 16, 400, 1);
        pickOnly.list.SetFont(language.face, 16, 400, 1);
        ASSERT_TRUE(
            pickOnly.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 20, 240, 52), &page, 81));
        editable.SetFont(language.face, 16, 400, 1);
        editable.list.SetFont(language.face, 16, 400, 1);
        ASSERT_TRUE(
            editable.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(270, 20, 490, 52), &page, 82));
        for (const char16_t* item : language.items) {
            pickOnly.list.AddString(item, FALSE);
            editable.InsertString(99, item, FALSE);
        }
        // Owners give the frame and background their opacity, as the program's windows do.
        for (CMyNewEdit* combo : {static_cast<CMyNewEdit*>(&pickOnly), static_cast<CMyNewEdit*>(&editable)}) {
            for (int i = 0; i < 4; ++i) {
                combo->borderColours[i] |= 0xFF000000;
                combo->backColours[i] |= 0xFF000000;
            }
        }
        pickOnly.SetReadOnly(1);
        pickOnly.SetCurSel(4, TRUE, TRUE);
        editable.SetText(language.items[7], TRUE, TRUE);
        editable.list.items.GetAt(3)->state = tagSelItem::kUnavailable;
        pickOnly.ShowDropDown();
        pickOnly.list.ScrollItemsTo(100);
        editable.OpenDropDown();
        UiTestKit::MouseMove(&pickOnly.list, CPoint(100, 110));
        UiTestKit::MouseMove(&pickOnly.list, CPoint(100, 112)); // hover

        picker.SetFont(language.face, 16, 400, 1);
        ASSERT_TRUE(picker.Create(WS_VISIBLE, CRect(520, 20, 740, 52), &page, 10064));
        noDate.SetFont(language.face, 16, 400, 1);
        ASSERT_TRUE(noDate.Create(WS_VISIBLE | DTS_SHOWNONE, CRect(520, 70, 740, 102), &page, 10065));
        SYSTEMTIME date{};
        date.wYear = 2024;
        date.wMonth = 3;
        date.wDay = 5;
        picker.SetTime(&date);
        noDate.SetTime(nullptr);
        UiTestKit::Pump();
        const std::string path = std::string(target) + "." + language.suffix + ".png";
        EXPECT_TRUE(UiTestKit::SaveScreen(CString::FromUtf8(path)));
        pickOnly.DestroyWindow();
        editable.DestroyWindow();
        page.DestroyWindow();
        UiTestKit::Pump();
    }
    SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
    SetProgramFolderForTesting(u"");
}

} // namespace
