/*
 * Checks how strings are stored in a binary file: a four-byte count of UTF-16 units, then two
 * bytes for each unit. One test writes several strings and reads them back in the same order; the
 * other feeds in damaged records and expects failure with the file position unchanged.
 */
#include "external/devora/CPublicFun.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class CPublicFunTest : public testing::Test
{
protected:
    CString Path(const char* name) const { return CString::FromUtf8((folder.Path() / name).string()); }

    void WriteBytes(const char* name, const std::string& bytes)
    {
        // Binary mode keeps line-end translation from altering the bytes under test.
        std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
    }

    TempFolder folder;
};

} // namespace

TEST_F(CPublicFunTest, StringsRoundTripInOrder)
{
    const CString texts[] = {CString(u"qPCR 模板"), CString(), CString(u"\U0001F600 surrogate pair"),
                             CString(std::u16string(5000, u'x'))};
    {
        // The inner block destroys this file object, closing the file before it is opened again
        // for reading.
        CFile file;
        ASSERT_TRUE(file.Open(Path("order.tl"), CFile::modeCreate | CFile::modeWrite));
        for (const CString& text : texts) {
            ASSERT_TRUE(CPublicFun::WriteStringToFile(&file, text));
        }
    }
    CFile file;
    ASSERT_TRUE(file.Open(Path("order.tl"), CFile::modeRead));
    // Four counts take 16 bytes. The emoji is a surrogate pair and counts as two units, so its
    // text has 17; in all 16 + 2 * 5024 = 10,064 bytes.
    EXPECT_EQ(file.GetLength(), 4u * 4u + 2u * (7u + 0u + 17u + 5000u));
    for (const CString& text : texts) {
        // Starts non-empty, so reading the stored empty string must really clear it.
        CString read(u"not touched");
        ASSERT_TRUE(CPublicFun::ReadStringFromFile(&file, &read));
        EXPECT_EQ(read, text);
    }
    CString past;
    EXPECT_FALSE(CPublicFun::ReadStringFromFile(&file, &past)) << "at the end of the file";
}

// A damaged count is a failure that leaves the position alone, not a huge allocation.
TEST_F(CPublicFunTest, DamagedCountsAreRefused)
{
    // The counts are little-endian: four FF bytes are -1, and 00 00 00 40 asks for 1,073,741,824
    // units, or 2 GiB. A count of 3 needs 6 bytes, more than follow it. The last case ends inside
    // the count itself.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"negative", std::string("\xFF\xFF\xFF\xFF", 4) + "ab"},
        {"huge", std::string("\x00\x00\x00\x40", 4) + "ab"},
        {"beyond end", std::string("\x03\x00\x00\x00", 4) + "a\0b\0"},
        {"short header", std::string("\x01\x00", 2)},
    };
    for (const auto& c : cases) {
        WriteBytes(c.name, c.bytes);
        CFile file;
        ASSERT_TRUE(file.Open(Path(c.name), CFile::modeRead)) << c.name;
        CString text;
        EXPECT_FALSE(CPublicFun::ReadStringFromFile(&file, &text)) << c.name;
        EXPECT_EQ(file.GetPosition(), 0u) << c.name;
        // This overload returns an empty string on failure, so its caller cannot tell damage from
        // a stored empty string.
        EXPECT_TRUE(CPublicFun::ReadStringFromFile(&file).IsEmpty()) << c.name;
    }
    EXPECT_FALSE(CPublicFun::ReadStringFromFile(nullptr, nullptr));
    EXPECT_FALSE(CPublicFun::WriteStringToFile(nullptr, CString(u"x")));
}
