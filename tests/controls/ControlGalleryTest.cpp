// A page holding every control of the kit in each of its states. With AMPLORA_GALLERY_PNG set
// (run under a virtual X display) it saves the screen there for a person to look at.

#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyGeneTipDlg.h"
#include "controls/CMyInsertBt.h"
#include "controls/CMyNewEdit.h"
#include "controls/CMyPageSwitchBt.h"
#include "controls/CMyStatic.h"

#include "KitTestSupport.h"
#include "external/language/CLanguageInfo.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Lays out four columns, one for each state value from 1 to 4, and writes the values straight into
// the controls, so no mouse input is needed to reach a state. The page is then captured twice,
// drawn into an image and as seen on the display, and a third picture is taken with a message box
// over it.
TEST(ControlGalleryTest, EveryControlInEveryState)
{
    // Only an unset variable skips the test. The check comes before UiTestKit::Start(), so a
    // skipped run does not touch the display.
    const char* target = std::getenv("AMPLORA_GALLERY_PNG");
    if (!target) {
        GTEST_SKIP() << "set AMPLORA_GALLERY_PNG to save the gallery";
    }
    UiTestKit::Start();
    // Keeps its trailing slash, since the picture names are appended to it directly.
    const CString pic = CString::FromUtf8(AMPLORA_PROGRAM_DIR "/BkPic/");
    GalleryPage page;
    ASSERT_TRUE(
        page.CreateEx(0, nullptr, u"gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 420), nullptr, 0));
    // Owns the controls until the test ends. They have to outlive their column's pass through the
    // loop, because the page goes on painting them and the message box is shown over them. Being
    // declared after page, the vector is also destroyed before it.
    std::vector<std::unique_ptr<CWnd>> controls;
    UINT id = 100;
    for (int state = 1; state <= 4; ++state) {
        // Columns are 220 apart and 200 wide: state 1 starts at x 10, state 4 at 670 and ends at
        // 870, inside the 900 wide page.
        const int x = 10 + (state - 1) * 220;
        CString name;
        name.Format(u"State %d", state);

        auto label = std::make_unique<CMyStatic>(FALSE);
        label->Create(name, WS_VISIBLE, CRect(x, 5, x + 200, 25), &page, id++);
        // Can be handed over at once, as nothing below touches the label again. The buttons stay
        // in local pointers until their repaint has been requested.
        controls.push_back(std::move(label));

        auto plain = std::make_unique<CMyButton>(FALSE);
        plain->Create(u"Plain", WS_VISIBLE, CRect(x, 30, x + 95, 60), &page, id++);
        // A plain field write after Create, so the repaint is requested separately in the loop
        // near the end of the column.
        plain->state = state;
        auto teal = std::make_unique<CMyButton>(FALSE);
        teal->Create(u"OK", WS_VISIBLE, CRect(x + 105, 30, x + 200, 60), &page, id++);
        auto grey = std::make_unique<CMyButton>(FALSE);
        grey->Create(u"Cancel", WS_VISIBLE, CRect(x + 105, 65, x + 200, 95), &page, id++);
        StyleOkCancelButtons(*teal, *grey, 16);
        teal->state = grey->state = state;
        auto icon = std::make_unique<CMyButton>(FALSE);
        icon->Create(u"New", WS_VISIBLE, CRect(x, 65, x + 95, 95), &page, id++);
        icon->SetImage(pic + u"btnew.png", 2, 16, 6, 4, FALSE);
        icon->state = state;
        auto rounded = std::make_unique<CMyButton>(FALSE);
        rounded->Create(u"Rounded", WS_VISIBLE, CRect(x, 100, x + 95, 130), &page, id++);
        rounded->roundedLook = 1;
        // Matches the button's own size in its client coordinates: 95 wide and 30 high, from x to
        // x + 95 and 100 to 130 on the page.
        rounded->look.textRect = RECT{0, 0, 95, 30};
        rounded->textColours[0] = rounded->textColours[1] = rounded->textColours[2] = 0xFFFFFF;
        rounded->state = state;
        auto caption = std::make_unique<CMyButton>(FALSE);
        caption->Create(u"", WS_VISIBLE, CRect(x + 105, 100, x + 135, 130), &page, id++);
        caption->captionMode = 1;
        caption->fillColours[1] = caption->fillColours[2] = caption->fillColours[3] = 0xFF06919D;
        caption->state = state;

        auto split = std::make_unique<CMyInsertBt>();
        split->Create(u"Insert", WS_VISIBLE, CRect(x, 140, x + 100, 170), &page, id++);
        split->state = state;

        auto tab = std::make_unique<CMyPageSwitchBt>();
        tab->Create(u"Experiment", WS_VISIBLE, CRect(x, 180, x + 200, 220), &page, id++);
        tab->SetImage(pic + u"experiment.png", 2, 24, 8, 6, FALSE);
        tab->state = state;
        auto running = std::make_unique<CMyPageSwitchBt>();
        running->Create(u"Running", WS_VISIBLE, CRect(x, 225, x + 200, 265), &page, id++);
        running->running = 1;
        // This tab is shown in states 1 to 3 only; the fourth column repeats state 1.
        running->state = state == 4 ? 1 : state;

        // Each column gets an unchecked set at x and a checked set 100 to the right, for example
        // at 10 and 110 in the first column. The state number is not given to these controls, so
        // only the fourth column differs, through its disabled switch.
        for (BOOL checked : {FALSE, TRUE}) {
            const int cx = x + (checked ? 100 : 0);
            auto square = std::make_unique<CMyCheckButton>();
            // Mode and check mark are set before Create, so they are in place by the first paint.
            // These controls are not in the Invalidate list below.
            square->squareBox = 1;
            square->checked = checked;
            square->Create(u"", WS_VISIBLE, CRect(cx, 275, cx + 20, 295), &page, id++);
            auto circle = std::make_unique<CMyCheckButton>();
            circle->circleMode = 1;
            circle->checked = checked;
            circle->Create(u"", WS_VISIBLE, CRect(cx + 25, 275, cx + 41, 291), &page, id++);
            auto sw = std::make_unique<CMyCheckButton>();
            sw->SetImage((pic + u"check.png").Str(), 4, 40, FALSE);
            sw->checked = checked;
            sw->textGap = 4;
            sw->Create(u"Switch", WS_VISIBLE, CRect(cx, 300, cx + 95, 325), &page, id++);
            if (state == 4) {
                // Disabled through the window itself rather than through a state field, unlike the
                // buttons above.
                sw->EnableWindow(FALSE);
            }
            controls.push_back(std::move(square));
            controls.push_back(std::move(circle));
            controls.push_back(std::move(sw));
        }

        auto lamp = std::make_unique<CMyStatic>(FALSE);
        lamp->Create(u"", WS_VISIBLE, CRect(x, 335, x + 30, 365), &page, id++);
        // Columns 1 to 3 use their state as the frame index; the fourth passes -1 in place of a
        // frame number.
        lamp->frameIndex = state == 4 ? -1 : state;
        lamp->SetImage(pic + u"btnew.png", 0, 0, 0, FALSE, 2);
        auto roundedLabel = std::make_unique<CMyStatic>(FALSE);
        roundedLabel->Create(u"Label", WS_VISIBLE, CRect(x + 40, 335, x + 200, 365), &page, id++);
        roundedLabel->roundedBack = 1;
        roundedLabel->textColour = 0xFFFFFF;
        roundedLabel->drawFlags = DT_CENTER | DT_VCENTER;

        // Has to run before the moves below, which leave these unique_ptrs null. It repaints the
        // controls whose fields were written after Create.
        for (CWnd* w : std::initializer_list<CWnd*>{plain.get(), teal.get(), grey.get(), icon.get(),
                                                    rounded.get(), caption.get(), split.get(), tab.get(),
                                                    running.get(), lamp.get(), roundedLabel.get()}) {
            w->Invalidate();
        }
        // Moving passes ownership to the vector. A control left in its local pointer would be
        // deleted at the end of this pass, before the page is captured.
        controls.push_back(std::move(plain));
        controls.push_back(std::move(teal));
        controls.push_back(std::move(grey));
        controls.push_back(std::move(icon));
        controls.push_back(std::move(rounded));
        controls.push_back(std::move(caption));
        controls.push_back(std::move(split));
        controls.push_back(std::move(tab));
        controls.push_back(std::move(running));
        controls.push_back(std::move(lamp));
        controls.push_back(std::move(roundedLabel));
    }
    // Lets the pending paints run before the pictures are taken.
    UiTestKit::Pump();
    // The suffix is added to the whole name: with out.png as the target, this picture is
    // out.png.render.png, while the screen picture below takes out.png itself.
    EXPECT_TRUE(UiTestKit::Render(&page).Save(CString::FromUtf8(std::string(target) + ".render.png")) ==
                S_OK);
    EXPECT_TRUE(UiTestKit::SaveScreen(CString::FromUtf8(target)));
    // The message box over the same page.
    UiTestKit::AnswerDialog([target](CDialog& box) {
        // Runs while the box is open, so the box is painted before the screen is saved.
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::SaveScreen(CString::FromUtf8(std::string(target) + ".box.png")));
        // Closes the box so that ShowQuery can return. The answer itself is not used.
        box.EndDialog(IDCANCEL);
    });
    // The callback has to be registered before this call, because the box is closed from inside
    // it.
    ShowQuery(u"The run was interrupted by a power failure. Resume it from where it stopped?");
    // Child windows go first, while their objects and the page still exist; the objects are freed
    // later with the vector.
    for (auto& c : controls) {
        c->DestroyWindow();
    }
    page.DestroyWindow();
    UiTestKit::Pump();
}

// Edits in every state, in the English and the Chinese interface face. With
// AMPLORA_GALLERY_WAIT_MS set the page stays up that long first, to be typed into on the display;
// the texts of the edits are printed at the end.
TEST(ControlGalleryTest, EditsInEveryState)
{
    const char* target = std::getenv("AMPLORA_GALLERY_PNG");
    if (!target) {
        GTEST_SKIP() << "set AMPLORA_GALLERY_PNG to save the gallery";
    }
    UiTestKit::Start();
    GalleryPage page;
    ASSERT_TRUE(
        page.CreateEx(0, nullptr, u"edits", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0));
    // Holds pointers rather than edits, so the raw pointers returned by make stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<CMyNewEdit>> edits;
    UINT id = 200;
    const char16_t* faces[] = {u"Arial", u"黑体"};
    for (int row = 0; row < 2; ++row) {
        const int y = 20 + row * 130;
        // Captures by reference, so each call uses the current row's face and y and advances the
        // shared id. Eight calls a row give ids 200 to 207 and then 208 to 215.
        auto make = [&](int column, int line, const CString& text) {
            auto edit = std::make_unique<CMyNewEdit>();
            edit->SetFont(faces[row], 16, 400, 1);
            // The look owners give it: opaque rounded frame, grey at rest and teal with the focus.
            edit->borderColours[0] = edit->borderColours[1] = 0xFFD8D8D8;
            edit->borderColours[2] = 0xFF06919D;
            edit->borderColours[3] = 0xFFE0E0E0;
            edit->backColours[0] = edit->backColours[1] = edit->backColours[2] = 0xFFFFFFFF;
            edit->backColours[3] = 0xFFF6F6F6;
            const int x = 20 + column * 220;
            edit->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                         CRect(x, y + line * 50, x + 200, y + line * 50 + 34), &page, id++);
            edit->UpdateTextMetrics();
            edit->SetText(text);
            edits.push_back(std::move(edit));
            return edits.back().get();
        };
        make(0, 0, row == 0 ? u"Sample 17" : u"样本 17");
        CMyNewEdit* focused = make(1, 0, row == 0 ? u"Amplification plot FAM" : u"扩增曲线 FAM 通道");
        CMyNewEdit* password = make(2, 0, u"580739");
        password->passwordMode = 1;
        // make has already set this text with passwordMode off, so it is set again now that the
        // mode is on.
        password->SetText(u"580739");
        CMyNewEdit* readOnly = make(3, 0, row == 0 ? u"Read only" : u"只读文本");
        readOnly->SetReadOnly(1);
        CMyNewEdit* disabled = make(0, 1, row == 0 ? u"Disabled" : u"不可用");
        disabled->SetEnable(false);
        make(1, 1, u"荧光定量 PCR 样本名称 Ct 值");
        CMyNewEdit* square = make(2, 1, row == 0 ? u"Square 12.50" : u"方框 12.50");
        square->roundedStyle = 0;
        make(3, 1, u"");
        // Only one window can hold the keyboard focus, so just the first row shows a focused edit.
        if (row == 0) {
            focused->SetFocus();
            focused->ScrollBy(-1000, TRUE, TRUE);
            // The selection is written by hand, so the three fields have to agree: from 0 to 12 is
            // 12 characters, here "Amplificatio".
            focused->selAnchor = 0;
            focused->selEnd = 12;
            focused->selCount = 12;
        }
    }
    // Several looks were changed by writing fields after Create, so every edit is asked to
    // repaint.
    for (auto& edit : edits) {
        edit->Invalidate();
    }
    UiTestKit::Pump();
    if (const char* wait = std::getenv("AMPLORA_GALLERY_WAIT_MS")) {
        // The condition is never true, so this pumps messages for the whole time and the edits
        // stay usable. Text that is not a number gives 0 from atoi.
        UiTestKit::PumpUntil([] { return false; }, static_cast<DWORD>(std::atoi(wait)));
    }
    // The .edits part keeps these pictures from overwriting those of the other gallery, which uses
    // the same variable.
    EXPECT_TRUE(UiTestKit::Render(&page).Save(CString::FromUtf8(std::string(target) + ".edits.render.png")) ==
                S_OK);
    EXPECT_TRUE(UiTestKit::SaveScreen(CString::FromUtf8(std::string(target) + ".edits.png")));
    for (auto& edit : edits) {
        // Read after the wait, so anything typed on the display is included.
        std::printf("edit %d: [%s]\n", edit->GetDlgCtrlID(), edit->GetText().ToUtf8().c_str());
    }
    for (auto& edit : edits) {
        edit->DestroyWindow();
    }
    page.DestroyWindow();
    UiTestKit::Pump();
}

} // namespace
