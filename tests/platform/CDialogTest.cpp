/*
 * Drives modal and modeless dialogs through scripted input and checks the results, focus changes
 * and threads involved. DoModal does not return until its dialog ends, so a test queues its
 * answers first; each answer then runs against the open dialog, presses keys or sends commands,
 * and ends it. What happened comes back through captured locals and the public fields of the small
 * window classes defined here. Several tests close by checking that TakeProblems is empty, which
 * shows that no dialog went without an answer.
 */
#include "platform/CDialog.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr UINT ID_OPEN_INNER = 1001;

// A pop-up that can open a second modal dialog from a command, as pages open their boxes.
class OuterDlg : public CDialogEx
{
public:
    OuterDlg() : CDialogEx(130) {}
    INT_PTR innerResult = 0;
    bool initialised = false;
    // Recorded in OnInitDialog so that a test calling DoModal on a worker can tell which thread
    // really built the dialog.
    std::thread::id initThread;

    BOOL OnInitDialog() override
    {
        initialised = true;
        initThread = std::this_thread::get_id();
        return CDialogEx::OnInitDialog();
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The command id is in the low word of wParam. The inner DoModal runs inside this handler,
        // so innerResult is already set when the SendMessage that delivered the command returns.
        if (LOWORD(wParam) == ID_OPEN_INNER) {
            CDialogEx inner(130, this);
            innerResult = inner.DoModal();
            return TRUE;
        }
        return CDialogEx::OnCommand(wParam, lParam);
    }
};

// A child that keeps Enter for itself, as a multi-line edit does.
class WantsEnter : public CWnd
{
protected:
    // Claiming every key makes the dialog leave Enter to this window instead of turning it into
    // IDOK.
    UINT OnGetDlgCode() override { return DLGC_WANTALLKEYS; }
};

// Counts the characters it is given; wantsTab keeps Tab for itself, as a multi-line edit does.
class CharCounter : public CWnd
{
public:
    std::vector<UINT> chars;
    bool wantsTab = false;

protected:
    void OnChar(UINT ch, UINT, UINT) override { chars.push_back(ch); }
    UINT OnGetDlgCode() override { return wantsTab ? DLGC_WANTTAB : 0; }
};

// Start comes before Reset in each set-up, and the final Pump handles messages still waiting, so
// they don't run into the next test.
class CDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
    }
    void TearDown() override { UiTestKit::Pump(); }
};

} // namespace

TEST_F(CDialogTest, NestedModalDialogsAreAnsweredInOrder)
{
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    bool ownerDisabledInside = false;
    // Answers are used in the order they were queued. This one serves the outer dialog, and the
    // IDOK queued after it serves the inner dialog that opens while this one is still running.
    UiTestKit::AnswerDialog([&](CDialog& outer) {
        ownerDisabledInside = !owner.IsWindowEnabled();
        // SendMessage is synchronous: the inner dialog has opened, been answered and closed before
        // EndDialog is reached on the next line.
        outer.SendMessage(WM_COMMAND, ID_OPEN_INNER);
        outer.EndDialog(IDCANCEL);
    });
    UiTestKit::AnswerDialogWith(IDOK);
    OuterDlg outer;
    outer.m_pParentWnd = &owner;
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_TRUE(outer.initialised);
    EXPECT_EQ(outer.innerResult, IDOK);
    EXPECT_TRUE(ownerDisabledInside);
    // The owner is disabled only while the dialog is up; DoModal must enable it again before
    // returning.
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_FALSE(outer.m_hWnd) << "the dialog's window is gone after DoModal";
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}

TEST_F(CDialogTest, EnterAndEscapeReachOkAndCancelUnlessTheFocusWindowWantsThem)
{
    struct Case
    {
        UINT key;
        bool focusOnEditor;
        INT_PTR expected;
    };
    // The value -2 is no button's id. It stands for a key that left the dialog open: with the
    // focus on the editor, Enter must not end it, so the callback does so itself with -2.
    const Case cases[] = {{VK_RETURN, false, IDOK}, {VK_ESCAPE, false, IDCANCEL}, {VK_RETURN, true, -2}};
    for (const Case& c : cases) {
        UiTestKit::AnswerDialog([&](CDialog& dialog) {
            WantsEnter* editor = new WantsEnter();
            editor->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &dialog, 5);
            if (c.focusOnEditor) {
                editor->SetFocus();
            } else {
                dialog.SetFocus();
            }
            UiTestKit::PressKey(c.key);
            // Ending the dialog unconditionally would overwrite the result the key had produced.
            // Without this fallback, the Enter case on the editor would never leave DoModal.
            if (!dialog.HasEnded()) {
                dialog.EndDialog(-2);
            }
            // The editor is a child of the dialog, so its window goes while the dialog still
            // exists, and the object is deleted only after its window.
            editor->DestroyWindow();
            delete editor;
        });
        CDialogEx dialog(130);
        EXPECT_EQ(dialog.DoModal(), c.expected) << "key " << c.key;
    }
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}

