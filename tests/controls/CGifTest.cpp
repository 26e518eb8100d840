#include "controls/CGif.h"

#include "KitTestSupport.h"

#include <fstream>

namespace {

// Frame k of the test files is solid kStripColours[k].
constexpr int kNoDelayBlock = -1;

// Writes a GIF of 1 x 1 frames, one per delay (hundredths; kNoDelayBlock leaves the frame without
// its delay block). The frames are stored uncompressed: clear code, the colour index, end code.
std::string WriteGif(const std::string& path, const std::vector<int>& delays)
{
    std::string bytes = "GIF89a";
    auto word = [&bytes](int value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    word(1);
    word(1);
    bytes += '\x82'; // a global table of 8 colours
    bytes += '\0';
    bytes += '\0';
    for (int i = 0; i < 8; ++i) {
        const COLORREF colour = kStripColours[i % 5];
        bytes += static_cast<char>(GetRValue(colour));
        bytes += static_cast<char>(GetGValue(colour));
        bytes += static_cast<char>(GetBValue(colour));
    }
    bytes += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (size_t frame = 0; frame < delays.size(); ++frame) {
        if (delays[frame] != kNoDelayBlock) {
            bytes += std::string("\x21\xF9\x04\x00", 4);
            word(delays[frame]);
            bytes += std::string("\x00\x00", 2);
        }
        bytes += ',';
        word(0);
        word(0);
        word(1);
        word(1);
        bytes += '\0';
        bytes += '\x03'; // codes of 4 bits: clear 8, end 9
        const int codes = 8 | (static_cast<int>(frame) << 4) | (9 << 8);
        bytes += std::string("\x02", 1);
        bytes += static_cast<char>(codes & 0xFF);
        bytes += static_cast<char>((codes >> 8) & 0xFF);
        bytes += '\0';
    }
    bytes += ';';
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Counts its paints: every paint while playing is one step of the animation.
class CountingGif : public CGif
{
public:
    int paints = 0;

protected:
    void OnPaint() override
    {
        ++paints;
        CGif::OnPaint();
    }
};

class CGifTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(gif.Create(u"", WS_VISIBLE, CRect(20, 20, 60, 60), &page, 11273));
    }
    void TearDown() override
    {
        gif.DestroyWindow();
        KitTest::TearDown();
    }

    CString Gif(const std::string& name, const std::vector<int>& delays)
    {
        return CString::FromUtf8(WriteGif(m_folder.File(name), delays));
    }
    // Paints of the control while the clock moves on by ms.
    int PaintsOver(ULONGLONG ms)
    {
        const int before = gif.paints;
        UiTestKit::AdvanceClock(clock, ms);
        UiTestKit::Pump();
        return gif.paints - before;
    }

    // The page's own colour, outside the control.
    COLORREF PageColour() { return UiTestKit::Render(&page).GetPixel(5, 5); }
    CountingGif gif;
};

TEST_F(CGifTest, FirstPeriodIsTheDelayInMillisecondsAndLaterOnesSixTimesIt)
{
    struct Case
    {
        const char* name;
        std::vector<int> delays;
        ULONGLONG first;
        ULONGLONG later;
    };
    const Case cases[] = {
        {"delay 10", {10, 10, 10}, 10, 60},
        {"delay 25", {25, 25}, 25, 150},
        // The first period would be shorter than the timer allows.
        {"delay 2", {2, 2}, 10, 12},
        // Delays of 0 and 1 are read as the default of 10, the way viewers show such files.
        {"zero delays", {0, 0, 0}, 10, 60},
        {"delay 1", {1, 1}, 10, 60},
        // One frame has no delays at all: the default delay of 10 hundredths.
        {"single frame", {7}, 10, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(gif.SetGifFilePath(Gif("timing.gif", c.delays), FALSE), 1);
        ASSERT_TRUE(gif.IsPlaying());
        UiTestKit::Pump();
        EXPECT_EQ(PaintsOver(c.first - 1), 0);
        EXPECT_EQ(PaintsOver(1), 1);
        for (int tick = 0; tick < 3; ++tick) {
            EXPECT_EQ(PaintsOver(c.later - 1), 0);
            EXPECT_EQ(PaintsOver(1), 1);
        }
    }
}

TEST_F(CGifTest, EachPaintShowsTheNextFrameAndTheIndexWraps)
{
    gif.SetGifFilePath(Gif("three.gif", {10, 10, 10}), TRUE);
    ASSERT_EQ(gif.GetFrameCount(), 3);
    std::vector<COLORREF> shown;
    for (int tick = 0; tick < 4; ++tick) {
        const int index = gif.GetFrameIndex();
        gif.Invalidate();
        UiTestKit::Pump();
        EXPECT_EQ(gif.GetFrameIndex(), (index + 1) % 3);
        shown.push_back(UiTestKit::Render(&page).GetPixel(40, 40));
    }
    // Consecutive frames stretched over the control; after the third the first again.
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_NE(shown[i], shown[i + 1]);
    }
    EXPECT_EQ(shown[0], shown[3]);
}

TEST_F(CGifTest, PlayAndStopChangeNothingWhenAlreadyInThatState)
{
    gif.SetGifFilePath(Gif("two.gif", {10, 10}), FALSE);
    UiTestKit::Pump();
    EXPECT_EQ(gif.Play(), 1);
    EXPECT_EQ(PaintsOver(10), 1); // still one timer
    EXPECT_EQ(gif.Stop(), 1);
    EXPECT_FALSE(gif.IsPlaying());
    EXPECT_EQ(gif.Stop(), 1);
    const int index = gif.GetFrameIndex();
    EXPECT_EQ(PaintsOver(1000), 0);
    // A stopped control draws nothing, so a paint does not move the animation on.
    gif.Invalidate();
    UiTestKit::Pump();
    EXPECT_EQ(gif.GetFrameIndex(), index);
    // A tick that was already queued when the timer was killed shows nothing and asks nothing.
    gif.SendMessage(WM_TIMER, 1);
    UiTestKit::Pump();
    EXPECT_EQ(gif.GetFrameIndex(), index);
    EXPECT_EQ(gif.Play(), 1);
    EXPECT_TRUE(gif.IsPlaying());
    EXPECT_EQ(PaintsOver(10), 1); // the current frame's delay as milliseconds again
    EXPECT_EQ(PaintsOver(60), 1);
}

TEST_F(CGifTest, ANewFileStartsAtItsFirstFrameWithOneTimer)
{
    gif.SetGifFilePath(Gif("four.gif", {10, 10, 10, 10}), FALSE);
    UiTestKit::Pump();
    PaintsOver(10);
    PaintsOver(60);
    ASSERT_EQ(gif.GetFrameIndex(), 3);
    gif.SetGifFilePath(Gif("two.gif", {20, 20}), FALSE);
    EXPECT_EQ(gif.GetFrameIndex(), 0);
    EXPECT_EQ(gif.GetFrameCount(), 2);
    EXPECT_TRUE(gif.IsPlaying());
    EXPECT_EQ(PaintsOver(20), 1);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(PaintsOver(120), 1);
        EXPECT_LT(gif.GetFrameIndex(), 2);
    }
}

TEST_F(CGifTest, WithoutAFrameNothingPlaysAndNothingIsDrawn)
{
    // A missing file and one that is no image.
    std::ofstream(m_folder.File("broken.gif")) << "GIF89a but nothing else";
    for (const std::string name : {"missing.gif", "broken.gif"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(gif.SetGifFilePath(CString::FromUtf8(m_folder.File(name)), TRUE), 1);
        UiTestKit::Pump();
        EXPECT_FALSE(gif.IsPlaying());
        EXPECT_EQ(gif.GetFrameCount(), 0);
        EXPECT_EQ(gif.Play(), 0);
        EXPECT_EQ(PaintsOver(1000), 0);
        EXPECT_EQ(UiTestKit::Render(&page).GetPixel(40, 40), PageColour());
    }
}

TEST(CGifWithoutWindowTest, EveryCallAnswersZero)
{
    CGif gif;
    EXPECT_EQ(gif.SetGifFilePath(u"anything.gif", TRUE), 0);
    EXPECT_EQ(gif.Play(), 0);
    EXPECT_EQ(gif.Stop(), 0);
}

} // namespace
