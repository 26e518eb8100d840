#include "platform/CDC.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(bits[12] == 255 && bits[14] == 0, height < 0);
    }
}
