/*
 * Draws into bitmaps through a memory context and reads the pixels back with GetDIBits to check
 * what the bitmap really holds. The first test covers the header that a query returns and the row
 * order chosen by the sign of the height. The second makes, remakes and destroys bitmaps of equal
 * size, using AllPixelsAre to see that new ones start black and that live ones do not share an
 * image.
 */
#include "platform/CDC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(CBitmap, DibRowsComeBottomUpForAPositiveHeight)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 3, 2);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 3, 1, RGB(255, 0, 0));
    dc.FillSolidRect(0, 1, 3, 1, RGB(0, 0, 255));

    BITMAPINFO info;
    // With null bits the call only describes the bitmap: 2 rows, and 3 * 4 * 2 = 24 bytes.
    ASSERT_EQ(GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biWidth, 3);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);
    for (LONG height : {2, -2}) {
        info.bmiHeader.biHeight = height;
        std::vector<unsigned char> bits(24);
        ASSERT_EQ(GetDIBits(dc, bitmap, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
        // Pixels are blue, green, red, unused; the first row is the bottom one when bottom-up.
        const bool firstRowIsBlue = bits[0] == 255 && bits[2] == 0;
        EXPECT_EQ(firstRowIsBlue, height > 0);
        // Byte 12 starts the second row, after 3 pixels of 4 bytes, so 12 is its blue and 14 its
        // red.
        EXPECT_EQ(bits[12] == 255 && bits[14] == 0, height < 0);
    }
}

namespace {

// True when every pixel of the bitmap has exactly this colour.
bool AllPixelsAre(CBitmap& bitmap, COLORREF colour)
{
    const CSize size = bitmap.GetSize();
    BITMAPINFO info;
    info.bmiHeader.biHeight = -size.cy;
    std::vector<unsigned char> bits(static_cast<size_t>(size.cx) * size.cy * 4);
    if (GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(size.cy), bits.data(), &info, DIB_RGB_COLORS) !=
        size.cy) {
        return false;
    }
    for (size_t i = 0; i < bits.size(); i += 4) {
        // The bytes lie blue first, hence the reversed indexes; the unused fourth byte is not
        // compared.
        if (RGB(bits[i + 2], bits[i + 1], bits[i]) != colour) {
            return false;
        }
    }
    return true;
}

} // namespace

// Large images are recycled between bitmaps; what one drew must never show through in another.
TEST(CBitmap, ANewBitmapIsBlackAndItsOwnWhateverWasDrawnBefore)
{
    // From 24 bytes to about 8 MB of pixels, so both small and large images are tried.
    for (const CSize size : {CSize(3, 2), CSize(640, 400), CSize(1920, 1080)}) {
        SCOPED_TRACE(size.cx);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        {
            auto earlier = std::make_unique<CBitmap>();
            earlier->CreateCompatibleBitmap(&dc, size.cx, size.cy);
            dc.SelectObject(earlier.get());
            dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
            CBitmap remade;
            remade.CreateCompatibleBitmap(&dc, size.cx, size.cy);
            dc.SelectObject(&remade);
            dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 255, 0));
            // Made again over its own earlier image.
            remade.CreateCompatibleBitmap(&dc, size.cx, size.cy);
            EXPECT_TRUE(AllPixelsAre(remade, RGB(0, 0, 0)));
            // Selecting the white bitmap again takes remade out of the context. Both are gone by
            // the end of the block, before first and second are made.
            dc.SelectObject(earlier.get());
            earlier.reset();
        }
        CBitmap first;
        CBitmap second;
        first.CreateCompatibleBitmap(&dc, size.cx, size.cy);
        second.CreateCompatibleBitmap(&dc, size.cx, size.cy);
        EXPECT_TRUE(AllPixelsAre(first, RGB(0, 0, 0)));
        EXPECT_TRUE(AllPixelsAre(second, RGB(0, 0, 0)));
        // Both bitmaps are alive here, so blue showing in second would mean a shared image.
        dc.SelectObject(&first);
        dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 0, 255));
        EXPECT_TRUE(AllPixelsAre(first, RGB(0, 0, 255)));
        EXPECT_TRUE(AllPixelsAre(second, RGB(0, 0, 0)));
        dc.SelectObject(&second);
    }
}