TEST_F(CDialogTest, AModalDialogWithoutAnAnswerIsCancelledAndReported)
{
    CDialogEx dialog(165);
    // Nothing was queued, so the dialog is cancelled rather than left waiting, and the one
    // reported problem names the template id 165.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const auto problems = UiTestKit::TakeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("165"), std::string::npos);
}

TEST_F(CDialogTest, ModalDialogsAndMessageBoxesFromAWorkerRunOnTheUserInterfaceThread)
{
    UiTestKit::AnswerDialogWith(IDOK);
    UiTestKit::AnswerMessageBox(IDYES);
    OuterDlg dialog;
    // These are written by the worker and read by the test thread, hence the atomics. Because done
    // is stored last, seeing it true means both results are in.
    std::atomic<INT_PTR> dialogResult{0};
    std::atomic<int> boxResult{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        dialogResult = dialog.DoModal();
        boxResult = AfxMessageBox(u"Continue?", MB_YESNO | MB_ICONINFORMATION);
        done = true;
    });
    // The worker's dialog runs on this thread, so this thread has to keep pumping until done is
    // set. Joining first would block the very thread that the worker is waiting for.
    ASSERT_TRUE(UiTestKit::PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(dialogResult, IDOK);
    EXPECT_EQ(boxResult, IDYES);
    EXPECT_EQ(dialog.initThread, std::this_thread::get_id());
    ASSERT_EQ(UiTestKit::MessageBoxTexts().size(), 1u);
    EXPECT_EQ(UiTestKit::MessageBoxTexts()[0], CString(u"Continue?"));
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}

TEST_F(CDialogTest, ModelessPagesFromChildTemplatesLiveInsideTheirParent)
{
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    OuterDlg page;
    // Unlike DoModal, Create returns at once with the page initialised but still hidden;
    // ShowWindow has to be called before it is visible.
    ASSERT_TRUE(page.Create(129, &owner));
    EXPECT_TRUE(page.initialised);
    EXPECT_TRUE(page.GetStyle() & WS_CHILD);
    EXPECT_EQ(page.GetParent(), &owner);
    EXPECT_FALSE(page.IsWindowVisible());
    page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(page.IsWindowVisible());
}

TEST_F(CDialogTest, TabMovesTheFocusThroughTheTabStopsInsteadOfTypingIt)
{
    UiTestKit::AnswerDialog([](CDialog& dialog) {
        // first, a disabled stop, a child page holding a stop, a control without a stop, last.
        auto make = [&](CWnd* parent, DWORD style, int x) {
            // The caller owns each control. The locals below are destroyed in reverse order when
            // the callback ends, so inPage goes before the page that is its parent.
            auto wnd = std::make_unique<CharCounter>();
            wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | style, CRect(x, 0, x + 10, 10), parent, 0);
            return wnd;
        };
        auto first = make(&dialog, WS_TABSTOP, 0);
        auto disabled = make(&dialog, WS_TABSTOP | WS_DISABLED, 10);
        auto page = make(&dialog, 0, 20);
        auto inPage = make(page.get(), WS_TABSTOP, 0);
        auto plain = make(&dialog, 0, 40);
        auto last = make(&dialog, WS_TABSTOP, 50);
        first->SetFocus();
        // Starting from first, Tab skips the disabled stop, enters page to reach inPage although
        // page itself is no stop, passes over plain to last, then wraps round to first.
        const std::vector<CWnd*> forward = {inPage.get(), last.get(), first.get()};
        for (CWnd* expected : forward) {
            UiTestKit::PressKey(VK_TAB);
            EXPECT_EQ(CWnd::GetFocus(), expected);
        }
        // Shift has to be held down around the Tab, so it is pressed and released separately.
        // Going back from first wraps to last.
        UiTestKit::KeyDown(VK_SHIFT);
        UiTestKit::PressKey(VK_TAB);
        UiTestKit::KeyUp(VK_SHIFT);
        EXPECT_EQ(CWnd::GetFocus(), last.get()) << "Shift+Tab goes back, wrapping round";
        for (auto* wnd : {first.get(), inPage.get(), last.get()}) {
            EXPECT_TRUE(wnd->chars.empty()) << "no control receives Tab as a character";
        }

        // A focus window that claims Tab receives it as character 9 and keeps the focus, the
        // opposite of the checks above.
        last->wantsTab = true;
        UiTestKit::PressKey(VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), last.get());
        EXPECT_EQ(last->chars, (std::vector<UINT>{9}));
        dialog.EndDialog(IDOK);
    });
    CDialogEx dialog(130);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}
