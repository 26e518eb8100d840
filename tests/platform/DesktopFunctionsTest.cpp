/*
 * Exercises Windows-style desktop calls: clipboard, screen metrics, document opening, power state
 * and program icon. Each test starts the UI kit first. The second also resets it, because opened
 * documents are collected in the kit and the test counts them.
 */
#include "platform/DesktopFunctions.h"
#include "platform/CWnd.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(DesktopFunctions, ClipboardTextRoundTripsThroughGlobalMemory)
{
    UiTestKit::Start();
    const std::u16string text = u"Ct 23.51 荧光";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "already open";
    EXPECT_TRUE(EmptyClipboard());
    // The extra element holds the terminating zero. The reader below builds its string from a bare
    // pointer and finds the end only by that zero.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(memory);
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, memory));
    EXPECT_TRUE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(data))), text);
    CloseClipboard();
    EXPECT_FALSE(GetClipboardData(CF_UNICODETEXT)) << "closed";
}

TEST(DesktopFunctions, ScreenMetricsCanBePretendedAndDocumentsAreRecordedNotOpened)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 1030);
    // Zeros withdraw the pretended screen instead of being reported as its size, so the next width
    // must be positive.
    SetScreenMetricsForTesting(0, 0, RECT{});
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);

    const auto code = reinterpret_cast<std::intptr_t>(
        ShellExecute(nullptr, u"open", u"/tmp/report.xlsx", nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success by a value above 32; smaller values are error codes.
    EXPECT_GT(code, 32);
    ASSERT_EQ(UiTestKit::OpenedDocuments().size(), 1u);
    EXPECT_EQ(UiTestKit::OpenedDocuments()[0], CString(u"/tmp/report.xlsx"));
    // Each call returns the state set before it, so the second call reads back what the first one
    // set.
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED), ES_CONTINUOUS);
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
}

TEST(DesktopFunctions, TheProgramIconComesFromAReadablePictureOnly)
{
    UiTestKit::Start();
    EXPECT_FALSE(SetProgramIcon(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/BkPic/NoSuchIcon.png")));
    EXPECT_TRUE(SetProgramIcon(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/BkPic/Amplora.png")));
    EXPECT_TRUE(HasProgramIcon());
}
