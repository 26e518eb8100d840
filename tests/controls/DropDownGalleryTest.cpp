// The drop-down lists and the date picker on a page, in English and in Chinese. With
// AMPLORA_DROPDOWN_PNG set (run under a virtual X display) it saves the screen there, once per
// language, for a person to look at.

#include "controls/CMyCbSelWnd.h"
#include "controls/CMyDateTimeCtrl.h"
#include "controls/CMySelWnd.h"
#include "controls/ScreenScale.h"
#include "platform/CDC.h"
#include "platform/FileSystem.h"

#include "KitTestSupport.h"

#include <cstdlib>
#include <string>

namespace {

class GalleryPage : public RecordingPage
{
protected:
    BOOL OnEraseBkgnd(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, 0xF5F4E6);
        return TRUE;
    }
};

struct Language
{
    const char* suffix;
    const char16_t* face;
    const char16_t* items[12];
};

const Language kLanguages[] = {
    {"en",
     u"Arial",
     {u"FAM", u"VIC", u"ROX", u"Cy5", u"Cy5.5", u"MOT", u"Standard", u"Unknown", u"Negative control",
      u"Positive control", u"No template control", u"Blank"}},
    {"zh",
     u"黑体",
     {u"FAM", u"VIC", u"ROX", u"Cy5", u"Cy5.5", u"MOT", u"标准品", u"未知样本", u"阴性对照", u"阳性对照",
      u"无模板对照", u"空白"}},
};

TEST(DropDownGalleryTest, OpenScrolledListsAndTheDatePicker)
{
    const char* target = std::getenv("AMPLORA_DROPDOWN_PNG");
    if (!target)
        GTEST_SKIP() << "set AMPLORA_DROPDOWN_PNG to save the gallery";
    UiTestKit::Start();
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR)); // the calendar mark
    for (const Language& language : kLanguages) {
        GalleryPage page;
        ASSERT_TRUE(
            page.CreateEx(0, nullptr, u"gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 420), nullptr, 0));
        CMySelWnd scrolled;
        CMyCbSelWnd withMenu;
        CMyDateTimeCtrl picker;
        CMyDateTimeCtrl noDate;
        int left = 20;
        for (CKitSelWnd* list : {static_cast<CKitSelWnd*>(&scrolled), static_cast<CKitSelWnd*>(&withMenu)}) {
            list->owner = &page;
            list->SetFont(language.face, 16, 400, 1);
            ASSERT_TRUE(list->Create(130, &page));
            for (const char16_t* item : language.items)
                list->AddString(item, FALSE);
            list->MoveWindow(left, 60, 220, 242);
            left += 250;
        }
        scrolled.ScrollItemsTo(100);
        scrolled.SetCurSel(4);
        withMenu.SetCurSel(1);
        withMenu.items.GetAt(3)->state = tagSelItem::kUnavailable;
        scrolled.ShowWindow(SW_SHOWNA);
        withMenu.ShowWindow(SW_SHOWNA);
        UiTestKit::MouseMove(&scrolled, CPoint(100, 110)); // hover
        UiTestKit::MouseMove(&withMenu, CPoint(100, 30));  // hover over the selection

        picker.SetFont(language.face, 16, 400, 1);
        ASSERT_TRUE(picker.Create(WS_VISIBLE, CRect(520, 60, 740, 92), &page, 10064));
        noDate.SetFont(language.face, 16, 400, 1);
        ASSERT_TRUE(noDate.Create(WS_VISIBLE | DTS_SHOWNONE, CRect(520, 110, 740, 142), &page, 10065));
        SYSTEMTIME date{};
        date.wYear = 2024;
        date.wMonth = 3;
        date.wDay = 5;
        picker.SetTime(&date);
        noDate.SetTime(nullptr);
        UiTestKit::Pump();
        const std::string path = std::string(target) + "." + language.suffix + ".png";
        EXPECT_TRUE(UiTestKit::SaveScreen(CString::FromUtf8(path)));
        scrolled.DestroyWindow();
        withMenu.DestroyWindow();
        page.DestroyWindow();
        UiTestKit::Pump();
    }
    SetProgramFolderForTesting(u"");
}

} // namespace
